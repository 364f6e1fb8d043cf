#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_info.h"
#include "game/social/types/social_types.h"

#include <string>

namespace engine {
class Node;
class SpriteRenderer;
}  // namespace engine
class UIButton;
class UIEnterExitAnimations;
class UIManager;
class UIRoot;
class UITextField;

/// "FBGiftReceivedPopup": a unit of fuel from a friend, to accept, and with it one sent back when none went to that
/// friend in this period. The gifts manager opens it for each pending gift and fills it with `Initialize`.
///
/// Collaborators: required, from each time it is shown, the `UIManager` and the `UIRoot` on "UI". May be missing:
/// the start-up scene's fuel and gifts managers (without it the fuel is not credited and nothing is sent back).
class UIFBGiftPopup : public engine::Component {
  TORVANE_COMPONENT(UIFBGiftPopup, engine::Component)

 public:
  static constexpr int kMaxNameChars = 20;
  /// How far the black background fades in over the title page, which stays readable behind it.
  static constexpr float kStartPageFade = 0.5f;

  static void Describe(engine::TypeInfo<UIFBGiftPopup>& type);

  void OnCreate();
  void OnEnable();
  void OnDisable();

  void Initialize(const std::string& senderId, const std::string& friendName, const social::Picture& friendPicture,
                  bool sendFuel);
  /// Fuel + 1 (no cap), the bar, the gift back when offered, then the gifts manager closes this popup.
  void Signal_OnAcceptGiftRelease(UIButton* button);

  engine::Ref<UITextField> tfTitle;
  engine::Ref<UITextField> tfYellowText;
  engine::Ref<UITextField> tfWhiteText;
  engine::Ref<UITextField> tfAcceptButtonText;
  engine::Ref<engine::Node> icon;
  engine::Ref<UIEnterExitAnimations> blackAlphaBG;

 private:
  void SetBackgroundFade(float endPoint, const std::string& coordinate);

  engine::Ref<UIManager> uiManager;
  engine::Ref<UIRoot> uiRoot;
  engine::Ref<engine::SpriteRenderer> friendPictureRenderer;
  std::string friendId;
  bool sendFuelBack = false;
};
