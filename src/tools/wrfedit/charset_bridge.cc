// A code page 437 reply handed to a UTF-8 editor and taken back: every byte round-trips, new characters come near.
#include "tools/wrfedit/charset_bridge.h"

#include <optional>

#include "text/charset.h"
#include "text/cp437.h"
#include "text/stand_ins.h"
#include "text/utf8.h"

namespace wrf {
namespace {

// One character of the editor's text into the reply.
void AppendCp437(Cp437Reply& reply, char32_t c) {
  if (std::optional<unsigned char> byte = Cp437FromTyped(c)) {
    reply.bytes.push_back(static_cast<char>(*byte));
  } else {
    reply.bytes += NearestInCp437(c);
    ++reply.replaced;
  }
}

}  // namespace

std::string Cp437ReplyToUtf8(std::string_view cp437) {
  // No stand-ins: a reply's control bytes are its own, never pairs.
  const StandIns none;
  return FromInside(cp437, Charset::kUtf8, none);
}

Cp437Reply Utf8ReplyToCp437(std::string_view utf8) {
  Cp437Reply reply;
  reply.bytes.reserve(utf8.size());
  for (std::size_t i = 0, length = 0; i < utf8.size(); i += length) {
    if (std::optional<char32_t> c = DecodeUtf8At(utf8, i, &length)) {
      AppendCp437(reply, *c);
      continue;
    }
    length = 1;
    ++reply.notUtf8;
    AppendCp437(reply, static_cast<unsigned char>(utf8[i]));
  }
  return reply;
}

}  // namespace wrf
