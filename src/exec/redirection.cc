// Redirections written into a program's parameters: < name, > name, >> name, >& name, >&> name.
#include "exec/redirection.h"

#include <algorithm>

#include "exec/program_lookup.h"

namespace wrf {
namespace {

// Scans the parameters for "<" or ">", matches the operator there against a table, and moves its
// name into a StreamRedirect while erasing both from the text. This repeats until no operator is
// left or one is bad.
struct Operator {
  std::string_view text;
  int stream;
  bool append;
};
// Longest first, so that ">&>" is not read as ">&" and a name.
constexpr Operator kOperators[] = {
    {">&>", 2, true}, {">>", 1, true}, {">&", 2, false}, {"<", 0, false}, {">", 1, false},
};

bool EndsName(char c) { return c != '/' && c != '\\' && IsCommandSeparator(c); }

}  // namespace

Redirections TakeRedirections(std::string_view parameters) {
  Redirections result{true, std::string(parameters), {}};
  std::string& text = result.parameters;
  for (std::size_t at; (at = text.find_first_of("<>")) != std::string::npos;) {
    const Operator* op = std::find_if(std::begin(kOperators), std::end(kOperators), [&](const Operator& o) {
      return std::string_view(text).substr(at).starts_with(o.text);
    });
    std::size_t name = text.find_first_not_of(" \t", at + op->text.size());
    if (name == std::string::npos) name = text.size();
    std::size_t end = name;
    while (end < text.size() && !EndsName(text[end])) ++end;
    const bool twice = std::any_of(result.streams.begin(), result.streams.end(),
                                   [&](const StreamRedirect& r) { return r.stream == op->stream; });
    if (end == name || twice) {
      result.valid = false;
      return result;
    }
    result.streams.push_back({op->stream, text.substr(name, end - name), op->append});
    text.erase(at, end - at);
  }
  return result;
}

}  // namespace wrf
