#pragma once

#include "../ui_fixture.h"
#include "engine/animation/tween_system.h"
#include "game/core/native/native_bindings.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/torvane_back_button_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_enter_exit_animations.h"
#include "game/ui/shell/ui_root.h"

#include <filesystem>
#include <string>

namespace shell_testing {

using ui_testing::Vec3;
using AnimationType = UIEnterExitAnimations::AnimationType;

inline std::string BakedContent() {
  if (const char* content = std::getenv("TORVANE_CONTENT")) return content;
  return ui_testing::SourceFolder() + "/build/release/content";
}

/// A UI manager with the shell's real UI root ("UI", from its prefab) under it, tweens, and popups made on demand
/// whose "content" takes `kTweenSeconds` to drop away, so that a close has something to wait for.
class ShellTest : public ui_testing::UITest {
 protected:
  static constexpr float kTweenSeconds = 0.3f;

  ShellTest() {
    // The shell's prefabs play clips, which the UI tests' content folder does not link by itself.
    std::error_code error;
    std::filesystem::create_directory_symlink(std::filesystem::path(BakedContent()) / "clips",
                                              std::filesystem::path(world->ContentFolder()) / "clips", error);
    tweens = &world->AddSystem(std::make_unique<engine::TweenSystem>());
    world->SetTweens(tweens);
    UIEnterExitAnimations::activeAnimationsCounter = 0;
    TorvaneUITransitionManager::delayFactor = 0;
    AndroidUtils::SetFocus(true);
  }
  ~ShellTest() override {
    AndroidUtils::SetFocus(true);
    UIRoot::ResetInstance();
    TorvaneUITransitionManager::ResetInstance();
    TorvaneBackButtonManager::ResetInstance();
  }

  /// The UI manager, the back-key manager and the UI root, in the main scene's order.
  void MakeShell() {
    Manager();
    backKey = world->CreateNode("TorvaneBackButtonManager")->Add<TorvaneBackButtonManager>();
    engine::Node* ui = world->Instantiate("prefabs/ui/shell/ui.xml");
    ASSERT_NE(ui, nullptr);
    root = ui->Get<UIRoot>();
    transitions = ui->Get<TorvaneUITransitionManager>();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(ui->Parent(), manager->GetNode()) << "the root hangs itself under the UI manager";
  }

  UIPopup* AddPopup(const std::string& name, bool pausesGame = false) {
    engine::Node* node = world->CreateNode(name, root->GetNode());
    node->SetActive(false);
    node->Add<UIPopup>()->pausesGame = pausesGame;
    engine::Node* content = world->CreateNode("content", node);
    auto* animations = content->Add<UIEnterExitAnimations>();
    animations->objectsToMove.emplace_back(content);
    animations->animations.push_back({.type = AnimationType::EnterPopup,
                                      .endPoint = 0,
                                      .duration = kTweenSeconds,
                                      .coordinateToMove = "y",
                                      .delay = 0,
                                      .easingType = "linear"});
    animations->animations.push_back({.type = AnimationType::ExitPopup,
                                      .endPoint = -7,
                                      .duration = kTweenSeconds,
                                      .coordinateToMove = "y",
                                      .delay = 0,
                                      .easingType = "linear"});
    node->SetActive(true);
    node->SetActive(false);
    return node->Get<UIPopup>();
  }

  UIPage* AddPage(const std::string& name) {
    engine::Node* node = world->CreateNode(name, root->GetNode());
    node->SetActive(false);
    auto* page = node->Add<UIPage>();
    node->SetActive(true);
    return page;
  }

  /// Lets the tweens of one close or page change run out.
  void Settle() { world.Step(static_cast<int>(kTweenSeconds * 60) + 10); }

  engine::TweenSystem* tweens = nullptr;
  TorvaneBackButtonManager* backKey = nullptr;
  UIRoot* root = nullptr;
  TorvaneUITransitionManager* transitions = nullptr;
};

}  // namespace shell_testing
