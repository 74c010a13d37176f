// Finding the program to run the way the command interpreter would: extensions, scripts, the PATH.
//
// On this system a bare name is looked for along PATH only (":" separated, ";" when the value holds
// no ":"), never in the current directory first, so a file dropped into the directory the user
// happens to be in cannot stand in for their editor. A name with a directory is taken as it is.
// Without an extension ".COM", ".EXE" and ".BAT" are tried in this order, then the plain name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wrf {

// What a lookup reads of the process: the variables and the current directory.
struct ExecEnvironment {
  std::string comspec;
  std::string shell;
  std::string path;
  std::string tmp;
  std::string temp;
  std::string currentDirectory;
  std::uint64_t freeMemory = 0;         // bytes
  std::string systemShell = "/bin/sh";  // the interpreter when COMSPEC and SHELL name none

  // The environment of this process.
  static ExecEnvironment OfThisProcess(std::uint64_t freeMemory);
};

// Result codes of running a program that did not run.
inline constexpr std::uint16_t kNoSwapMedium = 0x101;
inline constexpr std::uint16_t kProgramNotFound = 0x200;
inline constexpr std::uint16_t kInvalidProgramName = 0x203;
inline constexpr std::uint16_t kNoInterpreter = 0x207;
inline constexpr std::uint16_t kStartRefused = 0x300;
inline constexpr std::uint16_t kBadRedirection = 0x600;

struct CommandInterpreter {
  std::string path;                  // empty: there is none
  std::vector<std::string> options;  // what COMSPEC has after the program's name
};

// COMSPEC (its first word the program, the rest its options), else $SHELL, else the system's shell.
// A COMSPEC that names no program found gives COMMAND.COM when it is found, else none.
CommandInterpreter FindCommandInterpreter(const ExecEnvironment& environment);

struct ProgramLookup {
  enum class Kind { kProgram, kBatch, kShell };
  std::uint16_t error = 0;  // kProgramNotFound, kInvalidProgramName, kNoInterpreter; 0 when found
  Kind kind = Kind::kProgram;
  std::string path;  // the file found, absolute
};

// Looks `name` up; an empty name is the shell itself.
ProgramLookup LookupProgram(std::string_view name, const ExecEnvironment& environment, bool haveInterpreter);

// The 13 characters that end a word of a command line, blank and tab among them.
bool IsCommandSeparator(char c);

}  // namespace wrf
