// Turns the bytes a terminal sends, and the time they took, into DOS key codes and mouse reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "text/stand_ins.h"

namespace wrf {

// One key as the BIOS gives it: a character, or 0 and a scan code.
struct DosKey {
  unsigned char character = 0;
  unsigned char scan = 0;  // only for an extended key (character 0)
  // For keys::kTypedStandIn: the typed character's stand-in pair, lead byte high.
  std::uint16_t standIn = 0;

  static constexpr DosKey Char(unsigned char c) { return {c, 0}; }
  static constexpr DosKey Extended(unsigned char scan) { return {0, scan}; }
  bool operator==(const DosKey&) const = default;
};

enum class MouseButton { kNone, kLeft, kMiddle, kRight };

// An SGR (or X10) mouse report, in 1-based terminal cells.
struct MouseReport {
  enum class Action { kPress, kRelease, kMotion };
  Action action = Action::kPress;
  MouseButton button = MouseButton::kNone;
  int column = 1;
  int row = 1;
  bool operator==(const MouseReport&) const = default;
};

using InputEvent = std::variant<DosKey, MouseReport>;

// Pure: no reading, no clock. The caller passes the time of each call in
// milliseconds of any monotonic clock. A lone Esc, or the start of a sequence
// that goes no further, is decided once `escapeDelay` has passed since its
// last byte. The Ctrl-O prefixes wait for their next key without a time limit.
class KeyDecoder {
 public:
  // Characters typed that code page 437 cannot hold become pairs of `standIns`.
  explicit KeyDecoder(StandIns& standIns, int escapeDelayMs = 100) : standIns_(standIns), escapeDelay_(escapeDelayMs) {}

  // Bytes read at `nowMs`; what they (and the time since the last bytes) complete.
  std::vector<InputEvent> Feed(std::string_view bytes, std::int64_t nowMs);
  // What waiting until `nowMs` without new bytes completes.
  std::vector<InputEvent> Expire(std::int64_t nowMs);
  // How long after `nowMs` Expire would complete something; -1 when nothing waits on time.
  int MillisecondsToExpiry(std::int64_t nowMs) const;

 private:
  void Decode(bool timedOut, std::vector<InputEvent>& out);
  bool waitingOnTime() const;

  StandIns& standIns_;
  std::string pending_;
  std::int64_t lastInput_ = 0;
  int escapeDelay_;
};

}  // namespace wrf
