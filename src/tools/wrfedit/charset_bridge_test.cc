// The bridge's two directions: every code page 437 byte round-trips, what the editor adds comes near.
#include "tools/wrfedit/charset_bridge.h"

#include <gtest/gtest.h>

namespace wrf {
namespace {

// Checks both directions of the bridge: all 256 byte values must survive the trip to UTF-8 and
// back, and text changed by an editor must come back as near characters with exact counts. The
// bytes are built in code order, so a place in the converted text can be tied to a code.
std::string AllBytes() {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  return all;
}

TEST(CharsetBridge, EveryCodeRoundTrips) {
  const std::string all = AllBytes();
  const std::string utf8 = Cp437ReplyToUtf8(all);
  // Control bytes stay controls, so the editor sees line ends and tabs as such.
  EXPECT_EQ(utf8.substr(0, 128), all.substr(0, 128));
  // The first 128 codes take one byte each, so the sequence for 80h starts at offset 128.
  EXPECT_EQ(utf8.substr(128, 2), "\xC3\x87") << "80h is C cedilla";
  EXPECT_EQ(utf8.substr(utf8.size() - 2), "\xC2\xA0") << "FFh is the no-break space";
  const Cp437Reply back = Utf8ReplyToCp437(utf8);
  EXPECT_EQ(back.bytes, all);
  EXPECT_EQ(back.replaced, 0);
  EXPECT_EQ(back.notUtf8, 0);
}

// One byte can raise both counters. The lone C3h after "caf" begins no complete sequence, is read
// as Latin-1 U+00C3, which the code page lacks, and becomes "?". EFh is also read as Latin-1 but
// has the code 8Bh, so replaced stays 0.
TEST(CharsetBridge, WhatTheEditorSavedGoesBackInCodePage437) {
  struct Case {
    const char* name;
    std::string saved;
    std::string reply;
    int replaced;
    int notUtf8;
  };
  const Case cases[] = {
      {"ascii", "Plain words.\r\n", "Plain words.\r\n", 0, 0},
      {"letters of the code page", "na\xC3\xAFve caf\xC3\xA9\n", "na\x8Bve caf\x82\n", 0, 0},
      {"an em dash", "wait \xE2\x80\x94 no\n", "wait - no\n", 1, 0},
      {"an emoji", "ok \xF0\x9F\x99\x82\n", "ok ?\n", 1, 0},
      {"dash, euro and emoji", "\xE2\x80\x94\xE2\x82\xAC\xF0\x9F\x99\x82", "-EUR?", 3, 0},
      {"a Latin-1 byte", "na\xEFve\n", "na\x8Bve\n", 0, 1},
      {"a cut sequence at the end", "caf\xC3", "caf?", 1, 1},
      {"a stray continuation byte", "a\x80z", "a?z", 1, 1},
  };
  for (const Case& c : cases) {
    const Cp437Reply reply = Utf8ReplyToCp437(c.saved);
    EXPECT_EQ(reply.bytes, c.reply) << c.name;
    EXPECT_EQ(reply.replaced, c.replaced) << c.name;
    EXPECT_EQ(reply.notUtf8, c.notUtf8) << c.name;
  }
}

}  // namespace
}  // namespace wrf
