// Environment variables and the running program's own path.
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace wrf {
namespace {

// Sets and removes a variable in the test's own process, and asks for the path of the running test
// binary.
TEST(Environment, VariablesSetAndUnset) {
  ::setenv("WRF_ENVIRONMENT_TEST", "a value", 1);
  EXPECT_EQ(EnvironmentVariable("WRF_ENVIRONMENT_TEST"), "a value");
  ::unsetenv("WRF_ENVIRONMENT_TEST");
  EXPECT_EQ(EnvironmentVariable("WRF_ENVIRONMENT_TEST"), "");
}

TEST(Environment, RunningProgramIsThisTest) {
  std::filesystem::path self = RunningProgramPath();
  EXPECT_TRUE(self.is_absolute()) << self;
  // This ties the test to the name of its executable, so renaming the binary means changing this
  // string.
  EXPECT_EQ(self.filename(), "wrf_platform_environment_test");
}

}  // namespace
}  // namespace wrf
