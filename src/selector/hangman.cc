// The tagline guessing game of Alt-G: a tagline with its letters hidden, guessed a letter at a time against a gallows
// of seven stages.
#include "selector/hangman.h"

#include <string>
#include <vector>

#include "base/short_string.h"
#include "text/key_codes.h"

namespace wrf {
namespace {

constexpr std::size_t kSecretMax = 76;
constexpr WindowRect kGameWindow{1, 10, 80, 20};
constexpr int kGameFrame = 1;
constexpr int kLightGreen = 10;
constexpr int kLightRed = 12;
constexpr int kGallowsColumn = 50;
constexpr int kWrongLettersRow = 5;
constexpr double kClickHertz = 1500;
constexpr unsigned kClickMilliseconds = 50;

// The gallows, drawn part by part as the misses grow: the parts of stage n
// are drawn at the n-th miss, over what stands; blanks leave the cell as it is.
struct GallowsPart {
  int stage;
  int row;
  std::string_view text;  // from column 50 of the window
};
constexpr GallowsPart kGallows[] = {
    {0, 3, " \xDA\xC4\xC4\xC4\xBF"},  // the beam
    {0, 4, "     \xB3"},              // the post
    {0, 5, "     \xB3"},
    {0, 6, "     \xB3"},
    {0, 7, "    \xC4\xC1\xC4"},    // the foot
    {1, 4, " \x01   \xB3"},        // the head
    {2, 5, " \xB3   \xB3"},        // the body
    {3, 5, "\xDA\xC5   \xB3"},     // one arm
    {4, 5, "\xDA\xC5\xBF  \xB3"},  // both arms
    {5, 6, " \xC1   \xB3"},        // hips
    {6, 6, "\xDA\xC1   \xB3"},     // one leg
    {7, 6, "\xDA\xC1\xBF  \xB3"},  // both legs
};

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

class HangmanGame {
 public:
  HangmanGame(std::string_view secret, Dialogs& dialogs, const SoundDevices& sound)
      : secret_(CutTo(secret, kSecretMax)),
        revealMask_(secret_),
        dialogs_(dialogs),
        sound_(sound),
        crt_(dialogs.devices().crt) {}

  void Play();

 private:
  // The next key in upper case; 0 for a key the game does not take.
  unsigned char ReadGuess();
  void Write(int column, int row, std::string_view text, int foreground);
  void DrawGallows(int stage);
  void Reveal(unsigned char letter);
  void Miss(unsigned char letter);
  bool Won() const { return revealMask_.find_first_not_of(' ') == std::string::npos; }
  void End(std::string_view verdict, std::string_view taunt, std::string_view tune);

  std::string secret_;
  std::string revealMask_;
  std::string guessedLetters_;
  std::string wrongLetters_;
  int misses_ = 0;
  Dialogs& dialogs_;
  const SoundDevices& sound_;
  Crt& crt_;
};

void HangmanGame::Play() {
  dialogs_.OpenWindow(kGameWindow, kWhite, kBlue, kGameFrame, dialogs_.settings().explodeWindows, false,
                      "Guess that tagline");
  dialogs_.HideCursor();
  std::string hidden = " " + secret_;
  for (char& c : hidden)
    if (IsLetter(static_cast<unsigned char>(c))) c = '_';
  Write(1, 1, hidden, kWhite);
  for (char& c : revealMask_)
    if (!IsLetter(static_cast<unsigned char>(c))) c = ' ';
  DrawGallows(0);

  for (;;) {
    const unsigned char key = ReadGuess();
    if (key == 0) continue;
    PlayTone(kClickHertz, kClickMilliseconds, sound_);
    if (key == keys::kEscape) break;
    if (UpperCase(secret_).find(static_cast<char>(key)) != std::string::npos)
      Reveal(key);
    else
      Miss(key);
    if (misses_ == kHangmanMisses) {
      End("You failed!! You are not a tagline master!", "You deserved to be HANG!", kHangmanLostTune);
      return;
    }
    if (Won()) {
      End("Yes! You DID IT! So you ARE a tagline master!", "", kHangmanWonTune);
      return;
    }
  }
  dialogs_.CloseWindow();
}

unsigned char HangmanGame::ReadGuess() {
  Keyboard& keyboard = dialogs_.devices().keyboard;
  while (!keyboard.KeyPressed()) dialogs_.IdleTick();
  dialogs_.ResetIdle();
  const unsigned char key = UpperChar(keyboard.ReadKey());
  if (key == 0) {
    keyboard.ReadKey();  // an extended key: its scan code is no letter
    return 0;
  }
  if (key == keys::kEscape) return key;
  if (key < 'A' || key > 'Z' || guessedLetters_.find(static_cast<char>(key)) != std::string::npos) return 0;
  return key;
}

void HangmanGame::Write(int column, int row, std::string_view text, int foreground) {
  crt_.TextColor(foreground);
  crt_.TextBackground(kBlue);
  crt_.GotoXY(column, row);
  crt_.WriteGlyphs(text);
}

void HangmanGame::DrawGallows(int stage) {
  for (const GallowsPart& part : kGallows) {
    if (part.stage != stage) continue;
    for (std::size_t i = 0; i < part.text.size(); ++i)
      if (part.text[i] != ' ') Write(kGallowsColumn + static_cast<int>(i), part.row, part.text.substr(i, 1), kWhite);
  }
}

// Every place of the letter shows the secret's own character, in its own case.
void HangmanGame::Reveal(unsigned char letter) {
  guessedLetters_.push_back(static_cast<char>(letter));
  for (std::size_t p = UpperCase(revealMask_).find(static_cast<char>(letter)); p != std::string::npos;
       p = UpperCase(revealMask_).find(static_cast<char>(letter))) {
    Write(static_cast<int>(p) + 2, 1, secret_.substr(p, 1), kWhite);
    revealMask_[p] = ' ';
  }
}

void HangmanGame::Miss(unsigned char letter) {
  DrawGallows(++misses_);
  guessedLetters_.push_back(static_cast<char>(letter));
  wrongLetters_.push_back(static_cast<char>(letter));
  Write(2 * static_cast<int>(wrongLetters_.size()), kWrongLettersRow, wrongLetters_.substr(wrongLetters_.size() - 1),
        kWhite);
}

void HangmanGame::End(std::string_view verdict, std::string_view taunt, std::string_view tune) {
  Write(2, 1, secret_, kWhite);
  Write(2, 2, verdict, kLightGreen);
  if (!taunt.empty()) Write(2, 3, taunt, kLightRed);
  dialogs_.Present();  // the verdict shows while the tune plays
  PlayTune(tune, sound_);
  dialogs_.CloseWindow();
}

}  // namespace

bool QualifiesForHangman(const TaglineList& list, std::size_t index) {
  return TaglineKindAt(list, index) == TaglineKind::kNormal &&
         (index == list.count() || TaglineKindAt(list, index + 1) == TaglineKind::kNormal) &&
         TaglineText(list, index).size() <= kSecretMax;
}

void StartHangman(const TaglineList& list, Dialogs& dialogs, const SoundDevices& sound) {
  // Drawing entries until one qualifies picks each of them alike; picking
  // among them at once does the same in bounded time.
  std::vector<std::size_t> candidates;
  for (std::size_t i = 1; i <= list.count(); ++i)
    if (QualifiesForHangman(list, i)) candidates.push_back(i);
  if (candidates.empty()) {
    dialogs.ErrorBox("Cannot find matching tagline for playing HangMan");
    return;
  }
  const std::size_t index = candidates[dialogs.devices().random.Below(static_cast<std::uint32_t>(candidates.size()))];
  PlayHangman(TaglineText(list, index), dialogs, sound);
}

void PlayHangman(std::string_view secret, Dialogs& dialogs, const SoundDevices& sound) {
  HangmanGame(secret, dialogs, sound).Play();
}

}  // namespace wrf
