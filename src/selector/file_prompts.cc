// The selector's prompts for another taglines file, a new taglines file, the signature file and the zinger text.
#include "selector/file_prompts.h"

#include "base/short_string.h"
#include "platform/files.h"

namespace wrf {
namespace {

// Each prompt fills a PromptSpec, hands it to the Ui and uses the text only when the answer was
// accepted; otherwise settings and state stay as they were. The new file prompt alone goes on to
// the disk: it asks before replacing an existing file, then writes the header lines.
constexpr std::size_t kFileNameMax = 74;
constexpr std::size_t kSignatureFileMax = 70;
constexpr std::size_t kZingerMax = 50;
// The replace question shows this much of the name, its end.
constexpr std::size_t kShownNameMax = 45;

PromptSpec FileNamePrompt(DialogId dialog, std::string_view start) {
  PromptSpec prompt{dialog};
  prompt.text = CutTo(start, kFileNameMax);
  prompt.maxLength = kFileNameMax;
  prompt.allowed = kNewNameCharacters;
  prompt.upperCase = true;
  return prompt;
}

// Choosing an existing file allows the characters * and ? as well, which the base prompt refuses.
PromptSpec PickerPrompt(DialogId dialog, std::string_view start, std::string_view mask) {
  PromptSpec prompt = FileNamePrompt(dialog, start);
  prompt.allowed = kFileNameCharacters;
  prompt.pickerMask = mask;
  return prompt;
}

bool MayReplace(const std::string& name, Ui& ui) {
  // The end is kept because it holds the file name: a path of 60 characters loses its first 15.
  std::string shown = name.size() > kShownNameMax ? name.substr(name.size() - kShownNameMax) : name;
  QuestionSpec question{DialogId::kReplaceTaglinesFile,
                        {"", "  A file of this name exists already:", "  " + shown,
                         "  Replace it with a new taglines file?", "", "           [Y]es    [N]o  ?"},
                        "YN"};
  return ui.Ask(question) == 'Y';
}

// Nothing is left behind when the file cannot be written.
void CreateTaglinesFile(const std::string& name) {
  files::Replacement file;
  if (file.Begin(name, files::LineEnd::kCrLf) != files::kOk) return;
  for (std::string_view line : kNewFileHeader) file.out().WriteLine(line);
  file.Commit();
}

}  // namespace

std::string LoadFilePrompt(const Settings& settings, Ui& ui) {
  PromptAnswer answer = ui.Prompt(PickerPrompt(DialogId::kLoadFile, settings.taglinesFile, "*.TAG"));
  return answer.accepted ? answer.text : std::string();
}

std::string NewFilePrompt(const Settings& settings, Ui& ui) {
  PromptAnswer answer = ui.Prompt(FileNamePrompt(DialogId::kNewFile, settings.taglinesFile));
  // An accepted but empty name counts as Esc, so no file is created for it.
  if (!answer.accepted || answer.text.empty()) return {};
  if (files::Exists(answer.text) && !MayReplace(answer.text, ui)) return {};
  // The name is returned even when the file could not be written; the caller learns that when it
  // looks for the file.
  CreateTaglinesFile(answer.text);
  return answer.text;
}

void SignatureFilePrompt(Settings& settings, Ui& ui) {
  PromptAnswer answer = ui.Prompt(PickerPrompt(DialogId::kSignatureFile, settings.signatureFile, "*.SIG"));
  if (answer.accepted) settings.signatureFile = CutTo(answer.text, kSignatureFileMax);
}

void ZingerPrompt(RunState& state, Ui& ui) {
  // The file name prompt's character set stays in force, so neither a blank nor a mask character
  // can be typed; only length and case differ.
  PromptSpec prompt = FileNamePrompt(DialogId::kZinger, state.zinger);
  prompt.maxLength = kZingerMax;
  prompt.upperCase = false;
  PromptAnswer answer = ui.Prompt(prompt);
  if (answer.accepted) state.zinger = answer.text;
}

}  // namespace wrf
