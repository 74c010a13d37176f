// Console output while the full screen is not taken: the user's terminal (standard output).
#pragma once

#include <string>
#include <string_view>

namespace wrf {

class Console {
 public:
  virtual ~Console() = default;
  virtual void Write(std::string_view text) = 0;
  virtual void WriteLine(std::string_view text = {}) {
    Write(text);
    Write("\n");
  }
};

class StdoutConsole : public Console {
 public:
  void Write(std::string_view text) override;
};

// Diagnostics where standard output carries a result.
class StderrConsole : public Console {
 public:
  void Write(std::string_view text) override;
};

// What the companion programs write: names and texts taken from files pass
// through it, so their control bytes are shown as stand-ins (see
// VisibleText) and never reach the terminal as controls. Line ends stay.
class VisibleConsole : public Console {
 public:
  explicit VisibleConsole(Console& out) : out_(out) {}
  void Write(std::string_view text) override;
  void WriteLine(std::string_view text = {}) override;

 private:
  Console& out_;
};

// Keeps what was written, for tests.
class CapturedConsole : public Console {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace wrf
