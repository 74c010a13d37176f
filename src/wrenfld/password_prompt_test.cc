// Tests of the password lock: its window, the star echo, the tries and the end, with plain and hashed passwords.
#include "wrenfld/password_prompt.h"

#include <gtest/gtest.h>

#include "platform/exit.h"

#include <string>
#include <vector>

#include "testing/program_rig.h"
#include "testing/screen_dump.h"
#include "text/key_codes.h"

namespace wrf {
namespace {

using testing::AttributeLegend;
using testing::ExitCodeOf;
using testing::ProgramRig;
using testing::ScreenAttributes;
using testing::ScreenText;

// Hashes of "SECRET", made with mkpasswd -m yescrypt, sha512crypt and bcrypt.
const std::string kYescrypt = "$y$j9T$DR3PloIHUHjJgakX4QBvO/$fykOzgm8ZcpQRotpb75eAfP8r8hrAo8AkYXgoZKAtv4";
const std::string kSha512 =
    "$6$cCRilB3Kq8EtNXg.$56Ikw9b6mlmAGbJ3cHfn07CuDdtTyYZD9V7tEhJMhbGFdXhMOO4.OrugYcL7P6VbJ2tsnx/BKh/Sp4V4//ObU0";
const std::string kBcrypt = "$2b$05$lnJV5DmmbwVRR1XsH.u4uuCSZxqvRa3mt1GuFCV2RQVb6FpcXC.NO";

// Two tries: "ab", Home and a backspace leave three characters, which do not match, and "SECRET"
// then opens. The wrong first try keeps the prompt running, so the stars can be looked at before
// the window goes.
TEST(PasswordPrompt, WindowAndStars) {
  ProgramRig rig;
  rig.keyboard.Type("ab").Extended(keys::kHome).Type("\b\r").Type("SECRET\r");
  PasswordPrompt(rig.dialogs, "SECRET");

  // The frame shown while waiting for the first try's Enter.
  const auto& frames = rig.display.frames();
  // Five keys come before the first Enter: a, b, the 0 and scan code of Home, and the backspace.
  // With one frame for each wait, the sixth, index 5, shows the finished line. The assertion stops
  // the test before a short list is indexed.
  ASSERT_GE(frames.size(), 6u);
  const Video::Page& shown = frames[5].page;
  std::vector<std::string> text = ScreenText(shown, {24, 10, 57, 14});
  EXPECT_EQ(text[0],
            "\xC9" + std::string(8, '\xCD') + "\xB5 \x10 Password \x11 \xC6" + std::string(8, '\xCD') + "\xBB");
  // Each try clears the window and starts with a line break, so the first inside row stays blank
  // and the stars stand on the second.
  EXPECT_EQ(text[1], "\xBA" + std::string(32, ' ') + "\xBA");
  // One blank, then a star for each character kept: the extended key counted
  // two and the backspace took one back.
  EXPECT_EQ(text[2], "\xBA ***" + std::string(28, ' ') + "\xBA");
  EXPECT_EQ(text[4], "\xC8" + std::string(32, '\xCD') + "\xBC");
  // The high digit 3 is the cyan background; F is the white of the frame and title, E the yellow
  // set before the first try.
  const AttributeLegend legend = {{0x3F, 'w'}, {0x3E, 'y'}};
  std::vector<std::string> colours = ScreenAttributes(shown, legend, {24, 10, 57, 14});
  EXPECT_EQ(colours[0], std::string(34, 'w'));
  // Frame, leading blank, three stars, then the cell where the backspace wrote a blank over the
  // fourth star: that blank is yellow too.
  EXPECT_EQ(colours[2].substr(0, 6), "wyyyyy");
  EXPECT_EQ(colours[4], std::string(34, 'w'));
  EXPECT_EQ(rig.windows.count(), 0);
}

// The second try has to be right: after three wrong ones the error box would put its own letters
// into the rows checked here.
TEST(PasswordPrompt, TheTypedTextIsNeverShown) {
  ProgramRig rig;
  rig.keyboard.Type("Wrong1\rSECRET\r");
  PasswordPrompt(rig.dialogs, "SECRET");
  for (const auto& frame : rig.display.frames()) {
    std::string inside;
    // The rectangle leaves out the frame, whose title has letters.
    for (const std::string& row : ScreenText(frame.page, {25, 11, 56, 13})) inside += row;
    EXPECT_EQ(inside.find_first_not_of(" *"), std::string::npos) << inside;
  }
}

TEST(PasswordPrompt, TriesAndTheirEnds) {
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  struct Case {
    const char* name;
    std::string password;
    std::vector<std::string> tries;  // each typed and ended with Enter
    bool opens;
    int bells;
    std::vector<unsigned char> extendedFirst = {};  // scan codes typed before the first try
  };
  // Bells count the wrong tries. "SECRTX" less two characters is "SECR", and "ET" completes it. A
  // hash is longer than the 30 characters kept, so only its start is typed; the malformed one fits
  // whole and still must not match itself.
  const Case cases[] = {
      {"right", "SECRET", {"SECRET"}, true, 0},
      {"lower case typed for an upper-case password", "SECRET", {"secret"}, true, 0},
      {"a password written in lower case", "secret", {"SeCrEt"}, true, 0},
      {"right on the third try", "SECRET", {"guess", "again", "SECRET"}, true, 2},
      {"wrong three times", "SECRET", {"guess", "again", "SECRETS"}, false, 3},
      {"the empty answer", "SECRET", {"", "", ""}, false, 3},
      {"31 characters keep the first 30", thirty, {thirty + "9"}, true, 0},
      {"29 characters are too few", thirty, {thirty.substr(0, 29), "", ""}, false, 3},
      {"backspace takes back a character", "SECRET", {"SECRTX\b\bET"}, true, 0},
      {"backspace with nothing typed", "SECRET", {"\b\bSECRET"}, true, 0},
      {"an extended key is two characters", "SECRET", {"SECRET", "", ""}, false, 3, {keys::kHome}},
      {"yescrypt hash", kYescrypt, {"secret"}, true, 0},
      {"SHA-512 hash", kSha512, {"nope", "SECRET"}, true, 1},
      {"bcrypt hash", kBcrypt, {"Secret"}, true, 0},
      {"a hash is not a password", kYescrypt, {kYescrypt.substr(0, 30), "", ""}, false, 3},
      {"a malformed hash opens for nothing", "$y$!!!$abc", {"$y$!!!$abc", "", ""}, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRig rig;
    for (unsigned char key : c.extendedFirst) rig.keyboard.Extended(key);
    for (const std::string& typed : c.tries) rig.keyboard.Type(typed).Type("\r");
    // When the password opens, nothing reads this key and one stays pending; otherwise the error
    // box takes it.
    rig.keyboard.Type("k");  // for the error box
    int code = ExitCodeOf([&] { PasswordPrompt(rig.dialogs, c.password); });
    // -1 stands for a prompt that returned without ending the program.
    EXPECT_EQ(code, c.opens ? -1 : kExitAborted);
    EXPECT_EQ(rig.display.beepCount(), c.bells);  // the assembly's bell: the display's
    EXPECT_EQ(rig.keyboard.pending(), c.opens ? 1u : 0u);
    EXPECT_EQ(rig.terminal.text(), c.opens ? "" : "Aborted.\n");
    if (!c.opens) {
      std::vector<std::string> error = ScreenText(rig.display.frames().back().page, {21, 11, 59, 11});
      EXPECT_EQ(error[0], "\xB3  Wrong password! Get out of here!   \xB3");
    }
  }
}

TEST(PasswordPrompt, NothingIsAskedWithoutAPassword) {
  ProgramRig rig;
  rig.keyboard.Type("x\r");
  PasswordPrompt(rig.dialogs, "");
  // Both keys, x and Enter, are still unread: the prompt returns before it opens a window or waits
  // for a key.
  EXPECT_EQ(rig.keyboard.pending(), 2u);
  EXPECT_TRUE(rig.display.frames().empty());
}

}  // namespace
}  // namespace wrf
