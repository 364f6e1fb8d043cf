/*
 * Checks how field text becomes numbers, lists and float vectors, without a world or a scene file.
 * Accepted and refused spellings sit side by side, so a looser or stricter parser shows up as a
 * failed case.
 */
#include "engine/scene/field_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(FieldText, ReadsNumbersInTheInvariantFormOnly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {{"0.5", true, 0.5}, {" -2.25 ", true, -2.25}, {"+3", true, 3},    {"1e3", true, 1000},
                        {".5", true, 0.5},  {"0,5", false, 0},        {"1.5x", false, 0}, {"", false, 0},
                        {"- 1", false, 0},  {"+-1", false, 0}};
  for (const Case& c : cases) {
    // -99 is not among the case values, so finding it afterwards proves that a failed read wrote
    // nothing.
    float single = -99;
    double wide = -99;
    EXPECT_EQ(ParseNumber(c.text, single), c.ok) << c.text;
    EXPECT_EQ(ParseNumber(c.text, wide), c.ok) << c.text;
    if (c.ok) {
      EXPECT_FLOAT_EQ(single, static_cast<float>(c.value)) << c.text;
    } else {
      EXPECT_EQ(single, -99) << "a failed read leaves the value alone: " << c.text;
    }
  }
  int whole = 0;
  EXPECT_TRUE(ParseNumber("-42", whole));
  EXPECT_EQ(whole, -42);
  // A fraction is refused rather than cut to 4, and 99999999999 is refused because it exceeds the
  // int range.
  EXPECT_FALSE(ParseNumber("4.2", whole));
  EXPECT_FALSE(ParseNumber("99999999999", whole));
  uint32_t mask = 0;
  EXPECT_FALSE(ParseNumber("-1", mask));
  // 4294967295 is 2^32 - 1, the largest value a uint32_t holds.
  EXPECT_TRUE(ParseNumber("4294967295", mask));
  int64_t big = 0;
  EXPECT_TRUE(ParseNumber("621355968000000000", big));
  EXPECT_EQ(big, 621355968000000000);
}

TEST(FieldText, SplitsListsAndReadsVectors) {
  EXPECT_THAT(SplitList("-0.74, -0.37,0"), ElementsAre("-0.74", "-0.37", "0"));
  // Blank text gives no entries at all, yet an empty place between two commas is kept as an empty
  // string.
  EXPECT_THAT(SplitList("  "), ElementsAre());
  EXPECT_THAT(SplitList("a,,b"), ElementsAre("a", "", "b"));

  float v[3] = {};
  EXPECT_TRUE(ParseFloats("0 1.5\t-2", v, 3));
  EXPECT_THAT(v, ElementsAre(0.0f, 1.5f, -2.0f));
  // The text must hold exactly as many numbers as asked for: two or four fail when three are
  // wanted.
  EXPECT_FALSE(ParseFloats("0 1.5", v, 3));
  EXPECT_FALSE(ParseFloats("0 1 2 3", v, 3));
  EXPECT_FALSE(ParseFloats("0 one 2", v, 3));
}

}  // namespace
}  // namespace engine
