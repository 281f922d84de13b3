// One sounded or silent step of a tune, as the speaker plays it.
#pragma once

namespace tallimor {

struct Note {
  double frequencyHz = 0;  // 0: nothing sounds
  double soundMs = 0;      // how long the tone sounds
  double silentMs = 0;     // silence after it, before the next note
  friend bool operator==(const Note&, const Note&) = default;
};

}  // namespace tallimor
