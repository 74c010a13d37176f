// Console output while the full screen is not taken: the user's terminal (standard output).
#include "platform/console.h"

#include <cstdio>

#include "base/visible_text.h"

namespace wrf {

void StdoutConsole::Write(std::string_view text) {
  // An empty view may carry no buffer at all, which fwrite must not be given.
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

namespace {

// "PROGRAM: text" and a line end on standard error, in one write.
void WriteDiagnostic(const std::string& program, std::string_view text) {
  std::fflush(stdout);  // what came before stays before it on a shared terminal
  std::string line = program.empty() ? std::string() : program + ": ";
  line.append(text);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void StdoutConsole::Diagnostic(std::string_view text) { WriteDiagnostic(program_, text); }

void StderrConsole::Diagnostic(std::string_view text) { WriteDiagnostic(program_, text); }

void StderrConsole::Write(std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stderr);
}

void VisibleConsole::Write(std::string_view text) { out_.Write(VisibleText(text)); }

void VisibleConsole::WriteLine(std::string_view text) {
  out_.Write(VisibleText(text));
  out_.Write("\n");
}

void VisibleConsole::Diagnostic(std::string_view text) { out_.Diagnostic(VisibleText(text)); }

}  // namespace wrf
