// The shells' completions made from the switch tables: they agree with the tables, and each shell loads them and
// answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "base/switch_tables.h"
#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::ReadFile;
using testing::TempDir;
using Names = std::set<std::string>;

// Directory of the generated completions, taken from a macro that this file does not define. It
// carries no trailing slash, since each use appends "/bash/", "/fish/" or "/zsh/" itself.
const std::string kDir = WRF_COMPLETIONS_DIR;

// Collects capture group 1 of each match, so a pattern must hold one capturing group around the
// wanted name. The set drops order and duplicates, and no match gives an empty set.
Names Matches(const std::string& text, const std::string& pattern) {
  Names found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.insert((*it)[1].str());
  return found;
}

Names Split(const std::string& words) {
  Names names;
  std::string word;
  // The added space flushes the last word through the same branch as the others; runs of spaces
  // add no empty name.
  for (char c : words + " ") {
    if (c != ' ')
      word += c;
    else if (!word.empty())
      names.insert(std::exchange(word, {}));
  }
  return names;
}

// One program's switches as the shells' files spell them: `gnu` keeps the dashes and `dos` the
// slash, while the short and long names stand bare, as fish writes them after -s and -l.
struct Forms {
  Names gnu, shortNames, longNames, dos;
};

// A zero short name or an empty long name means the switch lacks that form. Each comma joins two
// inserts under one `if`, so `gnu` and the bare set stay in step.
Forms FormsOf(const ProgramSwitches& p) {
  Forms f;
  for (const Switch& s : p.switches) {
    if (s.shortName) f.gnu.insert("-" + std::string(1, s.shortName)), f.shortNames.insert(std::string(1, s.shortName));
    if (!s.longName.empty()) f.gnu.insert("--" + std::string(s.longName)), f.longNames.insert(std::string(s.longName));
    // Only a DOS form that begins with a slash is compared; others stay out of the table's set.
    if (s.dos.starts_with('/')) f.dos.insert(std::string(s.dos));
  }
  return f;
}

// Each shell's file offers exactly the table's switches, no more and no fewer.
TEST(Completions, AgreeWithTheSwitchTables) {
  for (const ProgramSwitches* p : kAllPrograms) {
    const std::string name(p->name);
    const Forms table = FormsOf(*p);
    const std::string bash = ReadFile(kDir + "/bash/" + name);
    EXPECT_EQ(Split(*Matches(bash, R"(-\*\) COMPREPLY=\(\$\(compgen -W '([^']*)')").begin()), table.gnu) << name;
    const Names bashDos = Matches(bash, R"(/\*\) COMPREPLY=\(\$\(compgen -W '([^']*)')");
    // The bash file may have no slash branch, which must then agree with a table without DOS
    // switches.
    EXPECT_EQ(bashDos.empty() ? Names{} : Split(*bashDos.begin()), table.dos) << name;

    const std::string fish = ReadFile(kDir + "/fish/" + name + ".fish");
    EXPECT_EQ(Matches(fish, R"( -l ([a-z-]+))"), table.longNames) << name;
    EXPECT_EQ(Matches(fish, R"( -s ([A-Za-z]))"), table.shortNames) << name;
    EXPECT_EQ(Matches(fish, R"( -a '(/[A-Z]+)')"), table.dos) << name;

    const std::string zsh = ReadFile(kDir + "/zsh/_" + name);
    EXPECT_TRUE(zsh.starts_with("#compdef " + name + "\n")) << name;
    // The lookahead leaves the delimiter unread, so one comma can end a switch and open the next:
    // {-t+,--taglines=} gives -t and --taglines, with the + and = outside the group.
    Names zshGnu = Matches(zsh, R"([{,'](--?[A-Za-z][a-z-]*)[+=]?(?=[}\[,]))");
    EXPECT_EQ(zshGnu, table.gnu) << name;
    EXPECT_EQ(Matches(zsh, R"(\n    '(/[A-Z]+):)"), table.dos) << name;
  }
}

testing::ProgramResult Shell(const std::string& shell, std::vector<std::string> arguments,
                             const std::string& directory) {
  return testing::Run({shell, std::move(arguments), {}, "", directory});
}

// Takes a full path, as no PATH search is made; the fish and zsh tests skip when it is false.
bool Have(const std::string& shell) { return std::filesystem::exists(shell); }

TEST(Completions, BashLoadsThemAndCompletes) {
  TempDir dir;
  testing::WriteFile(dir / "quips.tag", "");
  testing::WriteFile(dir / "Notes.TAG", "");
  testing::WriteFile(dir / "reply.txt", "");
  const std::string load = "source " + kDir + "/bash/wrenfld; ";
  auto loaded = Shell("/bin/bash", {"-c", load + "complete -p wrenfld"}, dir.path());
  EXPECT_EQ(loaded.output, "complete -o filenames -F _wrenfld wrenfld\n");
  struct Case {
    // Pasted unquoted into a bash array, so '' becomes an empty last word and = a word of its own.
    std::string words;  // as COMP_WORDS, the last one being completed
    std::string expected;
  };
  const Case cases[] = {
      {"wrenfld --ran", "--random\n--random-list\n--random-quote\n--random-signature\n"},
      {"wrenfld /Q", "/Q\n"},
      {"wrenfld --taglines = ''", "Notes.TAG\nquips.tag\n"},
      {"wrenfld -t q", "quips.tag\n"},
      {"wrenfld --echo ''", "\n"},  // an area name: nothing to offer
      {"wrenfld -q r", "reply.txt\n"},
  };
  for (const Case& c : cases) {
    // COMP_CWORD is the last index: "wrenfld -t q" has three words, so 2. With no candidates
    // printf still prints one newline, hence the "\n" expected for --echo. Sorting makes the order
    // independent of the completion function.
    auto asked = Shell("/bin/bash",
                       {"-c", load + "COMP_WORDS=(" + c.words +
                                  "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _wrenfld; "
                                  "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort -f"},
                       dir.path());
    EXPECT_EQ(asked.output, c.expected) << c.words;
  }
}

TEST(Completions, FishLoadsThemAndCompletes) {
  if (!Have("/usr/bin/fish")) GTEST_SKIP() << "fish is not installed (scripts/setup installs it)";
  TempDir dir;
  // complete -C prints each candidate, a tab and its description, so the help texts are checked
  // too.
  auto asked = Shell("/usr/bin/fish",
                     {"--no-config", "-c", "source " + kDir + "/fish/wrfenc.fish; complete -C'wrfenc --'"}, dir.path());
  EXPECT_EQ(asked.output, "--help\tprint this text and end\n--version\tprint the version and end\n");
}

TEST(Completions, ZshFindsThemOnItsPath) {
  if (!Have("/usr/bin/zsh")) GTEST_SKIP() << "zsh is not installed (scripts/setup installs it)";
  TempDir dir;
  // compinit fills _comps from the #compdef lines it finds along fpath. -f skips the user's
  // startup files, and -d keeps the dump file in the temporary directory.
  auto registered = Shell("/usr/bin/zsh",
                          {"-f", "-c",
                           "fpath=(" + kDir + "/zsh $fpath); autoload -Uz compinit; compinit -u -d " + (dir / "zcd") +
                               "; print -r -- ${_comps[wrenfld]} ${_comps[cookconv]} ${_comps[wrfedit]}"},
                          dir.path());
  EXPECT_EQ(registered.output, "_wrenfld _cookconv _wrfedit\n");

  // One completion asked of an interactive zsh through a pseudo-terminal of its own (zpty):
  // Tab completes the word, then the line is printed after a mark.
  testing::WriteFile(dir / "ask.zsh",
                     "zmodload zsh/zpty\n"
                     "zpty z zsh -f -i\n"
                     "zpty -w z \"fpath=($1 \\$fpath); autoload -Uz compinit; compinit -u -d $2/zcd; PS1='> '\"\n"
                     "zpty -w -n z $'wrenfld --random-q\\t'\n"
                     "sleep 1\n"
                     "zpty -w -n z $'\\x01print -r -- COMPLETED:\\x05\\n'\n"
                     "sleep 1\n"
                     "out=\n"
                     "while zpty -r -t z line; do out+=$line; done\n"
                     "zpty -d z\n"
                     "print -r -- \"${out//$'\\r'/}\" | grep -a '^COMPLETED:'\n");
  auto asked = Shell("/usr/bin/zsh", {"-f", dir / "ask.zsh", kDir + "/zsh", dir.path()}, dir.path());
  EXPECT_EQ(asked.output, "COMPLETED:wrenfld --random-quote\n");
  // -n parses without running, which covers the syntax of every program's file, not just those
  // asked for above.
  for (const ProgramSwitches* p : kAllPrograms) {
    auto parsed = Shell("/usr/bin/zsh", {"-n", kDir + "/zsh/_" + std::string(p->name)}, dir.path());
    EXPECT_EQ(parsed.exitCode, 0) << p->name << ": " << parsed.output;
  }
}

}  // namespace
}  // namespace wrf
