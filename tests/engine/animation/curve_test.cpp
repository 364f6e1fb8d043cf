/*
 * Checks curves by evaluating them at times whose values can be worked out by hand. Curves are
 * built from keys with tangents, from bare keys that get smooth tangents, or from text and XML;
 * evaluation between keys uses the tangents, and outside them the wrap modes decide.
 */
#include "engine/animation/curve.h"
#include "engine/io/xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(Curve, EvaluatesCubicHermiteSegmentsFromTheirKeysAndTangents) {
  // Values from the Hermite basis worked by hand: h00 = 2s³-3s²+1, h10 = s³-2s²+s, h01 = -2s³+3s², h11 = s³-s².
  const Curve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
  // A key holds time, value, incoming and outgoing tangent. The outgoing 2 adds 2 * h10(0.5) =
  // 0.25 to the flat curve's 0.5, which gives 0.75.
  const Curve steepStart({{0, 0, 0, 2}, {1, 1, 0, 0}});
  // Time is scaled to the span first: 0.5 of 2 is s = 0.25, where h01 is 0.15625, and times 4 that
  // is 0.625.
  const Curve wide({{0, 0, 0, 0}, {2, 4, 0, 0}});
  struct Case {
    const Curve& curve;
    float time;
    float expected;
  };
  for (const Case& c : {Case{flat, 0.5f, 0.5f}, Case{flat, 0.25f, 0.15625f}, Case{steepStart, 0.5f, 0.75f},
                        Case{wide, 1.0f, 2.0f}, Case{wide, 0.5f, 0.625f}, Case{flat, 0, 0}, Case{flat, 1, 1}}) {
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;
  }
  // Tangents are slopes per second, so a span twice as long bends twice as far for the same tangent.
  EXPECT_NEAR(Curve({{0, 0, 0, 1}, {1, 0, -1, 0}}).Evaluate(0.5f), 0.25f, 1e-5f);
  // With tangents 1 and -1, h10 and h11 add 0.125 each at the middle: 0.25 over a span of 1, and
  // twice that over a span of 2.
  EXPECT_NEAR(Curve({{0, 0, 0, 1}, {2, 0, -1, 0}}).Evaluate(1), 0.5f, 1e-5f);
}

TEST(Curve, AnInfiniteTangentHoldsTheEarlierValueUntilTheNextKey) {
  const float step = std::numeric_limits<float>::infinity();
  const Curve curve({{0, 3, 0, step}, {1, 7, 0, 0}});
  // Just before the next key the value is still exactly 3; at the key's own time it jumps to 7.
  EXPECT_EQ(curve.Evaluate(0.99f), 3);
  EXPECT_EQ(curve.Evaluate(1), 7);
}

TEST(Curve, WrapModesDecideTheValueOutsideTheKeys) {
  Curve ramp = Curve::Linear(0, 0, 1, 1);
  EXPECT_NEAR(ramp.Evaluate(1.25f), 1, 1e-6f) << "clamp by default";
  EXPECT_NEAR(ramp.Evaluate(-3), 0, 1e-6f);
  ramp.postWrap = WrapMode::Loop;
  EXPECT_NEAR(ramp.Evaluate(2.25f), 0.25f, 1e-5f);
  ramp.postWrap = WrapMode::PingPong;
  // The way back begins at 1, so 1.25 reads as 0.75, and 2.25 is on the way out again at 0.25.
  EXPECT_NEAR(ramp.Evaluate(1.25f), 0.75f, 1e-5f);
  EXPECT_NEAR(ramp.Evaluate(2.25f), 0.25f, 1e-5f);
  ramp.preWrap = WrapMode::Loop;
  // Looping before the first key counts back from the end: 1 - 0.25 = 0.75.
  EXPECT_NEAR(ramp.Evaluate(-0.25f), 0.75f, 1e-5f);
}

TEST(Curve, KeysWrittenWithoutTangentsGetSmoothOnes) {
  // Every neighbouring pair slopes by -0.005 per unit, so the smoothed curve is that straight line throughout.
  auto grip = ParseCurveText("0 1, 40 0.8, 90 0.55");
  ASSERT_TRUE(grip) << grip.Error();
  EXPECT_NEAR(grip->Evaluate(20), 0.9f, 1e-5f);
  EXPECT_NEAR(grip->Evaluate(65), 0.675f, 1e-5f);
  // Past the last key the value stays at 0.55; the slope does not go on.
  EXPECT_NEAR(grip->Evaluate(200), 0.55f, 1e-6f);

  Curve built;
  // The later key is added first, so the order has to come from the curve.
  built.AddKey(10, 2);
  built.AddKey(0, 0);
  EXPECT_EQ(built.Keys().front().time, 0) << "keys stay in time order";
}

TEST(Curve, ReadsTheElementFormAndRejectsWhatItCannotRead) {
  auto document = XmlDocument::Parse(
      R"(<torque postWrap="loop"><key time="0" value="0" out="4"/><key time="1" value="1" in="0"/></torque>)",
      "torque.xml");
  ASSERT_TRUE(document) << document.Error();
  auto torque = ParseCurveElement(document->Root());
  ASSERT_TRUE(torque) << torque.Error();
  EXPECT_EQ(torque->postWrap, WrapMode::Loop);
  EXPECT_NEAR(torque->Evaluate(0.5f), 1.0f, 1e-5f) << "0.5 * h01 + 4 * h10 = 0.5 + 0.5";

  // In turn: two keys at one time, a key without a value, a key with a number too many, and words
  // in place of numbers.
  for (const char* bad : {"0 1, 0 2", "0", "0 1 2", "a b"}) EXPECT_FALSE(ParseCurveText(bad)) << bad;
}

}  // namespace
}  // namespace engine
