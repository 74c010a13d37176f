// A Ui for unit tests: records what a step shows and answers questions and prompts from a script.
#include "testing/fake_ui.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/exit.h"

namespace wrf::testing {
namespace {

// Stands in for the user interface in a test: calls are appended to events in order, and many also
// go to a list of their own that keeps their details. Ask and Prompt take replies from separate
// queues filled beforehand; an empty queue fails the test instead of waiting. In quiet mode
// notices and errors also pass through QuietLine, and ErrorBox goes on to FatalExit, which does
// not return.
constexpr std::array<std::string_view, 5> kSoundNames = {"error", "comment", "save", "read", "help"};

}  // namespace

void FakeUi::QuietLine(std::string_view text) {
  if (!quiet_) return;
  consoleLines.emplace_back(text);
  events.push_back("console:" + std::string(text));
}

void FakeUi::OpenNotice(const NoticeSpec& notice) {
  notices.push_back({notice.dialog, std::string(notice.text), std::string(notice.consoleText)});
  ++openNotices;
  events.push_back("notice:" + std::string(notice.text));
  // A quiet notice leaves two events, "notice:" and then "console:", in that order.
  if (quiet_) QuietLine(notice.consoleText);
}

void FakeUi::CloseNotice() {
  EXPECT_GT(openNotices, 0) << "a notice is closed that was never opened";
  --openNotices;
  events.push_back("close-notice");
}

void FakeUi::ErrorBox(std::string_view message) {
  errors.emplace_back(message);
  events.push_back("error:" + std::string(message));
  if (quiet_) {
    QuietLine(message);
    FatalExit();
  }
}

void FakeUi::FatalExit() {
  // Flag and event are set before EndProgram, which throws, so a test that catches the exit can
  // still see them.
  fatalExit = true;
  events.push_back("fatal");
  EndProgram(0);
}

char FakeUi::Ask(const QuestionSpec& question) {
  questions.push_back({question.dialog, question.lines, std::string(question.answers)});
  events.push_back("ask");
  if (answers_.empty()) {
    ADD_FAILURE() << "a question came that the test did not expect";
    // ADD_FAILURE does not stop the test, so the step still needs some answer to go on with.
    return '\0';
  }
  char answer = answers_.front();
  answers_.pop_front();
  return answer;
}

PromptAnswer FakeUi::Prompt(const PromptSpec& prompt) {
  prompts.push_back({prompt.dialog, prompt.text, std::string(prompt.allowed), std::string(prompt.pickerMask),
                     prompt.maxLength, prompt.upperCase});
  events.push_back("prompt");
  if (promptAnswers_.empty()) {
    ADD_FAILURE() << "a prompt came that the test did not expect";
    return {};
  }
  PromptAnswer answer = promptAnswers_.front();
  promptAnswers_.pop_front();
  return answer;
}

void FakeUi::PlayEventSound(SoundEvent event) {
  sounds.push_back(event);
  // The enumerator's value is the index, so kSoundNames must keep the order of SoundEvent: value 1
  // gives "sound:comment".
  events.push_back("sound:" + std::string(kSoundNames[static_cast<std::size_t>(event)]));
}

void FakeUi::HideCursor() { events.push_back("hide-cursor"); }

void FakeUi::ResetIdle() { events.push_back("reset-idle"); }

}  // namespace wrf::testing
