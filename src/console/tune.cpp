// Music strings: note letters with lengths and octave steps, played at
// 120 quarter notes per minute, each note sounding for 7/8 of its length.
#include "console/tune.h"

#include <cmath>

#include "console/ascii.h"
#include "console/failure.h"

namespace tallimor {
namespace {

constexpr int kFirstOctave = 4;
constexpr int kLowestOctave = 0;
constexpr int kHighestOctave = 6;
constexpr int kDefaultLength = 4;
constexpr int kLongestLength = 1;
constexpr int kShortestLength = 64;
constexpr double kWholeNoteMs = 2000.0;  // four quarter notes of 500 ms
constexpr double kSoundingPart = 7.0 / 8.0;

// Semitones of each letter a..g above the C that begins its octave.
constexpr int kSemitoneAboveC[] = {9, 11, 0, 2, 4, 5, 7};

// The frequency of a letter's note in an octave; octave 3 begins with middle
// C, so the A of octave 3 is the 440 Hz tuning note.
double noteFrequencyHz(char letter, int octave) {
  const int semitonesFromA = (octave - 3) * 12 + kSemitoneAboveC[letter - 'a'] - 9;
  return 440.0 * std::pow(2.0, semitonesFromA / 12.0);
}

// True for an ASCII digit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<Note> parseTune(std::string_view music) {
  std::vector<Note> notes;
  int octave = kFirstOctave;
  std::size_t i = 0;
  while (i < music.size()) {
    const char c = asciiLower(music[i++]);
    if (c == '>') {
      if (octave < kHighestOctave) ++octave;
      continue;
    }
    if (c == '<') {
      if (octave > kLowestOctave) --octave;
      continue;
    }
    if (c < 'a' || c > 'g') throw Failure{kIllegalFunctionCall};
    int length = kDefaultLength;
    if (i < music.size() && isDigit(music[i])) {
      length = 0;
      while (i < music.size() && isDigit(music[i])) {
        // Stop growing past the range; the value is refused below either way.
        if (length <= kShortestLength) length = length * 10 + (music[i] - '0');
        ++i;
      }
      if (length < kLongestLength || length > kShortestLength) {
        throw Failure{kIllegalFunctionCall};
      }
    }
    const double lengthMs = kWholeNoteMs / length;
    notes.push_back(Note{noteFrequencyHz(c, octave), lengthMs * kSoundingPart,
                         lengthMs * (1.0 - kSoundingPart)});
  }
  return notes;
}

double tuneDurationMs(const std::vector<Note>& notes) {
  double total = 0;
  for (const Note& note : notes) total += note.soundMs + note.silentMs;
  return total;
}

}  // namespace tallimor
