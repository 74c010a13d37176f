// Facts about the message being answered, from its quote marker line or a script.
#pragma once

#include <string>

namespace wrf {

struct MessageInfo {
  std::string fromName;   // <= 70
  std::string toName;     // <= 70
  std::string subject;    // <= 70
  std::string quoteTime;  // <= 5
  std::string quoteDate;  // <= 20
};

}  // namespace wrf
