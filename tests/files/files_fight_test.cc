// The built programs against files that fight back: permissions, owners, links, devices, FIFOs, long names.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"
#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::HiddenNames;
using testing::ListNames;
using testing::ProgramResult;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using Lines = std::vector<std::string>;

const std::string kConfiguration = "DEFAULTTAGFILE T.TAG\r\n";
const std::string kHello = "Hello\r\n";
const std::string kTagged = kHello + testing::AppendedBlock({"The quip"});

ProgramResult RunProgram(const TempDir& dir, const std::string& program, const Lines& arguments,
                         const std::string& input = {}, bool unprivileged = false) {
  return testing::RunWithConfigurationIn(dir.path(), program, arguments, input, unprivileged);
}

struct FixtureFile {
  const char* name;
  std::string bytes;
  mode_t mode;
};

struct PermissionCase {
  const char* name;
  std::vector<FixtureFile> files;
  mode_t directoryMode;
  const char* program;
  Lines arguments;
  std::string input;
  std::string consoleLine;  // a line the console must show (its beginning)
  const char* changedFile;  // the file whose bytes are checked
  std::string changedBytes;
};

// Each case runs as a user whom permissions bind (CI runs as root, so the
// test drops to "nobody"): a file that user may not write stays as it is,
// and a directory that takes no new file still gets an appended tagline.
TEST(FilesThatFightBack, PermissionsBindAnUnprivilegedUser) {
  const std::optional<testing::UserIds> user = testing::UnprivilegedUser();
  if (!user) GTEST_SKIP() << "running as root with no user \"nobody\" to become";
  const std::string block = "WRENFLDBIN OUT.BIN\r\nG\r\nWRENFLDBIN 1\r\n";
  const PermissionCase cases[] = {
      {"read-only reply",
       {{"WRENFLD.CFG", kConfiguration, 0644}, {"T.TAG", "The quip\r\n", 0644}, {"REPLY.MSG", kHello, 0444}},
       0755,
       "wrenfld",
       {"REPLY.MSG", "/Q"},
       "",
       "wrenfld: Cannot write REPLY.MSG !",
       "REPLY.MSG",
       kHello},
      {"reply in a read-only directory",
       {{"WRENFLD.CFG", kConfiguration, 0644}, {"T.TAG", "The quip\r\n", 0644}, {"REPLY.MSG", kHello, 0644}},
       0555,
       "wrenfld",
       {"REPLY.MSG", "/Q"},
       "",
       "Done.",
       "REPLY.MSG",
       kTagged},
      {"reply in a read-only directory with a text macro: the step says which file it cannot write",
       {{"WRENFLD.CFG", kConfiguration + "TEXTMACRO Hello Hi\r\n", 0644},
        {"T.TAG", "The quip\r\n", 0644},
        {"REPLY.MSG", kHello, 0644}},
       0555,
       "wrenfld",
       {"REPLY.MSG", "/Q"},
       "",
       "wrenfld: Cannot write REPLY.MSG ! Skipped text macros.",
       "REPLY.MSG",
       kTagged},
      {"read-only configuration for wrfupd",
       {{"WRENFLD.CFG", "OLD\r\n", 0444}},
       0755,
       "wrfupd",
       {},
       "y",
       "wrfupd: Cannot append WRENFLD.CFG!",
       "WRENFLD.CFG",
       "OLD\r\n"},
      {"read-only taglines file for wrfgrab",
       {{"M.MSG", "... A stolen quip\r\n", 0644}, {"T.TAG", "Old\r\n", 0444}},
       0755,
       "wrfgrab",
       {"M.MSG", "T.TAG"},
       "",
       "wrfgrab:  Error: Cannot open T.TAG for output.",
       "T.TAG",
       "Old\r\n"},
      {"read-only output for wrfdec",
       {{"MAIL.TXT", block, 0644}, {"OUT.BIN", "mine", 0444}},
       0755,
       "wrfdec",
       {"-f", "MAIL.TXT"},
       "",
       "Runtime error 5",
       "OUT.BIN",
       "mine"},
  };
  for (const PermissionCase& c : cases) {
    TempDir dir;
    for (const FixtureFile& file : c.files) {
      WriteFile(dir / file.name, file.bytes);
      ASSERT_EQ(::chown((dir / file.name).c_str(), user->uid, user->gid), 0);
      ::chmod((dir / file.name).c_str(), file.mode);
    }
    ASSERT_EQ(::chown(dir.path().c_str(), user->uid, user->gid), 0);
    ::chmod(dir.path().c_str(), c.directoryMode);
    ProgramResult result = RunProgram(dir, c.program, c.arguments, c.input, true);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_NE(result.exitCode, 125) << c.name << ": the run could not drop its privileges";
    EXPECT_TRUE(result.HasLineStartingWith(c.consoleLine)) << c.name << "\n" << result.output;
    EXPECT_EQ(ReadFile(dir / c.changedFile), c.changedBytes) << c.name;
    EXPECT_EQ(HiddenNames(dir.path()), Lines{}) << c.name << ": no work file is left";
  }
}

// Root runs wrenfld on a user's private reply: the user can still open it afterwards.
TEST(FilesThatFightBack, ARewrittenReplyKeepsItsOwnerGroupAndMode) {
  const std::optional<testing::UserIds> user = testing::UnprivilegedUser();
  if (::geteuid() != 0 || !user) GTEST_SKIP() << "only root can run on another user's file";
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", kConfiguration);
  WriteFile(dir / "T.TAG", "The quip\r\n");
  WriteFile(dir / "REPLY.MSG", kHello);
  ASSERT_EQ(::chown((dir / "REPLY.MSG").c_str(), user->uid, user->gid), 0);
  ::chmod((dir / "REPLY.MSG").c_str(), 0600);
  ProgramResult result = RunProgram(dir, "wrenfld", {"REPLY.MSG", "/Q"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), kTagged);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "REPLY.MSG").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, user->uid);
  EXPECT_EQ(st.st_gid, user->gid);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A reply with a second name gets its tagline under both: it is appended in
// place, not split from the other name by a rename.
TEST(FilesThatFightBack, AHardLinkedReplyStaysOneFile) {
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", kConfiguration);
  WriteFile(dir / "T.TAG", "The quip\r\n");
  WriteFile(dir / "REPLY.MSG", kHello);
  std::filesystem::create_hard_link(dir / "REPLY.MSG", dir / "OTHER.MSG");
  ProgramResult result = RunProgram(dir, "wrenfld", {"REPLY.MSG", "/Q"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), kTagged);
  EXPECT_EQ(ReadFile(dir / "OTHER.MSG"), kTagged);
  EXPECT_EQ(HiddenNames(dir.path()), Lines{});
}

// What is no regular file is no reply: refused at once, never read or replaced.
TEST(FilesThatFightBack, AReplyThatIsNoFileIsRefusedAtOnce) {
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", kConfiguration);
  WriteFile(dir / "T.TAG", "The quip\r\n");
  ASSERT_EQ(::mkfifo((dir / "PIPE.MSG").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "DIR.MSG");
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (dir / "SOCK.MSG").c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (const char* reply : {"PIPE.MSG", "DIR.MSG", "SOCK.MSG", "/dev/zero"}) {
    const auto started = std::chrono::steady_clock::now();
    ProgramResult result = RunProgram(dir, "wrenfld", {reply, "/Q"});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << reply << " hung the run";
    EXPECT_TRUE(result.HasLineStartingWith(std::string("wrenfld: Cannot open message file, ") + reply))
        << reply << "\n"
        << result.output;
    EXPECT_EQ(result.exitCode, 1) << reply << ": the run was aborted";
  }
  ::close(sock);
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "PIPE.MSG"));
  EXPECT_EQ(HiddenNames(dir.path()), Lines{});
}

// NUL is the null device only while no file of that name is there; the
// device itself is never replaced. The runs are unprivileged, so that a
// fault here fails the test rather than the machine's /dev/null.
TEST(FilesThatFightBack, NulIsTheNullDeviceOnlyWithoutSuchAFile) {
  const std::optional<testing::UserIds> user = testing::UnprivilegedUser();
  if (!user) GTEST_SKIP() << "running as root with no user \"nobody\" to become";
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", kConfiguration + "TEXTMACRO @N Nobody\r\n");
  WriteFile(dir / "T.TAG", "The quip\r\n");
  WriteFile(dir / "M.MSG", "... A stolen quip\r\n");
  auto own = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      ASSERT_EQ(::chown(entry.path().c_str(), user->uid, user->gid), 0);
    ASSERT_EQ(::chown(dir.path().c_str(), user->uid, user->gid), 0);
  };
  own();
  ProgramResult discarded = RunProgram(dir, "wrenfld", {"NUL", "/Q"}, "", true);
  EXPECT_EQ(discarded.exitCode, 0) << discarded.output;
  EXPECT_TRUE(discarded.HasLineStartingWith("Done.")) << discarded.output;
  ProgramResult grabbed = RunProgram(dir, "wrfgrab", {"M.MSG", "NUL"}, "", true);
  EXPECT_TRUE(grabbed.HasLineStartingWith("1 taglines or cookies were found.")) << grabbed.output;
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_EQ(ListNames(dir.path()), "M.MSG T.TAG WRENFLD.CFG") << "nothing was written anywhere";
  WriteFile(dir / "nul.msg", kHello);
  own();
  ProgramResult real = RunProgram(dir, "wrenfld", {"NUL.MSG", "/Q"}, "", true);
  EXPECT_EQ(real.exitCode, 0) << real.output;
  EXPECT_EQ(ReadFile(dir / "nul.msg"), kTagged) << "a real nul.msg is read and written like any reply";
}

// The work files of a name as long as a directory entry may be still fit in one.
TEST(FilesThatFightBack, ALongReplyNameWorksWithWorkFiles) {
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", kConfiguration + "CHECKTEARLINE\r\n");
  WriteFile(dir / "T.TAG", "The quip\r\n");
  const std::string name = std::string(250, 'r') + ".msg";
  WriteFile(dir / name, "Hello\r\n--- Reader\r\n");
  ProgramResult result = RunProgram(dir, "wrenfld", {name, "/Q"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(ReadFile(dir / name), kTagged + "\r\n--- Reader\r\n");
  EXPECT_EQ(HiddenNames(dir.path()), Lines{});
}

}  // namespace
}  // namespace wrf
