/*
 * Keeps a share button's label and logo in step with the button's own state. OnEnable resets both
 * to the pressable look, then OnFrame polls for the Disabled state, so code that disables the
 * button need not notify this component.
 */
#include "game/social/ui_share_button_face.h"

#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/social/social_popup_steps.h"
#include "game/social/types/social_types.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UIShareButtonFace);

void UIShareButtonFace::Describe(engine::TypeInfo<UIShareButtonFace>& type) {
  type.Field("label", &UIShareButtonFace::label)
      .Field("logo", &UIShareButtonFace::logo)
      .Field("logoGhost", &UIShareButtonFace::logoGhost);
}

UIButton* UIShareButtonFace::Button() const { return GetNode()->Get<UIButton>(); }

void UIShareButtonFace::OnEnable() {
  ShowText(label.Get(), LocaleText("share"));
  if (UIButton* button = Button()) button->State(UIButton::StateType::Normal);
  ShowLogo(true);
  social::PlaceIconOverButton(logo.Get(), GetNode());
  social::PlaceIconOverButton(logoGhost.Get(), GetNode());
}

void UIShareButtonFace::OnFrame() {
  const UIButton* button = Button();
  const bool shared = button && button->State() == UIButton::StateType::Disabled;
  // Equality means the picture is out of step: a shared button with the bright logo active
  // switches to the ghost, while one with it inactive is left alone. Nodes are thus toggled only
  // on a change.
  if (engine::Node* bright = logo.Get(); bright && bright->ActiveSelf() == shared) ShowLogo(!shared);
}

void UIShareButtonFace::ShowLogo(bool bright) {
  if (engine::Node* node = logo.Get()) node->SetActive(bright);
  if (engine::Node* node = logoGhost.Get()) node->SetActive(!bright);
}
