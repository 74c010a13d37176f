// wrf-completions: writes the bash, zsh and fish completions of every program from its switch table.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "base/switch_tables.h"

namespace wrf {
namespace {

// A single quote cannot stand inside single quotes, so each one closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(std::string_view text) {  // for single quotes in all three shells
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string FunctionName(const ProgramSwitches& p) { return "_" + std::string(p.name); }

// The files the argument or operand completes: taglines files are *.tag in any case.
std::string BashFiles(Completes what) {
  // The "!" makes -X drop the names that do not match. Directories are added by a second compgen,
  // or the user could not descend into them.
  if (what == Completes::kTaglinesFile)
    return "COMPREPLY=($(compgen -f -X '!*.[Tt][Aa][Gg]' -- \"$cur\") $(compgen -d -- \"$cur\"))";
  return "COMPREPLY=($(compgen -f -- \"$cur\"))";
}

// One pass over the switches fills three strings: gnu, the words offered after "-"; dos, the words
// offered after "/"; and arguments, the case branches for a switch whose argument is being typed.
std::string Bash(const ProgramSwitches& p) {
  std::string gnu, dos, arguments;
  for (const Switch& s : p.switches) {
    std::string forms;
    // A switch with both names gives a case pattern such as "-f|--fortune", while gnu gets the
    // same names separated by a blank.
    if (s.shortName) forms += std::string("-") + s.shortName;
    if (!s.longName.empty()) forms += (forms.empty() ? "" : "|") + std::string("--") + std::string(s.longName);
    if (s.shortName) gnu += std::string(gnu.empty() ? "" : " ") + "-" + s.shortName;
    if (!s.longName.empty()) gnu += (gnu.empty() ? "" : " ") + std::string("--") + std::string(s.longName);
    if (!s.dos.empty() && s.dos[0] == '/') dos += (dos.empty() ? "" : " ") + std::string(s.dos);
    // A switch without a GNU form is left out, since its branch would have an empty pattern. An
    // argument with nothing to complete still gets a branch, which keeps file names from being
    // offered for it.
    if (!s.argument.empty() && !forms.empty())
      arguments += "    " + forms + ") " +
                   (s.completes == Completes::kNothing ? "COMPREPLY=()" : BashFiles(s.completes)) + "; return ;;\n";
  }
  const std::string f = FunctionName(p);
  std::string text =
      "# bash completion for " + std::string(p.name) + "; made from its switch table by wrf-completions.\n";
  text += f + "() {\n";
  text += "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n";
  text += "  # \"--taglines=FILE\" reaches us as \"--taglines\" \"=\" \"FILE\".\n";
  // For "--taglines=FI" cur is "FI" and prev is "=", so the switch is two words back. Right after
  // the "=" cur is the "=" itself and prev is correct already; the next line then empties cur.
  text += "  if [ \"$prev\" = \"=\" ] && [ \"$COMP_CWORD\" -ge 2 ]; then prev=${COMP_WORDS[COMP_CWORD-2]}; fi\n";
  text += "  [ \"$cur\" = \"=\" ] && cur=\n";
  // The previous word is looked at before the current one, so a path such as /home after a switch
  // that takes a file completes as its argument, not as a DOS switch.
  if (!arguments.empty()) text += "  case $prev in\n" + arguments + "  esac\n";
  text += "  case $cur in\n";
  text += "    -*) COMPREPLY=($(compgen -W " + Quoted(gnu) + " -- \"$cur\")); return ;;\n";
  // A word that starts with "/" may be a DOS switch or an absolute path, so both are offered.
  if (!dos.empty())
    text += "    /*) COMPREPLY=($(compgen -W " + Quoted(dos) + " -- \"$cur\") $(compgen -f -- \"$cur\")); return ;;\n";
  text += "  esac\n";
  if (p.operands != Completes::kNothing) text += "  " + BashFiles(p.operands) + "\n";
  text += "}\ncomplete -o filenames -F " + f + " " + std::string(p.name) + "\n";
  return text;
}

// In a zsh specification brackets enclose the description and colons separate the fields, so these
// characters need a backslash: "a:b" becomes "a\:b".
std::string ZshDescription(std::string_view what) {
  std::string d;
  for (char c : what) d += (c == '[' || c == ']' || c == ':' || c == '\\') ? std::string("\\") + c : std::string(1, c);
  return d;
}

std::string ZshFiles(Completes what) {
  // (#i) ignores case, and (-.) keeps regular files, links to them included.
  return what == Completes::kTaglinesFile ? "_files -g \"*.(#i)tag(-.)\"" : "_files";
}

std::string Zsh(const ProgramSwitches& p) {
  const std::string f = FunctionName(p);
  std::string text = "#compdef " + std::string(p.name) + "\n# zsh completion for " + std::string(p.name) +
                     "; made from its switch table by wrf-completions.\n";
  std::string dos;
  for (const Switch& s : p.switches)
    if (!s.dos.empty() && s.dos[0] == '/')
      dos += "    " + Quoted(std::string(s.dos) + ":" + ZshDescription(s.what)) + "\n";
  if (!dos.empty()) {
    text += f + "_dos() {\n  local -a dos\n  dos=(\n" + dos + "  )\n  _describe -t dos-switches 'DOS switch' dos\n}\n";
  }
  text += "_arguments -s -S \\\n";
  for (const Switch& s : p.switches) {
    const std::string what = "[" + ZshDescription(s.what) + "]";
    // A single blank as the action tells _arguments that an argument is needed but has no matches
    // to offer.
    const std::string argumentAction = s.completes == Completes::kNothing ? " " : ZshFiles(s.completes);
    const std::string action = s.argument.empty() ? "" : ":" + std::string(s.argument) + ":" + argumentAction;
    if (s.shortName && !s.longName.empty()) {
      // The braces stay outside the quotes so that zsh expands them into one specification for
      // each form. The list in parentheses stops offering either form once one of them is on the
      // line.
      const std::string exclusion = "(-" + std::string(1, s.shortName) + " --" + std::string(s.longName) + ")";
      // With "+" the argument may follow in the same word or the next; "=" does the same for the
      // long form.
      const std::string shortForm = "-" + std::string(1, s.shortName) + (s.argument.empty() ? "" : "+");
      const std::string longForm = "--" + std::string(s.longName) + (s.argument.empty() ? "" : "=");
      text += "  " + Quoted(exclusion) + "{" + shortForm + "," + longForm + "}" + Quoted(what + action) + " \\\n";
    } else if (!s.longName.empty()) {
      text += "  " + Quoted("--" + std::string(s.longName) + (s.argument.empty() ? "" : "=") + what + action) + " \\\n";
    } else if (s.shortName) {
      text += "  " + Quoted("-" + std::string(1, s.shortName) + what + action) + " \\\n";
    }
  }
  // Every specification above ends in a backslash, so the command needs a last line without one.
  // That is the operand specification, or "&& return 0" when there are no operands.
  if (p.operands == Completes::kNothing) {
    text += "  && return 0\n";
  } else {
    // An action in braces is run as shell code, so the DOS switches and the files are both offered
    // for an operand.
    const std::string rest = dos.empty() ? ZshFiles(p.operands) : "{" + f + "_dos; " + ZshFiles(p.operands) + "}";
    text += "  " + Quoted("*:file:" + rest) + "\n";
  }
  return text;
}

std::string Fish(const ProgramSwitches& p) {
  const std::string c = "complete -c " + std::string(p.name);
  std::string text =
      "# fish completion for " + std::string(p.name) + "; made from its switch table by wrf-completions.\n";
  for (const Switch& s : p.switches) {
    // A switch with a DOS form alone has nothing for -s or -l; the second loop offers it as a
    // plain argument.
    if (!s.shortName && s.longName.empty()) continue;
    std::string line = c;
    if (s.shortName) line += std::string(" -s ") + s.shortName;
    if (!s.longName.empty()) line += " -l " + std::string(s.longName);
    // -r demands an argument, -F offers files for it and -f keeps files away.
    if (s.completes == Completes::kTaglinesFile)
      line += " -r -a '(__fish_complete_suffix .tag)'";
    else if (s.completes == Completes::kFile)
      line += " -r -F";
    else if (!s.argument.empty())
      line += " -r -f";
    text += line + " -d " + Quoted(s.what) + "\n";
  }
  for (const Switch& s : p.switches)
    if (!s.dos.empty() && s.dos[0] == '/') text += c + " -a " + Quoted(s.dos) + " -d " + Quoted(s.what) + "\n";
  if (p.operands == Completes::kNothing) text += c + " -f\n";
  return text;
}

bool Put(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps the line breaks as "\n" on every platform.
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace
}  // namespace wrf

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "wrf-completions: usage: wrf-completions DIRECTORY\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  for (const wrf::ProgramSwitches* p : wrf::kAllPrograms) {
    const std::string name(p->name);
    // Each shell finds its file by name: bash by the bare command name, zsh by a leading
    // underscore, fish by the .fish ending. The first failure ends the run, and files written
    // before it stay.
    if (!wrf::Put(out / "bash" / name, wrf::Bash(*p)) || !wrf::Put(out / "zsh" / ("_" + name), wrf::Zsh(*p)) ||
        !wrf::Put(out / "fish" / (name + ".fish"), wrf::Fish(*p))) {
      std::cerr << "wrf-completions: cannot write into " << out.string() << "\n";
      return 1;
    }
  }
  return 0;
}
