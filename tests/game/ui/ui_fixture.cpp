/*
 * Sets up the world the UI tests share and builds the buttons they press. The constructor first
 * resets UI state that outlives a single test, then adds the systems, and the journal last.
 * AddButton needs that journal, since it connects each new button to it.
 */
#include "ui_fixture.h"
#include "engine/physics/physics_2d.h"

TORVANE_REGISTER(ui_testing::Journal);

namespace ui_testing {

UITest::UITest() : world(UITestContent()) {
  UIManager::ResetInstance();
  UIButton::enablePressSignals = UIButton::enableReleaseSignals = true;
  physics = &world->AddSystem(std::make_unique<engine::Physics2D>(*world));
  world->SetPhysics2D(physics);
  input = &world->AddSystem(std::make_unique<engine::InputSystem>());
  world->SetInput(input);
  world->SetAnimation(&world->AddSystem(std::make_unique<engine::AnimationSystem>()));
  world->CreateNode("Time")->Add<TimeManager>();
  journal = world->CreateNode("Journal")->Add<Journal>();
}

UIButton* UITest::AddButton(const std::string& name, Vec2 pixel, Vec2 size, engine::Node* parent, int inputLayer) {
  Manager();
  engine::Node* node = world->CreateNode(name, parent);
  // Inactive until the collider, looks and listeners are attached, so the journal also hears what
  // the button signals on activation.
  node->SetActive(false);
  node->SetLayer(kUILayer);
  node->SetPosition(World(pixel));
  // Pixels become units: 100 by 60 gives a 1 by 0.6 collider.
  node->Add<engine::BoxCollider2D>()->SetSize(size / 100.0f);
  auto* button = node->Add<UIButton>();
  button->inputLayer = inputLayer;
  button->normal = button->onHover = world->CreateNode("Up", node);
  button->onPressed = world->CreateNode("Down", node);
  button->disabled = world->CreateNode("Off", node);
  Listen(*button);
  node->SetActive(true);
  return button;
}

}  // namespace ui_testing
