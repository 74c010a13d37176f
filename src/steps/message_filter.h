// The pass over the whole message that applies the chosen message status and the Hebrew filter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/random.h"
#include "records/run_state.h"
#include "records/settings.h"
#include "records/ui.h"

namespace wrf {

// The message is read and rewritten in blocks of this size.
inline constexpr std::size_t kFilterBlockSize = 2048;

// Applies a status and the Hebrew filter to consecutive blocks of one file.
class MessageTransform {
 public:
  MessageTransform(std::uint8_t status, const Settings& settings, Random& random, const StandIns& standIns)
      : status_(status), settings_(settings), random_(random), standIns_(standIns) {}
  // True when some byte can change at all.
  bool changes() const { return status_ != 0 || settings_.hebrewFilter; }
  // The next block, transformed. A blank at its start is judged by the last
  // byte of the block before (as transformed); at the very start of the file
  // by a byte that keeps nothing.
  std::string Apply(std::string_view block);
  // Bytes that pass unchanged (an encoded block); the last of them is the
  // byte before the next block.
  void PassUnchanged(std::string_view bytes);

 private:
  std::uint8_t status_;
  const Settings& settings_;
  Random& random_;
  const StandIns& standIns_;
  char previous_ = 'A';
};

// What the filter step works with besides the message and the settings.
struct FilterTools {
  Random& random;
  Console& console;  // for the message when the file cannot be opened
  Ui& ui;
};

// The run's step: a notice while TransformMessage works. Nothing in import mode.
void FilterMessage(std::string_view messageFile, const RunOptions& options, const RunState& state,
                   const Settings& settings, FilterTools tools);

// Rewrites the message, keeping its length and every byte no rule touches;
// an encoded block is touched by none.
// A message that cannot be opened for reading and writing ends the program
// at once, after " Error, couldn't open " and its name on the console.
void TransformMessage(std::string_view messageFile, std::uint8_t status, const Settings& settings, Random& random,
                      const StandIns& standIns, Console& console);

}  // namespace wrf
