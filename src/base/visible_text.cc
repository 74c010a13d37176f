// Text for a terminal: control bytes shown as visible stand-ins, so text from a file cannot steer the terminal.
#include "base/visible_text.h"

namespace wrf {
namespace {

constexpr unsigned char kDel = 0x7F;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at text[at], 0 when there is none.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 0;
  return length;
}

void AppendStandIn(std::string& out, unsigned char control) {
  if (control >= 0x80) out += "M-";
  out += '^';
  out += static_cast<char>(control == kDel ? '?' : (control & 0x7F) ^ 0x40);
}

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == kDel) {
      AppendStandIn(out, c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (std::size_t length = Utf8Length(text, i); length > 0) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if (c == 0xC2 && second < 0xA0)
        AppendStandIn(out, second);
      else
        out.append(text.substr(i, length));
      i += length;
      continue;
    }
    if (c < 0xA0)
      AppendStandIn(out, c);
    else
      out += static_cast<char>(c);
    ++i;
  }
  return out;
}

}  // namespace wrf
