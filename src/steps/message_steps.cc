// The steps that read and change the message around the choice of a tagline.
#include "steps/message_steps.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "base/short_string.h"
#include "encoding/block_lines.h"
#include "platform/crash.h"
#include "platform/files.h"
#include "records/notice_scope.h"
#include "steps/message_rewrite.h"
#include "steps/reply_charset.h"
#include "steps/tagline_block.h"

namespace wrf {
namespace {

constexpr NoticeSpec kSearchingNotice{DialogId::kTearlineSearch, "   Searching Tearline...", "Searching tearline."};
constexpr NoticeSpec kAddingNotice{DialogId::kTearlineAdd, "   Adding text after tear...",
                                   "Adding text after tearline."};
constexpr NoticeSpec kWritingNotice{DialogId::kTaglineWriting, "          Writing...", "Writing.."};
// The text users know, although the work file has a unique name of its own.
constexpr std::string_view kWorkFileError = "Cannot write temportal file TEMP.WRF !";
constexpr std::string_view kTearlineKeptIn = "The tearline block is kept in ";
constexpr std::string_view kBreak = "<>";
constexpr std::string_view kTearlineTag = "tear";
constexpr std::size_t kCompareChunk = 65536;

struct LineSearch {
  bool opened = false;
  files::ErrorCode error = files::kOk;  // of opening or reading
  bool found = false;
  std::uint64_t offset = 0;  // where the line found begins
};

template <typename Predicate>
LineSearch FindFirstLine(std::string_view name, Predicate matches) {
  LineSearch search;
  files::TextReader reader;
  if ((search.error = reader.Open(name)) != files::kOk) return search;
  search.opened = true;
  std::string line;
  BlockLines blocks;  // an encoded block's lines are data, never a marker or a tearline
  while (reader.ReadLine(line)) {
    if (!blocks.Inside(line) && matches(line)) {
      search.found = true;
      search.offset = reader.lineStart();
      return search;
    }
  }
  search.error = reader.error();
  return search;
}

bool IsAbortMarker(std::string_view line) { return StartsWithUpper(line, "WRF-ABORT"); }

constexpr std::string_view kProseKept = "A line beginning with \"... \" is your own text: nothing deleted.";

TaglineBlockSearch FindTaglineBlock(std::string_view name, const Settings& settings, const StandIns& standIns) {
  TaglineBlockFinder finder(settings, standIns);
  files::TextReader reader;
  if (reader.Open(name) != files::kOk) return {};
  std::string line;
  while (reader.ReadLine(line))
    if (!finder.Take(line, reader.lineStart())) break;
  return finder.Finish();
}

// The message without everything from `offset` on.
files::ErrorCode CutMessageAt(std::string_view name, std::uint64_t offset) {
  files::Replacement replacement;
  files::ErrorCode error = BeginRewriteKeeping(name, offset, replacement);
  return error == files::kOk ? replacement.Commit() : error;
}

// The message without the tagline block: everything from its start, or only up
// to an email signature below it, which stays.
files::ErrorCode RemoveBlock(std::string_view name, const TaglineBlockSearch& block) {
  if (!block.signatureOffset) return CutMessageAt(name, block.offset);
  files::Replacement replacement;
  files::ErrorCode error = BeginRewriteKeeping(name, block.offset, replacement);
  if (error == files::kOk) error = CopyBytesFrom(name, *block.signatureOffset, replacement.out());
  return error == files::kOk ? replacement.Commit() : error;
}

// A work file that is removed again unless it is kept.
class WorkFile {
 public:
  WorkFile() = default;
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;
  ~WorkFile() {
    writer.Close();
    if (name.empty()) return;
    files::UntieWorkFile(name);
    files::Remove(name);
  }
  std::string Keep() { return std::exchange(name, {}); }

  files::TextWriter writer;
  std::string name;
};

// The breaks of a stored text: removing one "<>" may join its neighbours into another.
std::size_t CountBreaks(std::string text) {
  std::size_t count = 0;
  for (std::size_t at = text.find(kBreak); at != std::string::npos; at = text.find(kBreak, at == 0 ? 0 : at - 1)) {
    text.erase(at, kBreak.size());
    ++count;
  }
  return count;
}

// The lines of one entry, split at its "<>" breaks, in the reply's set.
void AppendEntryLines(std::vector<std::string>& lines, std::string_view stored, TaglineWriting& writing,
                      RunState& state) {
  std::string text = writing.ExpandTagline(stored);
  std::string_view rest = text;
  for (std::size_t breaks = CountBreaks(std::string(stored)); breaks > 0; --breaks) {
    std::size_t at = rest.find(kBreak);
    if (at == std::string_view::npos) break;  // a break that only the count saw: nothing more to split
    lines.push_back(ForReply(rest.substr(0, at), state));
    rest.remove_prefix(at + kBreak.size());
  }
  lines.push_back(ForReply(rest, state));
}

// True when the bytes of `file` from `at` begin with `text`.
bool HoldsAt(files::ByteFile& file, std::uint64_t at, std::string_view text) {
  if (file.Seek(at) != files::kOk) return false;
  std::vector<char> chunk(kCompareChunk);
  while (!text.empty()) {
    std::size_t want = std::min(text.size(), kCompareChunk);
    std::size_t got = 0;
    if (file.Read(chunk.data(), want, &got) != files::kOk || got != want ||
        std::memcmp(chunk.data(), text.data(), want) != 0)
      return false;
    text.remove_prefix(want);
  }
  return true;
}

// Where a tearline block stays.
void ReportKeptBlock(const std::string& blockFile, Ui& ui) { ShowNotice(ui, std::string(kTearlineKeptIn) + blockFile); }

enum class BlockPlace { kInMessage, kMissing, kMessageChanged };

// Where a tearline block cut at `cutAt` by a run that was killed stands now:
// still in the message (the cut was never made, or the block was already put
// back), missing from it (the message holds its head and perhaps the lines
// that run added), or the message is shorter than the head: it was changed since.
BlockPlace PlaceOfBlock(std::string_view messageFile, std::string_view block, std::uint64_t cutAt) {
  files::ByteFile message;
  std::uint64_t messageSize = 0;
  if (message.Open(messageFile, files::ByteFile::Mode::kRead) != files::kOk || message.Size(&messageSize) != files::kOk)
    return BlockPlace::kMessageChanged;
  if (messageSize >= cutAt + block.size() && HoldsAt(message, cutAt, block)) return BlockPlace::kInMessage;
  if (messageSize >= block.size() && HoldsAt(message, messageSize - block.size(), block)) return BlockPlace::kInMessage;
  return messageSize >= cutAt ? BlockPlace::kMissing : BlockPlace::kMessageChanged;
}

// What a tearline block's work file keeps after its first line: the cut point
// on a line of its own, then the block.
struct KeptBlock {
  std::uint64_t cutAt = 0;
  std::string bytes;
};

std::optional<KeptBlock> ParseKeptBlock(std::string_view kept) {
  KeptBlock block;
  const std::size_t end = kept.find('\n');
  if (end == std::string_view::npos ||
      std::from_chars(kept.data(), kept.data() + end, block.cutAt).ptr != kept.data() + end)
    return std::nullopt;
  block.bytes = kept.substr(end + 1);
  return block;
}

// The identity of the message the run works on; none when it is not there.
std::optional<files::FileNode> MessageNode(std::string_view messageFile) {
  return files::NodeOf(files::ResolvePath(messageFile));
}

// Appends the block of state.tearlineFile to the message and removes its
// work file. On failure the block stays, and the answer is what went wrong.
std::string AppendTearlineBlock(std::string_view messageFile, RunState& state) {
  const std::optional<files::FileNode> message = MessageNode(messageFile);
  if (!message) return "Cannot open " + std::string(messageFile) + " !";
  std::string kept;
  std::optional<KeptBlock> block;
  if (files::ReadTiedWorkFile(state.tearlineFile, *message, &kept) != files::KeptWorkFile::kOurs ||
      !(block = ParseKeptBlock(kept)))
    return "Cannot read " + state.tearlineFile + " !";
  files::Replacement replacement;
  if (BeginAppending(messageFile, replacement, state.messageLineEnd) != files::kOk)
    return "Cannot write " + std::string(messageFile) + " !";
  replacement.out().Write(block->bytes);
  if (replacement.Commit() != files::kOk) return "Cannot write " + std::string(messageFile) + " !";
  files::UntieWorkFile(state.tearlineFile);
  files::Remove(state.tearlineFile);
  state.tearlineFile.clear();
  return {};
}

}  // namespace

bool CheckAbortMarker(std::string_view messageFile) {
  LineSearch search = FindFirstLine(messageFile, IsAbortMarker);
  if (search.error != files::kOk) RaiseRuntimeError(search.error);
  if (!search.found) return false;
  if (files::ErrorCode error = CutMessageAt(messageFile, search.offset); error != files::kOk) RaiseRuntimeError(error);
  return true;
}

void DeleteOldTagline(std::string_view messageFile, const Settings& settings, const StandIns& standIns, Ui& ui) {
  ui.QuietLine("Deleting existing taglines..");
  TaglineBlockSearch search = FindTaglineBlock(messageFile, settings, standIns);
  if (search.found) {
    RemoveBlock(messageFile, search);
  } else if (search.proseFound) {
    ShowNotice(ui, kProseKept);
  }
}

bool MessageHasTagline(std::string_view messageFile, const Settings& settings, const StandIns& standIns) {
  return FindTaglineBlock(messageFile, settings, standIns).found;
}

void CutTearline(std::string_view messageFile, const Settings& settings, RunState& state, Ui& ui) {
  NoticeScope notice(ui, kSearchingNotice);
  std::string name(messageFile);
  LineSearch search = FindFirstLine(messageFile, [&](std::string_view line) { return StartsCutBlock(line, settings); });
  if (!search.opened) {
    ui.ErrorBox("Cannot open " + name + " !");
    return;
  }
  if (search.error != files::kOk) {
    ui.ErrorBox("Cannot read " + name + " !");
    return;
  }
  if (!search.found) return;

  // The block goes to disk first, so that it survives whatever happens to the message.
  // The cut point is kept with it, so that a later run can tell whether a
  // block left by a killed run still belongs at the end of the message.
  WorkFile block;
  if (files::CreateTiedWorkFile(messageFile, kTearlineTag, block.writer, &block.name) != files::kOk) {
    ui.ErrorBox(kWorkFileError);
    return;
  }
  block.writer.Write(std::to_string(search.offset) + "\n");
  if (CopyBytesFrom(messageFile, search.offset, block.writer) != files::kOk) {
    ui.ErrorBox("Cannot read " + name + " !");
    return;
  }
  files::ErrorCode written = block.writer.Sync();
  if (files::ErrorCode closed = block.writer.Close(); written == files::kOk) written = closed;
  if (written != files::kOk) {
    ui.ErrorBox(kWorkFileError);
    return;
  }
  files::ErrorCode cut = CutMessageAt(messageFile, search.offset);
  // A reply with other hard links is never replaced (that would split it from
  // them); its block is safe on disk now, so it is cut off in place.
  if (cut == files::kAccessDenied && files::HasOtherLinks(messageFile))
    cut = files::CutInPlace(messageFile, search.offset);
  if (cut != files::kOk) {
    ui.ErrorBox("Cannot truncate " + name);
    return;
  }
  // Absolute, so that the block is found whatever the current directory is by then.
  state.tearlineFile = std::filesystem::path(files::CurrentDirectory()).append(block.Keep()).lexically_normal();
}

void RestoreTearline(std::string_view messageFile, RunState& state, Ui& ui) {
  if (state.tearlineFile.empty()) return;
  NoticeScope notice(ui, kAddingNotice);
  // Each attempt leaves the message old or new, so one that failed on a
  // passing fault may simply be made again; said once, for the last attempt.
  std::string failure = AppendTearlineBlock(messageFile, state);
  if (!failure.empty()) failure = AppendTearlineBlock(messageFile, state);
  if (failure.empty()) return;
  if (files::Exists(state.tearlineFile)) ReportKeptBlock(state.tearlineFile, ui);
  // Said once: the block stays in its work file for the next run to put back,
  // and the end of this run does not try and tell it again.
  state.tearlineFile.clear();
  ui.ErrorBox(failure);
}

namespace {

enum class Recovered { kNothing, kDone, kStays };

// Puts back, removes or reports the block in `blockFile` that a killed run left.
Recovered RecoverBlock(std::string_view messageFile, const std::string& blockFile, const files::FileNode& message,
                       RunState& state, Ui& ui) {
  if (!files::EntryExists(blockFile)) return Recovered::kNothing;
  std::string kept;
  std::optional<KeptBlock> block;
  switch (files::ReadTiedWorkFile(blockFile, message, &kept)) {
    case files::KeptWorkFile::kNotOurs:
      files::SayLeftAlone(blockFile);
      return Recovered::kStays;
    case files::KeptWorkFile::kOtherFile:
      ReportKeptBlock(blockFile, ui);
      return Recovered::kStays;
    case files::KeptWorkFile::kTorn:
      break;
    case files::KeptWorkFile::kOurs:
      block = ParseKeptBlock(kept);
      break;
  }
  if (!block) {
    // Torn while it was begun: the reply is cut only once the block is whole on disk, so it still holds it.
    files::Remove(blockFile);
    return Recovered::kDone;
  }
  switch (PlaceOfBlock(messageFile, block->bytes, block->cutAt)) {
    case BlockPlace::kInMessage:
      files::Remove(blockFile);
      return Recovered::kDone;
    case BlockPlace::kMissing:
      state.tearlineFile = blockFile;
      RestoreTearline(messageFile, state, ui);
      return files::EntryExists(blockFile) ? Recovered::kStays : Recovered::kDone;
    case BlockPlace::kMessageChanged:
      ReportKeptBlock(blockFile, ui);
      return Recovered::kStays;
  }
  return Recovered::kStays;
}

// Absolute, as CutTearline names its blocks, so that the name told is found from anywhere.
std::string AbsoluteName(const std::string& path) {
  return std::filesystem::path(files::CurrentDirectory()).append(path).lexically_normal();
}

}  // namespace

void RecoverTearline(std::string_view messageFile, RunState& state, Ui& ui) {
  const std::string path = files::ResolvePath(messageFile);
  // This run holds the reply's lock: no other run on it can be using these.
  files::RemoveLeftTemporary(path);
  const std::optional<files::FileNode> message = files::NodeOf(path);
  if (!message) return;
  const std::string fixed = AbsoluteName(files::FixedWorkFileName(path, kTearlineTag));
  // A block gets another name only while the fixed one is taken: the
  // directory, which may be large, is read only then.
  if (RecoverBlock(messageFile, fixed, *message, state, ui) != Recovered::kStays) return;
  for (const files::StaleWorkFile& stale : files::FindStaleWorkFiles(path, kTearlineTag))
    if (stale.tag == kTearlineTag) RecoverBlock(messageFile, AbsoluteName(stale.path), *message, state, ui);
}

TaglineBlock ChosenTaglineBlock(const TaglineList& list, const Settings& settings, RunState& state,
                                TaglineWriting& writing) {
  TaglineBlock block;
  AppendEntryLines(block.taglineLines, TaglineText(list, state.chosenIndex), writing, state);
  for (std::size_t j = state.chosenIndex + 1u; TaglineKindAt(list, j) == TaglineKind::kMerge; ++j)
    AppendEntryLines(block.taglineLines, TaglineText(list, j), writing, state);
  block.customLine = ForReply(writing.ExpandMacros(settings.customLine), state);
  return block;
}

void WriteTagline(std::string_view messageFile, const TaglineList& list, const Settings& settings,
                  const RunOptions& options, RunState& state, TaglineWriting& writing, Ui& ui) {
  if (files::IsNullDevice(messageFile) || state.chosenIndex == 0) return;
  writing.CountUsage(TaglineText(list, state.chosenIndex));
  NoticeScope notice(ui, kWritingNotice);
  ui.PlayEventSound(SoundEvent::kSave);

  files::Replacement replacement;
  bool anew = options.importMode && !state.signatureWritten;
  files::ErrorCode error = anew ? replacement.Begin(messageFile, state.messageLineEnd)
                                : BeginAppending(messageFile, replacement, state.messageLineEnd);
  if (error != files::kOk) {
    // Said before the run-time error, so the user knows it is the message that is refused.
    ui.ErrorBox("Cannot write " + std::string(messageFile) + " !");
    RaiseRuntimeError(error);
  }
  files::TextWriter& out = replacement.out();
  out.WriteLine();
  const TaglineBlock block = ChosenTaglineBlock(list, settings, state, writing);
  for (const std::string& line : block.taglineLines) {
    out.Write(kTaglinePrefix);
    out.WriteLine(line);
  }
  out.WriteLine(block.customLine);
  if (settings.checkTearline || !state.tearlineFile.empty()) out.WriteLine();
  if ((error = replacement.Commit()) != files::kOk) RaiseRuntimeError(error);
}

}  // namespace wrf
