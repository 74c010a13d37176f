// Writing a user's text file anew or appending to it, through a Replacement so it changes only whole.
#include "platform/safe_output.h"

#include <algorithm>
#include <array>
#include <vector>

namespace wrf::files {
namespace {

constexpr unsigned char kEndMark = 0x1A;
constexpr std::uint64_t kEndMarkWindow = 128;

// Where new text begins: the first end mark among the last 128 bytes, else the end.
ErrorCode FindAppendOffset(ByteFile& file, std::uint64_t* offset) {
  std::uint64_t size = 0;
  if (ErrorCode error = file.Size(&size); error != kOk) return error;
  std::uint64_t windowStart = size - std::min(size, kEndMarkWindow);
  std::array<unsigned char, kEndMarkWindow> window{};
  std::size_t got = 0;
  if (ErrorCode error = file.Seek(windowStart); error != kOk) return error;
  if (ErrorCode error = file.Read(window.data(), window.size(), &got); error != kOk) return error;
  auto mark = std::find(window.begin(), window.begin() + got, kEndMark);
  *offset = windowStart + static_cast<std::uint64_t>(mark - window.begin());
  return file.Seek(0);
}

}  // namespace

ErrorCode SafeOutput::Append(std::string_view name) {
  // Held until this object goes, so that another program appending to the
  // same file waits and then copies what this one added.
  lock_.Acquire(name, nullptr);
  ByteFile old;
  if (ErrorCode error = old.Open(name, ByteFile::Mode::kRead); error != kOk) return error;
  std::uint64_t keep = 0;
  if (ErrorCode error = FindAppendOffset(old, &keep); error != kOk) return error;
  char last = '\n';
  std::size_t got = 0;
  if (keep > 0 && (old.Seek(keep - 1) != kOk || old.Read(&last, 1, &got) != kOk)) return kDiskReadError;
  LineEnd end;
  if (ErrorCode error = ReadLineEnd(name, &end); error != kOk) return error;
  if (ErrorCode error = replacement_.BeginAppend(name, keep, end); error != kOk) return error;
  endsInsideLine_ = last != '\n' && last != '\r';
  return kOk;
}

ErrorCode SafeOutput::Create(std::string_view name) {
  endsInsideLine_ = false;
  lock_.Acquire(name, nullptr);
  return replacement_.Begin(name, LineEnd::kCrLf);
}

}  // namespace wrf::files
