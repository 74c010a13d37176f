// What the table editor draws: the page of eight blocks with the selection, the help line and title, the ASCII table.
#include "tools/wrfxlat/xlat_screen.h"

#include <string>
#include <string_view>

#include "platform/video.h"

namespace wrf {
namespace {

enum Colour {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kRed = 4,
  kLightGrey = 7,  // what cleared cells keep as their foreground
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kWhite = 15,
};

constexpr int kScreenRows = Video::kScreenRows;
constexpr int kLastPageColumn = 78;  // columns 79 and 80 hold the title
constexpr int kTitleColumn = 79;
constexpr std::string_view kTitle = "WRFXlat ver 1.58";
// The four arrow glyphs stand between the two halves.
constexpr std::string_view kHelpLine =
    " F1 - ASCII Table, \x18\x19\x1A\x1B ENTER - Edit, [D]efault/[N]ew/[L]oad/[S]ave  Esc - Quit";

// The three rows of a block: its label and the colour of its fields.
struct BlockLine {
  std::string_view label;
  int labelColour;
  int fieldColour;
};
constexpr BlockLine kBlockLines[] = {
    {"Num:", kGreen, kLightGreen},
    {"Old:", kRed, kLightRed},
    {"New:", kBlue, kLightBlue},
};

constexpr int kFieldWidth = 5;

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The three five-cell texts of one code's field.
std::string FieldText(int line, int code, const XlatTable& table) {
  switch (line) {
    case 0: {
      std::string digits = std::to_string(code);
      return " " + std::string(3 - digits.size(), '0') + digits + " ";
    }
    case 1:
      return "  " + std::string(1, static_cast<char>(code)) + "  ";
    default:
      return "  " + std::string(1, static_cast<char>(table[static_cast<std::size_t>(code)])) + "  ";
  }
}

void DrawField(ScreenServices& screen, const XlatTable& table, int code, int blockRow, int background) {
  for (int line = 0; line < 3; ++line)
    screen.WriteAt(FieldColumn(code % kCodesPerBlock), FirstBlockScreenRow(blockRow) + line,
                   FieldText(line, code, table), kBlockLines[line].fieldColour, background);
}

void DrawBlock(ScreenServices& screen, const XlatTable& table, int blockRow, int firstCode) {
  for (int line = 0; line < 3; ++line)
    screen.WriteAt(1, FirstBlockScreenRow(blockRow) + line, kBlockLines[line].label, kBlockLines[line].labelColour,
                   kBlack);
  int code = firstCode;
  for (; code < firstCode + kCodesPerBlock && code < kXlatCodes; ++code)
    DrawField(screen, table, code, blockRow, kBlack);
  // The short last block: blank from behind its last field to the title columns.
  if (code == kXlatCodes) {
    const int from = FieldColumn((code - 1) % kCodesPerBlock) + kFieldWidth;
    for (int line = 0; line < 3; ++line)
      screen.WriteAt(from, FirstBlockScreenRow(blockRow) + line,
                     std::string(static_cast<std::size_t>(kLastPageColumn - from + 1), ' '), kLightGrey, kBlack);
  }
}

// Where the ASCII table shows code `code`: 23 rows from row 2, twelve groups.
int AsciiRow(int code) { return code % 23 + 2; }
int AsciiColumn(int code) {
  const int group = code / 23;
  return group < 4 ? 6 * group + 1 : 7 * group - 3;
}

}  // namespace

void DrawXlatFrame(ScreenServices& screen) {
  screen.WriteAt(1, kScreenRows, Padded(std::string(kHelpLine), Video::kColumns), kWhite, kBlue);
  for (int row = 1; row < kScreenRows; ++row) {
    const std::size_t index = static_cast<std::size_t>(row - 1);
    const char title = index < kTitle.size() ? kTitle[index] : ' ';
    screen.WriteAt(kTitleColumn, row, std::string{title, ' '}, kWhite, kBlue);
  }
}

void DrawXlatPage(ScreenServices& screen, const XlatTable& table, const XlatCursor& cursor) {
  for (int blockRow = 1; blockRow <= kBlocksPerPage; ++blockRow) {
    const int firstCode = cursor.pageStart + (blockRow - 1) * kCodesPerBlock;
    if (firstCode < kXlatCodes) DrawBlock(screen, table, blockRow, firstCode);
  }
  DrawField(screen, table, cursor.selectedCode, SelectedBlockRow(cursor), kBlue);
}

void DrawAsciiTable(ScreenServices& screen) {
  const std::string blankRow(Video::kColumns, ' ');
  for (int row = 1; row <= kScreenRows; ++row) screen.WriteAt(1, row, blankRow, kLightGrey, kBlack);
  screen.WriteAt(1, 1, Padded("                     ASCII table (characters from 0 to 255):", Video::kColumns), kWhite,
                 kBlue);
  for (int code = 0; code < kXlatCodes; ++code) {
    std::string number = std::to_string(code);
    std::string text = std::string(3 - number.size(), ' ') + number + "-" + static_cast<char>(code);
    screen.WriteAt(AsciiColumn(code), AsciiRow(code), text, kLightCyan, kBlack);
  }
  screen.WriteAt(1, kScreenRows,
                 Padded("               Press any key to return the to the chars editor...", Video::kColumns), kWhite,
                 kBlue);
}

}  // namespace wrf
