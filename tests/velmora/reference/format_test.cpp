/*
 * Checks the two ways into Format_Number: a double, which is first turned into text of at most
 * fourteen significant digits, and a text, which is taken as it is. The flag then decides whether
 * thousands separators are put in. The first two tests run rows of input and expected text and
 * carry on after a failing row, and the last covers infinity and not-a-number.
 */
#include "velmora/reference/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmora {
namespace {

struct Number_Case {
  double number;
  bool comma;
  const char* expected;
};

// 99999999999999 has exactly fourteen digits and stays plain, while 1e14 needs fifteen and turns
// to an exponent. The same cut hides binary rounding, so 0.1 + 0.2 gives 0.3.
TEST(Format_Number, NumbersTakeFourteenDigitsAndSeparatorsByTheRule) {
  const Number_Case cases[] = {
      {1234567, true, "1,234,567"},
      {-1234.5, true, "-1,234.5"},
      {-123456, true, "-123,456"},
      {123456.78, true, "123,456.78"},
      {999, true, "999"},
      {12.5, true, "12.5"},
      {100, true, "100"},
      {1000, true, "1,000"},
      {123456, true, "123,456"},
      {-12.5, true, "-12.5"},
      {-100, true, "-100"},
      {-1000, true, "-1,000"},
      {1e20, true, "1e+20"},  // a letter: no separators
      {1e-5, true, "1e-05"},
      {0.0001, true, "0.0001"},
      {1e14, true, "1e+14"},
      {99999999999999, true, "99,999,999,999,999"},
      {1234.0, false, "1234"},
      {1234567, false, "1234567"},
      {0.1 + 0.2, false, "0.3"},
      {55 * 0.91 * 0.8, false, "40.04"},
      {0.91 * 100, false, "91"},
      {0.88 * 100, false, "88"},
      {1.23456789012345678, false, "1.2345678901235"},
      {2000000, true, "2,000,000"},
      {105600, true, "105,600"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Format_Number(c.number, c.comma), c.expected) << c.number << " comma " << c.comma;
}

// Wrapping the text in a string_view picks the text overload, so leading zeros survive: "007"
// would be 7 as a number.
TEST(Format_Number, TextsAreUsedAsTheyStand) {
  struct Text_Case {
    const char* text;
    bool comma;
    const char* expected;
  };
  const Text_Case cases[] = {
      {"1000", true, "1,000"},
      {"1000", false, "1000"},
      {"007", true, "007"},
      {"1234.5678", true, "1,234.5678"},
      {"12.3456", true, "12.3456"},   // decimal point within the first three characters
      {"123.4567", true, "123.4567"},  // point at the fourth character: groups, but only one
      {"ab1234", true, "ab1234"},
      {"", true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Format_Number(std::string_view(c.text), c.comma), c.expected) << c.text;
}

TEST(Format_Number, InfinityAndNotANumberAreNeverGrouped) {
  const std::string infinite = Format_Number(std::numeric_limits<double>::infinity(), true);
  EXPECT_EQ(infinite, "inf");
  EXPECT_EQ(Format_Number(-std::numeric_limits<double>::infinity(), true), "-inf");
  // Only the absence of a comma is checked, because the spelling of not-a-number may differ
  // between platforms.
  EXPECT_EQ(Format_Number(std::nan(""), true).find(','), std::string::npos);
}

}  // namespace
}  // namespace velmora
