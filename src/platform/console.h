// Console output while the full screen is not taken: the user's terminal (standard output).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wrf {

class Console {
 public:
  virtual ~Console() = default;
  virtual void Write(std::string_view text) = 0;
  virtual void WriteLine(std::string_view text = {}) {
    Write(text);
    Write("\n");
  }
  // An error or a warning: where the user sees it although the results go
  // elsewhere. Here, with the results.
  virtual void Diagnostic(std::string_view text) { WriteLine(text); }
};

// Results on standard output; diagnostics on standard error as "PROGRAM: text",
// so a script that reads the results gets only them.
class StdoutConsole : public Console {
 public:
  explicit StdoutConsole(std::string_view program = {}) : program_(program) {}
  void Write(std::string_view text) override;
  void Diagnostic(std::string_view text) override;

 private:
  std::string program_;
};

// Diagnostics where standard output carries a result; those of Diagnostic
// as "PROGRAM: text" too.
class StderrConsole : public Console {
 public:
  explicit StderrConsole(std::string_view program = {}) : program_(program) {}
  void Write(std::string_view text) override;
  void Diagnostic(std::string_view text) override;

 private:
  std::string program_;
};

// What the companion programs write: names and texts taken from files pass
// through it, so their control bytes are shown as stand-ins (see
// VisibleText) and never reach the terminal as controls. Line ends stay.
class VisibleConsole : public Console {
 public:
  explicit VisibleConsole(Console& out) : out_(out) {}
  void Write(std::string_view text) override;
  void WriteLine(std::string_view text = {}) override;
  void Diagnostic(std::string_view text) override;

 private:
  Console& out_;
};

// Keeps what was written, for tests; diagnostics also in a list of their own.
class CapturedConsole : public Console {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  void Diagnostic(std::string_view text) override {
    diagnostics_.emplace_back(text);
    WriteLine(text);
  }
  const std::string& text() const { return text_; }
  const std::vector<std::string>& diagnostics() const { return diagnostics_; }

 private:
  std::string text_;
  std::vector<std::string> diagnostics_;
};

}  // namespace wrf
