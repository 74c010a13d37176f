// The music-string player: notes, lengths, tempo, octaves and modes, one step every 83 milliseconds on the speaker.
#include "sound/tune_player.h"

#include <cmath>
#include <optional>
#include <string>

#include "base/short_string.h"

namespace wrf {
namespace {

constexpr int kTopIndex = static_cast<int>(kDivisorCount) - 1;
constexpr double kTopDivisor = 149.1475;  // 8000 Hz
constexpr double kStepsWhole = 4368;      // steps of a note of length 1 at tempo 1

// Semitones above C of the letters A to G.
constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};

enum Mode { kStaccato = 6, kNormal = 7, kLegato = 8 };

struct Range {
  unsigned low, high, fallback;
  unsigned Of(std::optional<std::uint16_t> n) const { return n && *n >= low && *n <= high ? *n : fallback; }
};
constexpr Range kLengthRange{1, 64, 4};
constexpr Range kTempoRange{32, 255, 120};

// One music string as the speaker plays it, a step at a time.
class TuneSteps {
 public:
  explicit TuneSteps(std::string_view tune) : tune_(CutTo(tune)), divisors_(BuildDivisorTable()) {}

  // One step; false once the string has ended.
  bool Step();
  double speakerHertz() const { return speakerHertz_; }

 private:
  bool AtEnd() const { return pos_ >= tune_.size(); }
  unsigned char Peek() const { return AtEnd() ? 0 : UpperChar(static_cast<unsigned char>(tune_[pos_])); }
  unsigned char Next() { return AtEnd() ? 0 : UpperChar(static_cast<unsigned char>(tune_[pos_++])); }
  // True when the command produced sound or silence with a length.
  bool Command(unsigned char c);
  void SkipPast(char end);
  // Digits, or nothing for a missing number or an "=...;" reference.
  std::optional<std::uint16_t> ReadNumber();
  void Note(int semitone, int octaveShift);
  // The length number and dots after a note or pause, and how the steps divide.
  void Length();
  void Sound(int index);

  std::string tune_;
  DivisorTable divisors_;
  std::size_t pos_ = 0;
  unsigned length_ = kLengthRange.fallback, tempo_ = kTempoRange.fallback;
  int octave_ = 4;
  int mode_ = kNormal;
  unsigned noteSteps_ = 0, gapSteps_ = 0;
  double speakerHertz_ = 0;
};

bool TuneSteps::Step() {
  if (noteSteps_ > 0 && --noteSteps_ > 0) return true;
  if (gapSteps_ > 0) {
    noteSteps_ = gapSteps_;
    gapSteps_ = 0;
    speakerHertz_ = 0;
    return true;
  }
  if (AtEnd()) {
    speakerHertz_ = 0;
    return false;
  }
  while (!AtEnd() && !Command(Next())) {
  }
  return true;
}

bool TuneSteps::Command(unsigned char c) {
  if (c >= 'A' && c <= 'G') {
    Note(kSemitones[c - 'A'], 0);
    return true;
  }
  const unsigned char after = Peek();
  switch (c) {
    case '>':
    case '<':
      if (after < 'A' || after > 'G') return false;
      ++pos_;
      Note(kSemitones[after - 'A'], c == '>' ? (octave_ <= 5 ? 1 : 0) : (octave_ >= 1 ? -1 : 0));
      return true;
    case 'N': {
      const std::optional<std::uint16_t> n = ReadNumber();
      noteSteps_ = gapSteps_ = 0;
      if (n && *n >= 1 && *n <= kDivisorCount)
        Sound(*n - 1);
      else
        speakerHertz_ = 0;
      return true;
    }
    case 'P':
      Length();
      speakerHertz_ = 0;
      return true;
    case 'L':
      length_ = kLengthRange.Of(ReadNumber());
      return false;
    case 'T':
      tempo_ = kTempoRange.Of(ReadNumber());
      return false;
    case 'O': {
      const std::optional<std::uint16_t> n = ReadNumber();
      octave_ = !n ? 0 : *n > 7 ? 4 : *n;
      return false;
    }
    case 'M':
      Next();
      if (after == 'L') mode_ = kLegato;
      if (after == 'N') mode_ = kNormal;
      if (after == 'S') mode_ = kStaccato;
      return false;
    case 'X':
      SkipPast(';');
      return false;
    default:
      return false;
  }
}

void TuneSteps::SkipPast(char end) {
  while (!AtEnd() && tune_[pos_] != end) ++pos_;
  if (!AtEnd()) ++pos_;
}

std::optional<std::uint16_t> TuneSteps::ReadNumber() {
  if (Peek() == '=') {
    SkipPast(';');
    return std::nullopt;
  }
  if (Peek() < '0' || Peek() > '9') return std::nullopt;
  std::uint16_t value = 0;  // a 16-bit count: longer runs of digits wrap
  while (Peek() >= '0' && Peek() <= '9') value = static_cast<std::uint16_t>(value * 10 + (Next() - '0'));
  return value;
}

void TuneSteps::Note(int semitone, int octaveShift) {
  int index = 12 * (octave_ + octaveShift) + semitone;
  const unsigned char accidental = Peek();
  if (accidental == '#' || accidental == '+') {
    ++pos_;
    if (index < kTopIndex) ++index;
  } else if (accidental == '-') {
    ++pos_;
    if (index > 0) --index;
  }
  Length();
  Sound(index);
}

void TuneSteps::Length() {
  const std::optional<std::uint16_t> n = ReadNumber();
  double value = n && *n >= kLengthRange.low && *n <= kLengthRange.high ? *n : length_;
  while (Peek() == '.') {
    ++pos_;
    value *= 0.75;
  }
  const unsigned steps = static_cast<unsigned>(std::lround(kStepsWhole / (value * tempo_)));
  gapSteps_ = mode_ == kLegato ? 0 : steps * (8 - mode_) / 8;
  noteSteps_ = steps - gapSteps_;
}

// Octave 7 lies above the table: its notes sound an octave lower.
void TuneSteps::Sound(int index) {
  if (index > kTopIndex) index -= 12;
  speakerHertz_ = kTimerClockHertz / divisors_[static_cast<std::size_t>(index)];
}

void ThrowAwayKeys(Keyboard& keyboard) {
  while (keyboard.KeyPressed()) keyboard.ReadKey();
}

}  // namespace

DivisorTable BuildDivisorTable() {
  DivisorTable table{};
  double divisor = kTopDivisor;
  for (int i = kTopIndex; i >= 0; --i) {
    table[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::lround(divisor));
    divisor *= std::pow(2.0, 1.0 / 12);
  }
  return table;
}

void PlayTune(std::string_view tune, const SoundDevices& devices) {
  if (tune.empty()) return;
  TuneSteps steps(tune);
  bool more = true;
  while (more) {
    more = steps.Step();
    devices.audio.Tone(steps.speakerHertz(), kTuneStepMilliseconds);
    devices.clock.Delay(kTuneStepMilliseconds);
  }
  devices.audio.EndTones();
  ThrowAwayKeys(devices.keyboard);
}

void PlayTone(double hertz, unsigned milliseconds, const SoundDevices& devices) {
  devices.audio.Tone(hertz, milliseconds);
  devices.clock.Delay(milliseconds);
  devices.audio.EndTones();
}

}  // namespace wrf
