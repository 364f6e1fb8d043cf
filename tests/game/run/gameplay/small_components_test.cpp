#include "engine/animation/animation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "game/run/gameplay/adapt_text.h"
#include "game/run/gameplay/animation_random_time.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/dont_go_through_things.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_back_button_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

TEST(AdaptText, SwitchesToTheWantedSizeOnlyPastItsCharacterCountCountingLettersNotBytes) {
  engine::testing::TestWorld world;
  engine::Node* node = world->CreateNode("Label");
  node->SetActive(false);
  auto* field = node->Add<UITextField>();
  field->size = 20;
  auto* adapt = node->Add<AdaptText>();
  adapt->CharCount = 5;
  adapt->WantedSize = 14;
  node->SetActive(true);

  struct Case {
    const char* text;
    int size;
  } cases[] = {
      {"abcde", 20},               // exactly the count keeps the size the field was made with
      {"abcdef", 14},              // one more shrinks it
      {"Größe", 20},               // five letters in seven bytes
      {"Größen", 14}, {"ok", 20},  // and a short text brings the first size back
  };
  for (const Case& each : cases) {
    field->text = each.text;
    world.Step();
    EXPECT_EQ(field->size, each.size) << each.text;
  }
}

}  // namespace

namespace {

// The shipped pause popup with its French labels: the one past ten characters drops a size and then stays inside
// its button, the others keep theirs, and the popup's own "Update" refits them at once, before any frame.
TEST(AdaptText, ThePausePopupsLongFrenchLabelShrinksIntoItsButtonWhenThePopupRefits) {
  const char* content = std::getenv("TORVANE_CONTENT");
  ASSERT_NE(content, nullptr) << "TORVANE_CONTENT names the baked content";
  engine::testing::TestWorld world(content);
  // What the popup requires once shown: the UI manager, the UI root (with the back-key manager before it) and the run.
  world->CreateNode("UIManager")->Add<UIManager>();
  world->CreateNode("TorvaneBackButtonManager")->Add<TorvaneBackButtonManager>();
  ASSERT_NE(world->Instantiate("prefabs/ui/shell/ui.xml"), nullptr);
  engine::Node* managers = world->CreateNode("GameplayManagers");
  managers->SetTag(engine::Name("GameplayManagers"));
  managers->Add<TorvaneGameplay>();
  engine::Node* popup = world->Instantiate("prefabs/ui/pages/pause_popup.xml");
  ASSERT_NE(popup, nullptr);
  popup->SetActive(true);  // as the manager shows it
  world.Step();
  struct Label {
    const char* button;
    const char* text;
    int size;
  };
  const Label labels[] = {
      {"QuitButton", "Quitter", 30}, {"RestartButton", "Recommencer", 24}, {"ResumeButton", "Reprendre", 30}};
  for (const Label& label : labels) {
    engine::Node* node = popup->FindChild(std::string("content/") + label.button + "/tfLabel");
    ASSERT_NE(node, nullptr) << label.button;
    ASSERT_NE(node->Get<AdaptText>(), nullptr) << label.button;
    auto* field = node->Get<UITextField>();
    field->text = label.text;
    field->ApplyParameters();
  }
  popup->Broadcast(engine::Name("Update"));
  for (const Label& label : labels) {
    engine::Node* button = popup->FindChild(std::string("content/") + label.button);
    auto* field = button->FindChild("tfLabel")->Get<UITextField>();
    EXPECT_EQ(field->size, label.size) << label.text;
    const float buttonWidth = button->Get<engine::BoxCollider2D>()->Size().x * button->LossyScale().x;
    EXPECT_LT(field->GetRendererBounds().Size().x, buttonWidth * 0.92f) << label.text << " leaves a margin";
  }
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
  UIRoot::ResetInstance();
  TorvaneUITransitionManager::ResetInstance();
  TorvaneBackButtonManager::ResetInstance();
  UIManager::ResetInstance();
}

}  // namespace

namespace {

// The shipped beach flag, twice, as one beach block stands it: each swings, and not in step with the other.
TEST(AnimationRandomTime, TwoBeachFlagsMadeTogetherSwingOutOfStep) {
  const char* content = std::getenv("TORVANE_CONTENT");
  ASSERT_NE(content, nullptr) << "TORVANE_CONTENT names the baked content";
  engine::testing::TestWorld world(content);
  world->SetAnimation(&world->AddSystem(std::make_unique<engine::AnimationSystem>()));
  engine::Node* near = world->Instantiate("prefabs/track/beach_flag.xml");
  engine::Node* far = world->Instantiate("prefabs/track/beach_flag.xml");
  ASSERT_TRUE(near && far);
  engine::Node* nearCloth = near->FindChild("Cloth");
  engine::Node* farCloth = far->FindChild("Cloth");
  ASSERT_NE(nearCloth->Get<AnimationRandomTime>(), nullptr);
  world.Step(2);
  const engine::Quat nearBefore = nearCloth->LocalRotation();
  EXPECT_GT(1 - std::abs(glm::dot(nearBefore, farCloth->LocalRotation())), 1e-6f) << "the two flags stand apart";
  world.Step(20);
  EXPECT_GT(1 - std::abs(glm::dot(nearBefore, nearCloth->LocalRotation())), 1e-6f) << "and swing";
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

// A ball half a unit across thrown five units in one step at a wall a tenth thick: it is set back to just before
// the wall, but passes a wall outside its mask and is left alone when it moves less than its own half size.
TEST(DontGoThroughThings, SetsAFastBodyBackBeforeTheThinWallItSkipped) {
  engine::testing::TestWorld world;
  engine::PhysicsWorld* physics = &world->AddSystem(std::make_unique<engine::PhysicsWorld>(*world));
  world->SetPhysics(physics);
  engine::Node* wall = world->CreateNode("Wall");
  wall->SetPosition({0, 0, 2});
  wall->Add<engine::BoxCollider>()->SetSize({10, 10, 0.1f});
  const struct {
    uint32_t mask;
    float to, expected;
  } cases[] = {{0xffffffffu, 5, 2 - 0.05f - 0.25f * 0.9f}, {0, 5, 5}, {0xffffffffu, 0.2f, 0.2f}};
  for (const auto& c : cases) {
    engine::Node* ball = world->CreateNode("Ball");
    ball->SetActive(false);
    auto* body = ball->Add<engine::Rigidbody>();
    body->SetUseGravity(false);
    ball->Add<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* guard = ball->Add<DontGoThroughThings>();
    guard->layerMask = c.mask;
    ball->SetActive(true);
    world.Step();
    body->SetPosition({0, 0, c.to});
    world.Step();
    EXPECT_NEAR(ball->Position().z, c.expected, 0.01f) << "mask " << c.mask << ", to " << c.to;
    world->DestroyNow(ball);
  }
}

}  // namespace
