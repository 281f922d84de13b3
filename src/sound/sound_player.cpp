// Tunes through ALSA's "default" playback device (which reaches PulseAudio or
// PipeWire on desktops). Any failure turns the player silent for the rest of
// the run; the tune's timing is kept either way by a monotonic deadline.
#include "sound/sound_player.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>
#include <thread>

#if TALLIMOR_HAVE_ALSA
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#endif

namespace tallimor {
namespace {

constexpr double kAmplitude = 0.2 * 32767;  // a modest volume
constexpr double kFadeMs = 4;               // fade at each edge of a tone
#if TALLIMOR_HAVE_ALSA
constexpr unsigned kLatencyUs = 100000;
// A late finish beyond this means the device has stalled; stop using it.
constexpr auto kStallLimit = std::chrono::seconds(1);
#endif

// The sample index at which a point in time (ms from the tune's start) falls.
std::size_t sampleAt(double ms, int sampleRate) {
  return static_cast<std::size_t>(std::llround(ms * sampleRate / 1000.0));
}

#if TALLIMOR_HAVE_ALSA
// Swallows ALSA's own messages; the screen belongs to the full-screen display.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The functions of ALSA's library the player uses. The library is loaded on
// the first tune, not at start-up, where linking it would cost more than
// all the rest of the program's start.
struct Alsa {
  decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
  decltype(&snd_pcm_open) open = nullptr;
  decltype(&snd_pcm_nonblock) nonblock = nullptr;
  decltype(&snd_pcm_set_params) setParams = nullptr;
  decltype(&snd_pcm_prepare) prepare = nullptr;
  decltype(&snd_pcm_writei) writei = nullptr;
  decltype(&snd_pcm_recover) recover = nullptr;
  decltype(&snd_pcm_drain) drain = nullptr;
  decltype(&snd_pcm_close) close = nullptr;
};

// Looks the function up in the library; false when it is not there.
template <typename Function>
bool bind(void* library, const char* name, Function& function) {
  void* found = dlsym(library, name);
  std::memcpy(&function, &found, sizeof function);
  return found != nullptr;
}

// ALSA's library, loaded once; nullptr when it or a function is missing.
const Alsa* alsa() {
  static const std::optional<Alsa> loaded = []() -> std::optional<Alsa> {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    Alsa found;
    if (bind(library, "snd_lib_error_set_handler", found.setErrorHandler) &&
        bind(library, "snd_pcm_open", found.open) &&
        bind(library, "snd_pcm_nonblock", found.nonblock) &&
        bind(library, "snd_pcm_set_params", found.setParams) &&
        bind(library, "snd_pcm_prepare", found.prepare) &&
        bind(library, "snd_pcm_writei", found.writei) &&
        bind(library, "snd_pcm_recover", found.recover) &&
        bind(library, "snd_pcm_drain", found.drain) &&
        bind(library, "snd_pcm_close", found.close)) {
      return found;
    }
    return std::nullopt;
  }();
  return loaded ? &*loaded : nullptr;
}
#endif

}  // namespace

std::vector<std::int16_t> toneSamples(const std::vector<Note>& notes, int sampleRate) {
  std::vector<std::int16_t> samples;
  double startMs = 0;
  for (const Note& note : notes) {
    const std::size_t begin = sampleAt(startMs, sampleRate);
    const std::size_t soundEnd = sampleAt(startMs + note.soundMs, sampleRate);
    startMs += note.soundMs + note.silentMs;
    const std::size_t end = sampleAt(startMs, sampleRate);
    samples.resize(end, 0);
    if (note.frequencyHz <= 0 || soundEnd <= begin) continue;
    const std::size_t count = soundEnd - begin;
    const double fade = std::min(kFadeMs * sampleRate / 1000.0, static_cast<double>(count) / 2);
    const double step = 2 * std::numbers::pi * note.frequencyHz / sampleRate;
    for (std::size_t i = 0; i < count; ++i) {
      const double edge = static_cast<double>(std::min(i, count - 1 - i));
      const double gain = edge < fade ? edge / fade : 1.0;
      samples[begin + i] =
          static_cast<std::int16_t>(std::lround(kAmplitude * gain * std::sin(step * i)));
    }
  }
  return samples;
}

SoundPlayer::SoundPlayer() {
  const char* setting = std::getenv("TALLIMOR_SOUND");
  const bool switchedOff = setting != nullptr && std::strcmp(setting, "off") == 0;
#if TALLIMOR_HAVE_ALSA
  silent_ = switchedOff;
#else
  (void)switchedOff;
  silent_ = true;
#endif
}

SoundPlayer::~SoundPlayer() { fallSilent(); }

void SoundPlayer::play(const std::vector<Note>& notes) {
  using Clock = std::chrono::steady_clock;
  double totalMs = 0;
  for (const Note& note : notes) totalMs += note.soundMs + note.silentMs;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double, std::milli>(totalMs));
  if (!silent_ && totalMs > 0) {
    if (!openDevice() || !writeAll(toneSamples(notes, kToneSampleRate))) fallSilent();
#if TALLIMOR_HAVE_ALSA
    if (Clock::now() > deadline + kStallLimit) fallSilent();
#endif
  }
  std::this_thread::sleep_until(deadline);
}

#if TALLIMOR_HAVE_ALSA

bool SoundPlayer::openDevice() {
  if (pcm_ != nullptr) return true;
  const Alsa* library = alsa();
  if (library == nullptr) return false;
  library->setErrorHandler(quietAlsa);
  snd_pcm_t* pcm = nullptr;
  // Opened without blocking so a busy or missing device cannot hang us.
  if (library->open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
  pcm_ = pcm;
  return library->nonblock(pcm, 0) >= 0 &&
         library->setParams(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                            kToneSampleRate, 1, kLatencyUs) >= 0;
}

bool SoundPlayer::writeAll(const std::vector<std::int16_t>& samples) {
  auto* pcm = static_cast<snd_pcm_t*>(pcm_);
  const Alsa& library = *alsa();
  if (library.prepare(pcm) < 0) return false;
  std::size_t done = 0;
  while (done < samples.size()) {
    snd_pcm_sframes_t written = library.writei(pcm, samples.data() + done, samples.size() - done);
    if (written < 0) {
      // An underrun or an interrupting signal: recover and carry on.
      if (library.recover(pcm, static_cast<int>(written), 1) < 0) return false;
      continue;
    }
    done += static_cast<std::size_t>(written);
  }
  int drained;
  do {
    drained = library.drain(pcm);
  } while (drained == -EINTR);
  return drained >= 0;
}

void SoundPlayer::fallSilent() {
  silent_ = true;
  // A handle exists only once the library is loaded.
  if (pcm_ != nullptr) alsa()->close(static_cast<snd_pcm_t*>(pcm_));
  pcm_ = nullptr;
}

#else

bool SoundPlayer::openDevice() { return false; }

bool SoundPlayer::writeAll(const std::vector<std::int16_t>&) { return false; }

void SoundPlayer::fallSilent() { silent_ = true; }

#endif

}  // namespace tallimor
