// Answers picked out of typed keys, in either case, with the end of input as no answer.
#include "platform/console_input.h"

#include <gtest/gtest.h>

namespace wrf {
namespace {

TEST(ReadAnswer, TakesTheFirstAllowedKeyInEitherCase) {
  struct Case {
    const char* keys;
    const char* answers;
    char answer;
    int keysLeft;
  };
  const Case cases[] = {
      {"y", "YN", 'Y', 0},    {"n", "YN", 'N', 0}, {"x?\r\nN", "YN", 'N', 0},
      {"aQo", "OAQ", 'A', 2}, {"", "YN", '\0', 0}, {"zzz", "YN", '\0', 0},
  };
  for (const Case& c : cases) {
    ScriptedInput input(c.keys);
    EXPECT_EQ(ReadAnswer(input, c.answers), c.answer) << c.keys;
    int left = 0;
    while (input.ReadKey() >= 0) ++left;
    EXPECT_EQ(left, c.keysLeft) << c.keys;
  }
}

}  // namespace
}  // namespace wrf
