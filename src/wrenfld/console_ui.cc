// The run's notices, errors and ends as console lines: the screen of a quiet run.
#include "wrenfld/console_ui.h"

namespace wrf {

void ConsoleUi::ErrorBox(std::string_view message) {
  console_.Diagnostic(VisibleText(message));
  FatalExit();
}

char ConsoleUi::Ask(const QuestionSpec& question) {
  // Nobody answers in quiet mode: take the last answer, the one that changes nothing.
  return question.answers.empty() ? '\0' : question.answers.back();
}

}  // namespace wrf
