// A code page 437 reply handed to a UTF-8 editor and taken back: every byte round-trips, new characters come near.
#pragma once

#include <string>
#include <string_view>

namespace wrf {

// The reply as a UTF-8 editor shows it: ASCII and the control bytes (line
// ends, tabs, form feeds) stay as they are, 80h-FFh become the characters
// code page 437 draws for them.
std::string Cp437ReplyToUtf8(std::string_view cp437);

struct Cp437Reply {
  std::string bytes;
  int replaced = 0;  // characters code page 437 lacks, written as their nearest equivalent or "?"
  int notUtf8 = 0;   // bytes that began no UTF-8 sequence, read as Latin-1
};

// What the editor saved, back in code page 437. The exact inverse of
// Cp437ReplyToUtf8; an editor that fell back to Latin-1 for a few bytes
// still gets its letters.
Cp437Reply Utf8ReplyToCp437(std::string_view utf8);

}  // namespace wrf
