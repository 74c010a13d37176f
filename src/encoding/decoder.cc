// The stand-alone decoder: restores the first encoded block found in a text into the current directory.
#include "encoding/decoder.h"

#include <cstdint>

#include "base/short_string.h"
#include "base/path_ops.h"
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
bool FindHeader(files::TextReader& in, std::string& header) {
  while (in.ReadLine(header)) {
    if (IsBlockMarkLine(header)) return true;
  }
  CheckIo(in.error());
  return false;
}

}  // namespace

std::string SafeOutputName(std::string_view headerName) {
  std::string name = PathNameExt(headerName);
  if (name.empty() || name.front() == '.' || HoldsControlByte(name)) return {};
  return name;
}

bool DecodeFile(std::string_view name, Console& console) {
  files::TextReader in;
  CheckIo(in.Open(name));
  std::string line;
  std::string outputName;
  if (FindHeader(in, line)) outputName = SafeOutputName(std::string_view(line).substr(kBlockMark.size()));
  if (outputName.empty()) {
    console.Diagnostic(kNotEncoded);
    return false;
  }

  // A stranger names this file: it is only ever a fresh file here, renamed into
  // place once whole, and a symbolic link of that name is replaced, not followed.
  files::Replacement out;
  CheckIo(out.Begin(outputName, files::LineEnd::kCrLf, files::Replacement::Links::kReplace));
  // The name of the file as it is written (an existing case-blind twin is the one replaced).
  console.WriteLine("Output: " + files::ResolvePath(outputName));
  std::uint64_t written = 0;
  // The bytes of many lines go out together: one copy and one write for each 64 KB, not for each line.
  std::string bytes;
  auto writeOut = [&] {
    out.out().Write(bytes);
    written += bytes.size();
    bytes.clear();
  };
  while (in.ReadLine(line) && !IsBlockMarkLine(line)) {
    DecodeDataLine(line, bytes);
    if (bytes.size() >= kWriteBytes) writeOut();
  }
  writeOut();
  CheckIo(in.error());
  in.Close();
  CheckIo(out.Commit());
  console.WriteLine(std::to_string(written) + " bytes were written.");
  return true;
}

int RunDecoder(const std::vector<std::string>& arguments, Console& console) {
  console.WriteLine();
  console.WriteLine("Wrenfold decryptor. Version 1.58, 1994");
  console.WriteLine();
  if (arguments.empty()) {
    console.WriteLine("Usage: WRFDEC <filename.ext>");
    return kExitDone;
  }
  return DecodeFile(arguments[0], console) ? kExitDone : kExitAborted;
}

}  // namespace wrf
