// Choosing the taglines file by the message area's identifier or by keywords found in the message.
#include "steps/echo_keywords.h"

#include <cstdint>
#include <string>

#include "base/short_string.h"
#include "base/text_utils.h"
#include "platform/files.h"
#include "records/notice_scope.h"

namespace wrf {
namespace {

// Both searches take a rule's comma-separated items one by one and, at the first hit, write that
// rule's file into the caller's settings; after a miss the settings keep the file they had. The
// two search-key functions wrap these searches and put up an error box where a plain search with
// no rules just returns false. The notice is opened only once the early exits are passed, so a
// skipped search shows none.
constexpr NoticeSpec kEchoIdNotice{DialogId::kEchoIdCheck, "     Checking for EchoIDs...    ", "Checking for EchoIDs."};
constexpr NoticeSpec kKeywordNotice{DialogId::kKeywordCheck, "     Checking for keywords...    ",
                                    "Checking for keywords."};

// Calls `matches` with each item of the comma-separated list, in order, until it says yes.
template <typename Matches>
bool AnyItem(std::string_view items, Matches matches) {
  // One item more than there are commas: "ZEBRA," gives 2, the second one empty, and an empty list
  // still gives one empty item.
  const int count = CountOccurrences(",", items) + 1;
  for (int n = 1; n <= count; ++n) {
    if (matches(NthField(items, ',', static_cast<std::uint8_t>(n)))) return true;
  }
  return false;
}

void Choose(const TaglinesRule& rule, Settings& settings) { settings.taglinesFile = rule.taglinesFile; }

}  // namespace

bool SelectByEchoId(const RunOptions& options, Settings& settings, Ui& ui) {
  // An empty identifier would equal the empty item that a trailing comma leaves, as in
  // "FIDO.CHAT,".
  if (settings.echoIdRules.empty() || options.echoId.empty()) return false;
  NoticeScope notice(ui, kEchoIdNotice);
  for (const TaglinesRule& rule : settings.echoIdRules) {
    if (AnyItem(rule.items, [&](const std::string& item) { return item == options.echoId; })) {
      Choose(rule, settings);
      return true;
    }
  }
  return false;
}

bool SuggestByKeywords(std::string_view messageFile, const RunOptions& options, Settings& settings, Ui& ui) {
  if (options.importMode || settings.keywordRules.empty()) return false;
  files::TextReader message;
  if (message.Open(messageFile) != files::kOk) {
    ui.ErrorBox("Cannot open message file!");
    return false;
  }
  NoticeScope notice(ui, kKeywordNotice);
  std::string line;
  while (message.ReadLine(line)) {
    // Only the line is folded, so a keyword has to be stored in upper case to be found.
    const std::string upper = UpperCase(line);
    for (const TaglinesRule& rule : settings.keywordRules) {
      // An empty item would be found at position 0 of any line.
      auto found = [&](const std::string& item) { return !item.empty() && upper.find(item) != std::string::npos; };
      if (AnyItem(rule.items, found)) {
        Choose(rule, settings);
        return true;
      }
    }
  }
  return false;
}

bool KeywordSearchKey(std::string_view messageFile, const RunOptions& options, Settings& settings, Ui& ui) {
  // Tested before the rules, so import mode gets no error box even when no keywords are defined.
  if (options.importMode) return false;
  if (settings.keywordRules.empty()) {
    ui.ErrorBox("No keywords are defined!");
    return false;
  }
  if (SuggestByKeywords(messageFile, options, settings, ui)) return true;
  ui.ErrorBox("No keywords were found in text!");
  return false;
}

bool EchoIdSearchKey(const RunOptions& options, Settings& settings, Ui& ui) {
  if (settings.echoIdRules.empty()) {
    ui.ErrorBox("No EchoIDs are defined!");
    return false;
  }
  return SelectByEchoId(options, settings, ui);
}

}  // namespace wrf
