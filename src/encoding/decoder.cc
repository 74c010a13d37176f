// The stand-alone decoder: restores the first encoded block found in a text into the current directory.
#include "encoding/decoder.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>

#include "base/path_ops.h"
#include "base/short_string.h"
#include "encoding/block_line_reader.h"
#include "encoding/data_line.h"
#include "encoding/encoded_block.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/files.h"

namespace wrf {
namespace {

constexpr std::string_view kNotEncoded = "Not a Wrenfold encoded file.";
constexpr std::size_t kWriteBytes = 65536;

bool HoldsControlByte(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

void CheckIo(files::ErrorCode error) {
  if (error != files::kOk) RaiseRuntimeError(error);
}

// Reads up to and including the first header line; false when there is none.
bool FindHeader(BlockLineReader& in, std::string_view& header) {
  while (in.Next(header)) {
    if (IsBlockMarkLine(header)) return true;
  }
  CheckIo(in.error());
  return false;
}

std::optional<struct stat> EntryOf(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return st;
}

// Why the entry that has the output's name must stay; empty when it may go.
std::string KeptBecause(std::string_view input, const std::string& outputName, Existing existing) {
  if (files::IsNullDevice(outputName)) return {};
  const std::string path = files::ResolvePath(outputName);  // a case-blind twin is the file the name means
  std::optional<struct stat> target = EntryOf(path);
  if (!target) return {};
  struct stat source;
  if (::stat(files::ResolvePath(input).c_str(), &source) == 0 && source.st_dev == target->st_dev &&
      source.st_ino == target->st_ino)
    return path + " is the input file; it is never replaced.";
  if (S_ISREG(target->st_mode) && target->st_nlink > 1) return path + " has other hard links; it is never replaced.";
  if (existing == Existing::kKeep) return path + " already exists; -f (--force) replaces it.";
  return {};
}

// The data lines after the header up to the trailer, decoded and checked as
// they come; the bytes go out in 64 KB writes.
class BlockReader {
 public:
  BlockReader(BlockLineReader& in, files::TextWriter& out)
      : in_(in), out_(out), bytes_(kWriteBytes + kShortStringMax + kDecodeSlack) {}

  // The bytes written when the block was whole; otherwise none, and `damage` says why.
  std::optional<std::uint64_t> Read(std::string& damage) {
    std::string_view line;
    while (in_.Next(line)) {
      if (IsBlockMarkLine(line)) return Trailer(line, damage);
      // Only the last data line may hold fewer than 35 bytes.
      if (shortLine_)
        return Damaged(damage, shortLine_, std::to_string(shortSize_) + " bytes where a data line holds 35");
      bool ownForm;
      char* const end = DecodeDataLine(line, bytes_.data() + held_, ownForm);
      const auto decoded = static_cast<std::size_t>(end - (bytes_.data() + held_));
      if (decoded == 0 || !ownForm) return Damaged(damage, in_.lineNumber(), "no encoded data");
      if (decoded > kBytesPerDataLine)
        return Damaged(damage, in_.lineNumber(), std::to_string(decoded) + " bytes where a data line holds 35");
      if (decoded < kBytesPerDataLine) {
        shortLine_ = in_.lineNumber();
        shortSize_ = decoded;
      }
      held_ += decoded;
      if (held_ >= kWriteBytes) Flush();
    }
    CheckIo(in_.error());
    damage = "the block is cut short: it has no trailer line.";
    return std::nullopt;
  }

 private:
  void Flush() {
    out_.Write({bytes_.data(), held_});
    written_ += held_;
    held_ = 0;
  }
  static std::optional<std::uint64_t> Damaged(std::string& damage, std::uint64_t line, const std::string& what) {
    damage = "the block is damaged at line " + std::to_string(line) + ": " + what + ".";
    return std::nullopt;
  }
  std::optional<std::uint64_t> Trailer(std::string_view line, std::string& damage) {
    Flush();
    std::optional<std::uint64_t> size = TrailerSize(line);
    if (!size) return Damaged(damage, in_.lineNumber(), "its trailer gives no size");
    if (*size != written_) {
      damage =
          "the trailer says " + std::to_string(*size) + " bytes, the block holds " + std::to_string(written_) + ".";
      return std::nullopt;
    }
    return written_;
  }

  BlockLineReader& in_;
  files::TextWriter& out_;
  std::vector<char> bytes_;  // room for 64 KB and one line more
  std::size_t held_ = 0;     // of them decoded, not yet written
  std::uint64_t written_ = 0;
  std::uint64_t shortLine_ = 0;  // the line of fewer than 35 bytes, which must be the last
  std::size_t shortSize_ = 0;
};

}  // namespace

std::string RefusedNameReason(std::string_view nameExt) {
  if (nameExt.empty() || nameExt == "." || nameExt == "..") return "it names no file";
  if (HoldsControlByte(nameExt)) return "it holds a control character";
  if (nameExt.front() == '.') return "it is a hidden name";
  return {};
}

std::string SafeOutputName(std::string_view headerName) {
  std::string name = PathNameExt(headerName);
  return RefusedNameReason(name).empty() ? name : std::string();
}

DecodeResult DecodeFile(std::string_view name, Existing existing, Console& console, Console& errors) {
  BlockLineReader in;
  CheckIo(in.Open(name));
  std::string_view header;
  if (!FindHeader(in, header)) {
    errors.Diagnostic(kNotEncoded);
    return DecodeResult::kNotEncoded;
  }
  const std::string headerName(header.substr(kBlockMark.size()));  // the reader's next line takes its place
  const std::string outputName = SafeOutputName(headerName);
  if (outputName.empty()) {
    errors.Diagnostic("the block's name \"" + headerName +
                      "\" is refused: " + RefusedNameReason(PathNameExt(headerName)) + ".");
    return DecodeResult::kRefused;
  }
  if (std::string kept = KeptBecause(name, outputName, existing); !kept.empty()) {
    errors.Diagnostic(kept);
    return DecodeResult::kRefused;
  }

  // A stranger names this file: it is only ever a fresh file here, given its
  // name once whole, and a symbolic link of that name is replaced, not followed.
  files::Replacement out;
  CheckIo(out.Begin(outputName, files::LineEnd::kCrLf, files::Replacement::Links::kReplace));
  // The name of the file as it is written (an existing case-blind twin is the one replaced).
  console.WriteLine("Output: " + files::ResolvePath(outputName));
  std::string damage;
  std::optional<std::uint64_t> written = BlockReader(in, out.out()).Read(damage);
  in.Close();
  if (!written) {
    out.Abandon();
    errors.Diagnostic(damage);
    errors.Diagnostic(files::ResolvePath(outputName) + " was not written.");
    return DecodeResult::kDamaged;
  }
  files::ErrorCode committed = existing == Existing::kReplace ? out.Commit() : out.CommitNew();
  if (committed == files::kFileExists) {
    errors.Diagnostic(files::ResolvePath(outputName) + " already exists; -f (--force) replaces it.");
    return DecodeResult::kRefused;
  }
  CheckIo(committed);
  console.WriteLine(std::to_string(*written) + " bytes were written.");
  return DecodeResult::kWritten;
}

int RunDecoder(const std::vector<std::string>& arguments, Console& console, Console& errors) {
  console.WriteLine();
  console.WriteLine("Wrenfold decryptor. Version 1.58, 1994");
  console.WriteLine();
  Existing existing = Existing::kKeep;
  std::vector<std::string> names;
  for (const std::string& argument : arguments) {
    if (argument == "-f" || argument == "--force")
      existing = Existing::kReplace;
    else
      names.push_back(argument);
  }
  if (names.empty()) {
    console.WriteLine("Usage: WRFDEC <filename.ext>");
    return kExitDone;
  }
  return DecodeFile(names[0], existing, console, errors) == DecodeResult::kWritten ? kExitDone : kExitAborted;
}

}  // namespace wrf
