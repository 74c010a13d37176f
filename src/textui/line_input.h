// The one-line field editor behind every typed answer: editing keys, allowed characters, case modes, cut and paste,
// exit codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crt.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "text/stand_ins.h"

namespace wrf {

// Why an edit ended; each only when its flag in `exitEnabled` is set.
enum LineInputExit : std::uint8_t {
  kExitEsc = 0,
  kExitEnter = 1,
  kExitWordWrap = 2,  // a character typed into the field's last cell
  kExitBackspaceAtStart = 3,
  kExitUp = 4,
  kExitDown = 5,
  kExitPgUp = 6,
  kExitPgDn = 7,
  kExitCutLine = 8,  // Ctrl-Y
  kExitSplit = 9,    // Enter in insert mode
  kExitF1 = 11,      // F2-F10 follow in order up to 20
  kExitF3 = 13,
  kExitF9 = 19,
  kExitF10 = 20,
  kExitCtrlHome = 21,
  kExitCtrlEnd = 22,
  kExitCtrlPgUp = 23,
  kExitCtrlPgDn = 24,
};
inline constexpr int kLineInputExitCount = 30;

enum CaseMode { kCaseAsTyped = 0, kCaseUpper = 1, kCaseLower = 2, kCaseWords = 3 };

struct LineInputSettings {
  std::array<bool, kLineInputExitCount> exitEnabled{};
  unsigned char inputChar = 0xB0;  // fills the empty part of the field
  bool insertMode = false;         // Ins toggles it for good
  bool escRestores = true;         // Esc gives back the starting value
  int lastPosition = 1;            // where the cursor stood when the last edit ended
  std::uint8_t foreground = 15;
  std::uint8_t background = 5;
};

// Word moves of Ctrl-Left and Ctrl-Right over 1-based positions.
bool IsWordSeparator(unsigned char c);
int WordLeft(std::string_view text, int position);
int WordRight(std::string_view text, int position);
std::string ApplyCaseMode(std::string_view text, int caseMode);

// The editor's settings and buffers live across edits for the whole run.
class LineEditor {
 public:
  // Typed characters that code page 437 cannot hold are pairs of `standIns`.
  LineEditor(Crt& crt, Video& video, Keyboard& keyboard, Display& display, const StandIns& standIns);

  // Edits `initial` in a field that starts at the cursor and is `maxLength`
  // cells wide, until an enabled exit key. `allowed` lists the characters
  // that may be typed (compared in upper case; empty takes every character
  // from 32 up). On return `result` holds the text, lineInputExit() the exit
  // code and settings().lastPosition the cursor position; the field is drawn
  // once more in the caller's colours with the cursor at its start.
  void LineInput(std::string& result, std::string_view initial, std::string_view allowed, int startPosition,
                 int maxLength, int caseMode);

  LineInputSettings& settings() { return settings_; }
  std::uint8_t lineInputExit() const { return lineInputExit_; }
  // Ctrl-Y and Ctrl-T cut into it, Ctrl-U pastes it.
  const std::string& YankBuffer() const { return yankBuffer_; }
  // The text cut off by the split and word-wrap exits.
  const std::string& SplitRemainder() const { return splitRemainder_; }

 private:
  struct Field;

  void Draw(Field& field);
  std::optional<std::uint8_t> CharacterKey(Field& field, unsigned char key);
  std::optional<std::uint8_t> ExtendedKey(Field& field, unsigned char scanCode);
  void WordWrap(Field& field);
  std::optional<std::uint8_t> ExitIfEnabled(std::uint8_t code) const;

  Crt& crt_;
  Video& video_;
  Keyboard& keyboard_;
  Display& display_;
  const StandIns& standIns_;
  LineInputSettings settings_;
  std::uint8_t lineInputExit_ = 0;
  std::string yankBuffer_;
  std::string splitRemainder_;
};

}  // namespace wrf
