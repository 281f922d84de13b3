// Music strings: note letters, lengths, octave steps, and the strings refused.
#include "console/tune.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/failure.h"

namespace tallimor {
namespace {

struct Expected {
  double frequencyHz;
  double lengthMs;  // sounding plus silent part
};

struct TuneCase {
  std::string music;
  std::vector<Expected> notes;
};

// Pitches from equal temperament around the 440 Hz A of octave 3.
constexpr double kC0 = 32.70, kC3 = 261.63, kC4 = 523.25, kD4 = 587.33, kE4 = 659.26, kF4 = 698.46,
                 kG4 = 783.99, kA4 = 880.00, kB4 = 987.77, kC5 = 1046.50, kC6 = 2093.00,
                 kB6 = 3951.07;

class TuneTable : public ::testing::TestWithParam<TuneCase> {};

TEST_P(TuneTable, GivesPitchesAndLengths) {
  const TuneCase& c = GetParam();
  const std::vector<Note> notes = parseTune(c.music);
  ASSERT_EQ(notes.size(), c.notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(notes[i].frequencyHz, c.notes[i].frequencyHz, 0.01);
    // Each note sounds for seven eighths of its length, then is silent.
    EXPECT_DOUBLE_EQ(notes[i].soundMs, c.notes[i].lengthMs * 7 / 8);
    EXPECT_DOUBLE_EQ(notes[i].silentMs, c.notes[i].lengthMs / 8);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tunes, TuneTable,
    ::testing::Values(
        // Lengths are fractions of a 2000 ms whole note; 4 when none is given.
        TuneCase{"c", {{kC4, 500}}}, TuneCase{"c1", {{kC4, 2000}}}, TuneCase{"c64", {{kC4, 31.25}}},
        TuneCase{"c13", {{kC4, 2000.0 / 13}}}, TuneCase{"c04", {{kC4, 500}}},
        TuneCase{"c8d", {{kC4, 250}, {kD4, 500}}},
        // Every letter of octave 4, either case.
        TuneCase{
            "cdefgab",
            {{kC4, 500}, {kD4, 500}, {kE4, 500}, {kF4, 500}, {kG4, 500}, {kA4, 500}, {kB4, 500}}},
        TuneCase{
            "CdEfGaB",
            {{kC4, 500}, {kD4, 500}, {kE4, 500}, {kF4, 500}, {kG4, 500}, {kA4, 500}, {kB4, 500}}},
        // Octave steps hold for the following notes and stay within 0 to 6.
        TuneCase{">c<c<c", {{kC5, 500}, {kC4, 500}, {kC3, 500}}},
        TuneCase{">>c>>b", {{kC6, 500}, {kB6, 500}}},
        TuneCase{"<<<<c<<c", {{kC0, 500}, {kC0, 500}}}, TuneCase{"<<<<<<<>c", {{kC0 * 2, 500}}},
        TuneCase{"", {}}));

TEST(TuneTest, RealTunesLastTheirWritten) {
  // Six thirteenths, two sevenths, two elevenths and a fifth of 2000 ms:
  // 12000/13 + 4000/7 + 4000/11 + 400 = 923.077 + 571.429 + 363.636 + 400 = 2258.142 ms.
  EXPECT_NEAR(tuneDurationMs(parseTune("g13e13e7f13d13d7c13e13g11g11c5")), 2258.142, 0.001);
  // Four tenths and an eighth: 4 * 200 + 250 = 1050 ms; the last C is an octave up.
  const std::vector<Note> fanfare = parseTune("c10e10g10e10>c8");
  EXPECT_DOUBLE_EQ(tuneDurationMs(fanfare), 1050);
  ASSERT_EQ(fanfare.size(), 5u);
  EXPECT_NEAR(fanfare[2].frequencyHz, kG4, 0.01);
  EXPECT_NEAR(fanfare[4].frequencyHz, kC5, 0.01);
}

TEST(TuneTest, RefusesOtherCharactersAndLengths) {
  for (const char* music : {"c0", "c65", "c100", "c99999999999999999999", "h", "c4 ", "4c", "c#",
                            "c+", "c.", "o3c", "t120c", "c-4"}) {
    SCOPED_TRACE(music);
    try {
      parseTune(music);
      ADD_FAILURE() << "accepted";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, kIllegalFunctionCall);
    }
  }
}

}  // namespace
}  // namespace tallimor
