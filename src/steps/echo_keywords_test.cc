// Choosing the taglines file by the message area's identifier or by keywords found in the message.
#include "steps/echo_keywords.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/exit.h"
#include "testing/fake_ui.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::FakeUi;
using testing::TempDir;
using testing::WriteFile;

// Runs both searches and their search keys against a fake UI and a message file in a temporary
// directory, then compares the chosen file, the return value and what the UI recorded. The fixture
// starts with the taglines file set to this marker, so a search that leaves the setting alone is
// seen by the marker still being there. Tables whose cases can hit put the setting back before
// each case, because the fixture is shared by the whole table and an earlier hit would pass for a
// later one.
constexpr char kUnchanged[] = "START.TAG";

class EchoKeywordsTest : public ::testing::Test {
 protected:
  EchoKeywordsTest() { settings_.taglinesFile = kUnchanged; }
  // Replaces the keyword rules and rewrites the message on each call, but takes `options_` as the
  // test left it, so import mode can be set beforehand.
  bool Suggest(std::vector<TaglinesRule> rules, std::string_view message) {
    WriteFile(dir_ / "reply.msg", message);
    settings_.keywordRules = std::move(rules);
    // The file was written through `dir_` and is opened by its bare name, so relative names have
    // to resolve inside the temporary directory.
    return SuggestByKeywords("reply.msg", options_, settings_, ui_);
  }
  bool Select(std::vector<TaglinesRule> rules, std::string echoId) {
    settings_.echoIdRules = std::move(rules);
    options_.echoId = std::move(echoId);
    return SelectByEchoId(options_, settings_, ui_);
  }

  TempDir dir_;
  RunOptions options_;
  Settings settings_;
  FakeUi ui_;
};

TEST_F(EchoKeywordsTest, KeywordMatching) {
  struct Case {
    const char* name;
    std::vector<TaglinesRule> rules;
    const char* message;
    const char* chosen;  // kUnchanged when nothing matched
  };
  // Lines are the outer loop and rules the inner one. With LATER as the first rule and FIRST as
  // the second, "first line" followed by "later line" gives B.TAG, since line one is finished
  // before line two is read; "first, later" on one line gives A.TAG.
  const std::vector<Case> cases = {
      {"lower case in the text", {{"FISHING,BOATS", "SEA.TAG"}}, "We took the boats out.\r\n", "SEA.TAG"},
      {"inside a longer word", {{"CAT", "PETS.TAG"}}, "Concatenate it.\r\n", "PETS.TAG"},
      {"item with a blank", {{"OLD CAR", "CARS.TAG"}}, "My Old Car broke down.\r\n", "CARS.TAG"},
      {"item with a blank needs the blank", {{"OLD CAR", "CARS.TAG"}}, "oldcar\r\nold\r\ncar\r\n", kUnchanged},
      {"trailing comma", {{"ZEBRA,", "Z.TAG"}}, "nothing striped\r\n", kUnchanged},
      {"leading and double commas", {{",ZEBRA,,HORSE", "Z.TAG"}}, "a horse\r\n", "Z.TAG"},
      {"only empty items", {{",,", "Z.TAG"}}, "anything at all\r\n", kUnchanged},
      {"quoted lines count", {{"BOATS", "SEA.TAG"}}, " AB> boats ahoy\r\n", "SEA.TAG"},
      {"earliest line decides", {{"LATER", "A.TAG"}, {"FIRST", "B.TAG"}}, "first line\r\nlater line\r\n", "B.TAG"},
      {"first rule within a line", {{"LATER", "A.TAG"}, {"FIRST", "B.TAG"}}, "first, later\r\n", "A.TAG"},
      {"no keyword anywhere", {{"FISHING,BOATS", "SEA.TAG"}}, "Only cars here.\r\n", kUnchanged},
      {"bytes above 7Fh are not letters",
       {{"\x81"
         "BER",
         "U.TAG"}},
       "\x9a"
       "ber\r\n",
       kUnchanged},
      {"keyword across two lines", {{"BIG BOAT", "SEA.TAG"}}, "big\r\nboat\r\n", kUnchanged},
  };
  for (const Case& c : cases) {
    settings_.taglinesFile = kUnchanged;
    const bool matched = Suggest(c.rules, c.message);
    EXPECT_EQ(settings_.taglinesFile, c.chosen) << c.name;
    // True is expected exactly when the file changed. The std::string makes this a comparison of
    // text; two bare `const char*` would compare addresses.
    EXPECT_EQ(matched, c.chosen != std::string(kUnchanged)) << c.name;
  }
}

// One hit and one miss must leave the same three events, which shows that the notice is closed on
// the early return as well as at the end of the message.
TEST_F(EchoKeywordsTest, KeywordSearchShowsItsNotice) {
  Suggest({{"BOATS", "SEA.TAG"}}, "boats\r\n");
  Suggest({{"BOATS", "SEA.TAG"}}, "cars\r\n");
  const std::vector<std::string> once = {"notice:     Checking for keywords...    ", "close-notice", "hide-cursor"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(ui_.events, twice);
  EXPECT_EQ(ui_.notices.at(0).dialog, DialogId::kKeywordCheck);
  EXPECT_EQ(ui_.notices.at(0).consoleText, "Checking for keywords.");
}

TEST_F(EchoKeywordsTest, KeywordSearchSkipped) {
  struct Case {
    const char* name;
    bool importMode;
    std::vector<TaglinesRule> rules;
  };
  const Case cases[] = {
      {"import mode", true, {{"BOATS", "SEA.TAG"}}},
      {"no rules", false, {}},
  };
  // The message holds the keyword, so in the first case only import mode can prevent a hit. The
  // flag is set anew for each case, which leaves the empty rule list as the second case's only
  // reason to skip.
  for (const Case& c : cases) {
    options_.importMode = c.importMode;
    EXPECT_FALSE(Suggest(c.rules, "boats\r\n")) << c.name;
    EXPECT_EQ(settings_.taglinesFile, kUnchanged) << c.name;
    EXPECT_TRUE(ui_.events.empty()) << c.name;
  }
}

TEST_F(EchoKeywordsTest, MissingMessageIsReported) {
  settings_.keywordRules = {{"BOATS", "SEA.TAG"}};
  EXPECT_FALSE(SuggestByKeywords("absent.msg", options_, settings_, ui_));
  // The error is the only event: the message is opened before the notice, so a failed open has no
  // notice to close.
  EXPECT_EQ(ui_.events, std::vector<std::string>{"error:Cannot open message file!"});
  EXPECT_EQ(settings_.taglinesFile, kUnchanged);

  // With a quiet UI the same error box ends the run by throwing, so the `return false` after it is
  // not reached.
  FakeUi quiet(true);
  EXPECT_THROW(SuggestByKeywords("absent.msg", options_, settings_, quiet), ProgramExit);
  EXPECT_TRUE(quiet.fatalExit);
}

TEST_F(EchoKeywordsTest, EchoIdMatching) {
  struct Case {
    const char* name;
    std::vector<TaglinesRule> rules;
    const char* echoId;
    const char* chosen;
  };
  // Items are compared whole and in both directions: LOCAL does not match the item LOCAL.CHAT, nor
  // does LOCAL.CHAT match the item LOCAL.
  const std::vector<Case> cases = {
      {"second item", {{"FIDO.CHAT,LOCAL.CHAT", "CHAT.TAG"}}, "LOCAL.CHAT", "CHAT.TAG"},
      {"a part of an item is no match", {{"FIDO.CHAT,LOCAL.CHAT", "CHAT.TAG"}}, "LOCAL", kUnchanged},
      {"an item must be whole", {{"LOCAL", "L.TAG"}}, "LOCAL.CHAT", kUnchanged},
      {"first rule wins", {{"A,B", "ONE.TAG"}, {"B", "TWO.TAG"}}, "B", "ONE.TAG"},
      {"later rule", {{"A", "ONE.TAG"}, {"X,B", "TWO.TAG"}}, "B", "TWO.TAG"},
      {"trailing comma", {{"FIDO.CHAT,", "CHAT.TAG"}}, "FIDO.CHAT", "CHAT.TAG"},
  };
  for (const Case& c : cases) {
    settings_.taglinesFile = kUnchanged;
    const bool matched = Select(c.rules, c.echoId);
    EXPECT_EQ(settings_.taglinesFile, c.chosen) << c.name;
    EXPECT_EQ(matched, c.chosen != std::string(kUnchanged)) << c.name;
  }
  // Every case has rules and an identifier, so each opens one notice, hit or miss.
  EXPECT_EQ(ui_.notices.size(), std::size(cases));
  EXPECT_EQ(ui_.notices.at(0).text, "     Checking for EchoIDs...    ");
  EXPECT_EQ(ui_.notices.at(0).consoleText, "Checking for EchoIDs.");
  EXPECT_EQ(ui_.openNotices, 0);
}

TEST_F(EchoKeywordsTest, EchoIdSkippedWithoutRulesOrIdentifier) {
  EXPECT_FALSE(Select({}, "FIDO.CHAT"));
  // The trailing comma leaves an empty second item, which would equal the empty identifier if the
  // search were not skipped first.
  EXPECT_FALSE(Select({{"FIDO.CHAT,", "CHAT.TAG"}}, ""));
  EXPECT_EQ(settings_.taglinesFile, kUnchanged);
  EXPECT_TRUE(ui_.events.empty());
}

// The order of the two calls decides: the echo rule sets CHAT.TAG first, then a keyword hit
// overwrites it with SEA.TAG, while a miss ("cars") leaves it standing. The test makes both calls
// itself; neither search reads `echoCheck` or `suggestByKeywords`.
TEST_F(EchoKeywordsTest, KeywordsWinOverTheEchoRule) {
  settings_.echoIdRules = {{"LOCAL.CHAT", "CHAT.TAG"}};
  options_.echoId = "LOCAL.CHAT";
  options_.echoCheck = true;
  options_.suggestByKeywords = true;
  struct Case {
    const char* message;
    const char* chosen;
  } const cases[] = {{"boats\r\n", "SEA.TAG"}, {"cars\r\n", "CHAT.TAG"}};
  for (const Case& c : cases) {
    settings_.taglinesFile = kUnchanged;
    EXPECT_TRUE(SelectByEchoId(options_, settings_, ui_)) << c.message;
    Suggest({{"BOATS", "SEA.TAG"}}, c.message);
    EXPECT_EQ(settings_.taglinesFile, c.chosen) << c.message;
  }
}

TEST_F(EchoKeywordsTest, SelectorKeysReportWhatTheyMiss) {
  WriteFile(dir_ / "reply.msg", "cars only\r\n");
  struct Case {
    const char* name;
    // A function rather than a result, so that a case sets up its rules when the loop calls it,
    // after the reset; work done while the table is built would be wiped out.
    std::function<bool()> press;
    const char* error;  // "" for none
    bool returns;
  };
  auto keywordKey = [&] { return KeywordSearchKey("reply.msg", options_, settings_, ui_); };
  auto echoKey = [&] { return EchoIdSearchKey(options_, settings_, ui_); };
  // The import mode case has no keyword rules after the reset and still expects no error, which
  // pins the order of the two checks in KeywordSearchKey. The F7 case without a match expects
  // false and no error box, unlike its F6 counterpart.
  const Case cases[] = {
      {"F6 without keywords", keywordKey, "No keywords are defined!", false},
      {"F6 without a hit",
       [&] {
         settings_.keywordRules = {{"BOATS", "SEA.TAG"}};
         return keywordKey();
       },
       "No keywords were found in text!", false},
      {"F6 with a hit",
       [&] {
         settings_.keywordRules = {{"CARS", "CARS.TAG"}};
         return keywordKey();
       },
       "", true},
      {"F6 in import mode",
       [&] {
         options_.importMode = true;
         return keywordKey();
       },
       "", false},
      {"F7 without rules", echoKey, "No EchoIDs are defined!", false},
      {"F7 without a match",
       [&] {
         settings_.echoIdRules = {{"FIDO.CHAT", "CHAT.TAG"}};
         options_.echoId = "LOCAL.CHAT";
         return echoKey();
       },
       "", false},
      {"F7 with a match",
       [&] {
         settings_.echoIdRules = {{"FIDO.CHAT", "CHAT.TAG"}};
         options_.echoId = "FIDO.CHAT";
         return echoKey();
       },
       "", true},
  };
  for (const Case& c : cases) {
    options_ = RunOptions{};
    settings_ = Settings{};
    // The fake UI is shared by all cases, so the errors of the case before would otherwise be
    // compared too.
    ui_.errors.clear();
    EXPECT_EQ(c.press(), c.returns) << c.name;
    // An empty `error` becomes an empty list, so these cases also prove that no box was shown.
    EXPECT_EQ(ui_.errors, std::string(c.error).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error})
        << c.name;
  }
}

}  // namespace
}  // namespace wrf
