// Tests of the password lock's check: plain passwords, each hash form, malformed hashes.
#include "config/password_check.h"

#include <crypt.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace wrf {
namespace {

// A hash of `phrase` in the method named by `prefix`, made the way a user's tool makes one.
std::string HashOf(const char* prefix, const char* phrase) {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  if (crypt_gensalt_rn(prefix, 0, nullptr, 0, salt, sizeof salt) == nullptr) return {};
  auto work = std::make_unique<crypt_data>();
  const char* hash = crypt_rn(phrase, salt, work.get(), sizeof(crypt_data));
  return hash ? std::string(hash) : std::string();
}

TEST(PasswordCheck, PlainPasswordsCompareInUpperCase) {
  struct Case {
    const char* typed;
    const char* setting;
    bool opens;
  };
  const Case cases[] = {
      {"OPEN SESAME", "OPEN SESAME", true},
      {"open sesame", "OPEN SESAME", true},
      {"OPEN SESAME", "open sesame", true},
      {"OPEN SESAMe!", "OPEN SESAME", false},
      {"OPEN SESAM", "OPEN SESAME", false},
      {"OPEN SESAME ", "OPEN SESAME", false},
      {"", "OPEN SESAME", false},
      // Only a-z change case; other bytes must match exactly.
      {"\x84ZE", "\x8EZE", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PasswordFormOf(c.setting), PasswordForm::kPlain) << c.setting;
    EXPECT_EQ(PasswordMatches(c.typed, c.setting), c.opens) << "typed \"" << c.typed << "\" for " << c.setting;
  }
}

TEST(PasswordCheck, EveryHashFormOpensForTheUpperCasedPassword) {
  for (const char* prefix : {"$y$", "$6$", "$2b$"}) {
    std::string hash = HashOf(prefix, "TEAPOT 42");
    ASSERT_FALSE(hash.empty()) << prefix;
    EXPECT_EQ(PasswordFormOf(hash), PasswordForm::kHash) << hash;
    EXPECT_TRUE(PasswordMatches("TEAPOT 42", hash)) << hash;
    EXPECT_TRUE(PasswordMatches("teapot 42", hash)) << hash;
    EXPECT_FALSE(PasswordMatches("TEAPOT 43", hash)) << hash;
    EXPECT_FALSE(PasswordMatches("", hash)) << hash;
  }
}

TEST(PasswordCheck, AHashOfALowerCasePasswordNeverOpens) {
  // The typed text is upper-cased before hashing, so the hash must be of the upper-cased form.
  std::string hash = HashOf("$y$", "teapot");
  EXPECT_FALSE(PasswordMatches("teapot", hash));
  EXPECT_FALSE(PasswordMatches("TEAPOT", hash));
}

TEST(PasswordCheck, MalformedHashesOpenForNothing) {
  std::string good = HashOf("$y$", "TEAPOT");
  struct Case {
    std::string setting;
    std::string typed;
  };
  const Case cases[] = {
      {"$y$!!!$abc", "TEAPOT"},                                // not a yescrypt setting
      {"$2b$xx", "TEAPOT"},                                    // bcrypt without cost or salt
      {"$6$rounds=10$salt$hash", "TEAPOT"},                    // rounds below the minimum
      {good.substr(0, good.size() - 3), "TEAPOT"},             // hash cut short
      {good.substr(0, good.rfind('$')), "TEAPOT"},             // the salt alone
      {"$y$", "$Y$"},                                          // the prefix itself typed
      {std::string("$6$") + std::string(400, 'a'), "TEAPOT"},  // longer than any hash
  };
  for (const Case& c : cases) {
    EXPECT_NE(PasswordFormOf(c.setting), PasswordForm::kPlain) << c.setting;
    EXPECT_FALSE(PasswordMatches(c.typed, c.setting)) << c.setting;
  }
  EXPECT_EQ(PasswordFormOf("$y$!!!$abc"), PasswordForm::kMalformedHash);
}

TEST(PasswordCheck, OtherDollarValuesArePlainPasswords) {
  // Only the three strong methods count as hashes; an MD5 crypt string is a plain password.
  for (const char* setting : {"$1$abc$def", "$MONEY", "$"}) {
    EXPECT_EQ(PasswordFormOf(setting), PasswordForm::kPlain) << setting;
    EXPECT_TRUE(PasswordMatches(setting, setting)) << setting;
  }
  EXPECT_EQ(PasswordFormOf(""), PasswordForm::kNone);
}

}  // namespace
}  // namespace wrf
