// The three fixed pages of the selector's help window.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace wrf {

// Holds the fixed text of the help window and the table through which the window and its tests
// reach it. The pages differ in length, so kHelpPages stores spans over the page arrays, which are
// constants that live for the whole run. Page numbers start at 1, so page n is kHelpPages[n - 1],
// and the count is also the limit at which paging stops.
inline constexpr int kHelpPageCount = 3;

// Page 2 calls Alt-F1 upcase and Alt-F2 lowcase although the keys do the
// opposite; the pages are kept as users have always read them.
inline constexpr std::array<std::string_view, 16> kHelpPage1 = {
    "",
    "                F1  - This help screen",
    "                F2  - Save taglines to memory+disk",
    "                F3  - Save taglines to memory",
    "                F4  - Toggle special message status",
    "                F5  - Toggle tear line check",
    "                F6  - Use the suggestion method",
    "                F7  - Search for EchoIDs",
    "                F8  - Select random w/o confirom",
    "                F9  - Run external editor",
    "                F10 - Add tagline to memory/disk",
    "",
    "      \x18\x19/PgUp/PgDn/Home/End - Move to select tagline",
    "      [ENTER]               - Select tagline and exit",
    "      [ESC]                 - Exit without choosing tagline",
    "      [DEL]                 - Remove tagline",
};

// Lines that name keys here name two side by side, yet must stay shorter than 68 characters to fit
// the window.
inline constexpr std::array<std::string_view, 10> kHelpPage2 = {
    "",
    "  Alt-F1  - Upcase tagline         Alt-F2  - Lowcase tagline",
    "  Alt-F3  - Make greek characters  Alt-F4  - Mixedcase tagline",
    "  Alt-F5  - Flip the tagline       Alt-F6  - Remove spaces",
    "  Alt-F7  - Use XlatTable          Alt-F8  - Remove vowels",
    "  Alt-F9  - Pot luck the tagline   Alt-F10 - Add garbage",
    "",
    "  Ctrl-F1 - Use ROT13 encryption   Ctrl-F2 - Make capital words",
    "  Ctrl-F3 - Replace spaces w/ -    Ctrl-F4 - Remove unneeded spaces",
    "  Ctrl-F5 - Right tagline          Ctrl-F6 - Left tagline",
};

inline constexpr std::array<std::string_view, 13> kHelpPage3 = {
    "",
    "    Alt-0..9 - Load alternate lists",
    "    Alt-D - Shell to DOS",
    "    Alt-E - Edit tagline",
    "    Alt-F - Find text in tagline",
    "    Alt-L - Load alternate list",
    "    Alt-N - Create new file",
    "    Alt-R - Choose random w/ confirm",
    "    Alt-S - Change singature file",
    "    Alt-T - Sort taglines",
    "    Alt-Q - Find next matching tagline",
    "    Alt-X - Immiedate exit",
    "    Alt-Z - Change zinger string",
};

// A new page must be listed here and counted in kHelpPageCount: more spans than the count do not
// compile, and fewer would leave empty pages at the end.
inline constexpr std::array<std::span<const std::string_view>, kHelpPageCount> kHelpPages = {kHelpPage1, kHelpPage2,
                                                                                             kHelpPage3};

}  // namespace wrf
