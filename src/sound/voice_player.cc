// Voice files through the sound card's stand-in: the time constant at byte 30, 8-bit unsigned mono samples from
// byte 44.
#include "sound/voice_player.h"

#include <vector>

#include "platform/files.h"

namespace wrf {
namespace {
constexpr std::uint16_t kResetPortOffset = 0x06;
constexpr std::uint64_t kMemoryKeptFree = 1000;
}  // namespace

unsigned VoiceRate(std::uint8_t timeConstant) { return 1'000'000u / (256u - timeConstant); }

bool VoicePlayer::ResetSoundBlaster(std::uint16_t base) {
  resetPort_ = base != 0 && audio_.DeviceAvailable() ? static_cast<std::uint16_t>(base + kResetPortOffset) : 0;
  return resetPort_ != 0;
}

void VoicePlayer::PlayVoiceFile(std::string_view name) {
  if (resetPort_ == 0 || settings_.soundBlasterVector == 0 || name.empty()) return;
  files::ByteFile file;
  std::uint64_t size = 0;
  std::uint8_t timeConstant = 0;
  std::size_t got = 0;
  if (file.Open(name, files::ByteFile::Mode::kRead) != files::kOk || file.Size(&size) != files::kOk ||
      size <= kVoiceSamplesAt || file.Seek(kVoiceTimeConstantAt) != files::kOk ||
      file.Read(&timeConstant, 1, &got) != files::kOk || got != 1)
    return;
  // The card took at most 64 KB in one transfer; the samples here play whole, however long.
  const std::uint64_t length = size - kVoiceSamplesAt;
  if (memory_.FreeHeap() < length + kMemoryKeptFree) return;
  std::vector<std::uint8_t> samples(length);
  std::size_t filled = 0;
  if (file.Seek(kVoiceSamplesAt) != files::kOk) return;
  while (filled < samples.size()) {
    if (file.Read(samples.data() + filled, samples.size() - filled, &got) != files::kOk || got == 0) return;
    filled += got;
  }
  file.Close();
  audio_.PlaySamples(VoiceRate(timeConstant), samples);
}

}  // namespace wrf
