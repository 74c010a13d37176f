// The run's notices, questions, prompts and errors as windows: the Ui of a run that is not quiet.
#include "textui/windowed_ui.h"

#include <string>

#include "base/short_string.h"
#include "textui/dialog_layouts.h"
#include "textui/file_picker.h"

namespace wrf {

void WindowedUi::OpenWindowOf(DialogId dialog) {
  const DialogLayout& layout = LayoutOf(dialog);
  dialogs_.OpenWindow(layout.frame, kWhite, kBlue, kSingleFrame, TitleOf(layout, dialogs_.settings()));
  if (!layout.hint.empty()) dialogs_.WriteAt(layout.hintColumn, layout.frame.bottom, layout.hint, kWhite, kBlue);
}

void WindowedUi::OpenNotice(const NoticeSpec& notice) {
  OpenWindowOf(notice.dialog);
  dialogs_.HideCursor();
  Crt& crt = dialogs_.devices().crt;
  crt.TextColor(kWhite);
  crt.WriteLine();
  crt.WriteLine(notice.text);
  dialogs_.Present();
}

void WindowedUi::CloseNotice() {
  dialogs_.CloseWindow();
  dialogs_.HideCursor();
}

char WindowedUi::Ask(const QuestionSpec& question) {
  OpenWindowOf(question.dialog);
  dialogs_.HideCursor();
  Crt& crt = dialogs_.devices().crt;
  crt.TextColor(kWhite);
  for (std::size_t i = 0; i < question.lines.size(); ++i) {
    // No break after the last line, so a question that fills its window never scrolls it.
    if (i > 0) crt.WriteLine();
    crt.WriteGlyphs(question.lines[i]);
  }

  Keyboard& keyboard = dialogs_.devices().keyboard;
  char answer = 0;
  while (answer == 0) {
    dialogs_.IdleTick();
    unsigned char key = keyboard.ReadKey();
    // An extended key's scan code could pass for a letter (Right is "M", F7 is "A").
    if (key == 0) {
      keyboard.ReadKey();
      continue;
    }
    char upper = static_cast<char>(UpperChar(key));
    if (question.answers.find(upper) != std::string_view::npos) answer = upper;
  }
  dialogs_.CloseWindow();
  dialogs_.HideCursor();
  if (question.resetIdle) dialogs_.ResetIdle();
  return answer;
}

PromptAnswer WindowedUi::Prompt(const PromptSpec& prompt) {
  OpenWindowOf(prompt.dialog);
  Crt& crt = dialogs_.devices().crt;
  crt.Write(" ");

  const bool picker = !prompt.pickerMask.empty();
  editor_.settings().exitEnabled[kExitF3] = picker;
  editor_.settings().exitEnabled[kExitF9] = prompt.takesF9;
  editor_.settings().exitEnabled[kExitF10] = prompt.takesF10;
  const int caseMode = prompt.upperCase ? kCaseUpper : kCaseAsTyped;
  std::string field = prompt.text;
  for (;;) {
    std::string edited;
    editor_.LineInput(edited, field, prompt.allowed, static_cast<int>(field.size()) + 1, prompt.maxLength, caseMode);
    field = edited;
    if (editor_.lineInputExit() != kExitF3) break;
    // An empty field takes the mask itself, and keeps it when nothing is picked.
    if (field.empty()) field = prompt.pickerMask;
    std::string chosen = FilePicker(dialogs_, field);
    if (!chosen.empty()) field = chosen;
  }
  editor_.settings().exitEnabled[kExitF3] = false;
  editor_.settings().exitEnabled[kExitF9] = false;
  editor_.settings().exitEnabled[kExitF10] = false;

  const std::uint8_t exit = editor_.lineInputExit();
  PromptAnswer answer{exit != kExitEsc, field,
                      exit == kExitF9    ? PromptKey::kF9
                      : exit == kExitF10 ? PromptKey::kF10
                                         : PromptKey::kEnter};
  dialogs_.CloseWindow();
  dialogs_.HideCursor();
  dialogs_.ResetIdle();
  return answer;
}

}  // namespace wrf
