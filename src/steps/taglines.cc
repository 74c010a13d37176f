// Taglines files: the format, the loaded list, loading, the duplicate test and the write-back.
#include "steps/taglines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

#include "base/path_ops.h"
#include "base/short_string.h"
#include "base/text_lines.h"
#include "platform/crash.h"
#include "platform/files.h"
#include "platform/whole_file.h"
#include "records/notice_scope.h"
#include "steps/normal_texts.h"
#include "steps/pick_index.h"
#include "steps/reply_charset.h"
#include "steps/taglines_line.h"
#include "steps/taglines_parts.h"
#include "text/charset.h"

namespace wrf {
namespace {

constexpr NoticeSpec kReadingNotice{DialogId::kTaglinesReading, "          Reading...", "Reading.."};
constexpr NoticeSpec kUpdatingNotice{DialogId::kTaglinesUpdating, "          Updating...", "Updating.."};

// Splits one file's bytes into a list; memory is asked for before each growth
// of the list or of the duplicate table.
class TaglinesSplit {
 public:
  TaglinesSplit(TaglinesLoad& load, Memory& memory, Charset charset, const StandIns& standIns,
                const EntryGroups* groups)
      : load_(load), memory_(memory), charset_(charset), standIns_(standIns) {
    if (groups) groups_.emplace(*groups);
  }
  // `text` is the bytes the list holds.
  void Run(std::string_view text);

 private:
  // False when the memory for `bytes` more would leave less than the reserve.
  bool MayTake(std::size_t bytes) { return LoadMayTake(memory_, bytes); }
  template <typename T>
  bool RoomForOneMore(std::vector<T>& items);
  bool AddEntry(const ClassifiedLine& line);

  TaglinesLoad& load_;
  Memory& memory_;
  Charset charset_;  // of the file the inside text came from
  const StandIns& standIns_;
  NormalTexts normalTexts_;
  std::optional<GroupRecorder> groups_;
};

// The entry numbers of the duplicate table are 32-bit.
constexpr std::size_t kMostEntries = 0xFFFFFFFEu;
constexpr std::size_t kFirstCapacity = 1024;
constexpr std::size_t kSampleBytes = 16384;

// About how many lines `text` holds, from the line ends of its first bytes
// (LF, or CR in a file without LF), with an eighth more for safety.
std::size_t ExpectedLines(std::string_view text) {
  std::string_view sample = text.substr(0, kSampleBytes);
  std::size_t ends = 0;
  for (char end : {'\n', '\r'}) {
    for (std::size_t at = sample.find(end); at != std::string_view::npos; at = sample.find(end, at + 1)) ++ends;
    if (ends > 0) break;
  }
  if (sample.empty()) return 0;
  double linesPerByte = static_cast<double>(std::max<std::size_t>(ends, 1)) / static_cast<double>(sample.size());
  return static_cast<std::size_t>(static_cast<double>(text.size()) * linesPerByte * 1.125) + 16;
}

template <typename T>
bool TaglinesSplit::RoomForOneMore(std::vector<T>& items) {
  if (items.size() < items.capacity()) return true;
  std::size_t grown = std::max(kFirstCapacity, items.capacity() * 2);
  if (grown > kMostEntries || !MayTake(grown * sizeof(T))) return false;
  items.reserve(grown);
  return true;
}

bool TaglinesSplit::AddEntry(const ClassifiedLine& line) {
  std::vector<Tagline>& entries = load_.list.entries;
  bool normal = line.entry.kind == TaglineKind::kNormal;
  std::uint32_t hash = normal ? NormalTexts::HashOf(line.entry.text) : 0;
  if (line.isPlain && normalTexts_.Contains(line.entry.text, hash, entries)) {
    load_.duplicatesFound = true;
    return true;
  }
  if (!RoomForOneMore(entries)) return false;
  if (normal && normalTexts_.Full()) {
    if (!MayTake(normalTexts_.GrowthBytes())) return false;
    normalTexts_.Grow();
  }
  entries.push_back(line.entry);
  if (normal) normalTexts_.Insert(hash, entries.size() - 1);
  return true;
}

void TaglinesSplit::Run(std::string_view text) {
  TaglineList& list = load_.list;
  TextLines lines(text);
  // Room for every line at once, when memory allows, so most loads never grow
  // the list or the duplicate table; sized by the lines of the file's start,
  // which costs far less than counting them all.
  std::size_t expected = std::min(ExpectedLines(text), kMostEntries);
  if (MayTake(expected * sizeof(Tagline) + NormalTexts::ReserveBytes(expected))) {
    list.entries.reserve(expected);
    normalTexts_.Reserve(expected);
    if (groups_ && MayTake(expected * sizeof(FileRange))) groups_->ranges().reserve(expected);
  }
  for (std::string_view line; lines.Next(line);) {
    const auto start = static_cast<std::size_t>(line.data() - text.data());
    if (groups_) groups_->EndGroupBefore(start);
    line = CutLine(text, line, charset_, standIns_);
    ClassifiedLine classified = Classify(line);
    bool kept = true;
    const std::size_t entriesBefore = list.count();
    if (classified.sort == ClassifiedLine::Sort::kComment) {
      kept = RoomForOneMore(list.comments);
      if (kept) list.comments.push_back({line, list.commentCount() + list.count() + 1});
    } else if (classified.sort == ClassifiedLine::Sort::kEntry) {
      kept = AddEntry(classified);
    }
    if (!kept) {
      load_.loadError = kLoadOutOfMemory;
      return;
    }
    if (groups_) groups_->NoteGroupLine(start, classified, list.count() > entriesBefore);
  }
  if (groups_) groups_->EndGroupBefore(text.size());
}

// Hands out the comment lines for the write-back: the one at a line number,
// or the lowest one not written yet; each exactly once.
class CommentPlacer {
 public:
  explicit CommentPlacer(const std::vector<CommentLine>& comments) : comments_(comments) {
    order_.resize(comments.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::size_t a, std::size_t b) { return comments[a].position < comments[b].position; });
    written_.assign(order_.size(), false);
  }

  const CommentLine* TakeAt(std::size_t lineNumber) {
    auto first = std::lower_bound(order_.begin(), order_.end(), lineNumber,
                                  [&](std::size_t slot, std::size_t n) { return comments_[slot].position < n; });
    for (auto it = first; it != order_.end() && comments_[*it].position == lineNumber; ++it)
      if (const CommentLine* taken = Take(static_cast<std::size_t>(it - order_.begin()))) return taken;
    return nullptr;
  }

  const CommentLine* TakeLowest() {
    while (lowest_ < order_.size() && written_[lowest_]) ++lowest_;
    return lowest_ < order_.size() ? Take(lowest_) : nullptr;
  }

 private:
  const CommentLine* Take(std::size_t rank) {
    if (written_[rank]) return nullptr;
    written_[rank] = true;
    return &comments_[order_[rank]];
  }

  const std::vector<CommentLine>& comments_;
  std::vector<std::size_t> order_;  // comment slots by position, then slot
  std::vector<bool> written_;       // by rank in order_
  std::size_t lowest_ = 0;
};

}  // namespace

TaglinesLoad SplitTaglines(files::FileBytes bytes, Memory& memory, Charset charset, const StandIns& standIns,
                           const EntryGroups* groups) {
  TaglinesLoad load;
  const std::string_view text = load.list.HoldFileBytes(std::move(bytes));
  try {
    if (!SplitInParts(text, PartStarts(text), memory, charset, standIns, groups, load))
      TaglinesSplit(load, memory, charset, standIns, groups).Run(text);
  } catch (const std::bad_alloc&) {
    // The system refused what the free-heap figure promised: keep what was loaded.
    load.loadError = kLoadOutOfMemory;
  }
  return load;
}

namespace {

// The whole file into `bytes`: 0, or the load error. A file that opened and
// then failed to read is a run-time error.
std::uint16_t ReadFileBytes(std::string_view fileName, files::FileBytes& bytes) {
  bool readFailed = false;
  files::ErrorCode error = files::kOk;
  try {
    error = files::ReadWholeFile(fileName, bytes, &readFailed);
  } catch (const std::bad_alloc&) {
    return kLoadOutOfMemory;
  }
  if (readFailed) RaiseRuntimeError(error);
  return static_cast<std::uint16_t>(error);
}

// What a load that writes the pick index needs besides the list.
struct IndexRecording {
  PickIndexHeader header;
  std::vector<FileRange> groups;  // in the inside text, then in the file's bytes
  bool usable = true;
};

// The groups' places in the inside text made places in the file's bytes, by
// the shifts the decoding noted (each place is a line start or the end).
void ShiftToFileBytes(std::vector<FileRange>& groups, const LineShifts& shifts) {
  if (shifts.back().shift == 0) return;  // the text lies where its bytes do
  auto next = shifts.begin() + 1;        // the first noted shift after the place
  std::size_t shift = shifts.front().shift;
  std::size_t shiftEnds = next == shifts.end() ? SIZE_MAX : next->inside;
  auto fileByte = [&](std::uint32_t inside) {
    while (inside >= shiftEnds) {
      shift = next->shift;
      shiftEnds = ++next == shifts.end() ? SIZE_MAX : next->inside;
    }
    return static_cast<std::uint32_t>(inside + shift);
  };
  for (FileRange& group : groups) {
    group.begin = fileByte(group.begin);
    group.end = fileByte(group.end);
  }
}

// A UTF-8 file is decoded where it was read and split as its inside text; a
// code page 437 file is split as it stands.
TaglinesLoad SplitInCharset(std::string_view fileName, files::FileBytes bytes, CharsetSetting charset, Memory& memory,
                            StandIns& standIns, IndexRecording* recording) {
  TaglinesLoad load;
  // Nothing after the first Ctrl-Z counts, so it does not decide the set either.
  bytes.Truncate(std::min(bytes.view().find(kCtrlZ), bytes.view().size()));
  if (recording && bytes.view().size() > kMostIndexedBytes) recording->usable = false;
  IndexRecording* const notingRanges = recording && recording->usable ? recording : nullptr;
  LineShifts shifts;
  FileDecode decode;
  try {
    decode = DecodeFileInPlace(bytes.writable(), charset, standIns, notingRanges ? &shifts : nullptr);
  } catch (const std::bad_alloc&) {
    load.loadError = kLoadOutOfMemory;
    return load;
  }
  if (!decode.overwritten)
    bytes.Truncate(decode.size);
  else if ((load.loadError = ReadFileBytes(fileName, bytes)) != 0)  // its own bytes once more
    return load;
  std::optional<EntryGroups> groups;
  if (notingRanges) groups.emplace(EntryGroups{notingRanges->groups});
  load = SplitTaglines(std::move(bytes), memory, decode.charset, standIns, groups ? &*groups : nullptr);
  load.list.charset = decode.charset;
  load.list.byteOrderMark = decode.byteOrderMark;
  if (recording) {
    recording->header.charset = decode.charset;
    recording->header.byteOrderMark = decode.byteOrderMark;
  }
  if (notingRanges && decode.charset == Charset::kUtf8) ShiftToFileBytes(notingRanges->groups, shifts);
  return load;
}

void LeavePickIndex(std::string_view fileName, std::string_view cacheDirectory, CharsetSetting charset,
                    std::uint16_t loadError, const IndexRecording& recording) {
  if (loadError != 0 || !recording.usable || !IndexServesSetting(recording.header.charset, charset)) return;
  PickIndexHeader header = recording.header;
  header.count = recording.groups.size();
  WritePickIndex(cacheDirectory, header, recording.groups, files::TimestampGranularity(files::ResolvePath(fileName)));
}

}  // namespace

TaglinesLoad ReadTaglines(std::string_view fileName, Ui& ui, Memory& memory, StandIns& standIns, CharsetSetting charset,
                          std::string_view cacheDirectory, std::function<void()>* indexLater) {
  TaglinesLoad load;
  if (fileName.empty()) {
    load.loadError = kLoadNoFileName;
  } else {
    NoticeScope notice(ui, kReadingNotice);
    ui.PlayEventSound(SoundEvent::kRead);
    const files::FileStamp stamp = files::StampOf(fileName);  // before the read: a later change shows
    std::optional<IndexRecording> recording;
    if (!cacheDirectory.empty()) {
      recording.emplace();
      recording->usable = files::IdentityOf(fileName, recording->header.file);
      recording->header.readAt = files::WallClockNow();
    }
    files::FileBytes bytes;
    load.loadError = ReadFileBytes(fileName, bytes);
    if (load.loadError == 0)
      load = SplitInCharset(fileName, std::move(bytes), charset, memory, standIns, recording ? &*recording : nullptr);
    load.stamp = stamp;
    if (recording && indexLater)
      *indexLater = [file = std::string(fileName), cache = std::string(cacheDirectory), charset, error = load.loadError,
                     kept = std::make_shared<IndexRecording>(std::move(*recording))] {
        LeavePickIndex(file, cache, charset, error, *kept);
      };
    else if (recording)
      LeavePickIndex(fileName, cacheDirectory, charset, load.loadError, *recording);
  }
  if (load.loadError == kLoadOutOfMemory)
    load.errorText = "No memory to load all taglines. Some might be lost.";
  else if (fileName.empty())  // said plainly: "Error loading " would name nothing
    load.errorText = "no taglines file is set: DEFAULTTAGFILE";
  else if (load.loadError != 0)
    load.errorText = "Error loading " + std::string(fileName);
  return load;
}

std::optional<TaglinesLoad> ReadIndexedPick(std::string_view fileName, Ui& ui, Memory& memory, StandIns& standIns,
                                            CharsetSetting charset, std::string_view cacheDirectory, Random& random) {
  if (fileName.empty()) return std::nullopt;
  std::optional<IndexedRange> range = ReadRangeThroughIndex(fileName, cacheDirectory, charset, standIns, random);
  if (!range) return std::nullopt;
  TaglinesLoad split = SplitTaglines(files::FileBytes(std::move(range->text)), memory, range->charset, standIns);
  const std::vector<Tagline>& entries = split.list.entries;
  // The range holds its entry's line first; after it only its Merge lines,
  // comment lines and duplicates that the whole load drops.
  if (split.loadError != 0 || entries.empty() || entries.front().kind != TaglineKind::kNormal ||
      (!split.list.comments.empty() && split.list.comments.front().position == 1))
    return std::nullopt;
  TaglinesLoad load;
  load.list.charset = range->charset;
  load.list.Add(entries.front().text, TaglineKind::kNormal);
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].kind == TaglineKind::kMerge)
      load.list.Add(entries[i].text, TaglineKind::kMerge);
    else if (entries[i].kind != TaglineKind::kNormal)
      return std::nullopt;
  }
  NoticeScope notice(ui, kReadingNotice);
  ui.PlayEventSound(SoundEvent::kRead);
  return load;
}

void WriteTaglines(std::string_view fileName, const TaglineList& list, RunState& state, Ui& ui) {
  NoticeScope notice(ui, kUpdatingNotice);
  ui.PlayEventSound(SoundEvent::kSave);
  state.loadError = 0;
  // Locked while it is rewritten; and a file another program changed since
  // it was loaded is not overwritten with the older list (a list that was
  // never loaded from a file has nothing to compare).
  files::FileLock lock;
  lock.Acquire(fileName, nullptr);
  if (state.taglinesStamp != files::FileStamp{} && files::StampOf(fileName) != state.taglinesStamp) {
    ui.ErrorBox(std::string(fileName) + " was changed by another program since it was loaded!");
    state.loadError = files::kAccessDenied;
    return;
  }
  files::Replacement replacement;
  if (files::ErrorCode error = replacement.Begin(fileName); error != files::kOk) {
    state.loadError = static_cast<std::uint16_t>(error);
    return;
  }
  files::TextWriter& out = replacement.out();
  if (list.byteOrderMark) out.Write(kUtf8ByteOrderMark);
  int unwritable = 0;
  auto inFileCharset = [&](std::string_view text) {
    return FromInside(text, list.charset, state.standIns, &unwritable);
  };
  CommentPlacer comments(list.comments);
  std::size_t written = 0;  // entries
  std::size_t total = list.count() + list.commentCount();
  for (std::size_t lineNumber = 1; lineNumber <= total; ++lineNumber) {
    const CommentLine* comment = comments.TakeAt(lineNumber);
    if (comment == nullptr && written < list.count()) {
      const Tagline& entry = list.entries[written++];
      out.Write(TagOfKind(entry.kind));
      out.WriteLine(inFileCharset(entry.text));
      continue;
    }
    if (comment == nullptr) comment = comments.TakeLowest();
    out.WriteLine(inFileCharset(comment->text));
  }
  state.duplicatesFound = false;
  state.loadError = static_cast<std::uint16_t>(replacement.Commit());
  if (state.loadError == 0) state.taglinesStamp = files::StampOf(fileName);
  if (unwritable > 0) ShowUnwritable(ui, unwritable, list.charset);
}

void OfferDuplicateFix(const Settings& settings, const TaglineList& list, RunState& state, Ui& ui) {
  if (!state.duplicatesFound || ui.quiet()) return;
  state.loadError = 0;
  // The window has room for a file's name, not for the directory it lives in.
  QuestionSpec question{DialogId::kDuplicateTaglines,
                        {"", "  Duplicates taglines were found!", "  In file: " + PathNameExt(settings.taglinesFile),
                         "  Would you like to correct that?", "", "         [Y]es    [N]o  ?        "},
                        "YN"};
  if (ui.Ask(question) == 'Y') WriteTaglines(settings.taglinesFile, list, state, ui);
}

void ReenterTaglinesFile(Settings& settings, Ui& ui) {
  PromptSpec prompt{DialogId::kReenterTaglinesFile};
  prompt.text = CutTo(settings.taglinesFile, 74);
  prompt.maxLength = 74;
  prompt.allowed = kFileNameCharacters;
  prompt.upperCase = true;
  prompt.pickerMask = "*.TAG";
  PromptAnswer answer = ui.Prompt(prompt);
  if (!answer.accepted) {
    settings.taglinesFile.clear();
    ui.FatalExit();
  }
  settings.taglinesFile = answer.text;
  ui.HideCursor();
  ui.ResetIdle();
}

}  // namespace wrf
