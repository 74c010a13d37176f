// Fortune files: "%" lines end the cookies, blank lines inside a cookie stay, and a directory is read whole.
#include "tools/cookconv/fortune_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::TempDir;
using testing::WriteFile;
using Lines = std::vector<std::string>;

// Checks how fortune files are recognised, gathered from a directory and turned into taglines
// lines. Converted sends a file through ConvertFortunes into a CookieLayout that keeps UTF-8
// sequences whole, and collects each line the layout emits. Files are named relative to the
// temporary directory, so a TempDir must be alive when it is called.
Lines Converted(const std::string& name) {
  Lines lines;
  CookieLayout layout([&](std::string_view line) { lines.emplace_back(line); }, CookieLayout::Cut::kKeepUtf8Whole);
  ConvertFortunes(name, layout);
  return lines;
}

TEST(ConvertFortunes, Table) {
  std::string longCookie;
  for (int i = 1; i <= 300; ++i) longCookie += "line " + std::to_string(i) + "\n";
  // The expected lines come from the layout itself, fed the same 300 lines directly, so this row
  // checks that the reader loses none. The default cut serves here because the text is plain
  // ASCII.
  Lines longLines;
  {
    CookieLayout layout([&](std::string_view line) { longLines.emplace_back(line); });
    for (int i = 1; i <= 300; ++i) layout.AddLine("line " + std::to_string(i));
    layout.EndCookie();
  }
  const std::string euro = "\xE2\x82\xAC";                          // three bytes in UTF-8
  // "<COOKIE>" and 246 x's fill 254 bytes, so a cut at 255 would keep one of the sign's three
  // bytes. The cut moves back to 254 and the whole sign opens the "[MERGE]" line.
  const std::string longUtf8 = std::string(246, 'x') + euro + "y";  // the 255-byte cut falls inside the euro sign
  struct Case {
    const char* name;
    std::string bytes;
    Lines taglines;
  };
  // An empty line is held back until text follows it: between the stanzas it is joined as an empty
  // piece, giving "<><>", while at a "%" line it is dropped.
  const Case cases[] = {
      {"two cookies, trailing %",
       "First one.\n%\nSecond,\ntwo lines.\n%\n",
       {"<COOKIE>First one.", "<COOKIE>Second,<>two lines."}},
      {"no trailing %", "First one.\n%\nLast one.\n", {"<COOKIE>First one.", "<COOKIE>Last one."}},
      {"empty cookies write nothing", "%\n%\nOnly one.\n%\n\n%\n", {"<COOKIE>Only one."}},
      {"CR LF ends", "One.\r\n%\r\nTwo.\r\n%\r\n", {"<COOKIE>One.", "<COOKIE>Two."}},
      {"a blank line inside a cookie stays, those around it go",
       "\nStanza one.\n\nStanza two.\n\n%\n",
       {"<COOKIE>Stanza one.<><>Stanza two."}},
      {"a percent sign inside a line is text", "50% off.\n% not alone\n%\n", {"<COOKIE>50% off.<>% not alone"}},
      {"a 300-line cookie keeps every line", longCookie + "%\n", longLines},
      {"a long line is not cut inside a UTF-8 sequence",
       longUtf8 + "\n%\n",
       {"<COOKIE>" + std::string(246, 'x'), "[MERGE]" + euro + "y"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "f", c.bytes);
    EXPECT_EQ(Converted("f"), c.taglines) << c.name;
    EXPECT_TRUE(IsFortuneFile("f") || c.bytes.find("\n%") == std::string::npos) << c.name;
  }
}

// The whole line must equal "%", so "100%" does not count. A missing file answers false instead of
// raising a run-time error.
TEST(IsFortuneFile, NeedsALonePercentLine) {
  TempDir dir;
  WriteFile(dir / "cookies.cke", "One.\n\nTwo.\n");
  WriteFile(dir / "fortunes", "One.\n%\nTwo.\n");
  WriteFile(dir / "percent", "100%\n");
  EXPECT_FALSE(IsFortuneFile("cookies.cke"));
  EXPECT_TRUE(IsFortuneFile("fortunes"));
  EXPECT_FALSE(IsFortuneFile("percent"));
  EXPECT_FALSE(IsFortuneFile("missing"));
}

TEST(FortuneFilesOf, ADirectoryGivesEachFortuneFileOnceInNameOrder) {
  TempDir dir;
  std::filesystem::create_directory(dir / "fortunes");
  WriteFile(dir / "fortunes/zen", "Z.\n%\n");
  WriteFile(dir / "fortunes/art", "A.\n%\n");
  // The length is given because the text would otherwise end at its first zero byte. The "%" here
  // does not stand alone on a line, so the file is passed over.
  WriteFile(dir / "fortunes/art.dat", std::string("\x00\x00\x00\x02%\x00\x00\x00\x00", 9));
  WriteFile(dir / "fortunes/README", "Not a fortune file.\n");
  // The link leads to the same device and inode as art, which sorts first and is taken, so art.u8
  // is skipped.
  std::filesystem::create_symlink("art", dir / "fortunes/art.u8");
  EXPECT_EQ(FortuneFilesOf(dir.path() + "/fortunes"),
            (Lines{dir.path() + "/fortunes/art", dir.path() + "/fortunes/zen"}));
  // A name that is no directory comes back as given, without a look at its contents.
  EXPECT_EQ(FortuneFilesOf("fortunes/zen"), Lines{"fortunes/zen"});
}

}  // namespace
}  // namespace wrf
