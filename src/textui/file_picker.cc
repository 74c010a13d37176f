// The "List:" window that the file-name prompts open with F3: browse directories, choose a file.
#include "textui/file_picker.h"

#include <vector>

#include "base/path_ops.h"
#include "base/short_string.h"
#include "base/text_utils.h"
#include "text/key_codes.h"
#include "textui/directory_listing.h"

namespace wrf {
namespace {

constexpr WindowRect kPickerRect{10, 12, 27, 22};
// A notch of the mouse wheel moves the highlight as this many Up or Down keys.
constexpr int kWheelLines = 3;
constexpr int kListLines = 9;
constexpr int kListLeft = 11;
constexpr int kListRight = 26;
constexpr int kListTop = 13;  // screen row of list line 1
constexpr int kListBottom = kListTop + kListLines - 1;
constexpr int kArrowColumn = 27;
constexpr unsigned char kUpArrow = 0x18;
constexpr unsigned char kDownArrow = 0x19;
constexpr int kPageStep = 8;
constexpr unsigned kHeldButtonRepeatMs = 50;
constexpr int kMouseUnitsPerCell = 8;

std::string Shown(const FileEntry& entry) { return entry.isDirectory ? "<" + entry.name + ">" : entry.name; }

class Picker {
 public:
  Picker(Dialogs& dialogs, std::string directory, std::string mask)
      : dialogs_(dialogs), devices_(dialogs.devices()), directory_(std::move(directory)), mask_(std::move(mask)) {
    // Reading here lets FilePicker ask empty() before any window opens.
    ReadEntries();
  }

  bool empty() const { return entries_.empty(); }
  // The window's loop; the result is the chosen path or empty.
  std::string Run();

 private:
  int count() const { return static_cast<int>(entries_.size()); }
  void ReadEntries();
  void Draw();
  void DrawLine(int line, std::string_view text, int background);
  // A click in the list; true when it chose the highlighted entry.
  bool Click();
  void Move(unsigned char scanCode);
  // Enter on the highlighted entry: true when it was a file, now the result.
  bool Choose();

  Dialogs& dialogs_;
  const DialogDevices& devices_;
  std::string directory_;  // ends in "/"
  std::string mask_;
  std::vector<FileEntry> entries_;
  int current_ = 1;
  int top_ = 1;
  int row_ = 1;
  // Stays empty unless Choose() takes a file, which is how Esc comes to return the empty string.
  std::string result_;
};

void Picker::ReadEntries() {
  entries_ = ReadDirectory(directory_, mask_, devices_.memory);
  current_ = top_ = row_ = 1;
}

void Picker::DrawLine(int line, std::string_view text, int background) {
  // Padding to 16 columns (26 - 11 + 1) wipes what a longer name left on the line.
  dialogs_.WriteAt(kListLeft, kListTop + line - 1, PadRight(text, kListRight - kListLeft + 1), kWhite, background);
}

void Picker::Draw() {
  for (int line = 1; line <= kListLines; ++line) {
    int index = top_ + line - 1;
    DrawLine(line, index <= count() ? Shown(entries_[index - 1]) : "", kBlue);
  }
  if (!empty()) DrawLine(row_, Shown(entries_[current_ - 1]), kRed);
}

bool Picker::Click() {
  int line = devices_.mouse.MouseY() / kMouseUnitsPerCell + 1 - (kListTop - 1);
  int index = top_ + line - 1;
  if (index > count()) return false;
  // Compared before `current_` changes, so a first click only moves the highlight and a second on
  // the same entry chooses it.
  bool chosen = index == current_;
  current_ = index;
  row_ = line;
  // Without the wait, the loop could see the same press again and take it as the second click.
  dialogs_.WaitForButtonsUp();
  return chosen;
}

void Picker::Move(unsigned char scanCode) {
  if (empty()) return;
  if (scanCode == keys::kWheelUp || scanCode == keys::kWheelDown) {
    for (int line = 0; line < kWheelLines; ++line) Move(scanCode == keys::kWheelUp ? keys::kUp : keys::kDown);
    return;
  }
  switch (scanCode) {
    case keys::kUp:
      if (current_ > 1) --current_, --row_;
      break;
    case keys::kDown:
      if (current_ < count()) ++current_, ++row_;
      break;
    case keys::kPageUp:
      if (current_ - kPageStep > kPageStep) {
        current_ -= kPageStep;
        top_ -= kPageStep;
      } else if (current_ - kPageStep >= 1) {
        current_ -= kPageStep;
        top_ = 1;
        row_ = current_;
      } else {
        current_ = top_ = row_ = 1;
      }
      break;
    case keys::kPageDown:
      if (current_ < count()) {
        if (current_ + kPageStep <= count()) {
          current_ += kPageStep;
          top_ += kPageStep;
        } else {
          top_ = current_;
          current_ = count();
          row_ = current_ - top_ + 1;
        }
      }
      break;
    case keys::kHome:
      current_ = top_ = row_ = 1;
      break;
    case keys::kEnd:
      if (count() <= top_ + kPageStep) {
        current_ = count();
        row_ = current_ - top_ + 1;
      } else {
        current_ = count();
        top_ = count() - (kPageStep - 1);
        row_ = kPageStep;
      }
      break;
    default:
      break;
  }
  // Only the single Up and Down steps can leave the list, by one line at most, so one scroll step
  // is enough.
  if (row_ > kListLines) {
    ++top_;
    row_ = kListLines;
  }
  if (row_ < 1) {
    --top_;
    row_ = 1;
  }
}

bool Picker::Choose() {
  // `current_` stays 1 in an empty list, so the index below would be past the end.
  if (empty()) return false;
  const FileEntry& entry = entries_[current_ - 1];
  if (!entry.isDirectory) {
    result_ = CutTo(directory_ + entry.name);
    return true;
  }
  if (entry.name == "..") {
    // The closing slash goes first, or the loop would stop on it at once: "/a/b/" becomes "/a/b",
    // then "/a/".
    directory_.pop_back();
    while (!directory_.empty() && directory_.back() != '/') directory_.pop_back();
  } else {
    directory_ += entry.name + "/";
  }
  // `entry` refers into entries_, so it must not be used once this call has replaced them.
  ReadEntries();
  return false;
}

std::string Picker::Run() {
  dialogs_.OpenWindow(kPickerRect, kWhite, kBlue, kSingleFrame, "List:");
  dialogs_.HideCursor();
  Draw();
  dialogs_.WriteAt(kArrowColumn, kListTop, std::string(1, static_cast<char>(kUpArrow)), kWhite, kBlue);
  dialogs_.WriteAt(kArrowColumn, kListBottom, std::string(1, static_cast<char>(kDownArrow)), kWhite, kBlue);

  for (bool done = false; !done;) {
    dialogs_.ResetIdle();
    MouseServices& mouse = devices_.mouse;
    Keyboard& keyboard = devices_.keyboard;
    const bool buttonDown = mouse.MouseButtons() != 0;
    keyboard.LimitNextWait(-1);  // the picker has nothing to do until input comes
    bool redraw = true;
    bool enter = false;
    if (buttonDown && mouse.MouseInArea(kListLeft, kListTop, kListRight, kListBottom)) {
      enter = Click();
    } else if (buttonDown && mouse.MouseInArea(kArrowColumn, kListTop, kArrowColumn, kListTop)) {
      Move(keys::kUp);
    } else if (buttonDown && mouse.MouseInArea(kArrowColumn, kListBottom, kArrowColumn, kListBottom)) {
      Move(keys::kDown);
    } else if (keyboard.KeyPressed()) {
      unsigned char key = keyboard.ReadKey();
      if (key == 0) {
        Move(keyboard.ReadKey());
      } else {
        redraw = false;
        enter = key == keys::kEnter;
        done = key == keys::kEscape;
      }
    } else {
      redraw = false;
    }
    // Enter and a click on the highlighted line meet here. An entered directory has to be drawn; a
    // chosen file ends the loop, so nothing is.
    if (enter) {
      done = Choose();
      redraw = !done;
    }
    if (redraw) {
      Draw();
      if (mouse.MouseButtons() != 0) dialogs_.HeldButtonPause(kHeldButtonRepeatMs);
    }
  }
  dialogs_.CloseWindow();
  dialogs_.HideCursor();
  return result_;
}

}  // namespace

std::string FilePicker(Dialogs& dialogs, std::string_view searchPath) {
  // Only the given text is raised to upper case; the current directory is added afterwards.
  std::string path = ExpandPath(UpperCase(searchPath), files::CurrentDirectory());
  std::string directory = path.substr(0, path.rfind('/') + 1);
  Picker picker(dialogs, directory, PathNameExt(path));
  if (picker.empty()) return {};
  return picker.Run();
}

}  // namespace wrf
