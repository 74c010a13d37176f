// Path splitting, expansion against a current directory, and both wildcard matchers.
#include "base/path_ops.h"

#include <gtest/gtest.h>

#include "base/short_string.h"

namespace wrf {
namespace {

// Tables of cases for splitting a path, expanding it against a current directory and matching it
// with wildcards, plus one check of an overlong directory. Each row holds the input and the exact
// result, and a failure prints the input that caused it. The expansion and file specification
// tests use a current directory in mixed case, so that folding to upper case shows in the results.
TEST(PathOps, SplitsIntoDirectoryNameAndExtension) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
    const char* nameExt;
    const char* extension;
  };
  const Case cases[] = {
      {"C:\\MAIL\\REPLY.MSG", "C:\\MAIL\\", "REPLY", "REPLY.MSG", "MSG"},
      {"/home/user/reply.msg", "/home/user/", "reply", "reply.msg", "msg"},
      {"sub/dir\\mixed.txt", "sub/dir\\", "mixed", "mixed.txt", "txt"},
      {"A:FILE.DAT", "A:", "FILE", "FILE.DAT", "DAT"},
      {"PLAIN", "", "PLAIN", "PLAIN", ""},
      {"A.B.X", "", "A", "A.B.X", "B.X"},
      {"LONGNAME1.TAG", "", "LONGNAME", "LONGNAME.TAG", "TAG"},
      {"X.LONGER", "", "X", "X.LON", "LON"},
      {"NAME.", "", "NAME", "NAME.", ""},
      {".HIDDEN", "", "", ".HID", "HID"},
      {"dir.d/noext", "dir.d/", "noext", "noext", ""},
      {"/", "/", "", "", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathDirectory(c.path), c.directory) << c.path;
    EXPECT_EQ(PathName(c.path), c.name) << c.path;
    EXPECT_EQ(PathNameExt(c.path), c.nameExt) << c.path;
    EXPECT_EQ(PathExtension(c.path), c.extension) << c.path;
  }
}

TEST(PathOps, LongDirectoryIsCutWithoutSpillingIntoTheName) {
  std::string directory = "/" + std::string(80, 'd') + "/";
  // The directory is 82 bytes long, a slash, 80 letters and a slash. The cut keeps the first slash
  // and 66 letters, so the closing separator is lost while the name after it stays whole.
  EXPECT_EQ(PathDirectory(directory + "FILE.TXT"), directory.substr(0, 67));
  EXPECT_EQ(PathNameExt(directory + "FILE.TXT"), "FILE.TXT");
}

TEST(PathOps, ExpandPathResolvesAgainstTheCurrentDirectory) {
  const std::string cwd = "/home/ann/Mail";
  struct Case {
    std::string path;
    std::string expanded;
  };
  // An empty path and "." both give the current directory without a closing slash, whereas "sub/"
  // keeps its own. Doubled separators collapse into one.
  const Case cases[] = {
      {"reply.msg", "/HOME/ANN/MAIL/REPLY.MSG"},
      {"Sub\\Reply.Msg", "/HOME/ANN/MAIL/SUB/REPLY.MSG"},
      {"./sub/../x.txt", "/HOME/ANN/MAIL/X.TXT"},
      {"..\\up.txt", "/HOME/ANN/UP.TXT"},
      {"sub/", "/HOME/ANN/MAIL/SUB/"},
      {".", "/HOME/ANN/MAIL"},
      {"", "/HOME/ANN/MAIL"},
      {"/etc//passwd", "/ETC/PASSWD"},
      {"\\a\\.\\b\\..\\c", "/A/C"},
      {"/../../x", "/X"},
      {"C:\\TEMP\\F.TXT", "/TEMP/F.TXT"},
      {"c:rel.txt", "/HOME/ANN/MAIL/REL.TXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandPath(c.path, cwd), c.expanded) << "[" << c.path << "]";
}

TEST(PathOps, WildcardMatchTable) {
  struct Case {
    const char* a;
    const char* b;
    bool match;
  };
  // In "A*" against "*B" the star of the second text takes the "A", then the star of the first
  // takes the "B", so both are used up. "A*B*C" against "AXBY" fails because no split leaves a "C"
  // for the end.
  const Case cases[] = {
      {"", "", true},
      {"", "*", true},
      {"", "?", false},
      {"REPLY", "R*", true},
      {"REPLY", "R?PLY", true},
      {"REPLY", "*", true},
      {"REPLY", "reply", true},
      {"REPL", "REPL?", false},
      {"AB", "A*B", true},
      {"AXXB", "A*B", true},
      {"AXXD", "A*B", false},
      {"*", "?X", false},
      // Both sides may hold wildcards and are treated alike.
      {"R*", "REPLY", true},
      {"A*B", "AXXB", true},
      {"*.MSG", "*.msg", true},
      {"A*", "*B", true},
      {"A?C", "?B?", true},
      {"**", "", true},
      {"ABC", "AB", false},
      {"AB", "ABC", false},
      {"A*B*C", "AXBYC", true},
      {"A*B*C", "AXBY", false},
      {"\x81"
       "X",
       "\x9a"
       "X",
       false},  // only a-z fold
  };
  for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.a, c.b), c.match) << "[" << c.a << "] [" << c.b << "]";
}

TEST(PathOps, FileSpecMatchComparesNamesExtensionsAndDirectories) {
  struct Case {
    std::string pattern;
    std::string target;
    bool match;
  };
  // "*.*" matches "NOEXT" because a star also matches the empty extension. "A.B.X" and "A.B.Y"
  // share the name "A" but differ in the extensions "B.X" and "B.Y". "*.MSG" stays in the current
  // directory, so it matches the full path to it but not a file in "other".
  const Case cases[] = {
      {"*.MSG", "reply.msg", true},
      {"*.MSG", "other/reply.msg", false},
      {"*.MSG", "/home/ann/Mail/reply.msg", true},
      {"other\\*.MSG", "OTHER/REPLY.MSG", true},
      {"LONGNAME1", "LONGNAME2", true},
      {"R*.M?G", "REPLY.MSG", true},
      {"R*.M?G", "REPLY.TXT", false},
      {"REPLY", "REPLY.MSG", false},
      {"*.*", "NOEXT", true},
      {"A.B.X", "A.B.Y", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileSpecMatch(c.pattern, c.target, "/home/ann/Mail"), c.match)
        << "[" << c.pattern << "] [" << c.target << "]";
}

}  // namespace
}  // namespace wrf
