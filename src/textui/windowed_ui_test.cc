// Tests of the windowed Ui: notices, questions and prompts in their windows, the picker behind F3.
#include "textui/windowed_ui.h"

#include "textui/dialog_layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/path_ops.h"
#include "testing/screen_dump.h"
#include "testing/temp_dir.h"
#include "testing/toolkit_rig.h"
#include "text/key_codes.h"

namespace wrf {
namespace {

using testing::AttributeLegend;
using testing::ScreenAttributes;
using testing::ScreenText;
using testing::ToolkitRig;

// An attribute byte holds the background in its high four bits and the foreground in its low four,
// so 1Fh is the windows' white on blue and 5Fh the edited field's white on magenta. Letters let a
// row of colours be compared as a string.
const AttributeLegend kLegend = {{0x1F, 'w'}, {0x5F, 'e'}, {0x07, '.'}};

struct WindowedRig : ToolkitRig {};

// Gives the last frame presented, not the live screen. Ask has closed its window by the time it
// returns, so its window can be read from a frame but no longer from rig.video. At least one frame
// must have been presented, and the reference must not outlive the rig.
const Video::Page& Shown(const ToolkitRig& rig) { return rig.display.frames().back().page; }

// The top frame line of a white-on-blue single-line window with `title`.
std::string TopLine(int width, std::string_view title) {
  int inner = width - 2;
  // The two tee pieces and two blanks add four columns to the title, and both halves round down.
  // For width 31 and "NOTIFY" this is 15 - 5 = 10 horizontals before the title.
  int before = (width - 1) / 2 - (static_cast<int>(title.size()) + 4) / 2;
  std::string line = "\xDA" + std::string(before, '\xC4') + "\xB4 " + std::string(title) + " \xC3";
  // The left corner is counted in line but not in inner, hence the minus one. For width 31 the
  // line is 21 characters long by now, so 29 - 20 = 9 horizontals follow and the right corner
  // makes it 31.
  line += std::string(inner - (line.size() - 1), '\xC4');
  return line + "\xBF";
}

TEST(WindowedUi, NoticesOpenInTheirRectangles) {
  struct Case {
    DialogId dialog;
    int left, right;
    const char* text;
  };
  // The columns are written out instead of being taken from LayoutOf, so a changed entry in the
  // layout table fails here.
  const Case cases[] = {
      {DialogId::kTaglinesReading, 20, 50, "          Reading..."},
      {DialogId::kKeywordCheck, 18, 52, "     Checking for keywords...    "},
      {DialogId::kScriptRun, 18, 50, "     Running script...    "},
  };
  for (const Case& c : cases) {
    WindowedRig rig;
    // OpenNotice uses the dialog and the text. The third field must appear neither in the window
    // nor on the terminal, whose text is expected to stay empty.
    rig.ui.OpenNotice({c.dialog, c.text, "unused"});
    const Video::Page& shown = Shown(rig);
    const int width = c.right - c.left + 1;
    std::vector<std::string> text = ScreenText(shown, {c.left, 10, c.right, 14});
    EXPECT_EQ(text[0], TopLine(width, "NOTIFY")) << c.text;
    // After an empty line; a text as wide as the window wraps the cursor on to
    // the last row, and the closing line break scrolls the text up one row.
    const bool fills = std::string_view(c.text).size() == static_cast<std::size_t>(width - 2);
    const std::string empty = "\xB3" + std::string(width - 2, ' ') + "\xB3";
    std::string line = c.text;
    line.resize(width - 2, ' ');
    // Row 0 is the frame, rows 1 to 3 are the inside. The keyword notice has 33 characters in a
    // window 35 wide, so it fills its row and ends up in row 1; the two shorter notices stay in
    // row 2.
    EXPECT_EQ(text[fills ? 1 : 2], "\xB3" + line + "\xB3") << c.text;
    EXPECT_EQ(text[fills ? 2 : 1], empty) << c.text;
    EXPECT_EQ(text[3], empty) << c.text;
    EXPECT_EQ(text[4], "\xC0" + std::string(width - 2, '\xC4') + "\xD9") << c.text;
    EXPECT_EQ(ScreenAttributes(shown, kLegend, {c.left, 10, c.right, 14}),
              std::vector<std::string>(5, std::string(width, 'w')))
        << c.text;
    EXPECT_EQ(rig.video.cursorStyle(), 0) << c.text;
    EXPECT_EQ(rig.terminal.text(), "") << c.text;

    rig.ui.CloseNotice();
    EXPECT_EQ(rig.windows.count(), 0) << c.text;
    // This cell held the window's left frame line; a blank shows that closing the notice put back
    // what it had covered.
    EXPECT_EQ(ScreenText(rig.video, {c.left, 12, c.left, 12})[0], " ") << c.text;
  }
}

TEST(WindowedUi, QuestionsShowTheirLinesAndWaitForAnAnswer) {
  struct Case {
    const char* name;
    QuestionSpec question;
    const char* keys;
    std::vector<unsigned char> extended;  // pressed before the keys
    char answer;
  };
  const QuestionSpec duplicates{DialogId::kDuplicateTaglines,
                                {"", "  Duplicates taglines were found!", "  In file: JOKES.TAG",
                                 "  Would you like to correct that?", "", "         [Y]es    [N]o  ?        "},
                                "YN"};
  const QuestionSpec deletion{DialogId::kDeleteTagline,
                              {"", "     Would you like to delete from: ", "  [F]ile & Memory  [M]emory   [A]bort ?"},
                              "FMA"};
  const Case cases[] = {
      {"lower case answers", duplicates, "xqy", {}, 'Y'},
      {"upper case answers", duplicates, "N", {}, 'N'},
      // Right arrow is 0 and 4Dh ("M"), F7 is 0 and 41h ("A"): neither answers.
      {"extended keys are no answer", deletion, "f", {keys::kRight, 0x41}, 'F'},
  };
  for (const Case& c : cases) {
    WindowedRig rig;
    // The extended keys are queued first, so Ask meets them before the real answer. If a scan code
    // were taken for a letter, the deletion case would return M or A instead of F.
    for (unsigned char key : c.extended) rig.keyboard.Extended(key);
    rig.keyboard.Type(c.keys);
    EXPECT_EQ(rig.ui.Ask(c.question), c.answer) << c.name;
    // Ask must have read both bytes of an extended key as well as the wrong letters before the
    // answer, such as x and q in "xqy".
    EXPECT_EQ(rig.keyboard.pending(), 0u) << c.name;
    EXPECT_EQ(rig.windows.count(), 0) << c.name;

    const WindowRect& q = LayoutOf(c.question.dialog).frame;
    const int width = q.right - q.left + 1;
    // The window is closed by now, but the last presented frame still shows it with all its lines.
    std::vector<std::string> text = ScreenText(Shown(rig), {q.left, q.top, q.right, q.bottom});
    EXPECT_EQ(text[0], TopLine(width, "NOTIFY")) << c.name;
    for (std::size_t i = 0; i < c.question.lines.size(); ++i) {
      std::string line = c.question.lines[i];
      line.resize(width - 2, ' ');
      // Line i belongs in row i + 1, just below the frame's top line. If the window had scrolled,
      // the empty first line would be gone and the others would stand one row too high.
      EXPECT_EQ(text[i + 1], "\xB3" + line + "\xB3") << c.name << " line " << i;
    }
    EXPECT_EQ(ScreenAttributes(Shown(rig), kLegend, {q.left, q.top, q.right, q.bottom}),
              std::vector<std::string>(q.bottom - q.top + 1, std::string(width, 'w')))
        << c.name;
  }
}

TEST(WindowedUi, AQuestionTicksTheIdleClockOnlyBeforeEachKey) {
  WindowedRig rig;
  // The two waits add up to sixty seconds, so a limit of 600 keeps the blanker out of the count.
  rig.settings.screenBlankerSeconds = 600;
  // Half a minute passes before the first key and before the second.
  rig.keyboard.Wait(30 * 18).Type("x").Wait(30 * 18).Type("n");
  // Ask ticks at second 0 and reads x, which is no answer, then ticks at second 30 and reads n,
  // which ends the loop. The final false keeps it from resetting the idle time.
  rig.ui.Ask({DialogId::kSignatureMissing, {"", "  Cannot find signature file!"}, "YN", false});
  // The clock was drawn once, when the first key had come; the second key
  // closed the window without another tick.
  int clocks = 0;
  // A changed character in cell 0, the top left corner, counts as one drawing of the clock. Page
  // indexes start at 0, while ScreenText counts columns and rows from 1.
  const auto& frames = rig.display.frames();
  for (std::size_t i = 1; i < frames.size(); ++i)
    clocks += frames[i].page[0].character != frames[i - 1].page[0].character ? 1 : 0;
  EXPECT_EQ(clocks, 1);
  EXPECT_EQ(ScreenText(frames.back().page, {1, 1, 5, 1})[0], "00:00");
}

TEST(WindowedUi, ResetIdleAfterAnAnswerUnlessTheQuestionSaysNot) {
  for (bool reset : {true, false}) {
    WindowedRig rig;
    rig.settings.screenBlankerSeconds = 60;
    rig.keyboard.Wait(50 * 18).Type("y");
    rig.ui.Ask({DialogId::kSignatureMissing, {"", "  Cannot find signature file!"}, "YN", reset});
    // The answer came at second 50. With the reset, only these twenty seconds count against the
    // limit of sixty, so the tick leaves the k in the queue.
    rig.clock.AdvanceTicks(20 * 18);
    rig.keyboard.Type("k");
    rig.dialogs.IdleTick();
    // Without the reset, seventy seconds have gone by and the blanker took the key.
    EXPECT_EQ(rig.keyboard.pending(), reset ? 1u : 0u) << reset;
  }
}

TEST(WindowedUi, PromptsEditInTheirWindowWithTheHintOnTheFrame) {
  struct Case {
    const char* name;
    PromptSpec prompt;
    const char* keys;
    bool accepted;
    const char* text;
  };
  // The allowed set has no small letters, yet "sig" is typed in lower case: this prompt turns
  // input into capitals. The cursor starts behind the text, so three backspaces remove TAG and the
  // result is OLD.SIG.
  const PromptSpec load{
      .dialog = DialogId::kLoadFile, .text = "OLD.TAG", .allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.\\"};
  const PromptSpec tag{.dialog = DialogId::kAddTagline, .upperCase = false};
  const PromptSpec zinger{.dialog = DialogId::kZinger, .maxLength = 50, .upperCase = false};
  // In the Esc case the typed x is dropped, and the start text comes back with accepted set to
  // false.
  const Case cases[] = {
      {"typed on the start text, upper case", load, "\b\b\bsig\r", true, "OLD.SIG"},
      {"Esc", load, "x\x1b", false, "OLD.TAG"},
      {"a hint at column 4", tag, "Mixed Case\r", true, "Mixed Case"},
      {"no hint", zinger, "zing\r", true, "zing"},
  };
  for (const Case& c : cases) {
    WindowedRig rig;
    rig.keyboard.Type(c.keys);
    PromptAnswer answer = rig.ui.Prompt(c.prompt);
    EXPECT_EQ(answer.accepted, c.accepted) << c.name;
    EXPECT_EQ(answer.text, c.text) << c.name;
    EXPECT_EQ(rig.windows.count(), 0) << c.name;

    // The first frame shows the window as the edit began.
    const Video::Page& first = rig.display.frames().front().page;
    const DialogLayout& layout = LayoutOf(c.prompt.dialog);
    const WindowRect& p = layout.frame;
    const int width = p.right - p.left + 1;
    std::vector<std::string> text = ScreenText(first, {p.left, p.top, p.right, p.bottom});
    EXPECT_EQ(text[0], TopLine(width, layout.title)) << c.name;
    std::string bottom = "\xC0" + std::string(width - 2, '\xC4') + "\xD9";
    // hintColumn is a screen column, so the window's left column is taken off to get the offset
    // within the row. The hint replaces horizontals of the bottom line and leaves its width
    // unchanged.
    if (!layout.hint.empty()) bottom.replace(layout.hintColumn - p.left, layout.hint.size(), layout.hint);
    EXPECT_EQ(text[2], bottom) << c.name;
    // One blank, then the field in the editor's colours.
    EXPECT_EQ(ScreenText(first, {p.left + 1, 13, p.left + 1, 13})[0], " ") << c.name;
    // Row 13 is index 12, and index p.left + 1 is screen column p.left + 2. This is the first cell
    // of the field, one to the right of the blank checked above.
    EXPECT_EQ(first[12 * Video::kColumns + p.left + 1].attribute, 0x5F) << c.name;
    const std::string& start = c.prompt.text;
    // With an empty start text the range ends one column before it begins, so an empty string is
    // compared.
    EXPECT_EQ(ScreenText(first, {p.left + 2, 13, p.left + 1 + static_cast<int>(start.size()), 13})[0], start) << c.name;
  }
}

TEST(WindowedUi, F9AndF10EndOnlyThePromptsThatTakeThem) {
  struct Case {
    const char* name;
    bool takesF9, takesF10;
    unsigned char key;
    PromptKey expected;
  };
  const Case cases[] = {
      {"F10 taken", false, true, keys::kF10, PromptKey::kF10},
      {"F9 taken", true, true, keys::kF10 - 1, PromptKey::kF9},
      {"F9 not taken: the edit goes on to Enter", false, true, keys::kF10 - 1, PromptKey::kEnter},
      {"F10 not taken", false, false, keys::kF10, PromptKey::kEnter},
  };
  for (const Case& c : cases) {
    WindowedRig rig;
    const PromptSpec prompt{
        .dialog = DialogId::kAddTagline, .upperCase = false, .takesF9 = c.takesF9, .takesF10 = c.takesF10};
    // A key the prompt takes ends the edit at once. Otherwise the editor goes on and the Enter
    // behind it ends the edit, so the text is "new" in each case and the reported key tells them
    // apart.
    rig.keyboard.Type("new").Extended(c.key).Type("\r");
    PromptAnswer answer = rig.ui.Prompt(prompt);
    EXPECT_TRUE(answer.accepted) << c.name;
    EXPECT_EQ(answer.text, "new") << c.name;
    EXPECT_EQ(answer.key, c.expected) << c.name;
    // Prompt switches its exits off again before it returns. The editor's settings outlive the
    // call, and a later edit must not end on a key it did not ask for.
    EXPECT_FALSE(rig.editor.settings().exitEnabled[19]) << c.name;
    EXPECT_FALSE(rig.editor.settings().exitEnabled[20]) << c.name;
  }
}

TEST(WindowedUi, F3OpensThePickerOnlyWhenThePromptHasAMask) {
  testing::TempDir dir;
  testing::WriteFile(dir / "jokes.tag", "");
  testing::WriteFile(dir / "puns.tag", "");
  struct Case {
    const char* name;
    std::string_view mask;
    std::string text;
    int downs;              // in the picker, after F3
    const char* pickerKey;  // Enter or Esc there
    const char* editKeys;   // back in the field
    std::string expected;
  };
  // The masks name no directory, but the picker's choice comes back as a full path, so the
  // expected texts need the directory in front.
  const std::string here = ExpandPath(dir.path() + "/", "/");
  // The bar starts on "..", so two steps down reach PUNS.TAG. "J*.TAG" leaves one file, which is
  // one step down. After Esc the edit resumes behind the kept text, where "!" is added.
  const Case cases[] = {
      // The picker lists "..", then the files; the choice goes into the field.
      {"the default mask", "*.TAG", "", 2, "\r", "\r", here + "PUNS.TAG"},
      {"the field as the mask", "*.TAG", "J*.TAG", 1, "\r", "\r", here + "JOKES.TAG"},
      {"Esc in the picker keeps the field", "*.TAG", "J*.TAG", 0, "\x1b", "!\r", "J*.TAG!"},
      {"no mask: F3 does nothing", "", "AB", 0, "", "c\r", "ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowedRig rig;
    const PromptSpec prompt{.dialog = DialogId::kLoadFile, .text = c.text, .pickerMask = c.mask};
    rig.keyboard.Extended(keys::kF1 + 2);
    for (int i = 0; i < c.downs; ++i) rig.keyboard.Extended(keys::kDown);
    // A choice does not end the prompt: F3 leads back into the edit, so the first Enter picks the
    // file and the second accepts the field.
    rig.keyboard.Type(c.pickerKey).Type(c.editKeys);
    PromptAnswer answer = rig.ui.Prompt(prompt);
    EXPECT_TRUE(answer.accepted) << c.name;
    EXPECT_EQ(answer.text, c.expected) << c.name;
    EXPECT_FALSE(rig.editor.settings().exitEnabled[13]) << c.name;
    EXPECT_EQ(rig.windows.count(), 0) << c.name;
  }
}

}  // namespace
}  // namespace wrf
