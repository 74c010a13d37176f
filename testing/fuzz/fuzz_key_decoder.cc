// Fuzz target: the key decoder over arbitrary terminal bytes arriving at arbitrary moments.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/key_decoder.h"

// The input is a series of chunks: one byte of delay (in milliseconds), one
// byte of length, then that many bytes of terminal input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  wrf::StandIns standIns;
  wrf::KeyDecoder decoder(standIns);
  std::int64_t now = 0;
  std::size_t at = 0;
  while (at + 2 <= size) {
    now += data[at];
    std::size_t length = data[at + 1];
    at += 2;
    if (length > size - at) length = size - at;
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + at), length), now);
    at += length;
    int wait = decoder.MillisecondsToExpiry(now);
    if (wait >= 0) decoder.Expire(now + wait);
  }
  decoder.Expire(now + 1000);
  return 0;
}
