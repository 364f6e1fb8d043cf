/*
 * Builds a working prize wheel from physics bodies, pegs and a hinged arrow, and checks that the
 * prize drawn beforehand is the slice where the wheel really stops. `Open` assembles the scene and
 * lays out the prizes; `SpinToRest` then runs a spin through its states until the wheel idles
 * again. The draw picks a slice, the spin length is worked out from it, and the motor turns the
 * wheel by that much while the pegs flap the arrow. Some tests skip the spinning and call the
 * draw, the arrow or the static angle functions directly.
 */
#include "game/progression/progression_game.h"
#include "game/progression/wheel/ui_wheel_popup.h"

#include "game/core/finite_state_machine.h"
#include "game/progression/wheel/ui_wheel_active_element.h"
#include "game/progression/wheel/ui_wheel_arrow.h"
#include "game/ui/manager/ui_manager.h"

#include "engine/animation/tween_system.h"
#include "engine/physics/physics_2d.h"
#include "game/core/prefs/encrypted_player_prefs.h"

#include <gtest/gtest.h>

#include <map>

namespace torvane {
namespace {

using testing::ProgressionGame;
using testing::TunedConfiguration;

/// The popup over a wheel built as the shipped one is: a heavy wheel on a motor hinge with 24 pegs on its rim at
/// 15n + 2 degrees clockwise from up, and a light arrow hung from its head above them, its short blade reaching just
/// past the pegs' path. Beside it, the UI manager it requires.
struct WheelGame : ProgressionGame {
  using ProgressionGame::ProgressionGame;
  // Has to be called before anything else in the fixture is used: the pointers below are null
  // until it has run. Children and components are created first and the popup last, so it finds a
  // complete wheel when it starts.
  UIWheelPopup* Open() {
    StartAll();
    world->CreateNode("UIManager")->Add<UIManager>();
    // Physics and tweens are registered with the world before the first body or popup is made, as
    // both are needed from the first step on.
    world->SetPhysics2D(&world->AddSystem(std::make_unique<engine::Physics2D>(*world)));
    tweens = &world->AddSystem(std::make_unique<engine::TweenSystem>());
    world->SetTweens(tweens);
    engine::Node* popup = world->CreateNode("WheelPopup", root);
    wheelNode = world->CreateNode("wheel", world->CreateNode("content", popup));
    wheelNode->SetLocalScale(engine::Vec3(0.95f));
    engine::Node* inner = world->CreateNode("inner", wheelNode);
    auto* body = inner->Add<engine::Rigidbody2D>();
    // The wheel's inertia of 1 is a hundred thousand times the arrow's 0.00001, so a peg can throw
    // the arrow while the arrow hardly slows the wheel.
    body->SetInertia(1);
    body->SetAngularDrag(0);
    inner->Add<engine::HingeJoint2D>()->SetUseMotor(true);
    engine::Node* slices = world->CreateNode("slices", inner);
    for (int k = 0; k < 8; ++k) {
      engine::Node* slice = world->CreateNode("slice" + std::to_string(k), slices);
      engine::Node* glow = world->CreateNode("glow", slice);
      glow->SetActive(false);
      slice->Add<UIWheelActiveElement>()->selectedGraphic = glow;
    }
    engine::Node* dots = world->CreateNode("dots", inner);
    for (int n = 0; n < 24; ++n) {
      // Sine for x and cosine for y measure the angle clockwise from straight up: peg 0 stands at
      // 2 degrees, just right of the top, and peg 6 at 92, on the right-hand side.
      const float a = glm::radians(15.0f * static_cast<float>(n) + 2);
      engine::Node* dot = world->CreateNode("dot" + std::to_string(n), dots);
      dot->SetLocalPosition(engine::Vec3(2.35f * std::sin(a), 2.35f * std::cos(a), 0));
      dot->SetLocalScale(engine::Vec3(0.01f));
      // The radius is scaled with its node: 3 x 0.01 gives pegs of 0.03, reaching from 2.32 to
      // 2.38 off the wheel's centre.
      dot->Add<engine::CircleCollider2D>()->SetRadius(3);
      engine::Node* on = world->CreateNode("on", dot);
      on->SetActive(false);
      dot->Add<UIWheelActiveElement>()->selectedGraphic = on;
    }
    world->CreateNode("centerRef", wheelNode);
    world->CreateNode("arrowPivot", wheelNode)->SetLocalPosition(engine::Vec3(0, 2.55f, 0));
    arrowNode = world->CreateNode("red_arrow", wheelNode);
    arrowNode->SetLocalPosition(engine::Vec3(0, 2.55f, 0));
    arrowNode->SetLocalScale(engine::Vec3(0.01f));
    arrowNode->Add<engine::Rigidbody2D>()->SetInertia(0.00001f);
    arrowNode->Get<engine::Rigidbody2D>()->SetAngularDrag(0);
    arrowNode->Add<engine::HingeJoint2D>()->SetLimits(-70, 70);
    arrowNode->Add<UIWheelArrow>();
    auto* blade = arrowNode->Add<engine::BoxCollider2D>();
    // The blade hangs from 0 down to -24, which is 0.24 after scaling. From the pivot at 2.55 its
    // tip reaches 2.31, just inside the pegs' inner edge at 2.32, so every peg has to push it
    // aside.
    blade->SetOffset(engine::Vec2(0, -12));
    blade->SetSize(engine::Vec2(6, 24));
    popupStates = popup->Add<FiniteStateMachine>();
    auto* states = popupStates;
    states->updateFunction = FiniteStateMachine::UpdateFunction::EveryPhysicsStep;
    // The order gives the states their numbers, 0 to 3, which must match `WheelStates`, because
    // the popup's states are compared with the machine's as plain integers. Each state calls its
    // handlers by name, for example `OnSpinEnter`, `OnSpinExec` and `OnSpinExit`.
    for (const char* name : {"RotateDots", "Spin", "EndSpin", "CollectReward"}) {
      const std::string step = std::string("On") + name;
      states->states.push_back({static_cast<int>(states->states.size()), step + "Enter", step + "Exec", step + "Exit"});
    }
    wheel = popup->Add<UIWheelPopup>();
    wheel->arrowSpring = 2;
    wheel->arrowMaxTorque = 0.4f;
    // One step lets the new components start before the prizes are laid out on them.
    Step(1);
    wheel->InitializeWheel();
    return wheel;
  }
  /// Spins by the button and waits for the wheel to stop; the slice under the arrow.
  int SpinToRest() {
    // A spin is used up each time, so one is given here and the helper can be called in a loop.
    Profile().SetExtraSpin(1);
    wheel->Signal_OnSpinWheelRelease(nullptr);
    EXPECT_EQ(wheel->State(), UIWheelPopup::WheelStates::Spinning);
    // Up to 2000 steps of a thirtieth of a second, over a minute of game time, so a wheel that
    // never stops fails the state check below and doesn't hang the test.
    StepUntil([&] { return wheel->State() != UIWheelPopup::WheelStates::Spinning; }, 2000, 1.0 / 30);
    EXPECT_EQ(wheel->State(), UIWheelPopup::WheelStates::EndSpin);
    const int rest = wheel->LastPrizeIndex();
    // Waits for the idle state as well, so the prize has been paid and the button accepts the next
    // spin when this returns.
    StepUntil([&] { return wheel->State() == UIWheelPopup::WheelStates::RotateDots; }, 200, 1.0 / 30);
    return rest;
  }
  // A copy of the eight kinds by slice, to compare the layout before and after a call.
  std::array<WheelItemType, 8> Kinds() const {
    std::array<WheelItemType, 8> kinds{};
    for (int i = 0; i < 8; ++i) kinds[static_cast<size_t>(i)] = wheel->Draw().Item(i).item;
    return kinds;
  }
  UIWheelPopup* wheel = nullptr;
  FiniteStateMachine* popupStates = nullptr;
  engine::TweenSystem* tweens = nullptr;
  engine::Node* wheelNode = nullptr;
  engine::Node* arrowNode = nullptr;
};

TEST(Wheel, TheArrowReadsTheSliceFromTheWheelsAngle) {
  // The slice index falls as the angle grows: 5 degrees is still slice 0, 6 is over the border in
  // slice 7, and -40 reaches slice 1. 1180 degrees is three whole turns and 100, which gives slice
  // 5.
  const std::pair<float, int> cases[] = {{0, 0}, {5, 0}, {6, 7}, {45, 7}, {-40, 1}, {360 * 3 + 100, 5}};
  for (auto [angle, slice] : cases) EXPECT_EQ(UIWheelPopup::SliceUnderArrow(angle), slice) << angle;
}

TEST(Wheel, TheArrowTakesItsSliceFromThePegThatBringsTheSliceUnderIt) {
  WheelGame game;
  game.Open();
  UIWheelArrow* arrow = game.wheel->Arrow();
  ASSERT_NE(arrow, nullptr);
  engine::Node* dots = game.wheelNode->FindChild("inner/dots");
  const auto slice = [&] {
    const engine::Node* current = arrow->CurrentSliceActive();
    return current ? current->GetName() : std::string("none");
  };
  // Each peg in turn, as the turning wheel brings it under the arrow; the slice under the arrow after each.
  const std::pair<int, const char*> passes[] = {
      {5, "none"},  // the first peg after the arrow was made
      {4, "none"},   {3, "none"},    {2, "slice0"},  {1, "slice0"},
      {0, "slice0"}, {23, "slice7"}, {22, "slice7"}, {20, "slice6"},
  };
  // With three pegs to a slice, peg 3k + 2 is the one that brings in slice k: 2 for slice 0, 23
  // for slice 7, 20 for slice 6. Peg 5 fits this too but comes first and gives none. Peg 21 is
  // left out, and slice 6 must still be found without it.
  for (auto [peg, expected] : passes) {
    engine::Node* dot = dots->FindChild("dot" + std::to_string(peg));
    // The two calls replace the physics contact, in this order: the arrow is told which peg it
    // hit, then that this peg is the active one.
    arrow->DotCollided(dot);
    arrow->OnActiveDotChanged(dot->GetName());
    EXPECT_EQ(slice(), expected) << "at peg " << peg;
  }
  int lit = 0;
  for (int k = 0; k < 8; ++k) {
    lit += game.wheelNode->FindChild("inner/slices/slice" + std::to_string(k) + "/glow")->ActiveSelf();
  }
  // Each change of slice has to switch the former glow off. Otherwise slices 0, 7 and 6 would all
  // be lit by now.
  EXPECT_EQ(lit, 1) << "only the slice under the arrow is lit";
}

TEST(Wheel, AnIdleWheelRunsSixLightsRoundItsRim) {
  WheelGame game;
  game.Open();
  engine::Node* dots = game.wheelNode->FindChild("inner/dots");
  const auto lit = [&] {
    std::vector<int> on;
    for (int n = 0; n < 24; ++n) {
      if (dots->FindChild("dot" + std::to_string(n) + "/on")->ActiveSelf()) on.push_back(n);
    }
    return on;
  };
  game.Step(30, 1.0 / 60);
  const std::vector<int> before = lit();
  ASSERT_EQ(before.size(), 6u);
  // Six lights with four pegs from one to the next fill the 24 pegs evenly, so the gap from the
  // last light back to the first is 4 as well.
  for (size_t i = 1; i < before.size(); ++i) EXPECT_EQ(before[i] - before[i - 1], 4);
  std::vector<int> after = before;
  // 12 frames are 0.2 s, twice the time between moves. The loop ends at the first change, so
  // exactly one move is compared.
  for (int frame = 0; frame < 12 && after == before; ++frame) {
    game.Step(1, 1.0 / 60);
    after = lit();
  }
  ASSERT_EQ(after.size(), 6u);
  // The remainder covers the wrap: lights at 3, 7 and on to 23 move to 4, 8 and on to 0, so the
  // lowest lit peg goes from 3 back to 0.
  EXPECT_EQ(after.front(), (before.front() + 1) % 4) << "each light moves on by one peg every tenth of a second";
}

TEST(Wheel, ItsStatesRunByTheStateMachineAndOnlyATurningWheelLightsItsPegs) {
  WheelGame game;
  game.Open();
  EXPECT_FALSE(UIWheelPopup::ACTIVATE_LIGHTS);
  game.Profile().SetExtraSpin(1);
  game.wheel->Signal_OnSpinWheelRelease(nullptr);
  // Read from the state machine and not from the popup, to show that the button moves the machine
  // itself.
  EXPECT_EQ(game.popupStates->State(), static_cast<int>(UIWheelPopup::WheelStates::Spinning));
  EXPECT_TRUE(game.wheel->IsSpinning());
  EXPECT_TRUE(UIWheelPopup::ACTIVATE_LIGHTS);
  EXPECT_EQ(game.Profile().ExtraSpin(), 0) << "the spin is taken as it starts";
  engine::Node* dots = game.wheelNode->FindChild("inner/dots");
  int mostLit = 0;
  std::vector<int> machineStates;
  // Steps a frame at a time, since the number of lit pegs has to hold throughout the turn and not
  // only at its end.
  while (game.wheel->IsSpinning()) {
    game.Step(1, 1.0 / 60);
    int lit = 0;
    for (int n = 0; n < 24; ++n) lit += dots->FindChild("dot" + std::to_string(n) + "/on")->ActiveSelf();
    mostLit = std::max(mostLit, lit);
    const int now = game.popupStates->State();
    // Only changes are noted, so a state that lasts for many frames appears once.
    if (machineStates.empty() || machineStates.back() != now) machineStates.push_back(now);
  }
  // The peg under the arrow; for a step, the one before it too, until its own check sees it is no longer current.
  EXPECT_GE(mostLit, 1);
  EXPECT_LE(mostLit, 2);
  // Spinning, the end of the spin, then idle again. State 3, the collecting, is not seen at the
  // end of any frame.
  EXPECT_EQ(machineStates, (std::vector<int>{1, 2, 0})) << "with no announcement, collected as the blink ends";
  EXPECT_FALSE(UIWheelPopup::ACTIVATE_LIGHTS);
}

TEST(Wheel, EverySpinPaysTheSliceUnderTheArrowAndTheLevelsFollowTheirShares) {
  WheelGame game;
  game.Open();
  std::map<WheelItem::Level, int> levels;
  constexpr int kSpins = 30;
  for (int spin = 0; spin < kSpins; ++spin) {
    const float coins = game.Profile().Coins();
    // Taken before the spin, so the prize paid can be compared with what the player saw on that
    // slice.
    const auto before = game.Kinds();
    const int rest = game.SpinToRest();  // with no announcement popup, the prize is paid as the wheel stops
    // The goal comes from the draw and the resting slice from the physics. They agree only if the
    // motor really turns the wheel by the computed length, which the next check allows to miss by
    // 1 degree.
    EXPECT_EQ(rest, game.wheel->GoalSlice()) << "spin " << spin;
    EXPECT_NEAR(game.wheel->SpinTurned(), game.wheel->SpinLength(), 1) << "spin " << spin;
    const WheelItem prize = game.wheel->Draw().Item(rest);
    EXPECT_EQ(prize.item, before[static_cast<size_t>(rest)]);
    // Coins are the one kind whose payment is compared with the profile here; for the others the
    // kind on the slice is checked.
    if (prize.item == WheelItemType::Coin) {
      EXPECT_EQ(game.Profile().Coins(), coins + static_cast<float>(prize.quantity));
    }
    ++levels[prize.level];
  }
  // The shipped shares are 60, 32 and 8 percent (the many-draws test measures them closely).
  EXPECT_GT(levels[WheelItem::Level::cheap], kSpins * 30 / 100);
  EXPECT_LT(levels[WheelItem::Level::rich], kSpins * 30 / 100);
}

TEST(Wheel, ASpinTurnsByItsSpeedsWholeTurnsThenOnToItsSlice) {
  struct Case {
    int goal;
    float speed, e, offset, degrees;
  };
  // (7 - goal) x 45 + turns - (360 - e) + 22.5 + offset, the turns 720 up to 350 degrees a second and at exactly
  // 450, 1080 between, 1440 above.
  const Case cases[] = {
      {0, 400, 0, 0, 1057.5f},   {7, 450, 180, -13, 549.5f}, {3, 520, 359, 24, 1665.5f}, {5, 350, 90, 12, 574.5f},
      {2, 449, 10, -12, 965.5f}, {4, 351, 200, 0, 1077.5f},  {6, 300, 0, -12, 415.5f},
  };
  // The first case traced: 7 x 45 = 315, plus 1080 for a speed of 400, minus 360, plus 22.5, gives
  // 1057.5. The speeds 350 and 351, and 449 and 450, stand on either side of the places where the
  // number of turns changes.
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(UIWheelPopup::SpinDegrees(c.goal, c.speed, c.e, c.offset), c.degrees)
        << "goal " << c.goal << " at " << c.speed;
  }
}

TEST(Wheel, ANearMissStopsBesideTheRichSliceOnEitherSide) {
  // The near-win odds are per thousand, so 1000 turns every draw outside the rich share into a
  // near miss.
  WheelGame game(TunedConfiguration({{R"(<near_win perc="30"/>)", R"(<near_win perc="1000"/>)"}}));
  game.Open();
  std::map<int, int> sides;
  // Ends once each side has been seen twice, or after 24 spins. Asking the map for a side it lacks
  // adds it with a count of 0.
  for (int spin = 0; spin < 24 && (sides[-1] < 2 || sides[1] < 2); ++spin) {
    const int rest = game.SpinToRest();
    const int rich = game.wheel->Draw().RichSlice();
    if (game.wheel->Draw().Item(rest).level == WheelItem::Level::rich) continue;  // drawn inside the rich share
    const int side = game.wheel->Draw().NearWinDirection();
    EXPECT_EQ(rest, game.wheel->GoalSlice()) << "spin " << spin;
    // The 8 is added before the remainder so that it can't be negative: with the rich slice at 0
    // and side -1, the result is 7.
    EXPECT_EQ(rest, (rich + side + 8) % 8) << "spin " << spin << ", side " << side;
    // The border with the rich slice lies 4 degrees away, the wheel's angle being read clockwise.
    const float border = UIWheelPopup::kSliceStart + 45.0f * static_cast<float>(side < 0 ? rest + 1 : rest);
    // The distance is reduced to one turn and then taken the shorter way round, so that 356
    // degrees counts as 4.
    float gap = std::fmod(std::abs(360 - game.wheel->WheelAngle() - border), 360.0f);
    gap = std::min(gap, 360 - gap);
    EXPECT_NEAR(gap, 4, 1.5f) << "spin " << spin << ", side " << side;
    ++sides[side];
  }
  EXPECT_GE(sides[-1], 2);
  EXPECT_GE(sides[1], 2);
}

TEST(Wheel, TheMotorSlowsTheWheelEvenlyWhileEachPegFlapsTheArrowAndItSpringsBack) {
  WheelGame game;
  game.Open();
  // Tilted as the physics takes it up, the arrow swings back upright and stays there.
  game.Step(60, 1.0 / 60);
  EXPECT_NEAR(game.wheel->ArrowHinge()->JointAngle(), 0, 3);
  // The spin starts only once the arrow hangs still, so its first swing isn't counted among the
  // flaps.
  game.Profile().SetExtraSpin(1);
  game.wheel->Signal_OnSpinWheelRelease(nullptr);
  engine::Rigidbody2D* body = game.wheel->WheelBody();
  engine::HingeJoint2D* arrow = game.wheel->ArrowHinge();
  ASSERT_FALSE(body->IsKinematic());
  float lastSpeed = 0;
  bool slowing = false;
  float widest = 0;
  // A flap: a peg throws the arrow up by 15 degrees or more and the spring brings it down by as much.
  int flaps = 0;
  bool rising = false;
  float turn = 0;  // the last lowest or highest angle
  while (game.wheel->State() == UIWheelPopup::WheelStates::Spinning) {
    game.Step(1, 1.0 / 60);
    const float speed = std::abs(body->AngularVelocity());
    // The motor takes a few steps to bring it up to speed; from then on it only slows, but for a peg's bump.
    if (slowing) {
      EXPECT_LE(speed, lastSpeed + 5) << "the wheel only slows";
    }
    // Set at the first drop of more than 1 degree a second and never unset, so the check above is
    // skipped while the motor is still speeding the wheel up.
    slowing = slowing || speed < lastSpeed - 1;
    lastSpeed = speed;
    const float angle = arrow->JointAngle();
    widest = std::max(widest, angle);
    EXPECT_GE(angle, -5) << "the pegs come from the left and throw the blade anticlockwise";
    // Follows the arrow's latest extreme, and a swing must leave it by 15 degrees to count. From
    // 0, an angle of 20 is a flap; if it climbs to 30, only a fall below 15 ends it. Small tremors
    // therefore count for nothing.
    if (rising ? angle > turn : angle < turn) turn = angle;
    if (rising ? angle < turn - 15 : angle > turn + 15) {
      if (!rising) ++flaps;
      rising = !rising;
      turn = angle;
    }
  }
  // 720 to 1440 degrees go by, 48 to 96 pegs: the arrow flaps over most as the wheel slows (it rides the fastest).
  EXPECT_GE(flaps, 30);
  EXPECT_LE(widest, 70.01f) << "held by the arrow hinge's limits";
  // The angle is taken after the spin and compared half a second later, when the wheel must not
  // have crept on.
  const float rest = game.wheel->WheelAngle();
  game.Step(30, 1.0 / 60);
  EXPECT_NEAR(game.wheel->WheelAngle(), rest, 0.5f) << "the motor holds the stopped wheel";
}

TEST(Wheel, ATweenOnTheWheelStopsItsPhysicsAndPutsTheArrowBack) {
  WheelGame game;
  game.Open();
  engine::Rigidbody2D* wheelBody = game.wheel->WheelBody();
  engine::Rigidbody2D* arrowBody = game.wheel->ArrowBody();
  EXPECT_FALSE(wheelBody->IsKinematic());
  EXPECT_FALSE(arrowBody->IsKinematic());
  const engine::Vec3 hung = game.arrowNode->LocalPosition();
  // Puts the arrow at an angle of its own, so the 22 degrees found below can only come from the
  // reset.
  game.arrowNode->SetLocalEulerAngles(engine::Vec3(0, 0, 30));
  game.tweens->Scale(*game.wheelNode, engine::Vec3(1.1f), 0.3f);
  // Two steps are enough for the popup to notice the tween, while most of its 0.3 s is still to
  // run.
  game.Step(2);
  EXPECT_TRUE(wheelBody->IsKinematic());
  EXPECT_TRUE(arrowBody->IsKinematic());
  EXPECT_NEAR(game.arrowNode->LocalEulerAngles().z, 22, 1e-3f) << "tilted, to swing back upright";
  EXPECT_NEAR(glm::length(game.arrowNode->LocalPosition() - hung), 0, 1e-4f);
  // Half a second, longer than the tween, after which both bodies must be handed back to the
  // physics.
  game.Step(30);
  EXPECT_FALSE(wheelBody->IsKinematic()) << "dynamic again once the tween is over";
  EXPECT_FALSE(arrowBody->IsKinematic());
}

TEST(Wheel, TheDrawFollowsThePercentagesOverManyDraws) {
  WheelGame game;
  game.Open();
  std::map<WheelItem::Level, int> levels;
  constexpr int kDraws = 20000;
  int nearMisses = 0;
  for (int i = 0; i < kDraws; ++i) {
    // Draws without spinning, which makes 20000 draws affordable.
    const int slice = game.wheel->Draw().ComputeReward();
    if (game.wheel->Draw().NearWinActive()) {
      ++nearMisses;
      // A near miss is counted apart and its flag cleared, so the draw that follows starts from a
      // plain state.
      game.wheel->Draw().NearWinActive(false);
      continue;
    }
    ++levels[game.wheel->Draw().Item(slice).level];
  }
  const int counted = kDraws - nearMisses;
  // The near misses take their draws from above the rich share, so the other two keep their proportion.
  EXPECT_NEAR(levels[WheelItem::Level::cheap] * 100.0 / counted, 60, 2.5);
  EXPECT_NEAR(levels[WheelItem::Level::medium] * 100.0 / counted, 32, 2.5);
  // Divided by all draws, unlike the two above, because near misses never take from the rich
  // share.
  EXPECT_NEAR(levels[WheelItem::Level::rich] * 100.0 / kDraws, 8, 1.0);
  // 30 per thousand of the 92 percent outside the rich share is 27.6 per thousand, about 552 of
  // the 20000 draws.
  EXPECT_NEAR(nearMisses * 1000.0 / kDraws, 30 * 0.92, 8) << "near-win odds are per thousand, above the rich share";
}

TEST(Wheel, TheLayoutStaysUntilASpinStarts) {
  WheelGame game;
  game.Open();
  const auto first = game.Kinds();
  // With a layout already saved, a second call must bring back the same prizes and not draw new
  // ones.
  game.wheel->InitializeWheel();
  EXPECT_EQ(game.Kinds(), first);
  EXPECT_FALSE(EncryptedPlayerPrefs::GetString("wspin_date", "").empty());
  game.SpinToRest();
  // A spin clears the stored date, and with it the hold on the layout: the next one may be drawn
  // afresh.
  EXPECT_TRUE(EncryptedPlayerPrefs::GetString("wspin_date", "").empty());
}

TEST(Wheel, AFuelFreezeSliceIsRedrawnWhileAFreezeRuns) {
  WheelGame game;
  game.Open();
  // Fills every saved slice with the freeze, so a single slice restored unchanged is enough to
  // fail the test.
  for (int i = 0; i < 8; ++i) EncryptedPlayerPrefs::SetString("wspin_item_" + std::to_string(i), "FuelFreeze");
  // The freeze has to be running before the layout is read, as that is when the slices are
  // redrawn.
  game.fuel->StartFuelFreeze();
  game.wheel->InitializeWheel();
  for (WheelItemType kind : game.Kinds()) EXPECT_NE(kind, WheelItemType::FuelFreeze);
}

TEST(Wheel, AWonCarIsNotWonAgainAndItsSliceLeavesTheWheel) {
  WheelGame game;
  game.Open();
  ASSERT_EQ(game.wheel->Draw().CarAvailableForReward(), std::vector<CarId>{CarId::Car_4_europe});
  // Hands over the prize directly, since waiting for a spin to land on the car would depend on
  // chance.
  game.wheel->Draw().GetYourReward(WheelItem(WheelItemType::Car, 1, WheelItem::Level::rich));
  EXPECT_TRUE(game.Profile().GetPlayerData(CarId::Car_4_europe)->canBeBought);
  EXPECT_TRUE(game.wheel->Draw().CarAvailableForReward().empty());
  // Checked once straight after the win and again after a new layout, so neither the present wheel
  // nor a later one offers the car.
  for (WheelItemType kind : game.Kinds()) EXPECT_NE(kind, WheelItemType::Car);
  game.wheel->InitializeWheel();
  for (WheelItemType kind : game.Kinds()) EXPECT_NE(kind, WheelItemType::Car);
}

TEST(Wheel, DamagedSavedLayoutsAndBadSliceCountsGiveAPlainWheel) {
  // Six cheap slices in place of four bring the total from 8 to 10, which a wheel of eight can't
  // hold.
  WheelGame game(TunedConfiguration({{R"(<cheap perc="60" quantity="4">)", R"(<cheap perc="60" quantity="6">)"}}));
  game.Open();
  EXPECT_TRUE(game.Warned("add up to 10"));
  // A name that matches no kind of prize: loading must warn about it and carry on.
  EncryptedPlayerPrefs::SetString("wspin_item_3", "Spaceship");
  game.wheel->InitializeWheel();
  EXPECT_TRUE(game.Warned("damaged"));
}

TEST(Wheel, AFlickTurnsClockwiseOnly) {
  const engine::Vec2 centre{0, 0};
  // From straight up to the right is clockwise around the centre, with y pointing up. The same two
  // points in reverse order must be refused.
  EXPECT_TRUE(UIWheelPopup::ClockwiseTest({0, 1}, {1, 0}, centre));
  EXPECT_FALSE(UIWheelPopup::ClockwiseTest({1, 0}, {0, 1}, centre));
}

}  // namespace
}  // namespace torvane
