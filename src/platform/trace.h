// The diagnostic trace: one line per event appended to the file WRFTRACE names; off when it is unset.
#pragma once

#include <string>
#include <string_view>

namespace wrf::trace {

namespace detail {
inline int fd = -1;  // the trace file; -1 while the trace is off
inline bool hidingInput = false;
}  // namespace detail

// The one test every event site makes first, so a run without a trace pays a
// single branch and builds no text.
inline bool On() { return detail::fd >= 0; }

// Opens `path` for appending (O_APPEND, close-on-exec) once; later calls do
// nothing while it is open. An empty path, a file that cannot be opened or a
// terminal (the trace never writes where the user looks) leaves the trace off
// and changes nothing else.
void Start(std::string_view path);
// Start with the value of WRFTRACE.
void StartFromEnvironment();
// Closes the trace file; the trace is off again.
void Stop();

// Writes the milliseconds since Start, a blank and `text` as one line with a
// single writev(): nothing is allocated, so a fault handler may call it.
void Line(std::string_view text);

// The bytes as two-digit hexadecimal numbers between blanks: "1b 5b 42".
std::string Hex(std::string_view bytes);

// While one lives (the password prompt), input events are traced without
// their bytes or keys, so a secret typed never reaches the trace file.
class HiddenInput {
 public:
  HiddenInput() : was_(detail::hidingInput) { detail::hidingInput = true; }
  HiddenInput(const HiddenInput&) = delete;
  HiddenInput& operator=(const HiddenInput&) = delete;
  ~HiddenInput() { detail::hidingInput = was_; }

 private:
  bool was_;
};
inline bool InputHidden() { return detail::hidingInput; }

}  // namespace wrf::trace
