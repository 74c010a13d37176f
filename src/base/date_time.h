// A date and time of day as the DOS clock gives them.
#pragma once

namespace wrf {

struct DateTime {
  int year = 1994;    // four digits
  int month = 1;      // 1-12
  int day = 1;        // 1-31
  int dayOfWeek = 0;  // 0 Sunday - 6 Saturday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

}  // namespace wrf
