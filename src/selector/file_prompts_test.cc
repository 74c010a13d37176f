// The file prompts: what each asks with, what each answer does, and the new file with its header.
#include "selector/file_prompts.h"

#include <gtest/gtest.h>

#include "testing/fake_ui.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::FakeUi;

// Queues the user's answers on a FakeUi, calls one prompt function, then checks the recorded
// request and what the answer did to the result, the settings, the state or the disk. The header
// is spelled out here byte by byte with its CR LF line ends instead of being built from
// kNewFileHeader, so a change to that constant fails the tests.
constexpr char kHeader[] = "; Wrenfold v1.58 taglines file.\r\n[COMMENT]Created with Wrenfold\r\n";

TEST(FilePrompts, LoadFile) {
  Settings settings;
  // Six characters over the limit, so the prompt must open with the first 74.
  settings.taglinesFile = std::string(80, 'T');
  FakeUi ui;
  ui.PromptNext({true, "OTHER.TAG", PromptKey::kEnter});
  EXPECT_EQ(LoadFilePrompt(settings, ui), "OTHER.TAG");
  const FakeUi::RecordedPrompt& prompt = ui.prompts.back();
  EXPECT_EQ(prompt.dialog, DialogId::kLoadFile);
  EXPECT_EQ(prompt.text, std::string(74, 'T'));
  EXPECT_EQ(prompt.pickerMask, "*.TAG");
  EXPECT_EQ(prompt.maxLength, 74);
  EXPECT_TRUE(prompt.upperCase);
  // The mask characters are allowed here, unlike in the new file and zinger prompts.
  EXPECT_NE(prompt.allowed.find('*'), std::string::npos);
  EXPECT_EQ(prompt.allowed.find(' '), std::string::npos);

  // The answer carries text but is not accepted; the flag decides, and the text is dropped.
  ui.PromptNext({false, "TYPED.TAG", PromptKey::kEnter});
  EXPECT_EQ(LoadFilePrompt(settings, ui), "");
}

TEST(FilePrompts, SignatureFile) {
  Settings settings;
  settings.signatureFile = "OLD.SIG";
  FakeUi ui;
  ui.PromptNext({false, "NEW.SIG", PromptKey::kEnter});
  SignatureFilePrompt(settings, ui);
  EXPECT_EQ(settings.signatureFile, "OLD.SIG");
  EXPECT_EQ(ui.prompts.back().dialog, DialogId::kSignatureFile);
  EXPECT_EQ(ui.prompts.back().pickerMask, "*.SIG");
  EXPECT_EQ(ui.prompts.back().text, "OLD.SIG");

  // The name has 8 + 70 = 78 characters and the setting keeps 70, so the directory part and 62 of
  // the S remain.
  ui.PromptNext({true, "NOWHERE\\" + std::string(70, 'S'), PromptKey::kEnter});  // need not exist
  SignatureFilePrompt(settings, ui);
  EXPECT_EQ(settings.signatureFile, "NOWHERE\\" + std::string(62, 'S'));
}

TEST(FilePrompts, Zinger) {
  RunState state;
  state.zinger = "old zing";
  FakeUi ui;
  ui.PromptNext({true, "new zing", PromptKey::kEnter});
  ZingerPrompt(state, ui);
  EXPECT_EQ(state.zinger, "new zing");
  const FakeUi::RecordedPrompt& prompt = ui.prompts.back();
  EXPECT_EQ(prompt.dialog, DialogId::kZinger);
  EXPECT_EQ(prompt.text, "old zing");
  EXPECT_EQ(prompt.maxLength, 50);
  // The zinger is free text, so its case is kept, while the file prompts ask for upper case.
  EXPECT_FALSE(prompt.upperCase);
  EXPECT_EQ(prompt.pickerMask, "");
  EXPECT_EQ(prompt.allowed.find(' '), std::string::npos);  // a blank cannot be typed
  EXPECT_EQ(prompt.allowed.find('*'), std::string::npos);

  ui.PromptNext({false, "dropped", PromptKey::kEnter});
  ZingerPrompt(state, ui);
  EXPECT_EQ(state.zinger, "new zing");
}

// The bare names typed in these tests are found in dir afterwards, so files are created and
// replaced only there.
class NewFile : public ::testing::Test {
 protected:
  testing::TempDir dir;
  Settings settings;
  FakeUi ui;
};

TEST_F(NewFile, CreatesTheFileWithItsHeader) {
  settings.taglinesFile = "CURRENT.TAG";
  ui.PromptNext({true, "FRESH.TAG", PromptKey::kEnter});
  EXPECT_EQ(NewFilePrompt(settings, ui), "FRESH.TAG");
  EXPECT_EQ(testing::ReadFile(dir / "FRESH.TAG"), kHeader);
  EXPECT_EQ(ui.prompts.back().dialog, DialogId::kNewFile);
  EXPECT_EQ(ui.prompts.back().text, "CURRENT.TAG");
  EXPECT_EQ(ui.prompts.back().pickerMask, "");
  EXPECT_EQ(ui.prompts.back().allowed.find('?'), std::string::npos);
  // The replace question is asked only when the name is already taken.
  EXPECT_TRUE(ui.questions.empty());
}

TEST_F(NewFile, AsksBeforeReplacingAFile) {
  testing::WriteFile(dir / "KEEP.TAG", "A tagline of mine\r\n");
  ui.PromptNext({true, "KEEP.TAG", PromptKey::kEnter});
  // On N the function returns before anything is written, so the file keeps its bytes and the
  // caller gets an empty name.
  ui.AnswerNext('N');
  EXPECT_EQ(NewFilePrompt(settings, ui), "");
  EXPECT_EQ(testing::ReadFile(dir / "KEEP.TAG"), "A tagline of mine\r\n");
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0].lines[2], "  KEEP.TAG");
  EXPECT_EQ(ui.questions[0].answers, "YN");

  ui.PromptNext({true, "KEEP.TAG", PromptKey::kEnter});
  // The same file again, now with consent: its content must equal the header exactly, so the old
  // tagline is gone and not appended to.
  ui.AnswerNext('Y');
  EXPECT_EQ(NewFilePrompt(settings, ui), "KEEP.TAG");
  EXPECT_EQ(testing::ReadFile(dir / "KEEP.TAG"), kHeader);
}

TEST_F(NewFile, EscAndUnwritablePlaces) {
  ui.PromptNext({false, "GONE.TAG", PromptKey::kEnter});
  EXPECT_EQ(NewFilePrompt(settings, ui), "");
  EXPECT_FALSE(testing::FileExists(dir / "GONE.TAG"));

  // The name comes back; the selector then finds no such file.
  ui.PromptNext({true, "NO\\SUCH\\DIR.TAG", PromptKey::kEnter});
  // The directories do not exist, so beginning the file fails and CreateTaglinesFile gives up
  // without a message.
  EXPECT_EQ(NewFilePrompt(settings, ui), "NO\\SUCH\\DIR.TAG");
  // An empty listing covers both halves of the test: no file from the dropped answer, and no
  // directory or partial file from the failed one.
  EXPECT_EQ(testing::ListNames(dir.path()), "");
}

}  // namespace
}  // namespace wrf
