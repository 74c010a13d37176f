// Whether a typed password opens the lock: the PASSWORD setting in plain text or as a crypt(3) hash.
#include "config/password_check.h"

#include <crypt.h>
#include <string.h>

#include <array>
#include <memory>

#include "base/short_string.h"

namespace wrf {
namespace {

constexpr std::array<std::string_view, 3> kHashPrefixes = {"$y$", "$6$", "$2b$"};

// Long enough for any typed password (30 characters) and any hash.
constexpr std::size_t kPhraseMax = 256;

bool HasHashPrefix(std::string_view setting) {
  for (std::string_view prefix : kHashPrefixes)
    if (setting.starts_with(prefix)) return true;
  return false;
}

// Compares every byte whatever the first difference, so the time taken tells nothing.
bool SameBytes(std::string_view a, std::string_view b) {
  unsigned char difference = a.size() == b.size() ? 0 : 1;
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  return difference == 0;
}

// The upper-cased text in a buffer that is wiped when it goes.
class UpperPhrase {
 public:
  explicit UpperPhrase(std::string_view text) : length_(text.size() < kPhraseMax ? text.size() : kPhraseMax - 1) {
    for (std::size_t i = 0; i < length_; ++i)
      bytes_[i] = static_cast<char>(UpperChar(static_cast<unsigned char>(text[i])));
    bytes_[length_] = '\0';
  }
  UpperPhrase(const UpperPhrase&) = delete;
  UpperPhrase& operator=(const UpperPhrase&) = delete;
  ~UpperPhrase() { explicit_bzero(bytes_.data(), bytes_.size()); }

  const char* c_str() const { return bytes_.data(); }
  std::string_view view() const { return {bytes_.data(), length_}; }

 private:
  std::array<char, kPhraseMax> bytes_{};
  std::size_t length_;
};

bool HashMatches(const UpperPhrase& phrase, std::string_view hash) {
  // crypt wants a terminated setting; a hash is never longer than its output.
  if (hash.size() >= CRYPT_OUTPUT_SIZE) return false;
  std::array<char, CRYPT_OUTPUT_SIZE> setting{};
  hash.copy(setting.data(), hash.size());
  auto work = std::make_unique<crypt_data>();  // zeroed, as crypt_rn asks
  const char* result = crypt_rn(phrase.c_str(), setting.data(), work.get(), sizeof(crypt_data));
  bool same = result != nullptr && SameBytes(result, hash);
  explicit_bzero(work.get(), sizeof(crypt_data));
  return same;
}

}  // namespace

PasswordForm PasswordFormOf(std::string_view setting) {
  if (setting.empty()) return PasswordForm::kNone;
  if (!HasHashPrefix(setting)) return PasswordForm::kPlain;
  std::array<char, CRYPT_OUTPUT_SIZE> terminated{};
  if (setting.size() >= terminated.size()) return PasswordForm::kMalformedHash;
  setting.copy(terminated.data(), setting.size());
  return crypt_checksalt(terminated.data()) == CRYPT_SALT_OK ? PasswordForm::kHash : PasswordForm::kMalformedHash;
}

bool PasswordMatches(std::string_view typed, std::string_view setting) {
  UpperPhrase phrase(typed);
  switch (PasswordFormOf(setting)) {
    case PasswordForm::kNone:
      return true;
    case PasswordForm::kPlain: {
      UpperPhrase password(setting);
      return SameBytes(phrase.view(), password.view());
    }
    case PasswordForm::kHash:
      return HashMatches(phrase, setting);
    case PasswordForm::kMalformedHash:
      return false;
  }
  return false;
}

}  // namespace wrf
