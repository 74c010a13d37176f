// Stand-in pairs: how inside text keeps a character that code page 437 cannot hold.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wrf {

// The characters outside code page 437 that this run has met, each with its stand-in pair.
class StandIns {
 public:
  static constexpr std::size_t kCapacity = 24 * 128;

  // The pair for `c`, the same pair every time; "?" once the table is full.
  std::string Intern(char32_t c);
  // The character a pair stands for; none when these bytes are no pair of this table.
  std::optional<char32_t> Lookup(unsigned char lead, unsigned char second) const;
  // The character whose pair begins at text[at]; none when none does.
  std::optional<char32_t> LookupAt(std::string_view text, std::size_t at) const;
  std::size_t size() const { return characters_.size(); }

  // The last character typed that code page 437 cannot hold, as its pair.
  void SetTyped(std::string pair) { typed_ = std::move(pair); }
  const std::string& typed() const { return typed_; }

 private:
  std::vector<char32_t> characters_;  // by code: pair (kLeads[code / 128], 80h + code % 128)
  std::unordered_map<char32_t, std::size_t> codes_;
  // The code of the last character met of each value of the low bits: a text
  // repeats the few characters it has outside the code page, which then skip the map.
  struct Recent {
    char32_t character = 0;  // no character of the table (they are all 80h and above)
    std::uint16_t code = 0;
  };
  std::array<Recent, 64> recent_{};
  std::string typed_;
};

// True for a byte that may begin a stand-in pair.
bool IsStandInLead(unsigned char byte);

// For each byte of inside text: true when it is one of a stand-in pair's two bytes.
std::vector<bool> StandInBytes(std::string_view text, const StandIns& standIns);

// The leading `width` bytes of inside text, never splitting a stand-in pair.
std::string CutInside(std::string_view text, std::size_t width, const StandIns& standIns);
// How many bytes of those CutInside keeps.
std::size_t InsideCutWidth(std::string_view text, std::size_t width, const StandIns& standIns);

}  // namespace wrf
