// A Ui for unit tests: records what a step showed and answers from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/ui.h"

namespace wrf::testing {

class FakeUi : public Ui {
 public:
  explicit FakeUi(bool quiet = false) : quiet_(quiet) {}

  // Every call as one line: "notice 18-52 [text] [console text]", "close notice",
  // "error [message]", "quiet [line]", "ask [first line]", "prompt [title]",
  // "sound N", "fatal exit".
  const std::vector<std::string>& events() const { return events_; }
  // Answers for Ask and Prompt, taken in order. Without one, Ask gives the
  // last of its answers and Prompt an Esc.
  std::deque<char> askAnswers;
  std::deque<PromptAnswer> promptAnswers;

  bool quiet() const override { return quiet_; }
  void QuietLine(std::string_view text) override;
  void OpenNotice(const NoticeSpec& notice) override;
  void CloseNotice() override;
  // Records; in quiet mode it then ends the run as the real one does.
  void ErrorBox(std::string_view message) override;
  // Throws ProgramExit.
  [[noreturn]] void FatalExit() override;
  char Ask(const QuestionSpec& question) override;
  PromptAnswer Prompt(const PromptSpec& prompt) override;
  void PlayEventSound(SoundEvent event) override;
  void HideCursor() override {}
  void ResetIdle() override {}

 private:
  bool quiet_;
  std::vector<std::string> events_;
};

}  // namespace wrf::testing
