// A Ui for unit tests: records what a step shows and answers questions and prompts from a script.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "records/ui.h"

namespace wrf::testing {

class FakeUi : public Ui {
 public:
  struct RecordedNotice {
    DialogId dialog;
    std::string text, consoleText;
  };
  struct RecordedQuestion {
    DialogId dialog;
    std::vector<std::string> lines;
    std::string answers;
  };
  struct RecordedPrompt {
    DialogId dialog;
    std::string text, allowed, pickerMask;
    int maxLength = 0;
    bool upperCase = false;
  };

  explicit FakeUi(bool quiet = false) : quiet_(quiet) {}

  // Script: the answers that the next questions and prompts get, in order.
  void AnswerNext(char key) { answers_.push_back(key); }
  void PromptNext(PromptAnswer answer) { promptAnswers_.push_back(std::move(answer)); }

  bool quiet() const override { return quiet_; }
  void QuietLine(std::string_view text) override;
  void OpenNotice(const NoticeSpec& notice) override;
  void CloseNotice() override;
  // In quiet mode the message is a console line and the run ends, as in the program.
  void ErrorBox(std::string_view message) override;
  // Throws wrf::ProgramExit.
  [[noreturn]] void FatalExit() override;
  char Ask(const QuestionSpec& question) override;
  PromptAnswer Prompt(const PromptSpec& prompt) override;
  void PlayEventSound(SoundEvent event) override;
  void HideCursor() override;
  void ResetIdle() override;

  // What happened, one entry per call in order: "notice:<text>", "close-notice",
  // "error:<message>", "fatal", "ask", "prompt", "sound:<event>",
  // "hide-cursor", "reset-idle", "console:<line>".
  std::vector<std::string> events;
  std::vector<RecordedNotice> notices;
  std::vector<std::string> errors;
  std::vector<RecordedQuestion> questions;
  std::vector<RecordedPrompt> prompts;
  std::vector<SoundEvent> sounds;
  std::vector<std::string> consoleLines;  // quiet mode only
  int openNotices = 0;
  bool fatalExit = false;

 private:
  bool quiet_;
  std::deque<char> answers_;
  std::deque<PromptAnswer> promptAnswers_;
};

}  // namespace wrf::testing
