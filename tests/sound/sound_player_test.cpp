// The speaker of the real machine: tone samples, and the tune's timing kept
// when sound is switched off.
#include "sound/sound_player.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "console/tune.h"

namespace tallimor {
namespace {

// The wall-clock time a play of the tune takes.
double playMs(SoundPlayer& player, const char* music) {
  const std::vector<Note> notes = parseTune(music);
  const auto start = std::chrono::steady_clock::now();
  player.play(notes);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

TEST(SoundPlayerTest, SwitchedOffKeepsTheTunesTime) {
  ASSERT_EQ(setenv("TALLIMOR_SOUND", "off", 1), 0);
  SoundPlayer player;
  EXPECT_FALSE(player.soundAvailable());
  // Three sixty-fourths of a 2000 ms whole note: 3 * 31.25 = 93.75 ms.
  const double first = playMs(player, "c64e64g64");
  EXPECT_GE(first, 93.75);
  EXPECT_LT(first, 5 * 93.75);
  // A second tune is timed from its own start too: a 32nd is 62.5 ms.
  const double second = playMs(player, "c32");
  EXPECT_GE(second, 62.5);
  EXPECT_LT(second, 5 * 62.5);
  unsetenv("TALLIMOR_SOUND");
}

// Counts the sign changes from negative to non-negative in samples [begin, end).
int upwardCrossings(const std::vector<std::int16_t>& samples, std::size_t begin, std::size_t end) {
  int crossings = 0;
  for (std::size_t i = begin + 1; i < end; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
  }
  return crossings;
}

TEST(ToneSamplesTest, SoundsSevenEighthsThenSilence) {
  // A quarter note of 440 Hz: 500 ms are 22050 samples, of which 437.5 ms
  // (19294 samples, rounded) sound and the rest are silent.
  const std::vector<Note> notes = {{440, 437.5, 62.5}};
  const std::vector<std::int16_t> samples = toneSamples(notes, 44100);
  ASSERT_EQ(samples.size(), 22050u);
  const std::size_t soundEnd = 19294;
  EXPECT_TRUE(std::all_of(samples.begin() + soundEnd, samples.end(),
                          [](std::int16_t s) { return s == 0; }));
  // About 437.5 ms * 440 Hz = 192.5 periods.
  const int periods = upwardCrossings(samples, 0, soundEnd);
  EXPECT_GE(periods, 191);
  EXPECT_LE(periods, 193);
  // Faded in and out: quiet at the edges, loud but modest in the middle.
  const auto peak = [&](std::size_t begin, std::size_t end) {
    int most = 0;
    for (std::size_t i = begin; i < end; ++i) most = std::max(most, std::abs(int{samples[i]}));
    return most;
  };
  const int middle = peak(10000, 10200);
  EXPECT_GT(middle, 3000);
  EXPECT_LT(middle, 16384);
  EXPECT_LT(peak(0, 10), middle / 10);
  EXPECT_LT(peak(soundEnd - 10, soundEnd), middle / 10);
}

TEST(ToneSamplesTest, NoteEdgesFollowTheRunningTotal) {
  // 40 notes of a 64th (31.25 ms = 1378.125 samples each) give 1250 ms, which
  // is 55125 samples; rounding note by note would lose 5 of them.
  const std::vector<Note> notes(40, Note{523.25, 31.25 * 7 / 8, 31.25 / 8});
  EXPECT_EQ(toneSamples(notes, 44100).size(), 55125u);
  // The fanfare: 1050 ms.
  EXPECT_EQ(toneSamples(parseTune("c10e10g10e10>c8"), 44100).size(), 46305u);
  // A rest is silence of its full length.
  const std::vector<std::int16_t> rest = toneSamples({{0, 100, 0}}, 44100);
  EXPECT_EQ(rest.size(), 4410u);
  EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](std::int16_t s) { return s == 0; }));
}

}  // namespace
}  // namespace tallimor
