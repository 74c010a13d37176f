// Running another program: the command interpreter found once a run, the program looked up, its
// redirections taken out of the parameters, the swap decision, and the child run to its end.
#include "exec/run_program.h"

#include "exec/redirection.h"
#include "exec/swap.h"
#include "platform/files.h"
#include "platform/process.h"

namespace wrf {
namespace {

// The parameters as the program's argument vector: words between blanks and tabs, never a shell string.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (std::size_t at = 0;;) {
    std::size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) return words;
    // The last word has no blank after it; min turns npos into the text's length.
    std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
    words.emplace_back(text.substr(start, end - start));
    at = end;
  }
}

std::uint16_t ResultOf(const ChildResult& result) {
  // The mask keeps a code within the low byte, so it cannot spill into the high byte that tells
  // the kinds of result apart.
  const auto low = [](int value) { return static_cast<std::uint16_t>(value & 0xFF); };
  switch (result.kind) {
    case ChildResult::Kind::kExited:
      return low(result.code);
    case ChildResult::Kind::kSignalled:
      // A child ended by signal 15 gives 0x10F.
      return 0x100 | low(result.code);
    case ChildResult::Kind::kNotStarted:
      return kStartRefused + low(files::ErrorFromErrno(result.code));
    case ChildResult::Kind::kRedirectFailed:
      return kBadRedirection + low(files::ErrorFromErrno(result.code));
  }
  return kStartRefused;
}

}  // namespace

std::uint16_t ProgramRunner::RunProgram(std::string_view program, std::string_view parameters,
                                        std::uint16_t swapMethods, std::uint16_t swapThreshold, bool,
                                        const ExecEnvironment& environment) {
  // The result is kept even when no interpreter was found, so later changes to COMSPEC or SHELL
  // have no effect until InitRunProgram is called.
  if (!interpreter_) interpreter_ = FindCommandInterpreter(environment);
  const CommandInterpreter& interpreter = *interpreter_;
  const bool haveInterpreter = !interpreter.path.empty();
  const ProgramLookup found = LookupProgram(program, environment, haveInterpreter);
  if (found.error != 0) return found.error;

  // Parsed after the lookup, so a missing program is reported as such even when its redirections
  // are bad too.
  Redirections redirections = TakeRedirections(parameters);
  if (!redirections.valid) return kBadRedirection;

  ChildProgram child;
  std::vector<std::string> words = Words(redirections.parameters);
  if (found.kind == ProgramLookup::Kind::kProgram) {
    child.path = found.path;
    // By convention the first argument is the program itself; the parameters follow it.
    child.arguments.push_back(found.path);
  } else {
    if (!haveInterpreter) return kNoInterpreter;
    child.path = interpreter.path;
    child.arguments.push_back(interpreter.path);
    child.arguments.insert(child.arguments.end(), interpreter.options.begin(), interpreter.options.end());
    // The script must come after the interpreter's options and before its own words: "/bin/sh -x"
    // running job.bat with "p q" gives /bin/sh, -x, the path of job.bat, p, q.
    if (found.kind == ProgramLookup::Kind::kBatch) child.arguments.push_back(found.path);
  }
  child.arguments.insert(child.arguments.end(), words.begin(), words.end());
  child.redirects = std::move(redirections.streams);

  // Declared outside the block so that the swap file lives until RunChild has returned; inside it,
  // the file would be released before the child starts.
  SwapMedium medium;
  if (SwapNeeded(swapThreshold, environment.freeMemory)) {
    // The size is capped along with the paragraphs: at most 0xFFFF * 16, or 1048560 bytes, however
    // much memory is free.
    medium = PrepareSwapMedium(swapMethods, environment, std::uint64_t{FreeParagraphs(environment.freeMemory)} * 16);
    if (medium.error != 0) return medium.error;
  }
  return ResultOf(RunChild(child));
}

}  // namespace wrf
