// The companions' first look at their command line: --help, --version and unknown switches, from their table.
#include "platform/command_front.h"

#include "platform/exit.h"

namespace wrf {

std::vector<std::string> CompanionParameters(const ProgramSwitches& program, const std::vector<std::string>& given,
                                             Console& console) {
  CompanionCommandLine line = ReadCompanionCommandLine(program, given);
  switch (line.action) {
    case CompanionAction::kHelp:
      for (const std::string& text : HelpLines(program)) console.WriteLine(text);
      EndProgram(kExitDone);
    case CompanionAction::kVersion:
      console.WriteLine(VersionLine(program));
      EndProgram(kExitDone);
    case CompanionAction::kRefused:
      console.Diagnostic(line.refusal);
      EndProgram(kExitRefused);
    case CompanionAction::kRun:
      break;
  }
  return std::move(line.parameters);
}

}  // namespace wrf
