// Another program run to its end: started from an argument vector, its standard streams redirected,
// in the foreground of the user's terminal, and waited for.
#pragma once

#include <string>
#include <vector>

namespace wrf {

// A standard stream (0, 1 or 2) taken from a file.
struct StreamRedirect {
  int stream = 0;
  std::string path;
  bool append = false;  // output streams only: added to the file instead of replacing it
  bool operator==(const StreamRedirect&) const = default;
};

struct ChildProgram {
  std::string path;                    // the file to run
  std::vector<std::string> arguments;  // its argument vector, the name it is called by first
  std::vector<StreamRedirect> redirects;
};

struct ChildResult {
  enum class Kind {
    kExited,          // code: its exit status
    kSignalled,       // code: the signal that ended it
    kNotStarted,      // code: the errno of starting it
    kRedirectFailed,  // code: the errno of opening a redirection's file
  };
  Kind kind = Kind::kNotStarted;
  int code = 0;
};

// Runs the program and waits for it. It gets the terminal's foreground (so
// Ctrl-C and Ctrl-Z reach it, not this program), the signal dispositions a
// fresh program expects, this program's environment, and the standard streams
// as they are unless redirected. Never goes through a shell.
ChildResult RunChild(const ChildProgram& program);

// True for a regular file (or a link to one) that this user may run.
bool IsExecutableFile(const std::string& path);
// True for a regular file (or a link to one) that this user may read.
bool IsReadableFile(const std::string& path);
// True for a directory that this user may create files in.
bool IsWritableDirectory(const std::string& path);

}  // namespace wrf
