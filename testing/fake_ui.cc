// A Ui for unit tests: records every call as a line of text and answers from queues.
#include "testing/fake_ui.h"

#include "platform/exit.h"

namespace wrf::testing {

void FakeUi::QuietLine(std::string_view text) { events.push_back("QuietLine " + std::string(text)); }

void FakeUi::OpenNotice(const NoticeSpec& notice) {
  events.push_back("OpenNotice " + std::string(quiet_ ? notice.consoleText : notice.text));
}

void FakeUi::CloseNotice() { events.push_back("CloseNotice"); }

void FakeUi::ErrorBox(std::string_view message) {
  events.push_back("ErrorBox " + std::string(message));
  if (quiet_) FatalExit();
}

void FakeUi::FatalExit() {
  events.push_back("FatalExit");
  EndProgram(0);
}

char FakeUi::Ask(const QuestionSpec& question) {
  events.push_back("Ask " + (question.lines.empty() ? std::string() : question.lines.front()));
  if (askAnswers.empty()) return 0;
  char answer = askAnswers.front();
  askAnswers.pop_front();
  return answer;
}

PromptAnswer FakeUi::Prompt(const PromptSpec& prompt) {
  events.push_back("Prompt " + std::string(prompt.title));
  if (promptAnswers.empty()) return {};
  PromptAnswer answer = promptAnswers.front();
  promptAnswers.pop_front();
  return answer;
}

void FakeUi::PlayEventSound(SoundEvent event) {
  events.push_back("PlayEventSound " + std::to_string(static_cast<int>(event)));
}

void FakeUi::HideCursor() { events.push_back("HideCursor"); }

void FakeUi::ResetIdle() { events.push_back("ResetIdle"); }

}  // namespace wrf::testing
