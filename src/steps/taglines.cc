// Taglines files: the format, the loaded list, loading, the duplicate test and the write-back.
#include "steps/taglines.h"

#include <algorithm>
#include <array>

#include "base/path_ops.h"
#include "base/short_string.h"
#include "records/notice_scope.h"
#include "platform/crash.h"
#include "platform/files.h"

namespace wrf {
namespace {

constexpr std::size_t kTagWidth = 20;
constexpr std::string_view kCookiePrefix = "<COOKIE>";

struct KnownTag {
  std::string_view tag;
  TaglineKind kind;
};
constexpr std::array<KnownTag, 3> kKnownTags = {{
    {"[COMMENT]", TaglineKind::kComment},
    {"[ALTLIST]", TaglineKind::kAltList},
    {"[MERGE]", TaglineKind::kMerge},
}};

// An unknown tag is dropped and its entry becomes an ordinary tagline.
TaglineKind KindOfTag(std::string_view tag) {
  std::string upper = UpperCase(tag);
  for (const KnownTag& known : kKnownTags)
    if (upper == known.tag) return known.kind;
  return TaglineKind::kNormal;
}

std::string_view TagOfKind(TaglineKind kind) {
  for (const KnownTag& known : kKnownTags)
    if (kind == known.kind) return known.tag;
  return {};
}

constexpr NoticeSpec kReadingNotice{20, 50, "          Reading...", "Reading.."};
constexpr NoticeSpec kUpdatingNotice{20, 50, "          Updating...", "Updating.."};

// What one line of a taglines file is.
struct ClassifiedLine {
  enum class Sort { kComment, kEntry, kIgnored } sort;
  Tagline entry;         // for kEntry
  bool isPlain = false;  // an untagged tagline, which takes the duplicate test
};

ClassifiedLine Classify(std::string_view line) {
  if (line.empty() || line.front() == ';') return {ClassifiedLine::Sort::kComment, {}};
  if (line.front() == '[') {
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) return {ClassifiedLine::Sort::kIgnored, {}};
    std::string_view tag = line.substr(0, std::min(close + 1, kTagWidth));
    return {ClassifiedLine::Sort::kEntry, {std::string(line.substr(tag.size())), KindOfTag(tag)}};
  }
  return {ClassifiedLine::Sort::kEntry, {std::string(line), TaglineKind::kNormal}, true};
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
    auto first = std::lower_bound(order_.begin(), order_.end(), lineNumber, [&](std::size_t slot, std::size_t n) {
      return comments_[slot].position < static_cast<long>(n);
    });
    for (auto it = first; it != order_.end() && comments_[*it].position == static_cast<long>(lineNumber); ++it)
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

bool IsDuplicateLine(std::string& line, const NormalTexts& loaded) {
  if (StartsWithUpper(line, kCookiePrefix)) {
    line.erase(0, kCookiePrefix.size());
    return false;
  }
  return loaded.contains(line);
}

void ReadTaglines(std::string_view fileName, TaglineList& list, RunState& state, Ui& ui, Memory& memory) {
  if (fileName.empty()) {
    state.loadError = kLoadNoFileName;
    return;
  }
  NoticeScope notice(ui, kReadingNotice);
  ui.PlayEventSound(SoundEvent::kRead);
  state.loadError = 0;
  state.duplicatesFound = false;
  list.entries.clear();
  list.comments.clear();
  list.entries.reserve(TaglineList::kSlots);

  files::TextReader reader;
  if (files::ErrorCode error = reader.Open(fileName); error != files::kOk) {
    state.loadError = static_cast<std::uint16_t>(error);
    return;
  }
  NormalTexts normalTexts;
  std::string line;
  while (reader.ReadLine(line)) {
    if (memory.FreeHeap() < kLoadHeapReserve) {
      state.loadError = kLoadOutOfMemory;
      return;
    }
    ClassifiedLine classified = Classify(line);
    if (classified.sort == ClassifiedLine::Sort::kIgnored) continue;
    if (classified.sort == ClassifiedLine::Sort::kComment) {
      if (list.commentCount() == TaglineList::kSlots) {
        state.loadError = kLoadOutOfMemory;
        return;
      }
      auto position = static_cast<std::int16_t>(list.commentCount() + list.count() + 1);
      list.comments.push_back({line, position});
      continue;
    }
    if (classified.isPlain && IsDuplicateLine(classified.entry.text, normalTexts)) {
      state.duplicatesFound = true;
      continue;
    }
    if (list.count() == TaglineList::kSlots) {
      state.loadError = kLoadOutOfMemory;
      return;
    }
    list.entries.push_back(std::move(classified.entry));
    if (list.entries.back().kind == TaglineKind::kNormal) normalTexts.insert(list.entries.back().text);
  }
  if (reader.error() != files::kOk) RaiseRuntimeError(reader.error());
}

void WriteTaglines(std::string_view fileName, const TaglineList& list, RunState& state, Ui& ui) {
  NoticeScope notice(ui, kUpdatingNotice);
  ui.PlayEventSound(SoundEvent::kSave);
  state.loadError = 0;
  files::Replacement replacement;
  if (files::ErrorCode error = replacement.Begin(fileName); error != files::kOk) {
    state.loadError = static_cast<std::uint16_t>(error);
    return;
  }
  files::TextWriter& out = replacement.out();
  CommentPlacer comments(list.comments);
  std::size_t written = 0;  // entries
  std::size_t total = list.count() + list.commentCount();
  for (std::size_t lineNumber = 1; lineNumber <= total; ++lineNumber) {
    const CommentLine* comment = comments.TakeAt(lineNumber);
    if (comment == nullptr && written < list.count()) {
      const Tagline& entry = list.entries[written++];
      out.Write(TagOfKind(entry.kind));
      out.WriteLine(entry.text);
      continue;
    }
    if (comment == nullptr) comment = comments.TakeLowest();
    out.WriteLine(comment->text);
  }
  state.duplicatesFound = false;
  state.loadError = static_cast<std::uint16_t>(replacement.Commit());
}

void OfferDuplicateFix(const Settings& settings, const TaglineList& list, RunState& state, Ui& ui) {
  if (!state.duplicatesFound || ui.quiet()) return;
  state.loadError = 0;
  // The window has room for a file's name, not for the directory it lives in.
  QuestionSpec question{22, 8, 58, 16,
                        {"", "  Duplicates taglines were found!", "  In file: " + PathNameExt(settings.taglinesFile),
                         "  Would you like to correct that?", "", "         [Y]es    [N]o  ?        "},
                        "YN"};
  if (ui.Ask(question) == 'Y') WriteTaglines(settings.taglinesFile, list, state, ui);
}

void ReenterTaglinesFile(Settings& settings, Ui& ui) {
  PromptSpec prompt;
  prompt.title = "Load File:";
  prompt.hint = " Re-enter taglines filename, [ESC] to abort program, [F3] for files table.";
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
