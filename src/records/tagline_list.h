// The loaded taglines file: entries with their kinds, the comment lines at their line numbers, and the queries on them.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/whole_file.h"
#include "text/charset.h"

namespace wrf {

enum class TaglineKind : std::uint8_t {
  kNormal = 0,
  kAltList = 1,
  kComment = 2,
  kMerge = 3,
  kNoEntry = 4,  // what TaglineKindAt answers for an index without an entry
};

// Texts are views: of the loaded file's bytes, or of the list's own storage
// for a text the user typed or changed (TaglineList::Keep). A text given to an
// entry from anywhere else must outlive the list.
struct Tagline {
  Tagline() = default;
  Tagline(std::string_view text, TaglineKind kind) : text(text), kind(kind) {}
  template <std::size_t N>
  Tagline(const char (&literal)[N], TaglineKind kind) : text(literal, N - 1), kind(kind) {}
  // A string's view would dangle once the string goes: such a text goes
  // through TaglineList::Add, or is passed as a string_view on purpose.
  template <typename S>
  requires std::same_as<std::remove_cvref_t<S>, std::string> Tagline(S&&, TaglineKind)
  = delete;

  std::string_view text;  // <= 255, without its tag
  TaglineKind kind = TaglineKind::kNormal;
};

// A comment or empty line of the file, kept at its line number.
struct CommentLine {
  std::string_view text;     // <= 255, the whole line
  std::size_t position = 0;  // 1-based among the lines the load kept
};

// Holds the bytes every text of the list views. Moving a list keeps its views
// valid; copying one copies the texts into the copy's own storage.
class TaglineList {
 public:
  TaglineList() = default;
  TaglineList(const TaglineList& other);
  TaglineList& operator=(const TaglineList& other);
  TaglineList(TaglineList&& other) noexcept;
  TaglineList& operator=(TaglineList&& other) noexcept;

  std::vector<Tagline> entries;       // entry i (1-based) is entries[i - 1]
  std::vector<CommentLine> comments;  // in file order
  Charset charset = Charset::kCp437;  // the file's own, which the write-back keeps
  bool byteOrderMark = false;         // the file began with a UTF-8 byte-order mark

  std::size_t count() const { return entries.size(); }
  std::size_t commentCount() const { return comments.size(); }

  // Takes the whole file the entries are read from; the view stays valid
  // as long as the list holds them.
  std::string_view HoldFileBytes(files::FileBytes bytes);
  // A copy of `text` in storage the list owns, freed with the list.
  std::string_view Keep(std::string_view text);
  // Entry `index` (1-based) gets a text of its own.
  void SetText(std::size_t index, std::string_view text) { entries[index - 1].text = Keep(text); }
  // Appends an entry with a text of its own.
  void Add(std::string_view text, TaglineKind kind) { entries.push_back({Keep(text), kind}); }

 private:
  static constexpr std::size_t kKeptChunkSize = 16384;

  std::unique_ptr<files::FileBytes> fileBytes_;
  std::vector<std::unique_ptr<char[]>> keptChunks_;
  char* keptNext_ = nullptr;
  std::size_t keptLeft_ = 0;
};

// Index-based queries, 1-based as the list commands and the selector use them.
std::string TaglineText(const TaglineList& list, std::size_t index);  // "\xFF" without an entry
TaglineKind TaglineKindAt(const TaglineList& list, std::size_t index);
bool HasNormalTagline(const TaglineList& list);

}  // namespace wrf
