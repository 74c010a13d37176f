// wrfupd: appends the descriptions of the options added in version 1.58 to WRENFLD.CFG of the current directory.
#include "config/updater/setup_updater.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/crash.h"

namespace wrf {
namespace {

// Asks for confirmation, then adds a fixed block of option descriptions to the configuration file.
// RunSetupUpdater holds the dialogue and EndMarkAppender does the file work: Open finds the append
// point and begins a replacement, then Finish copies the old bytes up to that point, writes the
// block and commits. Finish needs a successful Open, because it relies on the offset and the read
// position that Open leaves. A failed Open ends in a message, a failed Finish in a runtime error.
constexpr std::string_view kConfigName = "WRENFLD.CFG";
constexpr unsigned char kEndMark = 0x1A;
constexpr std::uint64_t kEndMarkWindow = 128;
constexpr std::size_t kCopyChunk = 10240;

// ";" and a single horizontal box line of 72 characters.
constexpr std::array<char, 73> kRule = [] {
  std::array<char, 73> rule{};
  rule[0] = ';';
  for (std::size_t i = 1; i < rule.size(); ++i) rule[i] = '\xC4';
  return rule;
}();

// An option's title line: its name, blanks to this column, then the version.
constexpr std::size_t kHeadingVersionColumn = 64;
constexpr std::string_view kHeadingVersion = "(v1.58)";

// The text of a kRule line is ignored, a kHeading line gets padding and the version, and a kText
// line goes out as it stands.
enum class LineKind { kRule, kHeading, kText };
struct BlockLine {
  LineKind kind;
  std::string_view text;
};

// Option lines keep their leading semicolon, so the block describes the options without switching
// them on. In "\xB0." the period ends the hex escape; a hex digit there would be read as part of
// it.
constexpr BlockLine kBlock[] = {
    {LineKind::kRule, ""},
    {LineKind::kHeading, "; DisableEncoding"},
    {LineKind::kText, "; This option is used to disable the WRF-BIN encoding line search."},
    {LineKind::kText, "; It might speed up Wrenfold a bit, but you wouldn't be able to use"},
    {LineKind::kText, "; the WRF-BIN option automaticlly, but use the external WRFENC.EXE."},
    {LineKind::kText, ";DISABLEENCODING"},
    {LineKind::kRule, ""},
    {LineKind::kText, ""},
    {LineKind::kRule, ""},
    {LineKind::kHeading, "; InputChar <char>"},
    {LineKind::kText, "; Here you can change the background input char that Wrenfold uses."},
    {LineKind::kText, "; If you use alot of hebrew, you should use space, so it won't disturb"},
    {LineKind::kText, "; the hebrew TSR. Default is \xB0."},
    {LineKind::kText, ";INPUTCHAR"},
    {LineKind::kRule, ""},
};

std::string RenderLine(const BlockLine& line) {
  switch (line.kind) {
    case LineKind::kRule:
      // kRule has no terminating zero, so its length must be passed along.
      return std::string(kRule.data(), kRule.size());
    case LineKind::kHeading: {
      std::string heading(line.text);
      // "; DisableEncoding" has 17 characters and gets 47 blanks, so the version starts after 64.
      // A longer title would be cut at 64 by the same call.
      heading.resize(kHeadingVersionColumn, ' ');
      return heading + std::string(kHeadingVersion);
    }
    case LineKind::kText:
      break;
  }
  return std::string(line.text);
}

// Where new text begins: the first end mark among the last 128 bytes, else the end.
files::ErrorCode FindAppendOffset(files::ByteFile& file, std::uint64_t* offset) {
  std::uint64_t size = 0;
  if (files::ErrorCode error = file.Size(&size); error != files::kOk) return error;
  // Taking the smaller value keeps the unsigned subtraction from wrapping in a short file: 50
  // bytes give a start of 0, 1000 bytes give 872.
  std::uint64_t windowStart = size - std::min(size, kEndMarkWindow);
  std::array<unsigned char, kEndMarkWindow> window{};
  std::size_t got = 0;
  if (files::ErrorCode error = file.Seek(windowStart); error != files::kOk) return error;
  if (files::ErrorCode error = file.Read(window.data(), window.size(), &got); error != files::kOk) return error;
  // Only the bytes actually read are searched. In a 1000-byte file a mark at index 100 gives
  // offset 972, and everything from there on is dropped; without a mark the search stops after the
  // last byte read, which gives the end of the file.
  auto mark = std::find(window.begin(), window.begin() + got, kEndMark);
  *offset = windowStart + static_cast<std::uint64_t>(mark - window.begin());
  // CopyPrefix reads from the current position, so the file must be rewound after the search.
  return file.Seek(0);
}

// Copies the first `length` bytes of `in` to `out`.
files::ErrorCode CopyPrefix(files::ByteFile& in, std::uint64_t length, files::TextWriter& out) {
  std::vector<char> chunk(kCopyChunk);
  while (length > 0) {
    std::size_t got = 0;
    // The last read is shortened so that nothing past the append point is copied: 25000 bytes go
    // as 10240, 10240 and 4520.
    std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length, chunk.size()));
    if (files::ErrorCode error = in.Read(chunk.data(), wanted, &got); error != files::kOk) return error;
    // Without this a file that ends early would loop forever, since `length` would no longer fall.
    if (got == 0) break;
    out.Write(std::string_view(chunk.data(), got));
    length -= got;
  }
  // The loop does not test its writes; the writer's error is asked for once, here.
  return out.error();
}

}  // namespace

std::string SetupUpdateBlock() {
  std::string block;
  for (const BlockLine& line : kBlock) block += RenderLine(line) + "\r\n";
  return block;
}

files::ErrorCode EndMarkAppender::Open(std::string_view name) {
  if (files::ErrorCode error = old_.Open(name, files::ByteFile::Mode::kRead); error != files::kOk) return error;
  if (files::ErrorCode error = FindAppendOffset(old_, &keep_); error != files::kOk) return error;
  // The replacement begins last, so a file that cannot be opened or searched never starts one.
  return updated_.Begin(name);
}

files::ErrorCode EndMarkAppender::Finish(std::string_view text) {
  if (files::ErrorCode error = CopyPrefix(old_, keep_, updated_.out()); error != files::kOk) return error;
  // All kept bytes are copied by now, and the old file is closed before Commit puts the new one
  // under the same name.
  old_.Close();
  updated_.out().Write(text);
  return updated_.Commit();
}

void RunSetupUpdater(Console& console, ConsoleInput& input) {
  console.WriteLine();
  console.WriteLine("Wrenfold setup update from version 1.52 to 1.58.");
  console.WriteLine();
  console.WriteLine("This program will update WRENFLD.CFG in the current directory");
  console.WriteLine("and add the new setup options that were added since ver 1.52.");
  // Nothing looks for a block added earlier, so a second run appends a second copy.
  console.WriteLine("Don't run this program more than once on the same setup file!");
  console.WriteLine();
  console.Write("Continue [Y/N] ? ");
  char answer = ReadAnswer(input, "YN");
  if (answer != 'Y') {
    if (answer == 'N') {
      console.WriteLine("No");
      console.WriteLine("Then why did you run it? :)");
    } else {
      console.WriteLine();  // the input ended without an answer
    }
    return;
  }
  console.WriteLine("Yes");
  console.Write("Searching for WRENFLD.CFG... ");
  // A missing file gets its own message here; the later message covers a file that exists but
  // cannot be opened, searched or given a replacement.
  if (!files::Exists(kConfigName)) {
    console.WriteLine("ERROR");
    console.WriteLine("Cannot found WRENFLD.CFG in current directory!");
    return;
  }
  console.WriteLine("OK");
  console.Write("Updating...");
  EndMarkAppender appender;
  if (appender.Open(kConfigName) != files::kOk) {
    console.WriteLine("ERROR");
    console.WriteLine("Cannot append WRENFLD.CFG!");
    return;
  }
  if (files::ErrorCode error = appender.Finish(SetupUpdateBlock()); error != files::kOk) RaiseRuntimeError(error);
  console.WriteLine("OK");
  console.WriteLine("WRENFLD.CFG is updated.");
}

}  // namespace wrf
