// The conditions of script IF lines: operands, comparisons, "|" and "&" in parentheses, and the script's error end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"
#include "records/message_info.h"
#include "records/run_state.h"
#include "records/settings.h"
#include "records/ui.h"
#include "text/charset.h"

namespace wrf {

// What a running script reads and writes, where its errors and its bell go,
// and the number of the line it read last.
struct ScriptContext {
  Settings& settings;  // reads userName, signatureFile, quoteFile; the script's statements write it
  const RunOptions& options;
  const MessageInfo& info;
  Ui& ui;
  Clock& clock;
  Console& console;    // BEEP writes the bell character here
  StandIns& standIns;  // the run's table, for the names and texts the script holds
  // Lines read from the script so far, skipped lines too; it wraps at 256.
  std::uint8_t scriptLineNumber = 0;
  // How a file name written in the script becomes the one the run opens (the
  // configuration's rule for its names); as written when unset.
  std::function<std::string(std::string_view written)> fileNameRule{};
  // The set the script file was read in: its names go back to the file
  // system's bytes in it, as the file holds them.
  Charset scriptCharset = Charset::kCp437;

  // A name the script wrote (inside text) as the run opens it.
  std::string FileName(std::string_view written) const {
    std::string bytes = FromInside(written, scriptCharset, standIns);
    return fileNameRule ? fileNameRule(bytes) : bytes;
  }
  // A file name of the settings as the script's text, to compare with what it wrote.
  std::string InsideName(std::string_view name) const { return ToInside(name, scriptCharset, standIns); }
};

// The texts after "Script Error in line N: ".
inline constexpr std::string_view kInvalidToken = "Invalid IF/ELSE token!";
inline constexpr std::string_view kOperandMismatch = "Operand mismatches.";
inline constexpr std::string_view kKeywordOrdered = "KEYWORD cannot be used with > or <";
inline constexpr std::string_view kBadIfSentence = "Error in IF sentence!";
inline constexpr std::string_view kIfNotEnded = "IF Senetence must be ended with ENDIF!";
inline constexpr std::string_view kElseNotEnded = "ELSE Senetence must be ended with ENDELSE!";
inline constexpr std::string_view kMessageUnreadable = "Cannot open message file!";

// Parentheses nested deeper than this, or more connectives in a row, end the
// script with kBadIfSentence: the evaluator recurses once per level.
inline constexpr int kExpressionDepthMax = 64;

// "Script Error in line N: " + text in the error window, then the run ends.
[[noreturn]] void ScriptError(const ScriptContext& context, std::string_view text);

enum class OperandKind { kKeyword, kFile, kTime, kDate, kText };

struct Operand {
  std::string value;
  OperandKind kind = OperandKind::kText;
};

// The value and kind of one operand, given in upper case: a token, a quoted
// text, a date (DD-MM-YY) or a time (HH:MM). Anything else is a script error.
Operand ResolveOperand(std::string_view upperOperand, const ScriptContext& context);

// Compares the first five bytes as HH:MM; an hour of 24 in `b` counts as 0.
bool TimeAtOrAfter(std::string_view a, std::string_view b);
// Compares the first eight bytes as DD-MM-YY: year, then month, then day.
bool DateOnOrAfter(std::string_view a, std::string_view b);

// True when an item of the comma-separated list occurs in a line of the
// message, in any case; false without reading in import mode.
bool KeywordInMessage(std::string_view list, const ScriptContext& context);

// One comparison "left op right" with op one of = ! < >.
bool EvaluateComparison(std::string_view text, const ScriptContext& context);
// A comparison, or parenthesised parts joined by "|" or "&" (grouping to the
// right, the right part evaluated only when needed).
bool EvaluateExpression(std::string_view text, const ScriptContext& context);
// The condition of an IF line: the line after "IF ", with every blank outside
// double quotes removed.
bool EvaluateCondition(std::string_view ifLine, const ScriptContext& context);

}  // namespace wrf
