/*
 * Checks how a token converts between world positions and its own coordinates, and how a branch
 * strings tokens into one track position. Lengthwise, 0 to 1 runs from a token's start to its end;
 * crosswise, 1 is half the width from the centre line. Tokens work from the placement of their
 * last refresh, so the helper refreshes each one after placing it.
 */
#include "game/track/road/token.h"
#include "game/track/road/track_branch.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

using KVX::Math::KVXVector3;

void ExpectNear(KVXVector3 actual, KVXVector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class Tokens : public ::testing::Test {
 protected:
  Token* Make(Token::TokenType type, float lengthOrRadius, float width, engine::Vec3 at = engine::Vec3(0)) {
    engine::Node* node = world->CreateNode("Token");
    node->SetPosition(at);
    auto* token = node->Add<Token>();
    token->type = type;
    token->lengthOrRadius = lengthOrRadius;
    token->width = width;
    // Must follow the position and the fields above, as conversions use what the refresh stored.
    token->OnMove();
    return token;
  }
  engine::testing::TestWorld world;
};

TEST_F(Tokens, AStraightTokenConvertsBothWays) {
  Token* token = Make(Token::TokenType::Rect, 10, 6);
  KVXVector3 pos, tang;
  // Half of 10 m gives z = 5, and the edge of a 6 m width gives x = 3.
  token->TokenToWorld(0.5f, 1, pos, tang);
  ExpectNear(pos, {3, 0, 5});
  ExpectNear(tang, {0, 0, 1});
  float l = 0, t = 0;
  token->WorldToToken({3, 0, 5}, l, t);
  EXPECT_FLOAT_EQ(l, 0.5f);
  EXPECT_FLOAT_EQ(t, 1);
}

TEST_F(Tokens, AnArcSweepsAboutItsCentre) {
  Token* token = Make(Token::TokenType::Curve, 10, 6);
  token->arcAngle = 90;
  token->curveDir = 1;
  ExpectNear(token->Center(), {-10, 0, 0});
  KVXVector3 pos, tang;
  token->TokenToWorld(1, 0, pos, tang);
  // A quarter turn of radius 10 about (-10, 0, 0) goes from the origin to z = 10, where the
  // direction has swung from +z to -x.
  ExpectNear(pos, {-10, 0, 10});
  ExpectNear(tang, {-1, 0, 0});
  float l = 0, t = 0;
  token->WorldToToken({-10, 0, 10}, l, t);
  EXPECT_NEAR(l, 1, 1e-4f);
  EXPECT_NEAR(t, 0, 1e-4f);
  EXPECT_NEAR(token->Length(), 10 * 3.1415927f / 2, 1e-4f);
}

TEST_F(Tokens, ConvertAtThePlacementOfTheirLastRefresh) {
  Token* token = Make(Token::TokenType::Rect, 10, 6);
  token->GetNode()->SetPosition({0, 0, 100});
  float l = 0, t = 0;
  token->WorldToToken({0, 0, 105}, l, t);
  // 105 / 10 = 10.5: positions past the end are not clamped here. After the refresh it is (105 -
  // 100) / 10 = 0.5.
  EXPECT_FLOAT_EQ(l, 10.5f) << "moved without \"OnMove\": still at the origin";
  token->GetNode()->Send(engine::Name("OnMove"));
  token->WorldToToken({0, 0, 105}, l, t);
  EXPECT_FLOAT_EQ(l, 0.5f);
}

TEST_F(Tokens, ABranchMeasuresTrackPositionsAndEvaluatesClampedToItsEnds) {
  KVX::Racing::TrackBranch branch;
  branch.startLength = 120;
  Token* first = Make(Token::TokenType::Rect, 20, 6);
  Token* second = Make(Token::TokenType::Rect, 30, 6, {0, 0, 20});
  EXPECT_FALSE(first->IsTrackToken());
  branch.AddToken(first);
  branch.AddToken(second);
  EXPECT_TRUE(first->IsTrackToken());
  // The first token covers 120 to 140 and the second 140 to 170, so their midpoints are 130 and
  // 155. The branch length, 50, leaves out the starting 120.
  EXPECT_FLOAT_EQ(branch.GetTrackPosition(*first, 0.5f), 130);
  EXPECT_FLOAT_EQ(branch.GetTrackPosition(*second, 0.5f), 155);
  EXPECT_FLOAT_EQ(branch.Length(), 50);

  struct Case {
    float offset;
    const Token* token;
    float z;
  };
  // Offsets before 120 or past 170 are held to the road's ends, and the joint at 140 belongs to
  // the first token. Offset 150 is 10 m into the second, hence z = 30.
  for (const Case& c : {Case{100, first, 0}, Case{130, first, 10}, Case{140, first, 20}, Case{150, second, 30},
                        Case{400, second, 50}}) {
    KVXVector3 pos, tang;
    EXPECT_EQ(branch.EvaluateAt(c.offset, 0, pos, tang), c.token) << "at " << c.offset;
    EXPECT_NEAR(pos.z, c.z, 1e-4f) << "at " << c.offset;
  }
}

}  // namespace
