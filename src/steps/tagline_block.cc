// Telling a tagline block that Wrenfold wrote from the user's own lines that happen to begin with "... ".
#include "steps/tagline_block.h"

#include <string>

#include "text/charset.h"

namespace wrf {
namespace {

constexpr std::string_view kSignatureDashes = "-- ";

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

bool IsTaglineLine(std::string_view line) { return line.starts_with(kTaglinePrefix); }

bool IsTearline(std::string_view line) {
  std::string head(line.substr(0, 4));
  if (head.size() < 4) head.push_back(' ');
  return head == "--- " || head == "-!- ";
}

bool IsSignatureDashes(std::string_view line, const Settings& settings) {
  return settings.signatureDashes && line == kSignatureDashes;
}

bool StartsCutBlock(std::string_view line, const Settings& settings) {
  return (settings.checkTearline && IsTearline(line)) || IsSignatureDashes(line, settings);
}

namespace {

// The custom line as written into a reply of one character set.
bool IsCustomLineIn(std::string_view line, std::string_view customLine) {
  const std::size_t firstMacro = customLine.find('@');
  if (firstMacro == std::string_view::npos) return line == customLine;
  const std::string_view prefix = customLine.substr(0, firstMacro);
  const std::string_view suffix = customLine.substr(customLine.rfind('@') + 1);
  return line.size() >= prefix.size() + suffix.size() && line.starts_with(prefix) && line.ends_with(suffix);
}

}  // namespace

// The setting is inside text; the reply holds it in code page 437 or in UTF-8.
bool IsCustomLine(std::string_view line, std::string_view customLineSetting, const StandIns& standIns) {
  return IsCustomLineIn(line, customLineSetting) ||
         IsCustomLineIn(line, FromInside(customLineSetting, Charset::kUtf8, standIns));
}

void TaglineBlockFinder::StartAt(std::string_view line, std::uint64_t lineStart) {
  if (!IsTaglineLine(line)) return;
  stage_ = Stage::kTaglineLines;
  candidate_ = lineStart;
}

bool TaglineBlockFinder::Take(std::string_view line, std::uint64_t lineStart) {
  switch (stage_) {
    case Stage::kSearching:
      StartAt(line, lineStart);
      return true;
    case Stage::kTaglineLines:
      if (IsTaglineLine(line)) return true;
      if (IsCustomLine(line, settings_.customLine, standIns_)) {
        stage_ = Stage::kAfterCustomLine;
      } else {
        result_.proseFound = true;
        stage_ = Stage::kSearching;
      }
      return true;
    case Stage::kAfterCustomLine:
      if (IsBlank(line)) return true;
      // What a tearline or signature block holds is not the user's text above the tagline.
      if (IsSignatureDashes(line, settings_)) {
        result_.signatureOffset = lineStart;
        return false;
      }
      if (IsTearline(line)) return false;
      result_.proseFound = true;
      stage_ = Stage::kSearching;
      StartAt(line, lineStart);
      return true;
  }
  return true;
}

TaglineBlockSearch TaglineBlockFinder::Finish() {
  if (stage_ == Stage::kAfterCustomLine) {
    result_.found = true;
    result_.offset = candidate_;
  } else if (stage_ == Stage::kTaglineLines) {
    result_.proseFound = true;
  }
  stage_ = Stage::kSearching;
  return result_;
}

}  // namespace wrf
