// The message's character set judged from its bytes, a piece of a line at a time.
#include "steps/reply_charset.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::TempDir;
using testing::WriteFile;

TEST(FindReplyCharset, JudgesEveryByteOfHugeLinesInPieces) {
  // With 65535 letters before it, the first byte of `e` ends the 65536-byte piece and the second
  // starts the next, so the scanner must carry it over.
  const std::string e = "\xC3\xA9", a64k(65535, 'a');
  struct Case {
    const char* name;
    std::string message;
    CharsetSetting setting;
    Charset found;
  };
  // The stray \xA9 lies in the fifth piece, past 4 * 65536 = 262144 bytes. The cut-short \xE2\x82
  // stays pending until the judgement after the loop, which finds it invalid.
  const std::vector<Case> cases = {
      {"ASCII only: the locale's", "Hello\r\n", CharsetSetting::kAuto, Charset::kUtf8},
      {"UTF-8", "Caf" + e + "\r\n", CharsetSetting::kAuto, Charset::kUtf8},
      {"no UTF-8", "Caf\x82\r\n", CharsetSetting::kAuto, Charset::kCp437},
      {"a letter across a piece's end", a64k + e + "\r\n", CharsetSetting::kAuto, Charset::kUtf8},
      {"a stray byte far into a line", std::string(300000, 'b') + e + "\xA9" + "\r\n", CharsetSetting::kAuto,
       Charset::kCp437},
      {"cut short at the end", "ok\r\n\xE2\x82", CharsetSetting::kAuto, Charset::kCp437},
      {"forced", "Caf" + e + "\r\n", CharsetSetting::kCp437, Charset::kCp437},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "reply.msg", c.message);
    EXPECT_EQ(FindReplyCharset("reply.msg", c.setting, Charset::kUtf8), c.found) << c.name;
  }
  // This reads the file left by the last case, so the order of cases matters: its UTF-8 letter
  // must win over a CP437 locale, which the loop's UTF-8 locale could not show.
  EXPECT_EQ(FindReplyCharset("reply.msg", CharsetSetting::kAuto, Charset::kCp437), Charset::kUtf8);
  WriteFile(dir / "reply.msg", "plain\r\n");
  EXPECT_EQ(FindReplyCharset("reply.msg", CharsetSetting::kAuto, Charset::kCp437), Charset::kCp437);
}

}  // namespace
}  // namespace wrf
