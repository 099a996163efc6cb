// Date-times as the program stores them: days since 1899-12-30 as a double,
// the fraction being the time of day.
#pragma once

namespace tarvolin {

using TDateTime = double;

TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int millisecond = 0);

}  // namespace tarvolin
