/*
 * Fills in the rating prompt's texts and handles its answers. OK opens the store page, records the
 * choice in the plain preferences and hides the node; Cancel only hides it, so nothing is stored.
 * The back action tries the shared button press first and falls back to Cancel.
 */
#include "game/pages/popups/ui_rate_popup.h"

#include "engine/base/log.h"
#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "game/core/app/app_services.h"
#include "game/pages/common/page_services.h"
#include "game/ui/input/ui_button.h"
#include "platform/device.h"

TORVANE_REGISTER(UIRatePopup);

void UIRatePopup::Describe(engine::TypeInfo<UIRatePopup>& type) {
  type.Field("applicationId", &UIRatePopup::applicationId)
      .Handler("Signal_OnOkRelease", &UIRatePopup::Signal_OnOkRelease)
      .Handler("Signal_OnCancelRelease", &UIRatePopup::Signal_OnCancelRelease)
      .Handler("OnBackButtonAction", &UIRatePopup::OnBackButtonAction);
}

void UIRatePopup::OnCreate() {
  engine::Node* node = GetNode();
  pages::SetText(node, "content/tfTitle", LocaleText("rate_title"));
  pages::SetText(node, "content/popupTextField", LocaleText("rate_text"));
  pages::SetText(node, "content/OkButton/tfLabel", LocaleText("rate_ok"));
  pages::SetText(node, "content/CancelButton/tfLabel", LocaleText("rate_later"));
}

void UIRatePopup::Signal_OnOkRelease(UIButton*) {
  const AppServices& services = GetAppServices();
  if (services.device) {
    services.device->OpenStorePage(applicationId);
  } else {
    engine::Log::Info("UIRatePopup: no device to open the store page of {}", applicationId);
  }
  // The choice is recorded even when there was no device to open the page. A failed save is logged
  // and the prompt still closes.
  if (services.preferences) {
    services.preferences->SetInt(kRatedKey, 1);
    if (engine::Status saved = services.preferences->Save(); !saved) {
      engine::Log::Error("UIRatePopup: the rating choice was not saved");
    }
  }
  GetNode()->SetActive(false);
}

void UIRatePopup::Signal_OnCancelRelease(UIButton*) { GetNode()->SetActive(false); }

void UIRatePopup::OnBackButtonAction() {
  // When PressCancelOrOk returns false the prompt is closed here, so the back key still has an
  // effect.
  if (!pages::PressCancelOrOk(GetNode())) Signal_OnCancelRelease(nullptr);
}
