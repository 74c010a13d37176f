// ALSA's playback device as the audio sink: opened for each sound and closed after it, silent when there is none.
#include "platform/audio_alsa.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <chrono>
#include <cerrno>
#include <thread>
#include <vector>

#include "base/short_string.h"

namespace wrf {
namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The device's buffer, and the silence written before the first tone, so the
// tones that a caller hands over in time never find the buffer empty.
constexpr unsigned kToneBufferMicroseconds = 150'000;
constexpr unsigned kToneLeadMilliseconds = 50;
constexpr unsigned kSampleBufferMicroseconds = 250'000;
constexpr auto kGrace = std::chrono::seconds(1);

// ALSA writes its errors to stderr, over the full screen; the sound is just silent.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library, loaded when the first sound is asked for: a run that plays
// none does not pay for loading it, and a machine without it is silent.
struct AlsaLibrary {
  bool loaded = false;
  decltype(&snd_pcm_open) open = nullptr;
  decltype(&snd_pcm_close) close = nullptr;
  decltype(&snd_pcm_set_params) setParams = nullptr;
  decltype(&snd_pcm_sw_params_sizeof) swParamsSize = nullptr;
  decltype(&snd_pcm_sw_params_current) swParamsCurrent = nullptr;
  decltype(&snd_pcm_sw_params_set_start_threshold) setStartThreshold = nullptr;
  decltype(&snd_pcm_sw_params) swParams = nullptr;
  decltype(&snd_pcm_writei) writei = nullptr;
  decltype(&snd_pcm_wait) wait = nullptr;
  decltype(&snd_pcm_recover) recover = nullptr;
  decltype(&snd_pcm_drain) drain = nullptr;
  decltype(&snd_pcm_state) state = nullptr;
  decltype(&snd_pcm_delay) delay = nullptr;
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

const AlsaLibrary& Alsa() {
  static const AlsaLibrary library = [] {
    AlsaLibrary alsa;
    void* handle = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return alsa;
    decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
    alsa.loaded = Resolve(handle, "snd_lib_error_set_handler", setErrorHandler) &&
                  Resolve(handle, "snd_pcm_open", alsa.open) && Resolve(handle, "snd_pcm_close", alsa.close) &&
                  Resolve(handle, "snd_pcm_set_params", alsa.setParams) &&
                  Resolve(handle, "snd_pcm_sw_params_sizeof", alsa.swParamsSize) &&
                  Resolve(handle, "snd_pcm_sw_params_current", alsa.swParamsCurrent) &&
                  Resolve(handle, "snd_pcm_sw_params_set_start_threshold", alsa.setStartThreshold) &&
                  Resolve(handle, "snd_pcm_sw_params", alsa.swParams) &&
                  Resolve(handle, "snd_pcm_writei", alsa.writei) && Resolve(handle, "snd_pcm_wait", alsa.wait) &&
                  Resolve(handle, "snd_pcm_recover", alsa.recover) && Resolve(handle, "snd_pcm_drain", alsa.drain) &&
                  Resolve(handle, "snd_pcm_state", alsa.state) && Resolve(handle, "snd_pcm_delay", alsa.delay);
    if (alsa.loaded) setErrorHandler(SilentAlsaError);
    return alsa;
  }();
  return library;
}

// Opens the device without waiting for it: one that another program holds is refused at once.
snd_pcm_t* OpenPlayback(const std::string& device) {
  const AlsaLibrary& alsa = Alsa();
  snd_pcm_t* pcm = nullptr;
  if (!alsa.loaded || alsa.open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  return pcm;
}

SteadyClock::duration FramesTime(std::uint64_t frames, unsigned rate) {
  return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(double(frames) / rate));
}

snd_pcm_t* OpenDevice(const std::string& device, snd_pcm_format_t format, unsigned rate, unsigned bufferMicroseconds) {
  snd_pcm_t* pcm = OpenPlayback(device);
  if (!pcm) return nullptr;
  const AlsaLibrary& alsa = Alsa();
  if (alsa.setParams(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, 1, rate, 1, bufferMicroseconds) < 0) {
    alsa.close(pcm);
    return nullptr;
  }
  // Start with the first samples, so that a sound shorter than the buffer plays too.
  std::vector<char> storage(alsa.swParamsSize());
  auto* sw = reinterpret_cast<snd_pcm_sw_params_t*>(storage.data());
  if (alsa.swParamsCurrent(pcm, sw) == 0 && alsa.setStartThreshold(pcm, sw, 1) == 0) alsa.swParams(pcm, sw);
  return pcm;
}

}  // namespace

// One open device: what was written to it and by when the writing must end.
struct AlsaAudio::Stream {
  Stream(snd_pcm_t* device, unsigned rate, std::size_t frameBytes) : pcm(device), rate(rate), frameBytes(frameBytes) {}
  ~Stream() { Alsa().close(pcm); }

  // The time by which `frames` more must have been heard: their length and a second from now.
  SteadyClock::time_point DeadlineFor(std::uint64_t frames) const {
    return SteadyClock::now() + FramesTime(frames, rate) + kGrace;
  }

  // Hands the frames over; false when the device stopped taking them before `deadline`.
  bool Write(const void* data, std::size_t frames, SteadyClock::time_point deadline) {
    const char* at = static_cast<const char*>(data);
    while (frames > 0) {
      if (SteadyClock::now() > deadline) return false;
      const snd_pcm_sframes_t written = Alsa().writei(pcm, at, frames);
      if (written == -EAGAIN) {
        Alsa().wait(pcm, 50);
        continue;
      }
      if (written < 0) {
        // An underrun (the caller fell behind) or a suspend: start again where we are.
        if (Alsa().recover(pcm, static_cast<int>(written), 1) < 0) return false;
        continue;
      }
      at += static_cast<std::size_t>(written) * frameBytes;
      frames -= static_cast<std::size_t>(written);
    }
    return true;
  }

  // Waits until what was written has been heard, or until `deadline`.
  void Drain(SteadyClock::time_point deadline) {
    Alsa().drain(pcm);  // non-blocking: starts the drain and returns
    while (Alsa().state(pcm) == SND_PCM_STATE_DRAINING && SteadyClock::now() < deadline)
      std::this_thread::sleep_for(milliseconds(5));
  }

  snd_pcm_t* pcm;
  unsigned rate;
  std::size_t frameBytes;
};

AlsaAudio::AlsaAudio(std::string device) : device_(std::move(device)) {}

AlsaAudio::~AlsaAudio() = default;

bool AlsaAudio::DeviceAvailable() {
  snd_pcm_t* pcm = OpenPlayback(device_);
  if (pcm) Alsa().close(pcm);
  return pcm != nullptr;
}

void AlsaAudio::Tone(double hertz, unsigned milliseconds) {
  if (tonesFailed_) return;
  std::vector<std::int16_t> samples;
  if (!tones_) {
    // Silence before the first note needs no device.
    if (hertz <= 0) return;
    snd_pcm_t* pcm = OpenDevice(device_, SND_PCM_FORMAT_S16, SquareWave::kRate, kToneBufferMicroseconds);
    if (!pcm) {
      tonesFailed_ = true;
      return;
    }
    tones_ = std::make_unique<Stream>(pcm, SquareWave::kRate, sizeof(std::int16_t));
    wave_ = SquareWave();
    wave_.Append(0, kToneLeadMilliseconds, samples);
  }
  wave_.Append(hertz, milliseconds, samples);
  if (!tones_->Write(samples.data(), samples.size(), tones_->DeadlineFor(samples.size()))) {
    tones_.reset();
    tonesFailed_ = true;
  }
}

void AlsaAudio::EndTones() {
  if (tones_) {
    std::vector<std::int16_t> fade;
    wave_.FadeOut(fade);
    snd_pcm_sframes_t queued = 0;  // what the device has yet to play
    if (Alsa().delay(tones_->pcm, &queued) < 0 || queued < 0) queued = 0;
    const auto deadline = tones_->DeadlineFor(static_cast<std::uint64_t>(queued) + fade.size());
    if (tones_->Write(fade.data(), fade.size(), deadline)) tones_->Drain(deadline);
    tones_.reset();
  }
  tonesFailed_ = false;
}

void AlsaAudio::PlaySamples(unsigned rate, std::span<const std::uint8_t> samples) {
  if (samples.empty() || rate == 0) return;
  snd_pcm_t* pcm = OpenDevice(device_, SND_PCM_FORMAT_U8, rate, kSampleBufferMicroseconds);
  if (!pcm) return;
  Stream stream(pcm, rate, 1);
  const auto deadline = stream.DeadlineFor(samples.size());  // one limit for the whole voice
  if (stream.Write(samples.data(), samples.size(), deadline)) stream.Drain(deadline);
}

std::unique_ptr<AudioSink> MakeSystemAudio(std::string_view setting) {
  if (UpperCase(setting) == "OFF") return std::make_unique<NullAudio>();
  return std::make_unique<AlsaAudio>(setting.empty() ? "default" : std::string(setting));
}

}  // namespace wrf
