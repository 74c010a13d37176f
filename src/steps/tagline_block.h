// Telling a tagline block that Wrenfold wrote from the user's own lines that happen to begin with "... ".
//
// A block is what WriteTagline leaves: one or more lines that begin with "... " (the "<>" breaks and the
// Merge entries each make one), the custom line, then nothing but blank lines up to the end of the
// message or up to a block that the run cuts and puts back (a tearline, or with SIGDASHES an email
// signature). A "... " line followed by anything else is the user's prose and is left alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "records/settings.h"

namespace wrf {

// A tagline line of a message begins with this.
inline constexpr std::string_view kTaglinePrefix = "... ";

bool IsTaglineLine(std::string_view line);

// True for a line that begins with "--- " or "-!- ", or is "---" or "-!-".
bool IsTearline(std::string_view line);

// With SIGDASHES, a line that is exactly "-- ": the start of an email signature.
bool IsSignatureDashes(std::string_view line, const Settings& settings);

// A line that starts a block the run cuts out before writing and puts back after:
// a tearline with CHECKTEARLINE, an email signature with SIGDASHES.
bool StartsCutBlock(std::string_view line, const Settings& settings);

// The custom line as written, whatever its macros expanded to: the text before
// the first "@" and after the last one of the setting stand at the line's ends.
bool IsCustomLine(std::string_view line, std::string_view customLineSetting, const StandIns& standIns);

struct TaglineBlockSearch {
  bool found = false;
  std::uint64_t offset = 0;  // where the first "... " line of the block begins
  // Where an email signature below the block begins, with SIGDASHES: the
  // user's own lines, which removing the block keeps.
  std::optional<std::uint64_t> signatureOffset;
  bool proseFound = false;  // a "... " line that begins no block was passed over
};

// Feeds the message line by line and finds its first tagline block.
class TaglineBlockFinder {
 public:
  TaglineBlockFinder(const Settings& settings, const StandIns& standIns) : settings_(settings), standIns_(standIns) {}

  // False once the search is decided and needs no more lines.
  bool Take(std::string_view line, std::uint64_t lineStart);
  // The answer, once the lines have run out or Take said it is decided.
  TaglineBlockSearch Finish();

 private:
  enum class Stage { kSearching, kTaglineLines, kAfterCustomLine };
  void StartAt(std::string_view line, std::uint64_t lineStart);

  const Settings& settings_;
  const StandIns& standIns_;
  Stage stage_ = Stage::kSearching;
  TaglineBlockSearch result_;
  std::uint64_t candidate_ = 0;
};

}  // namespace wrf
