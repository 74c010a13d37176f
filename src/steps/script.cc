// The script of /U: its lines run one by one, IF blocks with their else parts, the statements that set the files.
//
// Blocks do not count nesting. The part of an IF that runs ends at the first
// line that begins with ENDIF once it is looked at (an executed line is looked
// at after its leading blanks went); a part that is skipped ends at the first
// line beginning with ENDIF in column 1. A nested IF that ran leaves the
// current line at the line that ended it, which may end the outer part too.
// The parts being executed are kept on an explicit stack rather than by
// recursion, so a script of a hundred thousand nested IF lines is just data.
#include "steps/script.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "base/short_string.h"
#include "base/text_utils.h"
#include "platform/crash.h"
#include "platform/files.h"
#include "records/notice_scope.h"
#include "steps/reply_charset.h"

namespace wrf {
namespace {

constexpr NoticeSpec kScriptNotice{DialogId::kScriptRun, "     Running script...    ", "Running script."};
constexpr std::size_t kStatementWordMax = 50;
constexpr std::size_t kFileSettingMax = 70;  // signatureFile, quoteFile
constexpr std::size_t kCustomLineMax = 70;
constexpr std::size_t kCustomTextStart = 11;  // after "CUSTOMLINE" and one blank
constexpr std::string_view kEndIf = "ENDIF";
constexpr std::string_view kEndElse = "ENDELSE";
constexpr std::string_view kElseOpener = "ENDIF ELSE";

std::string SecondField(std::string_view line) { return NthField(line, ' ', 2); }

struct Statement {
  std::string_view word;
  void (*run)(std::string_view line, ScriptContext& context);
};

constexpr std::array<Statement, 5> kStatements = {{
    {"TAGFILE",
     [](std::string_view line, ScriptContext& c) { c.settings.taglinesFile = c.FileName(CutTo(SecondField(line))); }},
    {"SIGNFILE",
     [](std::string_view line, ScriptContext& c) {
       c.settings.signatureFile = c.FileName(CutTo(SecondField(line), kFileSettingMax));
     }},
    {"QUOTEFILE",
     [](std::string_view line, ScriptContext& c) {
       c.settings.quoteFile = c.FileName(CutTo(SecondField(line), kFileSettingMax));
     }},
    {"CUSTOMLINE",
     [](std::string_view line, ScriptContext& c) {
       std::string_view text = line.size() > kCustomTextStart ? line.substr(kCustomTextStart) : std::string_view();
       c.settings.customLine = CutTo(std::string(kBannerCustomLine) + std::string(text), kCustomLineMax);
     }},
    {"BEEP", [](std::string_view, ScriptContext& c) { c.console.Write("\a"); }},
}};

// The script file as inside text, in the character set CHARSET gives or its
// bytes show, so that its texts (the custom line) reach the reply right.
class ScriptLines {
 public:
  // Also gives the set the file was read in.
  files::ErrorCode Open(std::string_view name, CharsetSetting setting, StandIns& standIns, Charset& charset) {
    return ReadInsideLines(name, setting, standIns, lines_, &charset);
  }
  bool AtEnd() const { return next_ == lines_.size(); }
  // The next line; only when not AtEnd.
  void Next(std::string& line) { line = std::move(lines_[next_++]); }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// The block scanner: runs the script line by line, with the IF and else parts
// it is executing on a stack.
class BlockScanner {
 public:
  BlockScanner(ScriptLines& lines, ScriptContext& context) : lines_(lines), context_(context) {}
  void Run();

 private:
  enum class Part { kIf, kElse };

  void ReadLine();
  void ExecuteScriptLine();
  void OpenIf();
  void StepInnermostPart();
  // Reads lines without executing them until one begins with `end`; the end
  // of the file before that is the script error `error`.
  void SkipTo(std::string_view end, std::string_view error);
  bool OpensElsePart() const { return UpperCase(line_) == kElseOpener; }

  ScriptLines& lines_;
  ScriptContext& context_;
  std::string line_;  // the current line
  std::vector<Part> open_;
};

void BlockScanner::Run() {
  for (;;) {
    if (!open_.empty()) {
      StepInnermostPart();
    } else if (lines_.AtEnd()) {
      return;
    } else {
      ReadLine();
      ExecuteScriptLine();
    }
  }
}

void BlockScanner::ReadLine() {
  lines_.Next(line_);
  ++context_.scriptLineNumber;
}

void BlockScanner::ExecuteScriptLine() {
  line_ = TrimLeft(line_);
  const std::size_t blank = line_.find(' ');
  const std::string word = UpperCase(CutTo(std::string_view(line_).substr(0, blank), kStatementWordMax));
  if (word.starts_with(';')) return;
  if (word == "IF") {
    if (blank != std::string::npos) OpenIf();  // "IF" alone is no IF line
    return;
  }
  for (const Statement& statement : kStatements) {
    if (statement.word == word) {
      statement.run(line_, context_);
      return;
    }
  }
}

void BlockScanner::OpenIf() {
  if (EvaluateCondition(line_, context_)) {
    open_.push_back(Part::kIf);
    return;
  }
  SkipTo(kEndIf, kIfNotEnded);
  if (OpensElsePart()) open_.push_back(Part::kElse);
}

// One turn of the innermost executed part: the next line, or the part's end.
void BlockScanner::StepInnermostPart() {
  const Part part = open_.back();
  const std::string_view end = part == Part::kIf ? kEndIf : kEndElse;
  if (!StartsWithUpper(line_, end) && !lines_.AtEnd()) {
    ReadLine();
    if (!StartsWithUpper(line_, end)) ExecuteScriptLine();
    return;
  }
  open_.pop_back();
  if (!StartsWithUpper(line_, end)) ScriptError(context_, part == Part::kIf ? kIfNotEnded : kElseNotEnded);
  if (part == Part::kIf && OpensElsePart()) SkipTo(kEndElse, kElseNotEnded);
}

void BlockScanner::SkipTo(std::string_view end, std::string_view error) {
  while (!StartsWithUpper(line_, end)) {
    if (lines_.AtEnd()) ScriptError(context_, error);
    ReadLine();
  }
}

}  // namespace

void RunScript(std::string_view fileName, ScriptContext& context) {
  NoticeScope notice(context.ui, kScriptNotice);
  context.scriptLineNumber = 0;
  ScriptLines lines;
  if (lines.Open(fileName, context.settings.charset, context.standIns, context.scriptCharset) != files::kOk) {
    context.ui.ErrorBox("Cannot read script file.");
    return;
  }
  BlockScanner(lines, context).Run();
}

}  // namespace wrf
