// A program's switches as one table: what reads the GNU forms, the --help text and the shell completions.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wrf {

inline constexpr char kPackageName[] = "Wrenfold";
inline constexpr char kPackageVersion[] = "1.58";

// What a switch's argument, or a program's operand, names: the completions offer files for it.
enum class Completes { kNothing, kFile, kTaglinesFile };

// One switch. A GNU form has `shortName` or `longName` (or both); `dos` is the
// form the program's own reader takes, glued to the argument ("/T" + file).
// A row with neither GNU name is a DOS switch that only the help lists.
struct Switch {
  char shortName = '\0';
  std::string_view longName;
  std::string_view dos;
  // The argument's name in the help; empty for none. One in brackets
  // ("[=text]") may be left out, and is given only glued on with "=".
  std::string_view argument;
  std::string_view what;
  Completes completes = Completes::kNothing;
};

inline constexpr Switch kHelpSwitch{'h', "help", "", "", "print this text and end"};
inline constexpr Switch kVersionSwitch{'V', "version", "", "", "print the version and end"};

struct ProgramSwitches {
  std::string_view name;                       // as it is run: "wrfenc"
  std::span<const std::string_view> synopsis;  // each after the name: "[OPTION]... FILE"
  std::string_view summary;                    // one sentence for the help
  std::span<const Switch> switches;
  Completes operands = Completes::kFile;
  int manSection = 1;
};

// One parameter as the scan read it: a row of the table with its argument,
// or an operand (`row` null) that is the parameter as written.
struct SwitchUse {
  const Switch* row = nullptr;
  std::string text;
};

struct SwitchScan {
  std::vector<SwitchUse> uses;
  bool gnuSeen = false;  // a GNU form or "--" was used
  std::string refusal;   // empty unless the command line is refused
};

// Reads the GNU forms: "--name", "--name=value", "-x", bundles ("-rq"), a
// short switch's argument glued or next, "--" ending the switches. A lone "-"
// and everything not starting with "-" (DOS switches included) are operands.
// Stops after --help or --version, so nothing after them can refuse the line.
SwitchScan ScanSwitches(const ProgramSwitches& program, const std::vector<std::string>& parameters);

// "Unknown switch -x (wrenfld --help lists the switches)."; names the switch
// meant when only its letter's case is wrong.
std::string UnknownSwitchLine(const ProgramSwitches& program, std::string_view parameter);

// The options of the help, one line a row: GNU forms, the DOS form when the
// table has any, what it does.
std::vector<std::string> OptionLines(const ProgramSwitches& program);
// The GNU-style help: usage lines, the summary, the options, the manual to read.
std::vector<std::string> HelpLines(const ProgramSwitches& program);
// "wrfenc (Wrenfold) 1.58".
std::string VersionLine(const ProgramSwitches& program);

// What a companion's command line asks for.
enum class CompanionAction { kRun, kHelp, kVersion, kRefused };

struct CompanionCommandLine {
  CompanionAction action = CompanionAction::kRun;
  // For the program's own reader: the operands in their order, then the DOS
  // form of each GNU switch used. DOS switches stay where they stand.
  std::vector<std::string> parameters;
  std::string refusal;
};

CompanionCommandLine ReadCompanionCommandLine(const ProgramSwitches& program,
                                              const std::vector<std::string>& parameters);

}  // namespace wrf
