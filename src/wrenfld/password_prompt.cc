// The password lock at the start of a run: three tries in a small window, the typed text shown as stars.
#include "wrenfld/password_prompt.h"

#include "text/key_codes.h"

#include <string.h>

#include <array>
#include <string>

#include "config/password_check.h"
#include "platform/trace.h"

namespace wrf {
namespace {

constexpr WindowRect kPasswordRect{24, 10, 57, 14};

const std::string kPasswordTitle = "\x10 Password \x11";

// The typed characters, wiped when the try is over.
class TypedPassword {
 public:
  TypedPassword() = default;
  TypedPassword(const TypedPassword&) = delete;
  TypedPassword& operator=(const TypedPassword&) = delete;
  ~TypedPassword() { explicit_bzero(bytes_.data(), bytes_.size()); }

  bool full() const { return length_ == kPasswordTypedMax; }
  bool empty() const { return length_ == 0; }
  void Add(unsigned char c) { bytes_[length_++] = static_cast<char>(c); }
  void RemoveLast() { bytes_[--length_] = 0; }
  std::string_view view() const { return {bytes_.data(), length_}; }

 private:
  std::array<char, kPasswordTypedMax> bytes_{};
  std::size_t length_ = 0;
};

// One try: keys until Enter, each shown as "*". True when the password matched.
bool OneTry(Dialogs& dialogs, std::string_view password) {
  Crt& crt = dialogs.devices().crt;
  Keyboard& keyboard = dialogs.devices().keyboard;
  crt.ClrScr();
  crt.Write("\r\n ");
  TypedPassword typed;
  for (;;) {
    // An extended key comes as two keys, its 0 and its scan code, and each counts.
    unsigned char key = keyboard.ReadKey();
    if (key == keys::kEnter) break;
    if (key == keys::kBackspace) {
      if (!typed.empty()) {
        typed.RemoveLast();
        crt.Write("\b \b");
      }
    } else if (!typed.full()) {
      typed.Add(key);
      crt.Write("*");
    }
  }
  return PasswordMatches(typed.view(), password);
}

}  // namespace

void PasswordPrompt(Dialogs& dialogs, std::string_view password) {
  if (password.empty()) return;
  trace::HiddenInput hidden;  // the keys typed here are the password
  Crt& crt = dialogs.devices().crt;
  dialogs.OpenWindow(kPasswordRect, kWhite, kCyan, kDoubleFrame, kPasswordTitle);
  crt.TextColor(kYellow);
  crt.Write("\r\n ");
  bool opened = false;
  for (int i = 0; i < kPasswordTries && !opened; ++i) {
    opened = OneTry(dialogs, password);
    if (!opened) crt.Write("\a");
  }
  dialogs.CloseWindow();
  if (!opened) {
    dialogs.ErrorBox("Wrong password! Get out of here!");
    dialogs.FatalExit();
  }
}

}  // namespace wrf
