// The run's notices, questions, prompts and errors as windows: the Ui of a run that is not quiet.
#pragma once

#include "records/ui.h"
#include "textui/dialogs.h"
#include "textui/line_input.h"

namespace wrf {

class WindowedUi : public Ui {
 public:
  WindowedUi(Dialogs& dialogs, LineEditor& editor) : dialogs_(dialogs), editor_(editor) {}

  bool quiet() const override { return false; }
  // Only quiet runs write these lines; a window stands in for them here.
  void QuietLine(std::string_view) override {}
  void OpenNotice(const NoticeSpec& notice) override;
  void CloseNotice() override;
  void ErrorBox(std::string_view message) override { dialogs_.ErrorBox(message); }
  [[noreturn]] void FatalExit() override { dialogs_.FatalExit(); }
  // Writes the question's lines and waits for one of its answers; other keys,
  // extended keys among them, are ignored.
  char Ask(const QuestionSpec& question) override;
  // Edits the field in the prompt's window; with a picker mask F3 opens the
  // file picker, whose choice goes into the field.
  PromptAnswer Prompt(const PromptSpec& prompt) override;
  void PlayEventSound(SoundEvent event) override { dialogs_.PlayEventSound(event); }
  void HideCursor() override { dialogs_.HideCursor(); }
  void ResetIdle() override { dialogs_.ResetIdle(); }

 private:
  // The window of `dialog`, framed, titled and hinted as the table has it.
  void OpenWindowOf(DialogId dialog);

  Dialogs& dialogs_;
  LineEditor& editor_;
};

}  // namespace wrf
