// The join and "[MERGE]" rules of a cookie's lines, at their width edges and for long cookies.
#include "tools/cookconv/cookie_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace wrf {
namespace {

using Lines = std::vector<std::string>;

Lines Layout(const std::vector<Lines>& cookies) {
  Lines out;
  CookieLayout layout([&](std::string_view line) { out.emplace_back(line); });
  for (const Lines& cookie : cookies) {
    for (const std::string& line : cookie) layout.AddLine(line);
    layout.EndCookie();
  }
  return out;
}

std::string Repeat(const std::string& piece, int times, const std::string& separator = "<>") {
  std::string text;
  for (int i = 0; i < times; ++i) text += (i ? separator : "") + piece;
  return text;
}

TEST(CookieLayout, JoinsAndMergeLines) {
  const std::string a150(150, 'a'), a200(200, 'a'), b20(20, 'b'), b34(34, 'b'), b35(35, 'b');
  const std::string c12(12, 'c'), x255(255, 'x'), y250(250, 'y');
  const std::string m100(100, 'm'), n142(142, 'n'), n143(143, 'n');
  struct Case {
    const char* name;
    std::vector<Lines> cookies;
    Lines out;
  };
  const std::vector<Case> cases = {
      {"one line", {{"Only"}}, {"<COOKIE>Only"}},
      {"two short lines", {{"First", "second"}}, {"<COOKIE>First<>second"}},
      {"two cookies", {{"a"}, {"b", "c"}}, {"<COOKIE>a", "<COOKIE>b<>c"}},
      {"no lines writes nothing", {{}}, {}},
      {"join up to width 244", {{a200, b34}}, {"<COOKIE>" + a200 + "<>" + b34}},
      {"one more goes to a merge line", {{a200, b35}}, {"<COOKIE>" + a200, "[MERGE]" + b35}},
      // 158 + 4 x 20 is 238 by the width, yet the line is 246 long with its separators.
      {"written separators are not counted",
       {{a150, b20, b20, b20, b20, b20}},
       {"<COOKIE>" + a150 + "<>" + Repeat(b20, 4), "[MERGE]" + b20}},
      // 142 + 100 + 2 is 244 when the "[MERGE]" tag is left out of the width.
      {"merge line width leaves out its tag",
       {{a200, m100, n142}},
       {"<COOKIE>" + a200, "[MERGE]" + m100 + "<>" + n142}},
      {"merge line width edge", {{a200, m100, n143}}, {"<COOKIE>" + a200, "[MERGE]" + m100, "[MERGE]" + n143}},
      // By the width alone 18 joins fit, making a 272-byte line that a taglines file would cut.
      {"no line passes 255 bytes", {Lines(19, c12)}, {"<COOKIE>" + Repeat(c12, 17), "[MERGE]" + c12 + "<>" + c12}},
      {"long first line goes on in a merge line", {{x255}}, {"<COOKIE>" + x255.substr(0, 247), "[MERGE]xxxxxxxx"}},
      {"long later line goes on in a merge line",
       {{"a", y250, "z"}},
       {"<COOKIE>a", "[MERGE]" + y250.substr(0, 248), "[MERGE]yy<>z"}},
      {"more than 19 lines keeps every line", {Lines(30, "q")}, {"<COOKIE>" + Repeat("q", 30)}},
  };
  for (const Case& c : cases) {
    Lines out = Layout(c.cookies);
    EXPECT_EQ(out, c.out) << c.name;
    for (const std::string& line : out) EXPECT_LE(line.size(), 255u) << c.name;
  }
}

// Bytes that are no UTF-8 must still be laid out, every byte once, in lines
// that each carry some of them: cutting before a "sequence" once kept the
// cut line's tag only, for ever.
TEST(CookieLayout, Utf8CutsMoveOnOverAnyBytes) {
  const std::string euro = "\xE2\x82\xAC";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"continuation bytes", std::string(300, '\x9F')},
      {"stray lead, continuation, ASCII, continuation", "\x80\xB8" + std::string(10, 'a') + std::string(250, '\x9F')},
      {"lead byte before a long run", "\xE2" + std::string(600, '\x80')},
      {"valid UTF-8 over several lines",
       [&] {
         std::string text;
         for (int i = 0; i < 200; ++i) text += euro;
         return text;
       }()},
  };
  for (const auto& [name, text] : cases) {
    Lines out;
    CookieLayout layout([&](std::string_view line) { out.emplace_back(line); }, CookieLayout::Cut::kKeepUtf8Whole);
    layout.AddLine(text);
    layout.EndCookie();
    ASSERT_LE(out.size(), 5u) << name;
    std::string joined;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const std::string tag = i == 0 ? "<COOKIE>" : "[MERGE]";
      ASSERT_TRUE(out[i].starts_with(tag)) << name << " line " << i;
      EXPECT_LE(out[i].size(), 255u) << name;
      EXPECT_GT(out[i].size(), tag.size()) << name << ": line " << i << " carries text";
      joined += out[i].substr(tag.size());
    }
    EXPECT_EQ(joined, text) << name;
  }
}

}  // namespace
}  // namespace wrf
