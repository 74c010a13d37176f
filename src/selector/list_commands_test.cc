// The list commands over a small list: add, edit, delete with its Merge entries, find, find again, sort.
#include "selector/list_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fake_ui.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::FakeUi;

// Drives the list commands with scripted answers and checks the list, the file, the prompts and
// the error boxes after them. The fixture's context refers to its list, settings, state and fakes,
// so a test sets those up, queues an answer in the fake Ui and then calls the command. The
// taglines file lies in a temporary folder and does not exist until a test or a command writes it,
// which lets its absence prove that nothing was saved.
constexpr TaglineKind N = TaglineKind::kNormal;
constexpr TaglineKind M = TaglineKind::kMerge;
constexpr TaglineKind C = TaglineKind::kComment;

class ListCommands : public ::testing::Test {
 protected:
  // Just the name is set here; tests that compare the file's earlier contents write it themselves.
  ListCommands() { settings.taglinesFile = dir / "MINE.TAG"; }

  void Fill(std::vector<Tagline> entries) { list.entries = std::move(entries); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Tagline& entry : list.entries) texts.emplace_back(entry.text);
    return texts;
  }
  std::string File() const { return testing::ReadFile(settings.taglinesFile); }

  testing::TempDir dir;
  TaglineList list;
  Settings settings;
  RunState state;
  FakeUi ui;
  // 1 << 20 is 1048576 bytes, far above kAddHeapReserve, so adding is refused for memory only
  // where a test lowers it.
  FakeMemory memory{1 << 20};
  // Holds references, so a test may change settings.taglinesFile or refill the list and the
  // commands see it at once.
  ListCommandContext context{list, settings, state, ui, memory};
};

TEST_F(ListCommands, AddByTheKeyThatEndedThePrompt) {
  struct Case {
    const char* name;
    PromptAnswer answer;
    bool used;
    bool written;
  } cases[] = {
      {"Enter uses it, memory only", {true, "Fresh words", PromptKey::kEnter}, true, false},
      {"F10 writes the file and uses it", {true, "Fresh words", PromptKey::kF10}, true, true},
      {"F9 writes the file and stays", {true, "Fresh words", PromptKey::kF9}, false, true},
  };
  for (const Case& c : cases) {
    Fill({{"Old one", N}});
    // Puts back the old contents, so that an Enter case that wrongly saved would show as a changed
    // file.
    testing::WriteFile(settings.taglinesFile, "Old one\r\n");
    state.taglinesStamp = {};  // each case's list is its own, not loaded from the file written above
    ui.PromptNext(c.answer);
    EXPECT_EQ(AddTagline(context), c.used) << c.name;
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Old one", "Fresh words"})) << c.name;
    EXPECT_EQ(File(), c.written ? "Old one\r\nFresh words\r\n" : "Old one\r\n") << c.name;
  }
  // The prompt looks the same in all cases, so checking the last one is enough.
  const FakeUi::RecordedPrompt& prompt = ui.prompts.back();
  EXPECT_EQ(prompt.dialog, DialogId::kAddTagline);
  EXPECT_EQ(prompt.text, "");
  EXPECT_EQ(prompt.maxLength, 74);
  EXPECT_FALSE(prompt.upperCase);
  // Characters 32 to 255, which is 224 of them.
  EXPECT_EQ(prompt.allowed.size(), 224u);
}

TEST_F(ListCommands, AddRefusals) {
  struct Case {
    const char* name;
    PromptAnswer answer;
    std::uint64_t freeHeap;
    std::size_t entries;
  } cases[] = {
      {"Esc", {false, "typed", PromptKey::kEnter}, 1 << 20, 1},
      {"empty text", {true, "", PromptKey::kF10}, 1 << 20, 1},
      {"heap at the reserve", {true, "typed", PromptKey::kEnter}, kAddHeapReserve, 1},
  };
  for (const Case& c : cases) {
    list.entries.assign(c.entries, {"x", N});
    // The last case sets exactly 8310 bytes free: the reserve itself is refused, and 8311 would be
    // the first amount to pass.
    memory.Set(c.freeHeap);
    ui.PromptNext(c.answer);
    EXPECT_FALSE(AddTagline(context)) << c.name;
    EXPECT_EQ(list.count(), c.entries) << c.name;
  }
  // Refusals are silent, low memory included.
  EXPECT_TRUE(ui.errors.empty());
  // The empty text came with F10, yet the refusal comes before the save.
  EXPECT_FALSE(testing::FileExists(settings.taglinesFile));
}

TEST_F(ListCommands, AddReportsAFileThatCannotBeWritten) {
  // The folder is missing, so the write must fail.
  settings.taglinesFile = dir / "NO/SUCH/DIR.TAG";
  ui.PromptNext({true, "Fresh", PromptKey::kF10});
  // The result follows the key and not the save: after F10 the tagline is used even though the
  // file could not be written.
  EXPECT_TRUE(AddTagline(context));
  EXPECT_EQ(ui.errors, (std::vector<std::string>{"Cannot update " + settings.taglinesFile}));
  EXPECT_EQ(state.loadError, 0);
  EXPECT_EQ(list.count(), 1u);  // the list keeps it
}

TEST_F(ListCommands, Edit) {
  // Six characters over the 74 that the prompt takes.
  std::string longText(80, 'k');
  Fill({{"First", N}, {std::string_view(longText), M}});
  testing::WriteFile(settings.taglinesFile, "First\r\n[MERGE]" + longText + "\r\n");

  // An answer that was not accepted still carries text, which must not reach the list.
  ui.PromptNext({false, "ignored", PromptKey::kEnter});
  EXPECT_FALSE(EditTagline(context, 1));
  EXPECT_EQ(list.entries[0].text, "First");

  ui.PromptNext({true, "First, changed", PromptKey::kEnter});
  EXPECT_TRUE(EditTagline(context, 1));
  EXPECT_EQ(list.entries[0].text, "First, changed");
  // Enter changes memory only; the file keeps the old first line until the F10 below.
  EXPECT_EQ(File(), "First\r\n[MERGE]" + longText + "\r\n");

  ui.PromptNext({true, std::string(74, 'k'), PromptKey::kF10});
  EXPECT_TRUE(EditTagline(context, 2));
  EXPECT_EQ(ui.prompts.back().text, std::string(74, 'k'));  // a longer text starts cut to the field
  EXPECT_EQ(ui.prompts.back().dialog, DialogId::kEditTagline);
  // Editing replaces the text and leaves the kind, so the file line keeps its [MERGE] mark.
  EXPECT_EQ(list.entries[1].kind, M);
  // The save writes the whole list, so the earlier edit made with Enter goes out with this one.
  EXPECT_EQ(File(), "First, changed\r\n[MERGE]" + std::string(74, 'k') + "\r\n");

  EXPECT_FALSE(EditTagline(context, 3));  // no such entry: no prompt
  EXPECT_EQ(ui.prompts.size(), 3u);
}

TEST_F(ListCommands, DeleteTakesTheMergeEntriesAlong) {
  Fill({{"one", N}, {"two", N}, {"two a", M}, {"two b", M}, {"three", N}});
  // Contents unlike the list, to show that the save replaces the file.
  testing::WriteFile(settings.taglinesFile, "x\r\n");
  // The numbers are current, top and row: entry 2 on the second line of a window that starts at
  // entry 1.
  ListPosition at{2, 1, 2};
  ui.AnswerNext('F');
  DeleteTagline(context, at);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "three"}));
  EXPECT_EQ(at, (ListPosition{2, 1, 2}));  // the entry that followed them
  EXPECT_EQ(File(), "one\r\nthree\r\n");
  const FakeUi::RecordedQuestion& question = ui.questions.back();
  EXPECT_EQ(question.dialog, DialogId::kDeleteTagline);
  EXPECT_EQ(question.lines, (std::vector<std::string>{"", "     Would you like to delete from: ",
                                                      "  [F]ile & Memory  [M]emory   [A]bort ?"}));
  EXPECT_EQ(question.answers, "FMA");
}

TEST_F(ListCommands, DeleteAnswers) {
  Fill({{"one", N}, {"two", N}});
  ListPosition at{1, 1, 1};
  ui.AnswerNext('A');
  DeleteTagline(context, at);
  EXPECT_EQ(list.count(), 2u);
  ui.AnswerNext('M');
  DeleteTagline(context, at);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"two"}));
  // Memory removes the entry without creating the file.
  EXPECT_FALSE(testing::FileExists(settings.taglinesFile));
  DeleteTagline(context, at);  // the last one stays
  EXPECT_EQ(ui.errors, (std::vector<std::string>{"Only 1 tagline left! Cannot delete!"}));
  // The refusal comes before the question, so the third call adds none.
  EXPECT_EQ(ui.questions.size(), 2u);
}

TEST_F(ListCommands, DeleteTheLastEntryOnTheFirstWindowLine) {
  for (int i = 1; i <= 40; ++i) list.Add("tag " + std::to_string(i), N);
  // The last entry alone at the top of the window: 40 = 40 + 1 - 1.
  ListPosition at{40, 40, 1};
  ui.AnswerNext('M');
  DeleteTagline(context, at);
  EXPECT_EQ(list.count(), 39u);
  // Removing it leaves row 0, so top goes back 17 to 23 and row becomes 17, and 23 + 17 - 1 is 39
  // again.
  EXPECT_EQ(at, (ListPosition{39, 23, 17}));
}

TEST_F(ListCommands, DeleteLeavesAMergeEntryThatEndsTheList) {
  Fill({{"one", N}, {"two", N}, {"two a", M}});
  ListPosition at{2, 1, 2};
  ui.AnswerNext('M');
  DeleteTagline(context, at);
  // With two gone, the position is 2 and so is the count, which stops the loop before the Merge
  // entry.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "two a"}));
}

TEST_F(ListCommands, DeleteWriteFailureIsReported) {
  Fill({{"one", N}, {"two", N}});
  settings.taglinesFile = dir / "NO/SUCH/DIR.TAG";
  ListPosition at{1, 1, 1};
  ui.AnswerNext('F');
  DeleteTagline(context, at);
  EXPECT_EQ(ui.errors, (std::vector<std::string>{"Cannot update " + settings.taglinesFile}));
  EXPECT_EQ(state.loadError, 0);
  // The entry stays deleted in memory; a failed save does not bring it back.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"two"}));
}

TEST_F(ListCommands, Find) {
  Fill({{"Blue MOON rising", N}, {"sun", N}, {"a blue moon", C}, {"MoonShine", M}});
  std::string searchText = "old";

  ui.PromptNext({true, "moon", PromptKey::kEnter});
  // From 0 the search begins with the first entry, and MOON matches moon because both sides are
  // upper-cased.
  EXPECT_EQ(FindTagline(context, searchText, 0), 1);
  EXPECT_EQ(searchText, "moon");
  // The prompt opens with the previous search text.
  EXPECT_EQ(ui.prompts.back().text, "old");
  EXPECT_EQ(ui.prompts.back().dialog, DialogId::kFindTagline);

  EXPECT_EQ(FindNextTagline(list, searchText, 1), 3);  // every kind is searched
  EXPECT_EQ(FindNextTagline(list, searchText, 3), 4);
  EXPECT_EQ(FindNextTagline(list, "", 0), 0);

  ui.PromptNext({true, "moon", PromptKey::kEnter});
  // Entry 1 matches as well, but the search starts behind it and goes on to 3.
  EXPECT_EQ(FindTagline(context, searchText, 1), 3);  // never one before

  ui.PromptNext({false, "sun", PromptKey::kEnter});
  EXPECT_EQ(FindTagline(context, searchText, 0), 0);
  // Esc leaves the remembered text alone, although the answer carried another.
  EXPECT_EQ(searchText, "moon");

  std::size_t prompts = ui.prompts.size();
  EXPECT_EQ(FindTagline(context, searchText, 4), 0);  // from the last entry: no prompt
  EXPECT_EQ(ui.prompts.size(), prompts);
}

TEST_F(ListCommands, SortUnderItsNotice) {
  Fill({{"b", N}, {"A", N}, {"c", N}, {"a", C}});
  SortTaglines(list, ui);
  // The Comment entry stays behind the Normal ones although its text would sort before b, so the
  // kinds are not mixed into one order.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "b", "c", "a"}));
  ASSERT_EQ(ui.notices.size(), 1u);
  EXPECT_EQ(ui.notices[0].dialog, DialogId::kTaglinesSorting);
  EXPECT_EQ(ui.notices[0].text, "       Sorting taglines....        ");
  // The notice is closed again by the time the command returns.
  EXPECT_EQ(ui.openNotices, 0);
  EXPECT_TRUE(ui.errors.empty());
}

}  // namespace
}  // namespace wrf
