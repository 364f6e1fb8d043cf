#include "game/ui/text/ui_text_field.h"

#include "engine/render/text_mesh.h"
#include "engine/scene/node.h"
#include "game/ui/manager/ui_manager.h"

void UITextField::Describe(engine::TypeInfo<UITextField>& type) {
  type.Field("text", &UITextField::text).Field("color", &UITextField::color).Field("dynamic", &UITextField::dynamic);
}

void UITextField::OnEnable() {
  ApplyParameters();
  if (UIManager* manager = UIManager::Instance()) manager->AddTextField(this);
}

void UITextField::OnDisable() {
  if (UIManager* manager = UIManager::Instance()) manager->RemoveTextField(this);
}

void UITextField::ApplyParameters() {
  if (!mesh) mesh = GetNode()->Get<engine::TextMesh>();
  if (engine::TextMesh* target = mesh.Get()) {
    if (target->text != text) target->SetText(text);
    target->color = color;
  }
}

void UITextField::UpdateText() {
  if (dynamic) ApplyParameters();
}

TORVANE_REGISTER(UITextField);
