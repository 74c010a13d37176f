// The mail-client hook with scripted editors: a changed edit gets a tagline, an unchanged or failed one nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

const char kReply[] = "> Is it still running?\n\nIt is.\n";
const char kTagged[] = "> Is it still running?\n\nIt is.\n\n... The only quip.\n___ Wrenfold v1.58\n";

// A directory with a configuration, one tagline and an editor script.
class HookScene {
 public:
  HookScene() {
    WriteFile(dir_ / "WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\nDISABLECOUNTERS\n");
    WriteFile(dir_ / "ONE.TAG", "The only quip.\r\n");
  }
  // `body` is what the editor does to its file "$1".
  void Editor(const std::string& body) { testing::WriteScript(dir_ / "editor", body); }
  // Runs the hook on a reply file holding `reply`; `editorVariables` name the
  // editor (and may name another configuration).
  testing::ProgramResult Edit(const std::string& reply, std::vector<std::string> editorVariables = {}) {
    WriteFile(dir_ / "reply.txt", reply);
    if (editorVariables.empty()) editorVariables = {"EDITOR=" + editor(), "VISUAL="};
    bool named = false;
    for (const std::string& v : editorVariables) named = named || v.starts_with("WRFCFG=");
    if (!named) editorVariables.push_back("WRFCFG=" + (dir_ / "WRENFLD.CFG"));
    return testing::Run({"wrfedit", {dir_ / "reply.txt"}, editorVariables, "", dir_.path()});
  }
  std::string editor() const { return dir_ / "editor"; }
  std::string dir() const { return dir_.path(); }
  std::string Reply() const { return ReadFile(dir_ / "reply.txt"); }

 private:
  TempDir dir_;
};

TEST(WrfeditProgram, EditsThenAddsATaglineOnlyToAChangedUntaggedReply) {
  struct Case {
    const char* name;
    std::string editor;
    std::string reply;
    int exitCode;
    std::string after;
    bool wrenfldRan;
  };
  const Case cases[] = {
      {"changed", "printf 'It is.\\n' >> \"$1\"", kReply, 0,
       std::string(kReply) + "It is.\n" + "\n... The only quip.\n___ Wrenfold v1.58\n", true},
      {"unchanged", "exit 0", kReply, 0, kReply, false},
      {"touched but the same", "cp \"$1\" \"$1.x\" && mv \"$1.x\" \"$1\"", kReply, 0, kReply, false},
      {"editor fails after a change", "echo more >> \"$1\"; exit 3", kReply, 3, std::string(kReply) + "more\n", false},
      {"tagged already, edited again", "sed -i 's/It is[.]/It is!/' \"$1\"", kTagged, 0,
       "> Is it still running?\n\nIt is!\n\n... The only quip.\n___ Wrenfold v1.58\n", false},
  };
  for (const Case& c : cases) {
    HookScene scene;
    scene.Editor(c.editor);
    auto result = scene.Edit(c.reply);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name << "\n" << result.output;
    EXPECT_EQ(scene.Reply(), c.after) << c.name;
    // Started without a terminal, wrenfld picks at random and ends its console lines with "Done.".
    EXPECT_EQ(result.output.find("Done.") != std::string::npos, c.wrenfldRan) << c.name << "\n" << result.output;
    if (!c.wrenfldRan) {
      EXPECT_EQ(result.output, "") << c.name;
    }
  }
}

TEST(WrfeditProgram, VisualWinsOverEditorAndMayCarryArguments) {
  HookScene scene;
  scene.Editor("[ \"$1\" = --mark ] || exit 9\nprintf 'marked\\n' >> \"$2\"");
  auto result = scene.Edit(kReply, {"VISUAL=" + scene.editor() + " --mark", "EDITOR=false"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(scene.Reply(), std::string(kReply) + "marked\n\n... The only quip.\n___ Wrenfold v1.58\n");
}

// The editor variable is split as the shell splits words, quotes kept
// together, and no shell sees it: a ";" is only a word.
TEST(WrfeditProgram, AnEditorOfSeveralWordsIsSplitWithoutAShell) {
  struct Case {
    const char* name;
    std::string words;      // after the editor's path
    std::string arguments;  // what the editor was given, one a line
  };
  const Case cases[] = {
      {"two words", " -nw", "-nw\n"},
      {"a quoted word", " -c 'set tw=72'", "-c\nset tw=72\n"},
      {"double quotes and a blank run", "  \"+x y\"   --wait", "+x y\n--wait\n"},
      {"no shell", " ; touch pwned", ";\ntouch\npwned\n"},
  };
  for (const Case& c : cases) {
    HookScene scene;
    scene.Editor("for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.args\"; done\nprintf 'x\\n' >> \"$1\"; exit 0");
    auto result = scene.Edit(kReply, {"VISUAL=" + scene.editor() + c.words, "EDITOR="});
    EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.output;
    const std::string args = ReadFile(scene.editor() + ".args");
    EXPECT_EQ(args, c.arguments + scene.dir() + "/reply.txt\n") << c.name;
    EXPECT_FALSE(testing::FileExists(scene.dir() + "/pwned")) << c.name;
  }
}

// wrfedit as its own editor, by name, by path or by a link of another name,
// would start itself without end: it says so and leaves the reply alone.
TEST(WrfeditProgram, NeverStartsItself) {
  HookScene scene;
  const std::string self = testing::BuiltProgram("wrfedit");
  ASSERT_EQ(::symlink(self.c_str(), (scene.dir() + "/my-editor").c_str()), 0);
  const std::string bin = self.substr(0, self.rfind('/'));
  struct Case {
    std::vector<std::string> variables;
    std::string named;
  };
  const Case cases[] = {
      {{"EDITOR=wrfedit", "VISUAL=", "PATH=" + bin + ":/usr/bin:/bin"}, "$EDITOR"},
      {{"VISUAL=" + self + " -x", "EDITOR=vi"}, "$VISUAL"},
      {{"EDITOR=" + scene.dir() + "/my-editor", "VISUAL="}, "$EDITOR"},
      {{"EDITOR=my-editor", "VISUAL=", "PATH=" + scene.dir() + ":/usr/bin:/bin"}, "$EDITOR"},
  };
  for (const Case& c : cases) {
    auto result = scene.Edit(kReply, c.variables);
    EXPECT_EQ(result.exitCode, 1) << c.variables[0];
    EXPECT_EQ(result.output,
              "wrfedit: " + c.named +
                  " names wrfedit itself; set it to your editor (for example vi, nano or \"emacs -nw\")\n")
        << c.variables[0];
    EXPECT_EQ(scene.Reply(), kReply) << c.variables[0];
  }
}

TEST(WrfeditProgram, AWrenfldThatCannotRunIsAFailureButNotAMissingEditor) {
  HookScene scene;
  scene.Editor("printf 'more\\n' >> \"$1\"");
  // No configuration: wrenfld ends "Aborted." with 1; a missing one is 127 from the shell.
  auto aborted = scene.Edit(kReply, {"EDITOR=" + scene.editor(), "VISUAL=", "WRFCFG=/no/such/WRENFLD.CFG"});
  EXPECT_EQ(aborted.exitCode, 1) << aborted.output;
  EXPECT_EQ(scene.Reply(), std::string(kReply) + "more\n") << "the edit is kept";

  // A copy of the hook with no wrenfld beside it or on PATH.
  TempDir lone;
  WriteFile(lone / "wrfedit", ReadFile(testing::BuiltProgram("wrfedit")));
  ::chmod((lone / "wrfedit").c_str(), 0755);
  WriteFile(lone / "reply.txt", kReply);
  auto missing = testing::Run({lone / "wrfedit",
                               {lone / "reply.txt"},
                               {"EDITOR=" + scene.editor(), "VISUAL=", "PATH=/usr/bin:/bin"},
                               "",
                               lone.path()});
  EXPECT_EQ(missing.exitCode, 1) << missing.output;
}

TEST(WrfeditProgram, WithoutAFileItSaysHowToUseIt) {
  auto result = testing::Run({"wrfedit", {}, {}, "", ""});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.output, "Usage: wrfedit FILE (set it as your mail client's editor command)\n");
}

}  // namespace
}  // namespace wrf
