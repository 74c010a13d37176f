// A Ui for unit tests: records every call as a line of text and answers from queues.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/ui.h"

namespace wrf::testing {

class FakeUi : public Ui {
 public:
  explicit FakeUi(bool quiet = false) : quiet_(quiet) {}

  bool quiet() const override { return quiet_; }
  void QuietLine(std::string_view text) override;
  void OpenNotice(const NoticeSpec& notice) override;
  void CloseNotice() override;
  // Recorded; in quiet mode it then ends the run, as the console does.
  void ErrorBox(std::string_view message) override;
  // Recorded, then ends the run by throwing wrf::ProgramExit.
  [[noreturn]] void FatalExit() override;
  // The next queued answer; 0 when none is left.
  char Ask(const QuestionSpec& question) override;
  // The next queued answer; Esc when none is left.
  PromptAnswer Prompt(const PromptSpec& prompt) override;
  void PlayEventSound(SoundEvent event) override;
  void HideCursor() override;
  void ResetIdle() override;

  // Each call, e.g. "ErrorBox Cannot open X!", "OpenNotice <text>", "CloseNotice".
  std::vector<std::string> events;
  std::deque<char> askAnswers;
  std::deque<PromptAnswer> promptAnswers;

 private:
  bool quiet_;
};

}  // namespace wrf::testing
