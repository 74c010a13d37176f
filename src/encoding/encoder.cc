// The stand-alone encoder: one file into an encoded block of its own, NAME.WFD in the current directory.
#include "encoding/encoder.h"

#include "base/path_ops.h"
#include "encoding/encoded_block.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/files.h"

namespace wrf {
namespace {

constexpr std::size_t kReadChunk = 10240;

}  // namespace

bool EncodeFile(std::string_view name, Console& console) {
  std::string outputName = PathName(name) + ".WFD";
  // A new file in the link's place: a link never leads the block elsewhere,
  // and a run that stops half-way leaves the old file, not half a block.
  files::Replacement out;
  if (out.Begin(outputName, files::LineEnd::kCrLf, files::Replacement::Links::kReplace) != files::kOk) {
    console.Diagnostic("Error opening file for output.");
    return false;
  }
  console.WriteLine("Output: " + outputName);
  files::ByteFile in;
  if (in.Open(name, files::ByteFile::Mode::kRead) != files::kOk) {
    console.Diagnostic("Error opening file for input.");
    return false;
  }
  switch (WriteEncodedBlock(in, PathNameExt(name), kReadChunk, out.out())) {
    case BlockResult::kReadError:
      console.Diagnostic("Error reading input file.");
      return false;
    case BlockResult::kWriteError:
      console.Diagnostic("Error writing output file.");
      return false;
    case BlockResult::kOk:
      break;
  }
  in.Close();
  if (files::ErrorCode error = out.Commit(); error != files::kOk) RaiseRuntimeError(error);
  return true;
}

int RunEncoder(const std::vector<std::string>& arguments, Console& console) {
  console.WriteLine();
  console.WriteLine("Wrenfold encryptor. Version 1.58, 1994");
  console.WriteLine();
  if (arguments.empty()) {
    console.WriteLine("Usage: WRFENC <filename.ext>");
    return kExitDone;
  }
  return EncodeFile(arguments[0], console) ? kExitDone : kExitAborted;
}

}  // namespace wrf
