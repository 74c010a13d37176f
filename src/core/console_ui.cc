// The run's notices, errors and ends as console lines: the screen of a quiet run.
#include "core/console_ui.h"

#include "platform/crash.h"
#include "platform/exit.h"

namespace wrf {

void EndRunAborted(Console& console, bool maintenanceMode) {
  console.WriteLine(maintenanceMode ? "Maintenance ended." : "Aborted.");
  SwitchOffCrashReport();
  EndProgram(0);
}

void ConsoleUi::ErrorBox(std::string_view message) {
  console_.WriteLine(message);
  FatalExit();
}

char ConsoleUi::Ask(const QuestionSpec& question) {
  // Nobody answers in quiet mode: take the last answer, the one that changes nothing.
  return question.answers.empty() ? '\0' : question.answers.back();
}

}  // namespace wrf
