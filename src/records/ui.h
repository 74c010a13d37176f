// What the run's steps need from the screen: notices, errors, questions, prompts and the end.
// In quiet mode these are console lines; otherwise the dialog windows draw them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wrf {

enum class SoundEvent { kError, kComment, kSave, kRead, kHelp };

// Every window the steps and the selector ask the screen for. Where each
// stands, its title and the hint on its frame are the window toolkit's table
// (textui/dialog_layouts.h): the steps name the window and give its content.
enum class DialogId : std::uint8_t {
  // Notices, open while a step works.
  kEchoIdCheck,
  kKeywordCheck,
  kMacroCheck,
  kEncodingSearch,
  kMessageFilter,
  kScriptRun,
  kTearlineSearch,
  kTearlineAdd,
  kTaglineWriting,
  kTaglinesReading,
  kTaglinesUpdating,
  kTaglinesSorting,
  // Questions.
  kSignatureMissing,
  kDuplicateTaglines,
  kReplaceTaglinesFile,
  kDeleteTagline,
  // Prompts.
  kReenterTaglinesFile,
  kSignatureFile,
  kLoadFile,
  kNewFile,
  kZinger,
  kAddTagline,
  kEditTagline,
  kFindTagline,
};
inline constexpr int kDialogCount = static_cast<int>(DialogId::kFindTagline) + 1;

// A small window that stays open while a step works, or one console line in quiet mode.
struct NoticeSpec {
  DialogId dialog;
  std::string_view text;         // written after an empty line
  std::string_view consoleText;  // the quiet-mode line
};

// A question window: its lines, answered by one of `answers` (upper case).
struct QuestionSpec {
  DialogId dialog;
  std::vector<std::string> lines;
  std::string_view answers;
  bool resetIdle = true;
};

// What a file-name field takes: the DOS name characters, and "/" because
// that is how paths are written here.
inline constexpr std::string_view kFileNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$#&@!%()-_{}`'~^:\\.*?/";

// A one-line text entry window.
struct PromptSpec {
  DialogId dialog;
  std::string text{};  // the field's starting text
  int maxLength = 74;
  std::string_view allowed{};              // characters the field takes
  bool upperCase = true;                   // forced upper case
  bool takesF9 = false, takesF10 = false;  // these keys also end the entry and take the text
  std::string_view pickerMask{};           // F3 opens the file picker with this default; empty: no F3
};

// The key that ended an accepted entry.
enum class PromptKey : std::uint8_t { kEnter, kF9, kF10 };

struct PromptAnswer {
  bool accepted = false;  // Enter (or a key the prompt takes besides); false for Esc
  std::string text;
  PromptKey key = PromptKey::kEnter;
};

class Ui {
 public:
  virtual ~Ui() = default;
  virtual bool quiet() const = 0;
  // A console line; shown only in quiet mode, where no window stands in for it.
  virtual void QuietLine(std::string_view text) = 0;
  // A warning or an error the run goes on after, in quiet mode: where the user
  // sees errors, and kept on a brief console.
  virtual void QuietWarning(std::string_view text) { QuietLine(text); }

  virtual void OpenNotice(const NoticeSpec& notice) = 0;
  virtual void CloseNotice() = 0;
  // Shows the message and waits; in quiet mode it ends the run.
  virtual void ErrorBox(std::string_view message) = 0;
  // A message the run goes on after, which is no error: a warning in quiet
  // mode, else a notice window until a key.
  virtual void NoticeBox(std::string_view message) = 0;
  // Restores the screen and ends the run with "Aborted." ("Maintenance ended.").
  [[noreturn]] virtual void FatalExit() = 0;
  virtual char Ask(const QuestionSpec& question) = 0;
  virtual PromptAnswer Prompt(const PromptSpec& prompt) = 0;
  virtual void PlayEventSound(SoundEvent event) = 0;
  virtual void HideCursor() = 0;
  virtual void ResetIdle() = 0;
};

// A message the run goes on after: a console line of its own in a quiet run
// (whose error boxes end it), the error window otherwise.
inline void ShowNotice(Ui& ui, std::string_view text) {
  if (ui.quiet()) {
    ui.QuietWarning(text);
  } else {
    ui.ErrorBox(text);
  }
}

}  // namespace wrf
