// A program's switches as one table: what reads the GNU forms, the --help text and the shell completions.
#include "base/program_switches.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace wrf {
namespace {

// Matches command-line parameters against a program's switch table and builds the refusal, help
// and version texts from the same table. Scanner walks the parameters once: Long and Short look up
// rows, and what they find is added in order to one SwitchScan, until a refusal, --help or
// --version stops the walk. ReadCompanionCommandLine runs that scan and turns the uses back into
// DOS forms. The uses point into the table's rows, so the rows must outlive the scan result.
constexpr std::size_t kOptionNameWidth = 28;
constexpr std::size_t kOptionDosWidth = 4;

bool HasOptionalArgument(const Switch& s) { return s.argument.starts_with('['); }

bool IsHelpOrVersion(const Switch& s) {
  return s.longName == kHelpSwitch.longName || s.longName == kVersionSwitch.longName;
}

// The empty check matters for rows without a long name: "--=x" gives an empty name, which would
// otherwise match such a row.
const Switch* FindLong(const ProgramSwitches& program, std::string_view name) {
  auto it = std::find_if(program.switches.begin(), program.switches.end(),
                         [&](const Switch& s) { return !s.longName.empty() && s.longName == name; });
  return it == program.switches.end() ? nullptr : &*it;
}

const Switch* FindShort(const ProgramSwitches& program, char name) {
  auto it = std::find_if(program.switches.begin(), program.switches.end(),
                         [&](const Switch& s) { return s.shortName != '\0' && s.shortName == name; });
  return it == program.switches.end() ? nullptr : &*it;
}

// An optional argument brings its own "=" inside the brackets, so nothing is put before it:
// "--print[=text]". Four spaces stand in for a missing "-x, ", so that long names line up in the
// help.
std::string GnuForms(const Switch& s) {
  std::string forms = s.shortName ? std::string("-") + s.shortName : std::string();
  if (!s.longName.empty()) forms += (forms.empty() ? "    --" : ", --") + std::string(s.longName);
  if (!s.argument.empty())
    forms += (HasOptionalArgument(s) ? "" : s.longName.empty() ? " " : "=") + std::string(s.argument);
  return forms;
}

class Scanner {
 public:
  Scanner(const ProgramSwitches& program, const std::vector<std::string>& parameters)
      : program_(program), in_(parameters) {}

  SwitchScan Run() {
    bool switchesEnded = false;
    while (next_ < in_.size() && out_.refusal.empty() && !ended_) {
      const std::string& p = in_[next_++];
      if (switchesEnded || p.size() < 2 || p[0] != '-') {
        out_.uses.push_back({nullptr, p});
      } else if (p == "--") {
        switchesEnded = out_.gnuSeen = true;
      } else if (p.starts_with("--")) {
        Long(p);
      } else {
        Short(p);
      }
    }
    // A member is not moved from on return unless asked. This empties out_, so Run is good for one
    // call on a fresh Scanner.
    return std::move(out_);
  }

 private:
  // Both loops, over the parameters and over a bundle's letters, test ended_ before going on, so
  // once true it is not overwritten by a later use.
  void Use(const Switch& s, std::string argument) {
    out_.gnuSeen = true;
    out_.uses.push_back({&s, std::move(argument)});
    ended_ = IsHelpOrVersion(s);
  }

  // The argument glued on, else the next parameter.
  void UseWithArgument(const Switch& s, std::string_view written, std::optional<std::string_view> glued) {
    // An empty glued argument still counts: "--output=" gives "" and leaves the next parameter
    // alone.
    if (glued) return Use(s, std::string(*glued));
    // The next parameter is taken whatever it looks like, so "-o --help" uses "--help" as the
    // argument. Moving next_ on keeps Run from reading it again.
    if (next_ < in_.size()) return Use(s, in_[next_++]);
    out_.refusal = "The switch " + std::string(written) + " needs an argument (" + std::string(program_.name) +
                   " --help lists the switches).";
  }

  void Long(const std::string& p) {
    const std::size_t equals = p.find('=');
    const std::string_view name =
        std::string_view(p).substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const Switch* s = FindLong(program_, name);
    if (s == nullptr || (s->argument.empty() && equals != std::string::npos)) {
      out_.refusal = UnknownSwitchLine(program_, p);
      return;
    }
    if (s->argument.empty()) return Use(*s, {});
    std::optional<std::string_view> glued;
    if (equals != std::string::npos) glued = std::string_view(p).substr(equals + 1);
    // "--print" and "--print=" both arrive as empty text; the parameter after them is not taken.
    if (HasOptionalArgument(*s)) return Use(*s, std::string(glued.value_or("")));
    UseWithArgument(*s, "--" + std::string(name), glued);
  }

  // A switch that takes an argument takes the rest of the bundle.
  void Short(const std::string& p) {
    for (std::size_t i = 1; i < p.size() && out_.refusal.empty() && !ended_; ++i) {
      const Switch* s = FindShort(program_, p[i]);
      if (s == nullptr) {
        // Naming the one letter, "-x" for "-fx", also gives OtherCase the two-byte form it needs
        // to suggest a switch. The f already read stays in the uses.
        out_.refusal = UnknownSwitchLine(program_, p.size() == 2 ? p : "-" + std::string(1, p[i]));
        return;
      }
      // An optional argument cannot be given to a short switch: the letters after it are read as
      // further switches.
      if (s->argument.empty() || HasOptionalArgument(*s)) {
        Use(*s, {});
        continue;
      }
      std::optional<std::string_view> glued;
      // In "-fox.tag" the f is used first, then o at index 2 takes "x.tag". In "-fo" nothing is
      // left, so the next parameter serves.
      if (i + 1 < p.size()) glued = std::string_view(p).substr(i + 1);
      return UseWithArgument(*s, "-" + std::string(1, p[i]), glued);
    }
  }

  const ProgramSwitches& program_;
  const std::vector<std::string>& in_;
  std::size_t next_ = 0;
  bool ended_ = false;
  SwitchScan out_;
};

// The switch a "-v" meant when only "-V" exists.
const Switch* OtherCase(const ProgramSwitches& program, std::string_view parameter) {
  // The casts are needed because the cctype functions are undefined for a negative char, which a
  // byte above 127 can be.
  if (parameter.size() != 2 || parameter[0] != '-' || !std::isalpha(static_cast<unsigned char>(parameter[1])))
    return nullptr;
  const auto c = static_cast<unsigned char>(parameter[1]);
  return FindShort(program, static_cast<char>(std::islower(c) ? std::toupper(c) : std::tolower(c)));
}

}  // namespace

SwitchScan ScanSwitches(const ProgramSwitches& program, const std::vector<std::string>& parameters) {
  return Scanner(program, parameters).Run();
}

std::string UnknownSwitchLine(const ProgramSwitches& program, std::string_view parameter) {
  std::string line = "Unknown switch " + std::string(parameter);
  if (const Switch* meant = OtherCase(program, parameter)) line += ": did you mean " + GnuForms(*meant) + "?";
  return line + " (" + std::string(program.name) + " --help lists the switches).";
}

std::vector<std::string> OptionLines(const ProgramSwitches& program) {
  // Decided once for the whole table, so that a row without a DOS form still gets a blank column
  // and the descriptions stay in line.
  const bool dosColumn =
      std::any_of(program.switches.begin(), program.switches.end(), [](const Switch& s) { return !s.dos.empty(); });
  std::vector<std::string> lines;
  for (const Switch& s : program.switches) {
    std::string line = "  " + GnuForms(s);
    // At least one space always follows the forms: 15 characters are padded to 28, but 30 grow to
    // 31 and push the rest of that line right.
    line.resize(std::max(line.size() + 1, kOptionNameWidth), ' ');
    if (dosColumn) {
      std::string dos(s.dos);
      if (!s.dos.empty() && s.longName.empty() && !s.argument.empty()) dos += s.argument;
      dos.resize(std::max(dos.size() + 1, kOptionDosWidth), ' ');
      line += dos;
    }
    lines.push_back(line + std::string(s.what));
  }
  return lines;
}

std::vector<std::string> HelpLines(const ProgramSwitches& program) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < program.synopsis.size(); ++i) {
    // Both openings are seven characters wide, so the program names stand under each other.
    std::string line = (i == 0 ? "Usage: " : "  or:  ") + std::string(program.name);
    if (!program.synopsis[i].empty()) line += " " + std::string(program.synopsis[i]);
    lines.push_back(std::move(line));
  }
  lines.push_back(std::string(program.summary));
  lines.push_back("");
  lines.push_back("Options:");
  for (std::string& line : OptionLines(program)) lines.push_back(std::move(line));
  lines.push_back("");
  lines.push_back("Full documentation: man " + std::to_string(program.manSection) + " " + std::string(program.name));
  return lines;
}

std::string VersionLine(const ProgramSwitches& program) {
  return std::string(program.name) + " (" + kPackageName + ") " + kPackageVersion;
}

CompanionCommandLine ReadCompanionCommandLine(const ProgramSwitches& program,
                                              const std::vector<std::string>& parameters) {
  CompanionCommandLine out;
  SwitchScan scan = ScanSwitches(program, parameters);
  if (!scan.refusal.empty()) {
    out.action = CompanionAction::kRefused;
    out.refusal = std::move(scan.refusal);
    return out;
  }
  // Kept apart so that the operands come first whatever the order given: "-fo", "x.tag", "in"
  // becomes "in", "-f", "/Ox.tag".
  std::vector<std::string> translated;
  for (SwitchUse& use : scan.uses) {
    // The null test must come first, since the other branches read the row.
    if (use.row == nullptr)
      out.parameters.push_back(std::move(use.text));
    else if (use.row->longName == kHelpSwitch.longName)
      out.action = CompanionAction::kHelp;
    else if (use.row->longName == kVersionSwitch.longName)
      out.action = CompanionAction::kVersion;
    else
      translated.push_back(std::string(use.row->dos) + use.text);
  }
  out.parameters.insert(out.parameters.end(), translated.begin(), translated.end());
  return out;
}

}  // namespace wrf
