// The run's notices, errors and ends as console lines: the screen of a quiet run.
#pragma once

#include "base/visible_text.h"
#include "platform/console.h"
#include "records/run_end.h"
#include "records/ui.h"

namespace wrf {

// Quiet mode: no window, nothing waits for a key, every error ends the run.
class ConsoleUi : public Ui {
 public:
  // `brief`: only errors and warnings reach the console.
  ConsoleUi(Console& console, const bool& maintenanceMode, const bool& brief)
      : console_(console), maintenanceMode_(maintenanceMode), brief_(brief) {}

  bool quiet() const override { return true; }
  // Names in these lines come from files and command lines: their control
  // bytes are shown as stand-ins, never sent to the terminal.
  void QuietLine(std::string_view text) override {
    if (!brief_) console_.WriteLine(VisibleText(text));
  }
  void QuietWarning(std::string_view text) override { console_.Diagnostic(VisibleText(text)); }
  void OpenNotice(const NoticeSpec& notice) override { QuietLine(notice.consoleText); }
  void CloseNotice() override {}
  void ErrorBox(std::string_view message) override;
  void NoticeBox(std::string_view message) override { QuietWarning(message); }
  [[noreturn]] void FatalExit() override { EndRunAborted(console_, maintenanceMode_); }
  // Questions and prompts are skipped in quiet mode; callers do not ask.
  char Ask(const QuestionSpec& question) override;
  PromptAnswer Prompt(const PromptSpec&) override { return {}; }
  void PlayEventSound(SoundEvent) override {}
  void HideCursor() override {}
  void ResetIdle() override {}

 private:
  Console& console_;
  const bool& maintenanceMode_;
  const bool& brief_;
};

// --print: standard output carries the tagline alone, so the progress lines
// are not said; errors and the end go to `errors` (standard error).
class PrintUi : public ConsoleUi {
 public:
  PrintUi(Console& errors, const bool& maintenanceMode, const bool& brief)
      : ConsoleUi(errors, maintenanceMode, brief) {}
  void QuietLine(std::string_view) override {}
  void OpenNotice(const NoticeSpec&) override {}
};

}  // namespace wrf
