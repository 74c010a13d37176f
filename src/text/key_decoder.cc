// Turns the bytes a terminal sends, and the time they took, into DOS key codes and mouse reports.
#include "text/key_decoder.h"

#include <array>
#include <optional>

#include "text/cp437.h"
#include "text/key_codes.h"
#include "text/stand_ins.h"
#include "text/utf8.h"

namespace wrf {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kCtrlO = 0x0F;

// One decoding step: how many pending bytes it used (0: it needs more) and what they gave.
struct Step {
  std::size_t used = 0;
  std::optional<InputEvent> event;
};

Step Use(std::size_t used) { return {used, std::nullopt}; }
Step Give(std::size_t used, InputEvent event) { return {used, event}; }
Step NeedMore() { return {}; }

// The scan codes of one extended key with each modifier, as the BIOS gives them.
struct KeyCodes {
  unsigned char plain, shift, ctrl, alt;
};

constexpr KeyCodes kUp{keys::kUp, keys::kUp, 0x8D, 0x98};
constexpr KeyCodes kDown{keys::kDown, keys::kDown, 0x91, 0xA0};
constexpr KeyCodes kLeft{keys::kLeft, keys::kLeft, keys::kCtrlLeft, 0x9B};
constexpr KeyCodes kRight{keys::kRight, keys::kRight, keys::kCtrlRight, 0x9D};
constexpr KeyCodes kHome{keys::kHome, keys::kHome, keys::kCtrlHome, 0x97};
constexpr KeyCodes kEnd{keys::kEnd, keys::kEnd, keys::kCtrlEnd, 0x9F};
constexpr KeyCodes kPageUp{keys::kPageUp, keys::kPageUp, keys::kCtrlPageUp, 0x99};
constexpr KeyCodes kPageDown{keys::kPageDown, keys::kPageDown, keys::kCtrlPageDown, 0xA1};
constexpr KeyCodes kInsert{keys::kInsert, keys::kInsert, 0x92, 0xA2};
constexpr KeyCodes kDelete{keys::kDelete, keys::kDelete, 0x93, 0xA3};
constexpr KeyCodes kF11{0x85, 0x87, 0x89, 0x8B};
constexpr KeyCodes kF12{0x86, 0x88, 0x8A, 0x8C};

constexpr KeyCodes FunctionKey(int n) {  // F1-F10
  return {static_cast<unsigned char>(keys::kF1 + n - 1), static_cast<unsigned char>(keys::kShiftF1 + n - 1),
          static_cast<unsigned char>(keys::kCtrlF1 + n - 1), static_cast<unsigned char>(keys::kAltF1 + n - 1)};
}

// Modifier bits of the xterm parameter m = 1 + bits.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

DosKey WithModifiers(const KeyCodes& key, int modifiers) {
  if (modifiers & (kAlt | kMeta)) return DosKey::Extended(key.alt);
  if (modifiers & kCtrl) return DosKey::Extended(key.ctrl);
  if (modifiers & kShift) return DosKey::Extended(key.shift);
  return DosKey::Extended(key.plain);
}

int ModifiersOfParameter(int m) { return m >= 2 ? m - 1 : 0; }

// Keys ended by a letter: ESC [ A, ESC O A, ESC [ 1 ; 5 A ...
std::optional<KeyCodes> LetterKey(unsigned char final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return FunctionKey(1);
    case 'Q':
      return FunctionKey(2);
    case 'R':
      return FunctionKey(3);
    case 'S':
      return FunctionKey(4);
    default:
      return std::nullopt;
  }
}

// Keys ended by a tilde (or rxvt's ^ $ @): ESC [ n ~.
std::optional<KeyCodes> NumberedKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kInsert;
    case 3:
      return kDelete;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPageUp;
    case 6:
      return kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FunctionKey(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FunctionKey(n - 11);
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      return std::nullopt;
  }
}

// Scan codes of Alt with a printable character (ESC followed by it); 0 for none.
constexpr std::array<unsigned char, 128> kAltScanCodes = [] {
  std::array<unsigned char, 128> table{};
  auto row = [&](const char* letters, unsigned char first) {
    for (int i = 0; letters[i]; ++i) {
      auto c = static_cast<unsigned char>(letters[i]);
      table[c] = table[c - 'A' + 'a'] = static_cast<unsigned char>(first + i);
    }
  };
  row("QWERTYUIOP", keys::kAltQ);
  row("ASDFGHJKL", keys::kAltA);
  row("ZXCVBNM", keys::kAltZ);
  for (int d = 1; d <= 9; ++d) table['0' + d] = static_cast<unsigned char>(keys::kAlt1 + d - 1);
  table['0'] = keys::kAlt0;
  table['-'] = 0x82;
  table['='] = keys::kAltEquals;
  table['['] = 0x1A;
  table[']'] = 0x1B;
  table[';'] = 0x27;
  table['\''] = 0x28;
  table['`'] = 0x29;
  table['\\'] = 0x2B;
  table[','] = 0x33;
  table['.'] = 0x34;
  table['/'] = 0x35;
  return table;
}();

// Alt with Backspace, Tab and Enter.
unsigned char AltControlScanCode(unsigned char c) {
  switch (c) {
    case 0x7F:
    case 0x08:
      return 0x0E;
    case 0x09:
      return 0xA5;
    case 0x0D:
      return 0x1C;
    default:
      return 0;
  }
}

bool IsParameterByte(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediateByte(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// Numbers separated by ';' (an empty one counts as 0).
std::vector<int> Numbers(std::string_view text) {
  std::vector<int> numbers{0};
  for (char c : text) {
    if (c == ';')
      numbers.push_back(0);
    else if (c >= '0' && c <= '9' && numbers.back() < 100000)
      numbers.back() = numbers.back() * 10 + (c - '0');
  }
  return numbers;
}

// A wheel notch (button codes 64 up, 65 down) comes as a key of its own; the
// sideways wheel (66, 67) is not taken.
std::optional<InputEvent> WheelNotch(int code) {
  if ((code & 3) == 0) return DosKey::Extended(keys::kWheelUp);
  if ((code & 3) == 1) return DosKey::Extended(keys::kWheelDown);
  return std::nullopt;
}

std::optional<InputEvent> SgrMouse(std::string_view parameters, unsigned char final) {
  std::vector<int> n = Numbers(parameters);
  if (n.size() != 3 || n[1] < 1 || n[2] < 1) return std::nullopt;
  int code = n[0];
  if (code & 64) return final == 'M' ? WheelNotch(code) : std::nullopt;
  static constexpr MouseButton kButtons[] = {MouseButton::kLeft, MouseButton::kMiddle, MouseButton::kRight,
                                             MouseButton::kNone};
  MouseReport report;
  report.button = kButtons[code & 3];
  report.column = n[1];
  report.row = n[2];
  if (final == 'm')
    report.action = MouseReport::Action::kRelease;
  else if (code & 32)
    report.action = MouseReport::Action::kMotion;
  else
    report.action = MouseReport::Action::kPress;
  return report;
}

std::optional<InputEvent> X10Mouse(unsigned char code, unsigned char column, unsigned char row) {
  if (code < 32 || column <= 32 || row <= 32) return std::nullopt;
  code -= 32;
  if (code & 64) return WheelNotch(code);
  MouseReport report;
  report.column = column - 32;
  report.row = row - 32;
  static constexpr MouseButton kButtons[] = {MouseButton::kLeft, MouseButton::kMiddle, MouseButton::kRight,
                                             MouseButton::kNone};
  report.button = kButtons[code & 3];
  if (code & 32)
    report.action = MouseReport::Action::kMotion;
  else if ((code & 3) == 3)
    report.action = MouseReport::Action::kRelease;
  else
    report.action = MouseReport::Action::kPress;
  return report;
}

// What a whole control sequence stands for. `modifiers` holds Alt when the
// sequence came after an extra ESC (rxvt's Alt).
std::optional<InputEvent> ControlSequence(bool ss3, std::string_view parameters, unsigned char final, int modifiers) {
  if (!ss3 && !parameters.empty() && parameters[0] == '<') {
    if (final != 'M' && final != 'm') return std::nullopt;
    return SgrMouse(parameters.substr(1), final);
  }
  // The modifier is the second number (ESC [ 1 ; 5 A); old SS3 forms carry it alone (ESC O 5 P).
  std::vector<int> n = Numbers(parameters);
  if (n.size() >= 2)
    modifiers |= ModifiersOfParameter(n[1]);
  else if (ss3 && !parameters.empty())
    modifiers |= ModifiersOfParameter(n[0]);
  if (auto key = LetterKey(final)) return WithModifiers(*key, modifiers);
  switch (final) {
    case '~':
    case '^':
    case '$':
    case '@':
      if (auto key = NumberedKey(n[0])) {
        if (final == '^') modifiers |= kCtrl;
        if (final == '$') modifiers |= kShift;
        if (final == '@') modifiers |= kCtrl | kShift;
        return WithModifiers(*key, modifiers);
      }
      return std::nullopt;
    case 'Z':
      return DosKey::Extended(0x0F);  // Shift-Tab
    default:
      break;
  }
  // rxvt: ESC [ a-d Shift with the arrows, ESC O a-d Ctrl with them.
  static constexpr KeyCodes kRxvtArrows[] = {kUp, kDown, kRight, kLeft};
  if (final >= 'a' && final <= 'd') return WithModifiers(kRxvtArrows[final - 'a'], modifiers | (ss3 ? kCtrl : kShift));
  return std::nullopt;
}

// ESC [ ... or ESC O ... starting at `begin` (the byte after '[' or 'O').
Step Sequence(std::string_view s, std::size_t begin, bool ss3, int modifiers) {
  std::size_t i = begin;
  if (!ss3 && i < s.size() && s[i] == '[') {  // the Linux console's F1-F5: ESC [ [ A-E
    if (i + 1 >= s.size()) return NeedMore();
    unsigned char key = static_cast<unsigned char>(s[i + 1]);
    if (key >= 'A' && key <= 'E') return Give(i + 2, WithModifiers(FunctionKey(key - 'A' + 1), modifiers));
    return Use(i + 1);
  }
  while (i < s.size() && IsParameterByte(static_cast<unsigned char>(s[i]))) ++i;
  std::size_t parametersEnd = i;
  while (i < s.size() && IsIntermediateByte(static_cast<unsigned char>(s[i]))) ++i;
  if (i >= s.size()) return NeedMore();
  auto final = static_cast<unsigned char>(s[i]);
  if (!IsFinalByte(final)) return Use(i);                // broken sequence: drop it, keep the byte that broke it
  if (!ss3 && final == 'M' && parametersEnd == begin) {  // X10 mouse: three raw bytes follow
    if (i + 3 >= s.size()) return NeedMore();
    auto report = X10Mouse(static_cast<unsigned char>(s[i + 1]), static_cast<unsigned char>(s[i + 2]),
                           static_cast<unsigned char>(s[i + 3]));
    return report ? Give(i + 4, *report) : Use(i + 4);
  }
  std::string_view parameters = s.substr(begin, parametersEnd - begin);
  if (auto event = ControlSequence(ss3, parameters, final, modifiers)) return Give(i + 1, *event);
  return Use(i + 1);  // a sequence of a key the programs do not know
}

Step Escape(std::string_view s, bool timedOut) {
  if (s.size() < 2) return timedOut ? Give(1, DosKey::Char(keys::kEscape)) : NeedMore();
  auto next = static_cast<unsigned char>(s[1]);
  Step step;
  if (next == '[' || next == 'O') {
    step = Sequence(s, 2, next == 'O', 0);
    // Alone, ESC [ and ESC O are Alt with the bracket or the letter.
    if (step.used == 0 && timedOut && s.size() == 2) return Give(2, DosKey::Extended(kAltScanCodes[next]));
  } else if (next == kEsc) {  // ESC ESC [ ...: rxvt's Alt with a key; else two Escs
    if (s.size() < 3) return timedOut ? Give(1, DosKey::Char(keys::kEscape)) : NeedMore();
    auto third = static_cast<unsigned char>(s[2]);
    if (third != '[' && third != 'O') return Give(1, DosKey::Char(keys::kEscape));
    step = Sequence(s, 3, third == 'O', kAlt);
  } else if (next < 0x80 && kAltScanCodes[next] != 0) {
    return Give(2, DosKey::Extended(kAltScanCodes[next]));
  } else if (unsigned char scan = AltControlScanCode(next)) {
    return Give(2, DosKey::Extended(scan));
  } else if (next >= 0x20 && next < 0x7F) {
    return Give(2, DosKey::Char(next));  // Alt with a character that has no code of its own
  } else if (next < 0x20) {
    return Use(2);  // Ctrl-Alt with a letter: no code, and not an Esc
  } else {
    return Give(1, DosKey::Char(keys::kEscape));
  }
  if (step.used == 0 && timedOut) return Use(s.size());  // a sequence cut off: drop it
  return step;
}

// Ctrl-O 1-9, 0: F1-F10; Ctrl-O a digit: Alt-F1-F10; Ctrl-O c digit: Ctrl-F1-F10.
// A key that does not complete a prefix cancels it and counts as itself.
Step CtrlOPrefix(std::string_view s) {
  if (s.size() < 2) return NeedMore();
  auto digitNumber = [](unsigned char c) { return c == '0' ? 10 : c - '0'; };
  auto isDigit = [](unsigned char c) { return c >= '0' && c <= '9'; };
  auto second = static_cast<unsigned char>(s[1]);
  if (isDigit(second)) return Give(2, DosKey::Extended(FunctionKey(digitNumber(second)).plain));
  unsigned char group = second | 0x20;
  if (group != 'a' && group != 'c') return Use(1);
  if (s.size() < 3) return NeedMore();
  auto third = static_cast<unsigned char>(s[2]);
  if (!isDigit(third)) return Use(2);
  KeyCodes key = FunctionKey(digitNumber(third));
  return Give(3, DosKey::Extended(group == 'a' ? key.alt : key.ctrl));
}

Step Utf8Character(std::string_view s, bool timedOut, StandIns& standIns) {
  int length = Utf8SequenceLength(static_cast<unsigned char>(s[0]));
  if (length == 0) return Use(1);
  for (std::size_t i = 1; i < s.size() && i < static_cast<std::size_t>(length); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return Use(1);
  if (s.size() < static_cast<std::size_t>(length)) return timedOut ? Use(1) : NeedMore();
  auto codePoint = DecodeUtf8(s.substr(0, length));
  if (!codePoint) return Use(1);
  auto byte = Cp437FromTyped(*codePoint);
  if (byte && *byte >= 0x80) return Give(length, DosKey::Char(*byte));
  if (byte || *codePoint < 0xA0) return Use(length);  // C1 controls and the pictures of control bytes
  std::string pair = standIns.Intern(*codePoint);
  if (pair.size() != 2) return Use(length);  // the table is full
  DosKey typed = DosKey::Extended(keys::kTypedStandIn);
  typed.standIn =
      static_cast<std::uint16_t>(static_cast<unsigned char>(pair[0]) << 8 | static_cast<unsigned char>(pair[1]));
  return Give(length, typed);
}

Step NextKey(std::string_view s, bool timedOut, StandIns& standIns) {
  auto first = static_cast<unsigned char>(s[0]);
  if (first == kEsc) return Escape(s, timedOut);
  if (first == kCtrlO) return CtrlOPrefix(s);
  if (first == 0x7F || first == 0x08) return Give(1, DosKey::Char(keys::kBackspace));
  if (first == 0x00) return Give(1, DosKey::Extended(0x03));  // Ctrl-@
  if (first < 0x80) return Give(1, DosKey::Char(first));
  return Utf8Character(s, timedOut, standIns);
}

}  // namespace

void KeyDecoder::Decode(bool timedOut, std::vector<InputEvent>& out) {
  std::size_t done = 0;
  while (done < pending_.size()) {
    Step step = NextKey(std::string_view(pending_).substr(done), timedOut, standIns_);
    if (step.used == 0) break;
    done += step.used;
    if (step.event) out.push_back(*step.event);
  }
  pending_.erase(0, done);
}

bool KeyDecoder::waitingOnTime() const {
  return !pending_.empty() && static_cast<unsigned char>(pending_[0]) != kCtrlO;
}

std::vector<InputEvent> KeyDecoder::Feed(std::string_view bytes, std::int64_t nowMs) {
  std::vector<InputEvent> out = Expire(nowMs);
  pending_.append(bytes);
  lastInput_ = nowMs;
  Decode(false, out);
  return out;
}

std::vector<InputEvent> KeyDecoder::Expire(std::int64_t nowMs) {
  std::vector<InputEvent> out;
  if (waitingOnTime() && nowMs - lastInput_ >= escapeDelay_) Decode(true, out);
  return out;
}

int KeyDecoder::MillisecondsToExpiry(std::int64_t nowMs) const {
  if (!waitingOnTime()) return -1;
  std::int64_t left = lastInput_ + escapeDelay_ - nowMs;
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace wrf
