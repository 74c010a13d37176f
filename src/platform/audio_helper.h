// Sound through the sound helper: a small program that holds the sound library, started with the first sound and fed
// over a socket.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio.h"

namespace wrf {

// The sink wrenfld plays through. The helper (`helper DEVICE`) is started
// when a sound is first due and ended with the sink; each call waits until
// the helper's own sink has returned, so the timing is the device's. No
// helper, a helper that dies or stops answering, or no device: silence from
// then on, and a line in the trace.
class HelperAudio : public AudioSink {
 public:
  HelperAudio(std::string helper, std::string device);
  ~HelperAudio() override;
  HelperAudio(const HelperAudio&) = delete;
  HelperAudio& operator=(const HelperAudio&) = delete;

  bool DeviceAvailable() override;
  void Tone(double hertz, unsigned milliseconds) override;
  void EndTones() override;
  void PlaySamples(unsigned rate, std::span<const std::uint8_t> samples) override;

 private:
  bool Started();
  // Sends one request and waits for its answer, for at most `milliseconds`
  // and a few seconds; false (and silence from now on) when none came.
  bool Ask(const std::string& request, unsigned milliseconds, char* answer = nullptr);
  void GiveUp(std::string_view why);
  void End();

  std::string helper_;
  std::string device_;
  int socket_ = -1;
  pid_t pid_ = -1;
  bool failed_ = false;
  bool inTones_ = false;
};

// The helper's side: takes requests from `fd` and plays them on `sink` until
// the other end closes it.
void ServeAudio(int fd, AudioSink& sink);

// The sound helper installed beside this program (see the build's layout); empty when unknown.
std::string SoundHelperPath();

// The sink WRFSOUND asks for: "off" for silence, otherwise the sound
// helper's ALSA device of that name, or its default device when the variable
// is unset or empty.
std::unique_ptr<AudioSink> MakeSystemAudio(std::string_view setting);

}  // namespace wrf
