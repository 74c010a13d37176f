// ALSA's playback device as the audio sink: opened for each sound and closed after it, silent when there is none.
#include "platform/audio_alsa.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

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

// Opens the device without waiting for it: one that another program holds is refused at once.
snd_pcm_t* OpenPlayback(const std::string& device) {
  static const bool silenced = [] { return snd_lib_error_set_handler(SilentAlsaError) == 0; }();
  (void)silenced;
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  return pcm;
}

SteadyClock::duration FramesTime(std::uint64_t frames, unsigned rate) {
  return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(double(frames) / rate));
}

snd_pcm_t* OpenDevice(const std::string& device, snd_pcm_format_t format, unsigned rate, unsigned bufferMicroseconds) {
  snd_pcm_t* pcm = OpenPlayback(device);
  if (!pcm) return nullptr;
  if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, 1, rate, 1, bufferMicroseconds) < 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  // Start with the first samples, so that a sound shorter than the buffer plays too.
  std::vector<char> storage(snd_pcm_sw_params_sizeof());
  auto* sw = reinterpret_cast<snd_pcm_sw_params_t*>(storage.data());
  if (snd_pcm_sw_params_current(pcm, sw) == 0 && snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) == 0)
    snd_pcm_sw_params(pcm, sw);
  return pcm;
}

}  // namespace

// One open device: what was written to it and by when the writing must end.
struct AlsaAudio::Stream {
  Stream(snd_pcm_t* device, unsigned rate, std::size_t frameBytes) : pcm(device), rate(rate), frameBytes(frameBytes) {}
  ~Stream() { snd_pcm_close(pcm); }

  // The time by which `frames` more must have been heard: their length and a second from now.
  SteadyClock::time_point DeadlineFor(std::uint64_t frames) const {
    return SteadyClock::now() + FramesTime(frames, rate) + kGrace;
  }

  // Hands the frames over; false when the device stopped taking them before `deadline`.
  bool Write(const void* data, std::size_t frames, SteadyClock::time_point deadline) {
    const char* at = static_cast<const char*>(data);
    while (frames > 0) {
      if (SteadyClock::now() > deadline) return false;
      const snd_pcm_sframes_t written = snd_pcm_writei(pcm, at, frames);
      if (written == -EAGAIN) {
        snd_pcm_wait(pcm, 50);
        continue;
      }
      if (written < 0) {
        // An underrun (the caller fell behind) or a suspend: start again where we are.
        if (snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) return false;
        continue;
      }
      at += static_cast<std::size_t>(written) * frameBytes;
      frames -= static_cast<std::size_t>(written);
    }
    return true;
  }

  // Waits until what was written has been heard, or until `deadline`.
  void Drain(SteadyClock::time_point deadline) {
    snd_pcm_drain(pcm);  // non-blocking: starts the drain and returns
    while (snd_pcm_state(pcm) == SND_PCM_STATE_DRAINING && SteadyClock::now() < deadline)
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
  if (pcm) snd_pcm_close(pcm);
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
    if (snd_pcm_delay(tones_->pcm, &queued) < 0 || queued < 0) queued = 0;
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

}  // namespace wrf
