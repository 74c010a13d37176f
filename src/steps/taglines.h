// Taglines files: the format, loading, the duplicate test and the write-back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_stamp.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "platform/whole_file.h"
#include "records/run_state.h"
#include "records/settings.h"
#include "records/tagline_list.h"
#include "records/ui.h"
#include "steps/pick_index.h"

namespace wrf {

// loadError values besides the file errors of platform/files.h.
inline constexpr std::uint16_t kLoadNoFileName = 1;
inline constexpr std::uint16_t kLoadOutOfMemory = 1000;
// A load stops when taking more memory would leave less heap than this.
inline constexpr std::uint64_t kLoadHeapReserve = 8310;

// What a load found: the entries and comment lines, or why there are none or only some.
struct TaglinesLoad {
  TaglineList list;             // after kLoadOutOfMemory, what was loaded before memory ran out
  std::uint16_t loadError = 0;  // 0, kLoadNoFileName, kLoadOutOfMemory or a file error
  bool duplicatesFound = false;
  // The file as it was read, for writing the list back (RunState::taglinesStamp).
  files::FileStamp stamp;
  // What the run shows about the load: "Error loading " + the name, or the
  // lost-taglines text after kLoadOutOfMemory; empty after a good load.
  std::string errorText;
};

// Reads the whole taglines file `fileName`, takes it as inside text in the
// character set that `charset` gives or its bytes show, and splits it
// (SplitTaglines), with the reading notice and sound. An empty name reads
// nothing and gives kLoadNoFileName. With a `cacheDirectory`, a whole load
// also leaves the file's pick index there (see steps/pick_index.h); with
// `indexLater` too, not at once: *indexLater then writes it, for the caller
// to call once what the user waits for is done (the list on the screen).
TaglinesLoad ReadTaglines(std::string_view fileName, Ui& ui, Memory& memory, StandIns& standIns,
                          CharsetSetting charset = CharsetSetting::kAuto, std::string_view cacheDirectory = {},
                          std::function<void()>* indexLater = nullptr);

// A uniform pick of a Normal entry without loading the whole file, through
// its pick index in `cacheDirectory`, with the reading notice and sound: a
// list of that entry (entry 1) and its Merge entries. None, with nothing
// shown, when the index cannot be trusted; the caller then loads the file.
std::optional<TaglinesLoad> ReadIndexedPick(std::string_view fileName, Ui& ui, Memory& memory, StandIns& standIns,
                                            CharsetSetting charset, std::string_view cacheDirectory, Random& random);

// Where a split notes each kept Normal entry, with the lines up to its last
// Merge line, in the text it was given: as bytes [begin, end), line ends
// included (so the text is at most kMostIndexedBytes long).
struct EntryGroups {
  std::vector<FileRange>& ranges;
};

// The entries and comment lines of a taglines file's bytes, each a view into
// them; the list holds the bytes. `groups`, when given, receives where each
// kept Normal entry lies (their room is reserved with the list's). Lines are cut to 255 bytes (never inside a
// stand-in pair, when the inside text comes from UTF-8); CR LF, LF and CR end
// a line and a Ctrl-Z ends the file. A repeated untagged tagline is dropped.
// A big text is split in parts on several processors when memory allows the
// whole split at once (steps/taglines_parts.h); otherwise line by line, memory
// asked for only as the list grows, and the load stops where it runs out.
TaglinesLoad SplitTaglines(files::FileBytes bytes, Memory& memory, Charset charset, const StandIns& standIns,
                           const EntryGroups* groups = nullptr);

// Writes `list` to the file (an existing file is replaced whole, keeping its
// line ends) in the list's character set; comment lines stay at their line numbers. Sets loadError;
// duplicatesFound := false.
void WriteTaglines(std::string_view fileName, const TaglineList& list, RunState& state, Ui& ui);

// After a load that dropped duplicates, offers to write the file back without
// them (not in quiet mode).
void OfferDuplicateFix(const Settings& settings, const TaglineList& list, RunState& state, Ui& ui);

// Asks for another taglines file after a failed load; Esc ends the run.
void ReenterTaglinesFile(Settings& settings, Ui& ui);

}  // namespace wrf
