// The loaded taglines file: the storage its texts view, and the queries on it.
#include "records/tagline_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace wrf {

// The copied entries and comments still view the other list's storage until the loops below
// replace each view. The file bytes are not copied; their texts land in this list's own chunks.
TaglineList::TaglineList(const TaglineList& other)
    : entries(other.entries), comments(other.comments), charset(other.charset), byteOrderMark(other.byteOrderMark) {
  for (Tagline& entry : entries) entry.text = Keep(entry.text);
  for (CommentLine& comment : comments) comment.text = Keep(comment.text);
}

TaglineList& TaglineList::operator=(const TaglineList& other) {
  // The copy is built in full before the move, so an allocation that throws leaves this list as it
  // was.
  if (this != &other) *this = TaglineList(other);
  return *this;
}

TaglineList::TaglineList(TaglineList&& other) noexcept { *this = std::move(other); }

TaglineList& TaglineList::operator=(TaglineList&& other) noexcept {
  if (this == &other) return *this;
  entries = std::exchange(other.entries, {});
  comments = std::exchange(other.comments, {});
  charset = other.charset;
  byteOrderMark = other.byteOrderMark;
  // Only the pointer changes hands. The FileBytes object stays at its address, so views into a
  // short string's inner buffer stay valid.
  fileBytes_ = std::move(other.fileBytes_);
  keptChunks_ = std::exchange(other.keptChunks_, {});
  // The source must lose its write position too, or its next Keep would write into a chunk this
  // list now owns.
  keptNext_ = std::exchange(other.keptNext_, nullptr);
  keptLeft_ = std::exchange(other.keptLeft_, 0);
  return *this;
}

std::string_view TaglineList::HoldFileBytes(files::FileBytes bytes) {
  // Holding a second file frees the first one's bytes, and with them whatever texts still view
  // them.
  fileBytes_ = std::make_unique<files::FileBytes>(std::move(bytes));
  return fileBytes_->view();
}

std::string_view TaglineList::Keep(std::string_view text) {
  if (text.size() > keptLeft_) {
    // A text longer than a chunk gets one of exactly its size: 40000 bytes leave nothing over, so
    // a following "typed" opens a chunk of 16384 and leaves 16379. Full chunks are never resized,
    // which keeps earlier views valid.
    std::size_t size = std::max(text.size(), kKeptChunkSize);
    keptChunks_.push_back(std::make_unique<char[]>(size));
    keptNext_ = keptChunks_.back().get();
    keptLeft_ = size;
  }
  // An empty text may come before the first chunk exists, when keptNext_ is null, and memcpy must
  // not be given a null pointer.
  if (!text.empty()) std::memcpy(keptNext_, text.data(), text.size());
  std::string_view kept(keptNext_, text.size());
  keptNext_ += text.size();
  keptLeft_ -= text.size();
  return kept;
}

std::string TaglineText(const TaglineList& list, std::size_t index) {
  // Zero is tested first because index - 1 would wrap around to a huge position.
  if (index == 0 || index > list.count()) return "\xFF";
  return std::string(list.entries[index - 1].text);
}

TaglineKind TaglineKindAt(const TaglineList& list, std::size_t index) {
  if (index == 0 || index > list.count()) return TaglineKind::kNoEntry;
  return list.entries[index - 1].kind;
}

bool HasNormalTagline(const TaglineList& list) {
  return std::any_of(list.entries.begin(), list.entries.end(),
                     [](const Tagline& entry) { return entry.kind == TaglineKind::kNormal; });
}

}  // namespace wrf
