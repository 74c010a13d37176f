// The one-line field editor behind every typed answer: editing keys, allowed characters, case modes, cut and paste,
// exit codes.
#include "textui/line_input.h"

#include <algorithm>

#include "base/short_string.h"
#include "text/charset.h"
#include "text/key_codes.h"

namespace wrf {

namespace {

// Bytes not listed here belong to words: letters, digits, the apostrophe and the code page's upper
// half. So "don't" is one word.
constexpr std::string_view kWordSeparators = " ()\"-=~!@#$%^&*+_\\/|:;[]{}<>?,.\t";
static_assert(kWordSeparators.size() == 32);

struct ExitKey {
  unsigned char scanCode;
  std::uint8_t exit;
};

// A key listed here ends the edit only if its exit is enabled. ExtendedKey() searches the table
// after its own editing keys.
constexpr ExitKey kExitKeys[] = {
    {keys::kUp, kExitUp},
    {keys::kDown, kExitDown},
    {keys::kPageUp, kExitPgUp},
    {keys::kPageDown, kExitPgDn},
    {keys::kF1 + 0, kExitF1 + 0},
    {keys::kF1 + 1, kExitF1 + 1},
    {keys::kF1 + 2, kExitF1 + 2},
    {keys::kF1 + 3, kExitF1 + 3},
    {keys::kF1 + 4, kExitF1 + 4},
    {keys::kF1 + 5, kExitF1 + 5},
    {keys::kF1 + 6, kExitF1 + 6},
    {keys::kF1 + 7, kExitF1 + 7},
    {keys::kF1 + 8, kExitF1 + 8},
    {keys::kF10, kExitF10},
    {keys::kCtrlHome, kExitCtrlHome},
    {keys::kCtrlEnd, kExitCtrlEnd},
    {keys::kCtrlPageUp, kExitCtrlPgUp},
    {keys::kCtrlPageDown, kExitCtrlPgDn},
};

int Length(std::string_view text) { return static_cast<int>(text.size()); }

// Position-based edits that, like the string routines of old, do nothing
// (or append) when the position lies behind the text.
void InsertAt(std::string& text, int position, std::string_view insert) {
  // With "ab" and position 9, min(8, 2) gives 2, so the insert is appended. The position must be
  // at least 1.
  text.insert(static_cast<std::size_t>(std::min(position - 1, Length(text))), insert);
}

// Bytes of the character at a 1-based position, and of the one before it:
// a stand-in pair is one character of two bytes.
int CharacterBytesAt(std::string_view text, int position, const StandIns& standIns) {
  return position >= 1 && standIns.LookupAt(text, static_cast<std::size_t>(position - 1)) ? 2 : 1;
}
int CharacterBytesBefore(std::string_view text, int position, const StandIns& standIns) {
  // A pair just before position 3 fills bytes 1 and 2, so it starts at offset 0; nearer the start
  // there is no room for one.
  return position >= 3 && standIns.LookupAt(text, static_cast<std::size_t>(position - 3)) ? 2 : 1;
}

void EraseAt(std::string& text, int position, int count) {
  if (position >= 1 && position <= Length(text) && count > 0)
    text.erase(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(count));
}

std::string CopyFrom(std::string_view text, int position, int count = kShortStringMax) {
  if (position < 1 || position > Length(text) || count <= 0) return {};
  return std::string(text.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(count)));
}

}  // namespace

bool IsWordSeparator(unsigned char c) { return kWordSeparators.find(static_cast<char>(c)) != std::string_view::npos; }

// Steps back one character, then past separators, then through a word to its start. In "one two"
// position 8 is clamped to 7, goes to 6 and on to the blank at 4, and one step forward gives 5.
int WordLeft(std::string_view text, int position) {
  if (text.empty()) return 1;
  int p = std::clamp(position, 1, Length(text));
  auto separator = [text](int at) { return IsWordSeparator(static_cast<unsigned char>(text[at - 1])); };
  if (p > 1) --p;
  while (p > 1 && separator(p)) --p;
  while (p > 1 && !separator(p)) --p;
  if (p > 1 && separator(p)) ++p;
  return p;
}

// Passes the rest of the word and the separators behind it: in "one two" 1 gives 5. Reaching the
// last character adds one more step, to the place where typing appends, so 5 gives 8.
int WordRight(std::string_view text, int position) {
  if (text.empty()) return 1;
  const int length = Length(text);
  int p = std::clamp(position, 1, length);
  auto separator = [text](int at) { return IsWordSeparator(static_cast<unsigned char>(text[at - 1])); };
  if (p < length) ++p;
  while (p < length && !separator(p)) ++p;
  while (p < length && separator(p)) ++p;
  if (p == length) ++p;
  return p;
}

std::string ApplyCaseMode(std::string_view text, int caseMode) {
  switch (caseMode) {
    case kCaseUpper:
      return UpperCase(text);
    case kCaseLower:
      return LowerCase(text);
    case kCaseWords: {
      // Lowering comes first, then the first byte and each byte behind a separator are raised:
      // "hELLO wORLD-x" becomes "Hello World-X".
      std::string words = LowerCase(text);
      if (words.empty()) return words;
      words[0] = static_cast<char>(UpperChar(static_cast<unsigned char>(words[0])));
      for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (IsWordSeparator(static_cast<unsigned char>(words[i])))
          words[i + 1] = static_cast<char>(UpperChar(static_cast<unsigned char>(words[i + 1])));
      }
      return words;
    }
    default:
      return std::string(text);
  }
}

// One edit in progress.
struct LineEditor::Field {
  std::string text;
  int position;
  const std::string original;
  std::string_view allowed;
  int maxLength;
  int caseMode;
  int column;  // the field's start, relative to the region
  int row;
};

LineEditor::LineEditor(Crt& crt, Video& video, Keyboard& keyboard, Display& display, const StandIns& standIns)
    : crt_(crt), video_(video), keyboard_(keyboard), display_(display), standIns_(standIns) {
  // Esc and Enter end an edit; the rest of the defaults are LineInputSettings' own.
  settings_.exitEnabled[kExitEsc] = true;
  settings_.exitEnabled[kExitEnter] = true;
}

void LineEditor::LineInput(std::string& result, std::string_view initial, std::string_view allowed, int startPosition,
                           int maxLength, int caseMode) {
  lineInputExit_ = 0;
  maxLength = std::clamp(maxLength, 0, static_cast<int>(kShortStringMax));
  // The field holds its own copies of `initial`, so that may be a view of `result`, which is not
  // written until the edit ends.
  Field field{.text = std::string(initial),
              .position = std::clamp(startPosition, 1, Length(initial) + 1),
              .original = std::string(initial),
              .allowed = allowed,
              .maxLength = maxLength,
              .caseMode = caseMode,
              .column = crt_.WhereX(),
              .row = crt_.WhereY()};
  const std::uint8_t callerAttribute = crt_.textAttr();
  crt_.TextColor(settings_.foreground);
  crt_.TextBackground(settings_.background);

  std::optional<std::uint8_t> exit;
  while (!exit) {
    Draw(field);
    display_.Flush();
    unsigned char key = keyboard_.ReadKey();
    // A zero announces an extended key only if its scan code is waiting; a lone zero goes to
    // CharacterKey(), which ignores it.
    if (key == 0 && keyboard_.KeyPressed())
      exit = ExtendedKey(field, keyboard_.ReadKey());
    else
      exit = CharacterKey(field, key);
  }

  lineInputExit_ = *exit;
  result = CutTo(field.text);
  video_.SetCursorStyle(0);
  settings_.lastPosition = field.position;
  // Restored before the last write, so the finished answer stands in the caller's colours.
  crt_.SetTextAttr(callerAttribute);
  crt_.GotoXY(field.column, field.row);
  std::string shown = ApplyCaseMode(CutTo(field.text, static_cast<std::size_t>(maxLength)), caseMode);
  shown.resize(static_cast<std::size_t>(maxLength), ' ');
  crt_.WriteGlyphs(shown);
  crt_.GotoXY(field.column, field.row);
}

void LineEditor::Draw(Field& field) {
  video_.SetCursorStyle(0);
  crt_.GotoXY(field.column, field.row);
  // The text itself is corrected, not just its picture, so the key methods can insert without
  // trimming. With maxLength 5, an X inserted at 2 in "abcde" gives "aXbcde", which becomes
  // "aXbcd" here.
  field.text = ApplyCaseMode(CutTo(field.text, static_cast<std::size_t>(field.maxLength)), field.caseMode);
  crt_.WriteGlyphs(field.text);
  crt_.WriteGlyphs(std::string(static_cast<std::size_t>(field.maxLength - Length(field.text)),
                               static_cast<char>(settings_.inputChar)));
  crt_.GotoXY(field.column, field.row);
  // Writing the text before the position again leaves the cursor there.
  if (field.position > 1) crt_.WriteGlyphs(CopyFrom(field.text, 1, field.position - 1));
  video_.SetCursorStyle(field.position > field.maxLength ? 0 : settings_.insertMode ? 2 : 1);
}

// An exit that is not enabled yields no code, so the edit goes on.
std::optional<std::uint8_t> LineEditor::ExitIfEnabled(std::uint8_t code) const {
  if (settings_.exitEnabled[code]) return code;
  return std::nullopt;
}

std::optional<std::uint8_t> LineEditor::CharacterKey(Field& field, unsigned char key) {
  std::string& text = field.text;
  int& position = field.position;
  if (key >= 32) {
    // The key is raised before the search, so `allowed` has to name letters in upper case; the
    // text receives the key as typed. An empty set allows everything.
    bool allowed =
        field.allowed.empty() || field.allowed.find(static_cast<char>(UpperChar(key))) != std::string_view::npos;
    if (!allowed || position > field.maxLength) return std::nullopt;
    if (settings_.insertMode || position > Length(text))
      InsertAt(text, position, std::string(1, static_cast<char>(key)));
    else
      text.replace(static_cast<std::size_t>(position - 1),
                   static_cast<std::size_t>(CharacterBytesAt(text, position, standIns_)), 1, static_cast<char>(key));
    ++position;
    // Typing in the last column moves the position past maxLength: the seventh character of seven
    // makes it 8, and the line wraps.
    if (position > field.maxLength && settings_.exitEnabled[kExitWordWrap]) {
      WordWrap(field);
      return kExitWordWrap;
    }
    return std::nullopt;
  }
  switch (key) {
    case keys::kBackspace: {
      if (position == 1) return ExitIfEnabled(kExitBackspaceAtStart);
      int bytes = CharacterBytesBefore(text, position, standIns_);
      // In overwrite mode Backspace only moves left. The erase needs the old position, so it comes
      // before the subtraction.
      if (settings_.insertMode) EraseAt(text, position - bytes, bytes);
      position -= bytes;
      return std::nullopt;
    }
    case keys::kEnter:
      // Splitting takes precedence over the plain Enter exit. With "one two" and position 5 the
      // field keeps "one " and the remainder is "two", copied before the text is cut.
      if (settings_.insertMode && settings_.exitEnabled[kExitSplit]) {
        splitRemainder_ = CopyFrom(text, position);
        text = CopyFrom(text, 1, position - 1);
        return kExitSplit;
      }
      return ExitIfEnabled(kExitEnter);
    case keys::kCtrlY:
      // The line is cut even when kExitCutLine is off; the edit then goes on with an empty field.
      yankBuffer_ = CutTo(text);
      text.clear();
      position = 1;
      return ExitIfEnabled(kExitCutLine);
    case keys::kCtrlT: {
      // The count takes in the separators behind the word: at 1 in "one two" it is 5 - 1 = 4, so
      // "one " is cut. At the end of the text it is 0, and the yank buffer becomes empty.
      int count = WordRight(text, position) - position;
      yankBuffer_ = CopyFrom(text, position, count);
      EraseAt(text, position, count);
      return std::nullopt;
    }
    case keys::kCtrlU:
      InsertAt(text, position, yankBuffer_);
      // A long paste can take this past maxLength. Draw() then cuts the text and hides the cursor,
      // and typed characters are refused until the position moves back.
      position += Length(yankBuffer_);
      return std::nullopt;
    case keys::kEscape:
      if (!settings_.exitEnabled[kExitEsc]) return std::nullopt;
      if (settings_.escRestores) text = field.original;
      return kExitEsc;
    default:
      return std::nullopt;
  }
}

std::optional<std::uint8_t> LineEditor::ExtendedKey(Field& field, unsigned char scanCode) {
  std::string& text = field.text;
  int& position = field.position;
  switch (scanCode) {
    case keys::kLeft:
      // A pair is stepped over whole, so that the arrow does not stop between its two bytes.
      if (position > 1) position -= CharacterBytesBefore(text, position, standIns_);
      return std::nullopt;
    case keys::kRight:
      if (position < Length(text) + 1) position += CharacterBytesAt(text, position, standIns_);
      return std::nullopt;
    case keys::kHome:
      position = 1;
      return std::nullopt;
    case keys::kEnd:
      position = Length(text) + 1;
      return std::nullopt;
    case keys::kCtrlLeft:
      position = WordLeft(text, position);
      return std::nullopt;
    case keys::kCtrlRight:
      position = WordRight(text, position);
      return std::nullopt;
    case keys::kInsert:
      // Kept in the settings and not in the field, so the chosen mode outlasts this edit.
      settings_.insertMode = !settings_.insertMode;
      return std::nullopt;
    case keys::kDelete:
      EraseAt(text, position, CharacterBytesAt(text, position, standIns_));
      return std::nullopt;
    case keys::kTypedStandIn: {
      // Kept as its stand-in pair, in a field that takes the letters of the code page's upper half.
      const std::string& pair = standIns_.typed();
      bool takesLetters = field.allowed.empty() || field.allowed.find('\x80') != std::string_view::npos;
      // The pair needs two places: with maxLength 10 it is taken at position 9 and refused at 10.
      if (!takesLetters || position + 1 > field.maxLength) return std::nullopt;
      if (settings_.insertMode || position > Length(text))
        InsertAt(text, position, pair);
      else
        text.replace(static_cast<std::size_t>(position - 1),
                     static_cast<std::size_t>(CharacterBytesAt(text, position, standIns_)), pair);
      position += Length(pair);
      return std::nullopt;
    }
    default:
      for (const ExitKey& exitKey : kExitKeys)
        if (exitKey.scanCode == scanCode) return ExitIfEnabled(exitKey.exit);
      return std::nullopt;
  }
}

void LineEditor::WordWrap(Field& field) {
  std::string& text = field.text;
  // The key that ends the edit is in the field's case like every other.
  text = ApplyCaseMode(text, field.caseMode);
  int wordStart = WordLeft(text, Length(text));
  // If WordLeft() goes back to the start there is no break inside the line, and a line ending in a
  // blank needs none; both stay whole.
  if (wordStart <= 1 || text.back() == ' ') return;
  // With "one two" the word starts at 5: "two" goes to the remainder, and "one " loses its blank
  // below.
  splitRemainder_ = CopyFrom(text, wordStart);
  text.erase(static_cast<std::size_t>(wordStart - 1));
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace wrf
