// Redirections taken out of a program's parameters.
#include "exec/redirection.h"

#include <gtest/gtest.h>

namespace wrf {
namespace {

// Runs TakeRedirections over a table of parameter strings and compares validity, the remaining
// text and the streams in the order they were written. Blanks around a removed redirection stay,
// so "a >>log b" leaves two between "a" and "b".
TEST(TakeRedirections, Table) {
  struct Case {
    const char* parameters;
    bool valid;
    std::string left;
    std::vector<StreamRedirect> streams;
  };
  const Case cases[] = {
      {"notes.txt", true, "notes.txt", {}},
      {"in.txt > out.txt", true, "in.txt ", {{1, "out.txt", false}}},
      {"a >>log b", true, "a  b", {{1, "log", true}}},
      {"<in x >&err >/tmp/o", true, " x  ", {{0, "in", false}, {2, "err", false}, {1, "/tmp/o", false}}},
      {"x >&>errors", true, "x ", {{2, "errors", true}}},
      {"x>y;z", true, "x;z", {{1, "y", false}}},
      {"x > a > b", false, "", {}},
      {"x >", false, "", {}},
      {"x < |y", false, "", {}},
  };
  for (const Case& c : cases) {
    Redirections r = TakeRedirections(c.parameters);
    EXPECT_EQ(r.valid, c.valid) << c.parameters;
    // An invalid result has no defined remainder, so only its flag is compared.
    if (!c.valid) continue;
    EXPECT_EQ(r.parameters, c.left) << c.parameters;
    EXPECT_EQ(r.streams, c.streams) << c.parameters;
  }
}

}  // namespace
}  // namespace wrf
