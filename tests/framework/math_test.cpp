/*
 * Checks the numeric helpers against independent results: a finely stepped simulation, the
 * standard library, known bit patterns or values worked out by hand. Springs are advanced in place
 * through references to position and velocity. Curves make a round trip through their base64 form
 * before they are evaluated, or are placed in space by a transform computed first. Inputs without
 * a sensible result have to throw.
 */
#include <gmock/gmock.h>

#include "base/codec.h"
#include "framework/inspector_attributes.h"
#include "framework/math/random_extension.h"
#include "framework/math/ucurve.h"
#include "framework/math/umath.h"

namespace quennet {
namespace {

TEST(Spring, EveryRegimeFollowsTheEquationOfMotion) {
  constexpr float kDamping = 8;
  constexpr float kGoal = 3;
  // With a damping of 8 the critical stiffness is 8 * 8 / 4 = 16, so 16 is critical, 60 oscillates
  // and 5 creeps towards the goal.
  for (const float stiffness : {16.0f, 60.0f, 5.0f}) {
    float x = 1;
    float v = 4;
    UMath::Damp_SD(x, v, kGoal, 0, stiffness, kDamping, 0.1f);

    double exactX = 1;
    double exactV = 4;
    // The reference takes 10000 steps of 1e-5 s, which add up to the 0.1 s that the function
    // covers in one call.
    for (int step = 0; step < 10000; ++step) {
      exactV += (stiffness * (kGoal - exactX) - kDamping * exactV) * 1e-5;
      exactX += exactV * 1e-5;
    }
    EXPECT_NEAR(x, exactX, 0.01) << stiffness;
    EXPECT_NEAR(v, exactV, 0.1) << stiffness;
  }
}

TEST(Spring, CriticalDampingArrivesWithoutOvershoot) {
  Vec3 x(0, 5, 0);
  Vec3 v(0);
  for (int frame = 0; frame < 180; ++frame) {
    UMath::CriticalDamp_D(x, v, {2, 0, 0}, Vec3(0), UMath::_Halflife2Damping(0.24f), 1.0f / 60);
    // A critically damped spring that starts at rest approaches its goal from one side, so x may
    // not pass 2 in any frame.
    ASSERT_LE(x.x, 2);
  }
  EXPECT_LT(glm::distance(x, Vec3(2, 0, 0)), 1e-3);
}

TEST(Spring, ItsParametersConvertBothWays) {
  using namespace UMath;
  EXPECT_FLOAT_EQ(_Damping2Halflife(_Halflife2Damping(0.3f)), 0.3f);
  EXPECT_FLOAT_EQ(_Stiffness2Freq(_Freq2Stiffness(2)), 2);
  EXPECT_FLOAT_EQ(_DampRatio2Damping(0.5f, _DampRatio2Stiffness(0.5f, 8)), 8);

  // One critically damped spring, given in three ways.
  constexpr float kHalflife = 0.5f, kLooseEpsilon = 1e-3f;
  // A damping ratio of 1 turns the halflife into the matching frequency, so all three calls below
  // describe the same spring.
  const float frequency = _Stiffness2Freq(_DampRatio2Stiffness(1, _Halflife2Damping(kHalflife)));
  Vec3 x(1), v(4);
  CriticalDamp(x[0], v[0], 3, 0, kHalflife, 0.1f);
  Damp_DRL(x[1], v[1], 3, 0, 1, kHalflife, 0.1f, kLooseEpsilon);
  Damp_FL(x[2], v[2], 3, 0, frequency, kHalflife, 0.1f, kLooseEpsilon);
  EXPECT_NEAR(x[1], x[0], 1e-4);
  EXPECT_NEAR(x[2], x[0], 1e-4);
  EXPECT_NEAR(FasterNegExp01(0.5f), std::exp(-0.5f), 0.01);
}

TEST(UMath, CountsBitsAndPicksTheLesser) {
  const std::tuple<uint32_t, int, int> bits[] = {
      {0, 0, 32}, {1, 1, 31}, {0x80000000u, 1, 0}, {0x00F0F000u, 8, 8}, {0xFFFFFFFFu, 32, 0}};
  for (const auto& [x, ones, leadingZeros] : bits) {
    EXPECT_EQ(UMath::PopU(x), ones) << x;
    EXPECT_EQ(UMath::NlzU(x), leadingZeros) << x;
  }
  // 0x1234 has 1 + 1 + 2 + 1 = 5 ones, and its highest bit is bit 12, which leaves 31 - 12 = 19
  // zeros. The static_assert also requires that both functions stay usable at compile time.
  static_assert(UMath::PopU(0x1234u) == 5 && UMath::NlzU(0x1234u) == 19);
  EXPECT_EQ(UMath::Min(2, -3), -3);
  EXPECT_EQ(UMath::Min(-0.5f, 4), -0.5f);
}

TEST(AnimCurveAttribute, SpansItsKeysAndValuesFromTheirStarts) {
  const AnimCurveAttribute white(1, -2, 3, 4);
  EXPECT_EQ(white.range.min, Vec2(1, -2));
  // The last two arguments are a size, not a corner: 1 + 3 = 4 and -2 + 4 = 2.
  EXPECT_EQ(white.range.Max(), Vec2(4, 2));
  EXPECT_EQ(white.color, kWhite);
  EXPECT_EQ(AnimCurveAttribute(0, 0, 1, 1, kGrey).color, kGrey);
}

TEST(F32, DecomposesAndCompares) {
  using UMath::F32;
  using enum UMath::FType;
  // The mantissa carries the sign and the implicit leading bit: 0xC00000 / 0x800000 = 1.5. Zero
  // and subnormal numbers lack that bit and report the raw exponent 0 - 127, and infinity reports
  // 255 - 127 = 128.
  const std::tuple<float, UMath::FType, int, int> cases[] = {{1.5f, Normal, 0xC00000, 0},
                                                             {-2, Normal, -0x800000, 1},
                                                             {0, Zero, 0, -127},
                                                             {0x1p-149f, SubNormal, 1, -127},
                                                             {INFINITY, Inf, 0, 128}};
  for (const auto& [value, type, expectedMantissa, expectedExponent] : cases) {
    int mantissa = 0;
    int exponent = 0;
    EXPECT_EQ(F32{value}.GetMantissaExponent(mantissa, exponent), type);
    EXPECT_EQ(std::pair(mantissa, exponent), std::pair(expectedMantissa, expectedExponent));
  }
  // Just above 1, neighbouring floats are 2^-23 apart, so this pair is one step apart and the next
  // pair two, with one step allowed.
  EXPECT_TRUE(F32::AlmostEqualUlpsAndAbs(1, 1 + 0x1p-23f, 0, 1));
  EXPECT_FALSE(F32::AlmostEqualUlpsAndAbs(1, 1 + 0x1p-22f, 0, 1));
  EXPECT_TRUE(F32::AlmostEqualRelativeAndAbs(100, 101, 0, 0.01f));
}

TEST(Curve, IsWalkedByArcLength) {
  // The repeated point adds a segment of length zero, which must not disturb the walk. The whole
  // length is 2, so 0.25 lies 0.5 along the first side.
  const auto curve = UCurve::ReadPLCFromBase64(UCurve::PointsToBase64({{0, 0}, {1, 0}, {1, 0}, {1, 1}}));
  EXPECT_EQ(curve.Evaluate(0.25f), Vec2(0.5f, 0));
  EXPECT_EQ(curve.Evaluate(0.5f), Vec2(1, 0));
  // Values beyond 1 stop at the end, while negative ones throw.
  EXPECT_EQ(curve.Evaluate(2), Vec2(1, 1));
  EXPECT_ANY_THROW(curve.Evaluate(-1));
}

TEST(Curve, IsPlacedOnItsEnds) {
  const auto curve = UCurve::PLC::Through({{1, 1}, {2, 2}, {1, 3}});
  const Vec3 from(-2, 0, 1);
  const Vec3 to(3, 4, 2);
  const Vec3 camera(-5, 8, -10);
  bool reversed = false;
  const auto between = curve.CalculateRemapTransform(from, to, {}, camera, 1, reversed);
  EXPECT_TRUE(reversed);
  EXPECT_LT(glm::distance(curve.PlacedPoint(between, 0), from), 1e-4);
  EXPECT_LT(glm::distance(curve.PlacedPoint(between, 1), to), 1e-4);
  // With both ends in one place there is no direction to align with, and the whole curve shrinks
  // to that point.
  EXPECT_EQ(curve.PlacedPoint(curve.CalculateRemapTransform(to, to, {}, camera, 1, reversed), 0.5f), to);

  const auto arriving = curve.CalculateRemapTransform1(to, {}, camera, 2);
  EXPECT_LT(glm::distance(curve.PlacedPoint(arriving, 1), to), 1e-4);
  // A zero dot product means that the middle of the curve is offset at a right angle to the line
  // from its end to the camera.
  EXPECT_NEAR(glm::dot(curve.PlacedPoint(arriving, 0.5f) - to, camera - to), 0, 1e-3);
}

TEST(Curve, MalformedDataIsRefused) {
  // Two equal points are refused because the path has no length, although a repeated point within
  // a longer path is accepted.
  const std::string cases[] = {"",
                               "!!",
                               ToBase64("\x02"),
                               ToBase64("\xff\xff\xff\xff"),
                               ToBase64("\xff\xff\xff\x7fshort"),
                               UCurve::PointsToBase64({}),
                               UCurve::PointsToBase64({{1, 1}, {1, 1}}),
                               UCurve::PointsToBase64({{0, 0}, {NAN, 1}})};
  for (const std::string& text : cases) EXPECT_ANY_THROW(UCurve::ReadPLCFromBase64(text)) << text;
}

TEST(RandomULong, DrawsAgainWhenAValueWouldBeBiased) {
  int drawn = 0;
  auto nextByte = [&drawn] {
    ++drawn;
    return drawn <= 8 ? 0xFF : drawn == 9 ? 27 : 0;
  };
  // The first eight bytes make 2^64 - 1. As 2^64 leaves 6 when divided by 10, the topmost values
  // would favour some digits, so it is thrown away. The next eight bytes, lowest first, make 27,
  // and 27 % 10 = 7.
  EXPECT_EQ(RandomExtensionMeths::RandomULong(nextByte, 10), 7);
  EXPECT_EQ(drawn, 16);
  EXPECT_ANY_THROW(RandomExtensionMeths::RandomULong(nextByte, 0));
}

}  // namespace
}  // namespace quennet
