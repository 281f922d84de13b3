// The speaker of the real machine: tunes through ALSA's default device, or
// silence with the same timing when there is no sound.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "console/note.h"

namespace tallimor {

// The sample rate of the tones the player writes.
inline constexpr int kToneSampleRate = 44100;

// Renders the notes as mono 16-bit samples at sampleRate: a soft sine tone,
// faded in and out over a few milliseconds, then silence for the rest of each
// note. Note edges fall on the running total of note lengths, so the whole
// tune has exactly its duration's worth of samples.
std::vector<std::int16_t> toneSamples(const std::vector<Note>& notes, int sampleRate);

class SoundPlayer {
 public:
  // Reads TALLIMOR_SOUND; the sound device itself is opened on the first play.
  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Plays the notes and returns when the tune's time is over, with or without
  // sound. Never throws and never writes to the terminal.
  void play(const std::vector<Note>& notes);

  // False once sound is switched off, missing or broken; true before the
  // first play while sound is still to be tried.
  bool soundAvailable() const { return !silent_; }

 private:
  // Opens the default playback device if it is not open yet; false on failure.
  bool openDevice();
  // Writes the samples and waits for them to be played; false on failure.
  bool writeAll(const std::vector<std::int16_t>& samples);
  // Closes the device and keeps quiet for the rest of the run.
  void fallSilent();

  void* pcm_ = nullptr;  // the ALSA handle, when there is one
  bool silent_ = true;
};

}  // namespace tallimor
