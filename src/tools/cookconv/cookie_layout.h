// One cookie as taglines-file lines: "<COOKIE>" and its first line, further lines joined with "<>" or on "[MERGE]"
// lines.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace wrf {

// Lines are taken one at a time, so a cookie of any length keeps every line.
// A further line is joined to the output line with "<>" while the width
// stays within 244, where the width counts the "<COOKIE>" prefix and the
// cookie's characters but not the separators already written; otherwise it
// starts a "[MERGE]" line. No output line passes 255 bytes (what a taglines
// file keeps of a line): a join that would pass it starts a "[MERGE]" line
// instead, and a line too long for its prefix goes on in "[MERGE]" lines.
class CookieLayout {
 public:
  // Where a line too long for a taglines line is cut: at the byte, or before a
  // UTF-8 sequence that the cut would split.
  enum class Cut { kAtByte, kKeepUtf8Whole };

  // `emit` receives each finished output line, without its line end.
  explicit CookieLayout(std::function<void(std::string_view)> emit, Cut cut = Cut::kAtByte)
      : emit_(std::move(emit)), cut_(cut) {}

  // A non-empty line of the current cookie.
  void AddLine(std::string_view line);
  // Ends the current cookie; nothing happens when no line was added.
  void EndCookie();

 private:
  void StartLine(std::string_view tag, std::string_view text);

  std::size_t CutPoint() const;

  std::function<void(std::string_view)> emit_;
  Cut cut_;
  std::string current_;
  std::size_t width_ = 0;
  bool open_ = false;
};

}  // namespace wrf
