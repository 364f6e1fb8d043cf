#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string_view>
#include <vector>

class TorvaneInterfaceSounds;
class UIButton;
class UIGaragePage;
class UIPopup;
namespace com::pellora {
class PelloraAPIManager;
}

/// The popup "HighscoresPopup" of a portal build: one button per location tier, each opening the portal's highscore
/// table of that tier. A tier whose location is coming soon shows its mark and takes no touches.
///
/// Collaborators: required, the portal's `PelloraAPIManager` on the object "PelloraAPI" (from its creation; without
/// it the tiers open nothing) and the `UIManager` (from each time it is shown, for the garage page, whose coming-soon
/// locations it marks). May be missing: the interface sounds (then silent).
class UIHighscoresPopup : public engine::Component {
  TORVANE_COMPONENT(UIHighscoresPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIHighscoresPopup>& type);

  void OnEnable();
  void OnShow(UIPopup* popup);
  void OnTier1Click(UIButton* /*button*/) { OpenTier(1); }
  void OnTier2Click(UIButton* /*button*/) { OpenTier(2); }
  void OnTier3Click(UIButton* /*button*/) { OpenTier(3); }
  void OnTier4Click(UIButton* /*button*/) { OpenTier(4); }

  /// The title key of each location tier, 1 to 4.
  static std::string_view TierTitleKey(int tier);

  std::vector<engine::Ref<engine::Node>> comingSoonObjects;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<UIGaragePage> garagePage;

 private:
  void OpenTier(int tier);

  engine::Ref<com::pellora::PelloraAPIManager> portal;
};
