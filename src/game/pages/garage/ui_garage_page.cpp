#include "game/pages/garage/ui_garage_page.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/text/ui_text_field.h"

const engine::Vec3 UIGaragePage::kGarageCamPos{0.076f, 7.7f, -36.13f};
const engine::Vec3 UIGaragePage::kGarageCamEuler{32.63f, 0, 0};

void UIGaragePage::Describe(engine::TypeInfo<UIGaragePage>& type) {
  type.Field("Cars_EU", &UIGaragePage::Cars_EU)
      .Field("Cars_JP", &UIGaragePage::Cars_JP)
      .Field("Cars_NY", &UIGaragePage::Cars_NY)
      .Field("Cars_USA", &UIGaragePage::Cars_USA)
      .Field("Cars_EU_Scroller", &UIGaragePage::Cars_EU_Scroller)
      .Field("Cars_JP_Scroller", &UIGaragePage::Cars_JP_Scroller)
      .Field("Cars_NY_Scroller", &UIGaragePage::Cars_NY_Scroller)
      .Field("Cars_USA_Scroller", &UIGaragePage::Cars_USA_Scroller)
      .Field("missionPanel", &UIGaragePage::missionPanelObject)
      .Field("buyCarText", &UIGaragePage::buyCarText)
      .Field("unlockCarText", &UIGaragePage::unlockCarText)
      .Field("comingSoonObjects", &UIGaragePage::comingSoonObjects)
      .Field("LockAnimationBump", &UIGaragePage::LockAnimationBump)
      .Field("LockAnimationUnlock", &UIGaragePage::LockAnimationUnlock)
      .Field("StarObject", &UIGaragePage::StarObject)
      .Field("upgradeEffect", &UIGaragePage::upgradeEffect)
      .Field("allUpgradesCost", &UIGaragePage::allUpgradesCost);
}

bool UIGaragePage::IsComingSoonActive(int index) const {
  if (index < 0 || index >= static_cast<int>(comingSoonActive.size())) return false;
  return comingSoonActive[static_cast<size_t>(index)];
}

void UIGaragePage::ClearSteppers() {
  for (const engine::Ref<engine::Node>& effect : elementsEffects) {
    if (engine::Node* node = effect.Get()) node->GetWorld().Destroy(node);
  }
  elementsEffects.clear();
  oldCarId = CarId::None;
}

void UIGaragePage::CheckForLastCarUnlockedTracking(const std::vector<CarId>&) {}
