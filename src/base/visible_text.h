// Text for a terminal: control bytes shown as visible stand-ins, so text from a file cannot steer the terminal.
#pragma once

#include <string>
#include <string_view>

namespace wrf {

// `text` with every C0 control (0x00-0x1F) as ^@..^_, DEL as ^?, and every
// C1 control as M-^@..M-^_: a byte 0x80-0x9F on its own, or its UTF-8 form
// (C2 80 - C2 9F). Other UTF-8 sequences and other bytes stay as they are.
std::string VisibleText(std::string_view text);

}  // namespace wrf
