// Keys typed to a console program: one byte at a time from standard input, without Enter on a terminal.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace wrf {

class ConsoleInput {
 public:
  virtual ~ConsoleInput() = default;
  // The next key byte; -1 once the input has ended.
  virtual int ReadKey() = 0;
};

// Standard input. On a terminal each key is taken as it is pressed and not
// echoed; from a pipe or file the bytes come as they stand.
class StdinInput : public ConsoleInput {
 public:
  int ReadKey() override;
};

// Keys from a string, for tests.
class ScriptedInput : public ConsoleInput {
 public:
  explicit ScriptedInput(std::string_view keys) : keys_(keys.begin(), keys.end()) {}
  int ReadKey() override;

 private:
  std::deque<char> keys_;
};

// Reads keys until one whose upper case is among `answers` (upper-case
// letters) and gives it in upper case; other keys are passed over. 0 when the
// input ends first.
char ReadAnswer(ConsoleInput& input, std::string_view answers);

}  // namespace wrf
