// Stand-in pairs: the table of one run's characters outside code page 437.
#include "text/stand_ins.h"

namespace wrf {
namespace {

// Lead bytes of the stand-in pairs, in the order they are given out: control
// bytes whose pictures text files hardly ever use, never one that console
// output acts on (bell, backspace, tab, line feed, carriage return) nor the
// end-of-file and escape bytes.
constexpr std::array<unsigned char, 24> kLeads = {0x1C, 0x1D, 0x1F, 0x1E, 0x17, 0x16, 0x19, 0x18,
                                                  0x12, 0x15, 0x14, 0x13, 0x11, 0x10, 0x0F, 0x0E,
                                                  0x0C, 0x0B, 0x06, 0x05, 0x04, 0x02, 0x01, 0x03};
constexpr unsigned char kSecondBase = 0x80;
constexpr std::size_t kPerLead = 128;

constexpr std::array<int, 32> LeadRanks() {
  std::array<int, 32> ranks{};
  for (int& r : ranks) r = -1;
  for (std::size_t i = 0; i < kLeads.size(); ++i) ranks[kLeads[i]] = static_cast<int>(i);
  return ranks;
}
constexpr std::array<int, 32> kLeadRank = LeadRanks();

int LeadRank(unsigned char b) { return b < 32 ? kLeadRank[b] : -1; }

}  // namespace

bool IsStandInLead(unsigned char byte) { return LeadRank(byte) >= 0; }

std::string StandIns::Intern(char32_t c) {
  Recent& recent = recent_[c % recent_.size()];
  if (recent.character != c) {
    auto [found, added] = codes_.try_emplace(c, characters_.size());
    if (added) {
      if (characters_.size() == kCapacity) {
        codes_.erase(found);
        return "?";
      }
      characters_.push_back(c);
    }
    recent = {c, static_cast<std::uint16_t>(found->second)};
  }
  return {static_cast<char>(kLeads[recent.code / kPerLead]), static_cast<char>(kSecondBase + recent.code % kPerLead)};
}

std::optional<char32_t> StandIns::Lookup(unsigned char lead, unsigned char second) const {
  int rank = LeadRank(lead);
  if (rank < 0 || second < kSecondBase) return std::nullopt;
  std::size_t code = static_cast<std::size_t>(rank) * kPerLead + (second - kSecondBase);
  if (code >= characters_.size()) return std::nullopt;
  return characters_[code];
}

std::optional<char32_t> StandIns::LookupAt(std::string_view text, std::size_t at) const {
  if (at + 1 >= text.size()) return std::nullopt;
  return Lookup(static_cast<unsigned char>(text[at]), static_cast<unsigned char>(text[at + 1]));
}

std::vector<bool> StandInBytes(std::string_view text, const StandIns& standIns) {
  std::vector<bool> inPair(text.size(), false);
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (IsStandInLead(static_cast<unsigned char>(text[i])) && standIns.LookupAt(text, i)) {
      inPair[i] = inPair[i + 1] = true;
      ++i;
    }
  return inPair;
}

std::size_t InsideCutWidth(std::string_view text, std::size_t width, const StandIns& standIns) {
  if (text.size() <= width) return text.size();
  return width > 0 && standIns.LookupAt(text, width - 1) ? width - 1 : width;
}

std::string CutInside(std::string_view text, std::size_t width, const StandIns& standIns) {
  return std::string(text.substr(0, InsideCutWidth(text, width, standIns)));
}

}  // namespace wrf
