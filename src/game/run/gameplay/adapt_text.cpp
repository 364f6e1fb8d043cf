#include "game/run/gameplay/adapt_text.h"

#include "engine/scene/node.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(AdaptText);

void AdaptText::Describe(engine::TypeInfo<AdaptText>& type) {
  type.Field("CharCount", &AdaptText::CharCount)
      .Field("WantedSize", &AdaptText::WantedSize)
      .Handler("Update", &AdaptText::Update);
}

void AdaptText::OnCreate() {
  textfield = Get<UITextField>();
  if (UITextField* field = textfield.Get()) defaultSize = field->size;
}

void AdaptText::Update() {
  UITextField* field = textfield.Get();
  if (!field) return;
  const int wanted = static_cast<int>(field->text.size()) > CharCount ? WantedSize : defaultSize;
  if (wanted == field->size) return;
  field->size = wanted;
  field->ApplyParameters();
}
