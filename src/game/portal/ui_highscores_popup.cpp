/*
 * Fills the highscores popup with localized texts when it is shown and opens the portal's table
 * for the tier that was clicked. OnEnable finds the portal manager and the sounds; OnShow then
 * sets the texts and copies the garage page's coming-soon state onto the location buttons. The
 * click handlers all go through OpenTier, which uses the portal reference taken in OnEnable. Tiers
 * count from 1, while the coming-soon list and the garage's query count from 0.
 */
#include "game/portal/ui_highscores_popup.h"

#include "engine/physics/physics_2d.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/collaborators.h"
#include "game/pages/common/page_services.h"
#include "game/pages/garage/ui_garage_page.h"
#include "game/portal/pellora_api_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/text/ui_text_field.h"

#include <array>
#include <string>

TORVANE_REGISTER(UIHighscoresPopup);

namespace {

constexpr std::array<std::string_view, 4> kTierTitles{"europeanCarsTitle", "orientalCarsTitle", "americanCarsTitle",
                                                      "muscleCarsTitle"};

}  // namespace

void UIHighscoresPopup::Describe(engine::TypeInfo<UIHighscoresPopup>& type) {
  type.Field("comingSoonObjects", &UIHighscoresPopup::comingSoonObjects)
      .Field("interfaceSounds", &UIHighscoresPopup::interfaceSounds)
      .Handler("OnShow", &UIHighscoresPopup::OnShow)
      .Handler("OnTier1Click", &UIHighscoresPopup::OnTier1Click)
      .Handler("OnTier2Click", &UIHighscoresPopup::OnTier2Click)
      .Handler("OnTier3Click", &UIHighscoresPopup::OnTier3Click)
      .Handler("OnTier4Click", &UIHighscoresPopup::OnTier4Click);
}

// Tier 1 reads entry 0 and tier 4 entry 3; a tier outside 1 to 4 gives an empty view instead of
// reading past the array.
std::string_view UIHighscoresPopup::TierTitleKey(int tier) {
  return tier >= 1 && tier <= 4 ? kTierTitles[static_cast<size_t>(tier - 1)] : std::string_view();
}

void UIHighscoresPopup::OnEnable() {
  engine::Node* hubObject = GetWorld().Find("PelloraAPI");
  portal = KVX::Core::Require(*this, hubObject ? hubObject->Get<com::pellora::PelloraAPIManager>() : nullptr,
                              "PelloraAPIManager on the object \"PelloraAPI\"");
  // A tagged object replaces the reference set through the field; without one, that reference
  // stays.
  if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds")))
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
}

void UIHighscoresPopup::OnShow(UIPopup* /*popup*/) {
  engine::Node* root = GetNode();
  ShowTextUnder(root->FindChild("content/OkButton"), LocaleText("web_back"));
  ShowTextUnder(root->FindChild("content/title"), LocaleText("web_highscores_title"));
  ShowTextUnder(root->FindChild("content/description"), LocaleText("web_highscores_description"));
  for (int tier = 1; tier <= 4; ++tier) {
    ShowTextUnder(root->FindChild("content/location" + std::to_string(tier) + "/tfTextField"),
                  LocaleText(TierTitleKey(tier)));
  }
  // The garage page is looked up again as long as the reference is empty, so a page that did not
  // exist at one showing can still be found at the next.
  if (!garagePage.Get()) {
    UIManager* ui = KVX::Core::Require(*this, UIManager::Instance(), "UIManager");
    if (UIPage* page = ui ? ui->GetPage(kGaragePage) : nullptr) garagePage = page->GetNode()->Get<UIGaragePage>();
  }
  const UIGaragePage* garage = garagePage.Get();
  for (size_t i = 0; i < comingSoonObjects.size(); ++i) {
    // Index 0 belongs to "content/location1", index 3 to "content/location4". Without a garage
    // page nothing counts as coming soon, so the marks are hidden and the buttons enabled.
    const bool coming = garage && garage->IsComingSoonActive(static_cast<int>(i));
    if (engine::Node* mark = comingSoonObjects[i].Get()) mark->SetActive(coming);
    engine::Node* location = pages::Find(root, "content/location" + std::to_string(i + 1));
    if (!location) continue;
    // Both branches are written at every showing, so a location that has since opened gets its
    // collider and normal state back.
    if (auto* collider = location->Get<engine::Collider2D>()) collider->SetEnabled(!coming);
    if (auto* button = location->Get<UIButton>())
      button->State(coming ? UIButton::StateType::Disabled : UIButton::StateType::Normal);
  }
}

void UIHighscoresPopup::OpenTier(int tier) {
  // Checked before the sound, so a click that can open nothing is also silent.
  if (!portal) return;
  if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get())
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  portal->ShowHighscores({static_cast<uint32_t>(tier), LocaleText(TierTitleKey(tier))});
}
