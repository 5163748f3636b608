/*
 * Checks that DateTime turns Unix times and texts into calendar dates and refuses impossible ones.
 */
#include "base/date_time.h"

#include <gtest/gtest.h>

namespace quennet {
namespace {

TEST(DateTime, FollowsTheCalendarOnBothSidesOfTheEpoch) {
  const DateTime leapDay = DateTime::FromUnixSeconds(1709211909);
  EXPECT_EQ(leapDay.ToText(), "02/29/2024 13:05:09");
  EXPECT_EQ(leapDay.Date().AddDays(1), DateTime(2024, 3, 1));
  // A millisecond before the epoch belongs to the second before it, so the division must round
  // down.
  EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToText("yyyy-MM-dd HH:mm:ss"), "1969-12-31 23:59:59");
  EXPECT_ANY_THROW(DateTime::FromUnixSeconds(INT64_MAX));
}

TEST(DateTime, ParsesOnlyRealDates) {
  EXPECT_EQ(DateTime::TryParse("2024-05-01"), DateTime(2024, 5, 1));
  EXPECT_EQ(DateTime::TryParse("2024/5/1 13:05"), DateTime(2024, 5, 1, 13, 5));
  // Month 257 would pass for 1 if it were cut to eight bits.
  for (const char* text : {"", "soon", "2023-02-29", "2024-257-01", "2024-05-01 24:00", "2024-05"}) {
    EXPECT_FALSE(DateTime::TryParse(text)) << text;
  }
}

}  // namespace
}  // namespace quennet
