// A Ui for unit tests: records what a step showed and answers from a script.
#include "testing/fake_ui.h"

#include "platform/exit.h"

namespace wrf::testing {

void FakeUi::QuietLine(std::string_view text) { events_.push_back("quiet [" + std::string(text) + "]"); }

void FakeUi::OpenNotice(const NoticeSpec& notice) {
  events_.push_back("notice " + std::to_string(notice.left) + "-" + std::to_string(notice.right) + " [" +
                    std::string(notice.text) + "] [" + std::string(notice.consoleText) + "]");
}

void FakeUi::CloseNotice() { events_.push_back("close notice"); }

void FakeUi::ErrorBox(std::string_view message) {
  events_.push_back("error [" + std::string(message) + "]");
  if (quiet_) FatalExit();
}

void FakeUi::FatalExit() {
  events_.push_back("fatal exit");
  EndProgram(0);
}

char FakeUi::Ask(const QuestionSpec& question) {
  events_.push_back("ask [" + (question.lines.empty() ? std::string() : question.lines.front()) + "]");
  char answer = question.answers.empty() ? '\0' : question.answers.back();
  if (!askAnswers.empty()) {
    answer = askAnswers.front();
    askAnswers.pop_front();
  }
  return answer;
}

PromptAnswer FakeUi::Prompt(const PromptSpec& prompt) {
  events_.push_back("prompt [" + std::string(prompt.title) + "]");
  if (promptAnswers.empty()) return {};
  PromptAnswer answer = promptAnswers.front();
  promptAnswers.pop_front();
  return answer;
}

void FakeUi::PlayEventSound(SoundEvent event) { events_.push_back("sound " + std::to_string(static_cast<int>(event))); }

}  // namespace wrf::testing
