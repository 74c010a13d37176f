// The small screen services of a full-screen program: the cursor on and off, text straight into video memory, keeping
// and giving back the user's screen.
#include "textui/screen_services.h"

#include <algorithm>

namespace wrf {

std::uint8_t CellAttribute(int foreground, int background) {
  return static_cast<std::uint8_t>((background & 0x0F) * 16 + (foreground & 0x0F));
}

void ScreenServices::WriteAt(int column, int row, std::string_view text, int foreground, int background) {
  Video::Page& page = video_.page(0);
  const std::uint8_t attribute = CellAttribute(foreground, background);
  std::size_t cell = static_cast<std::size_t>(row - 1) * Video::kColumns + static_cast<std::size_t>(column - 1);
  for (char c : text) {
    if (cell >= page.size()) break;
    page[cell++] = Cell{static_cast<std::uint8_t>(c), attribute};
  }
}

void ScreenServices::SaveScreen() {
  SavedScreen saved;
  std::copy_n(video_.page(0).begin(), saved.cells.size(), saved.cells.begin());
  saved.cursorColumn = crt_.WhereX();
  saved.cursorRow = crt_.WhereY();
  saved.textAttr = crt_.textAttr();
  saved_ = saved;
}

void ScreenServices::RestoreScreen() {
  if (saved_) {
    std::copy(saved_->cells.begin(), saved_->cells.end(), video_.page(0).begin());
    crt_.GotoXY(saved_->cursorColumn, saved_->cursorRow);
    crt_.SetTextAttr(saved_->textAttr);
  }
  ShowCursor();
  crt_.SetFullScreen(false);
  display_.Suspend();
}

}  // namespace wrf
