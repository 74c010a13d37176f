// The conditions of script IF lines: operands, comparisons, "|" and "&" in parentheses, and the script's error end.
#include "steps/script_expression.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "base/path_ops.h"
#include "base/short_string.h"
#include "base/text_utils.h"
#include "platform/crash.h"
#include "platform/files.h"

namespace wrf {
namespace {

// Decides whether the condition of a script IF line holds. Blanks outside quotes go first, then
// the text is split at matching parentheses and connectives down to single comparisons, and both
// operands of a comparison become a value with a kind. The kind picks how they are compared: as
// text, time, date, file name pattern, or as a keyword search through the message. Settings,
// message data and the clock are reached through one ScriptContext. Malformed conditions end in
// ScriptError, which does not return, so no function here hands back a failure value.
constexpr std::string_view kOperators = "=!<>";
constexpr std::string_view kKeywordToken = "KEYWORD";
constexpr std::string_view kMessageFileToken = "MSGFILE";

// One token and where its value comes from.
struct Token {
  std::string_view name;
  OperandKind kind;
  std::string (*value)(const ScriptContext&);
};

// The tokens looked at before the literals, then those after, in this order.
constexpr std::array<Token, 6> kTokensBeforeLiterals = {{
    {"CURTIME", OperandKind::kTime, [](const ScriptContext& c) { return TimeText(c.clock.Now()); }},
    {"CURDATE", OperandKind::kDate, [](const ScriptContext& c) { return DateText(c.clock.Now()); }},
    {"USERNAME", OperandKind::kText, [](const ScriptContext& c) { return c.settings.userName; }},
    {"FROMNAME", OperandKind::kText, [](const ScriptContext& c) { return c.info.fromName; }},
    {"TONAME", OperandKind::kText, [](const ScriptContext& c) { return c.info.toName; }},
    {"SUBJECT", OperandKind::kText, [](const ScriptContext& c) { return c.info.subject; }},
}};
constexpr std::array<Token, 7> kTokensAfterLiterals = {{
    {"MSGTIME", OperandKind::kTime, [](const ScriptContext& c) { return c.info.quoteTime; }},
    {"MSGDATE", OperandKind::kDate, [](const ScriptContext& c) { return c.info.quoteDate; }},
    {"ECHOID", OperandKind::kText, [](const ScriptContext& c) { return c.options.echoId; }},
    {kMessageFileToken, OperandKind::kFile, [](const ScriptContext& c) { return c.options.messageFile; }},
    {"SIGNFILE", OperandKind::kText, [](const ScriptContext& c) { return c.InsideName(c.settings.signatureFile); }},
    {"QUOTEFILE", OperandKind::kText, [](const ScriptContext& c) { return c.InsideName(c.settings.quoteFile); }},
    {kKeywordToken, OperandKind::kKeyword, [](const ScriptContext&) { return std::string(kKeywordToken); }},
}};

// Names match exactly, so the caller passes upper case. The value function runs only for the token
// found: the clock is not read unless CURTIME or CURDATE is named. An empty result lets
// ResolveOperand try the next form.
template <std::size_t N>
std::optional<Operand> FindToken(const std::array<Token, N>& tokens, std::string_view name,
                                 const ScriptContext& context) {
  for (const Token& token : tokens)
    if (token.name == name) return Operand{token.value(context), token.kind};
  return std::nullopt;
}

// Only the length and the separators are checked, so "XX-YY-ZZ" passes as a date; its fields later
// read as 0.
bool IsDateLiteral(std::string_view text) { return text.size() == 8 && text[2] == '-' && text[5] == '-'; }
bool IsTimeLiteral(std::string_view text) { return text.size() == 5 && text[2] == ':'; }

// Bytes [from, from + 2) of `text` read as a number; 0 where the text is shorter or no number.
int TwoDigitField(std::string_view text, std::size_t from) {
  // substr throws when it starts past the end, hence the test of `from` first. An empty MSGTIME
  // thus reads as 00:00.
  return from < text.size() ? ReadNumber(text.substr(from, 2)) : 0;
}

// True when some non-empty item of the list occurs in `upperLine`.
bool LineHoldsItem(std::string_view upperLine, std::string_view upperList) {
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = upperList.find(',', start);
    // For "BOAT,OLD CAR" the first comma is at 4, giving "BOAT"; the search resumes at 5, and the
    // last item runs to the end.
    std::string_view item = upperList.substr(start, comma == std::string_view::npos ? comma : comma - start);
    // An empty item would be found in every line, so ",," must be passed over here.
    if (!item.empty() && upperLine.find(item) != std::string_view::npos) return true;
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

// The two operands' upper-cased values compared by the operator, for a kind that is not Keyword.
bool Compare(char op, OperandKind kind, const std::string& left, const std::string& right) {
  // The operator serves as the expected outcome: '=' wants a match, '!' wants none. With '>' and
  // '<' file operands fall through to the plain text order below, directories included.
  if (kind == OperandKind::kFile && (op == '=' || op == '!'))
    return WildcardMatch(PathNameExt(left), PathNameExt(right)) == (op == '=');
  switch (op) {
    case '=':
      return left == right;
    case '!':
      return left != right;
    case '>':
      // Times and dates include equality, unlike text: 21:30>21:30 is true, "ABC">"ABC" is false.
      if (kind == OperandKind::kTime) return TimeAtOrAfter(left, right);
      if (kind == OperandKind::kDate) return DateOnOrAfter(left, right);
      return left > right;
    default:  // '<'
      // Swapping the operands turns "at or after" into "at or before", still including equality.
      if (kind == OperandKind::kTime) return TimeAtOrAfter(right, left);
      if (kind == OperandKind::kDate) return DateOnOrAfter(right, left);
      return left < right;
  }
}

bool Evaluate(std::string_view text, const ScriptContext& context, int depth) {
  // Depths 0 to 64 are accepted: 64 pairs of parentheses around a comparison evaluate, a 65th ends
  // the script.
  if (depth > kExpressionDepthMax) ScriptError(context, kBadIfSentence);
  if (!text.starts_with('(') || !text.ends_with(')')) return EvaluateComparison(text, context);
  int open = 1;
  std::size_t close = 1;
  // Finds the partner of the first parenthesis. In "((A)|(B))&(C)" that is index 8, so `inner` is
  // "(A)|(B)", the connective is '&' and `right` is "(C)".
  for (; close < text.size(); ++close) {
    if (text[close] == '(') ++open;
    if (text[close] == ')' && --open == 0) break;
  }
  if (open != 0) ScriptError(context, kBadIfSentence);
  const std::string_view inner = text.substr(1, close - 1);
  // The first pair encloses the whole text, so it is peeled off and its content evaluated one
  // level deeper.
  if (close + 1 == text.size()) return Evaluate(inner, context, depth + 1);
  const char connective = text[close + 1];
  const std::string_view right = text.substr(close + 2);
  // `right` holds all that follows, which groups to the right without precedence: (A)|(B)&(C) is A
  // or (B and C). Each connective therefore uses a level of depth too.
  if (connective == '|') return Evaluate(inner, context, depth + 1) || Evaluate(right, context, depth + 1);
  if (connective == '&') return Evaluate(inner, context, depth + 1) && Evaluate(right, context, depth + 1);
  ScriptError(context, kBadIfSentence);
}

}  // namespace

void ScriptError(const ScriptContext& context, std::string_view text) {
  // to_string takes the one-byte line number as an int and prints digits; appended directly to the
  // string it would become a single character.
  context.ui.ErrorBox("Script Error in line " + std::to_string(context.scriptLineNumber) + ": " + std::string(text));
  context.ui.FatalExit();
  std::abort();  // FatalExit does not return; the compiler cannot see that through the virtual call
}

Operand ResolveOperand(std::string_view upperOperand, const ScriptContext& context) {
  if (auto token = FindToken(kTokensBeforeLiterals, upperOperand, context)) return *token;
  // Quoted text must be recognised before dates and times: "A-BC-D" with its quotes is eight bytes
  // with dashes at 2 and 5, and would otherwise pass as a date.
  if (upperOperand.starts_with('"')) {
    std::string_view value =
        upperOperand.size() < 2 ? std::string_view() : upperOperand.substr(1, upperOperand.size() - 2);
    return {std::string(value), OperandKind::kText};
  }
  if (IsDateLiteral(upperOperand)) return {std::string(upperOperand), OperandKind::kDate};
  if (IsTimeLiteral(upperOperand)) return {std::string(upperOperand), OperandKind::kTime};
  if (auto token = FindToken(kTokensAfterLiterals, upperOperand, context)) return *token;
  ScriptError(context, kInvalidToken);
}

bool TimeAtOrAfter(std::string_view a, std::string_view b) {
  a = a.substr(0, 5);
  b = b.substr(0, 5);
  const int hourA = TwoDigitField(a, 0), minuteA = TwoDigitField(a, 3);
  int hourB = TwoDigitField(b, 0);
  const int minuteB = TwoDigitField(b, 3);
  // Only the hour changes, so 24:30 in `b` means 00:30. `a` keeps its 24, which is why 24:00 is at
  // or after every ordinary time.
  if (hourB == 24) hourB = 0;
  return hourA > hourB || (hourA == hourB && minuteA >= minuteB);
}

bool DateOnOrAfter(std::string_view a, std::string_view b) {
  a = a.substr(0, 8);
  b = b.substr(0, 8);
  // Year, month, day: the later field decides first.
  for (std::size_t from : {6u, 3u, 0u}) {
    // For 22-12-26 against 01-01-27 the years 26 and 27 differ, so the answer is false without a
    // look at month or day.
    const int fieldA = TwoDigitField(a, from), fieldB = TwoDigitField(b, from);
    if (fieldA != fieldB) return fieldA > fieldB;
  }
  return true;
}

bool KeywordInMessage(std::string_view list, const ScriptContext& context) {
  // This comes before the open, so import mode needs no readable message: KEYWORD= gives false and
  // KEYWORD! gives true.
  if (context.options.importMode) return false;
  files::TextReader message;
  if (message.Open(context.options.messageFile) != files::kOk) ScriptError(context, kMessageUnreadable);
  const std::string upperList = UpperCase(list);
  std::string line;
  // Each line is searched alone, so an item broken across two lines is not found.
  while (message.ReadLine(line))
    if (LineHoldsItem(UpperCase(line), upperList)) return true;
  if (message.error() != files::kOk) RaiseRuntimeError(message.error());
  return false;
}

bool EvaluateComparison(std::string_view text, const ScriptContext& context) {
  // The first operator splits the text, even one inside quotes.
  const std::size_t at = text.find_first_of(kOperators);
  if (at == std::string_view::npos) ScriptError(context, kBadIfSentence);
  const char op = text[at];
  const std::string leftText = UpperCase(text.substr(0, at)), rightText = UpperCase(text.substr(at + 1));
  Operand left = ResolveOperand(leftText, context), right = ResolveOperand(rightText, context);
  // MSGFILE is recognised by its written form, so a quoted "MSGFILE" stays text. KEYWORD is
  // recognised by value on the next line, so a quoted one counts. Both kinds are set together to
  // get past the mismatch check, and KEYWORD wins when both tokens appear.
  if (leftText == kMessageFileToken || rightText == kMessageFileToken) left.kind = right.kind = OperandKind::kFile;
  if (left.value == kKeywordToken || right.value == kKeywordToken) left.kind = right.kind = OperandKind::kKeyword;
  if (left.kind != right.kind) ScriptError(context, kOperandMismatch);

  if (left.kind == OperandKind::kKeyword) {
    if (op == '>' || op == '<') ScriptError(context, kKeywordOrdered);
    // KEYWORD may stand on either side; the other side is the list. If both sides are KEYWORD, the
    // word itself is searched for.
    const std::string& list = left.value == kKeywordToken ? right.value : left.value;
    return KeywordInMessage(list, context) == (op == '=');
  }
  // Token values such as the user name keep their stored case until here, so both sides are raised
  // to make the comparison ignore case.
  return Compare(op, left.kind, UpperCase(left.value), UpperCase(right.value));
}

bool EvaluateExpression(std::string_view text, const ScriptContext& context) { return Evaluate(text, context, 0); }

bool EvaluateCondition(std::string_view ifLine, const ScriptContext& context) {
  std::string condition;
  bool quoted = false;
  // min keeps substr from throwing on a line shorter than "IF ". The quotes themselves are copied
  // too, since ResolveOperand needs them to recognise text.
  for (char c : ifLine.substr(std::min<std::size_t>(3, ifLine.size()))) {
    if (c == '"') quoted = !quoted;
    if (c != ' ' || quoted) condition += c;
  }
  return EvaluateExpression(condition, context);
}

}  // namespace wrf
