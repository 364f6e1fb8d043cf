/*
 * Compares the field's character count with the limit on each update and switches between two
 * sizes.
 */
#include "game/run/gameplay/adapt_text.h"

#include "engine/scene/node.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <string_view>

TORVANE_REGISTER(AdaptText);

namespace {

/// Characters, not bytes: an accented word of the translations is as long as its unaccented spelling.
int CharacterCount(std::string_view utf8) {
  // UTF-8 continuation bytes look like 10xxxxxx and are skipped: "é" is C3 A9, where C3 counts and
  // A9 does not, giving 1.
  return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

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
  const int wanted = CharacterCount(field->text) > CharCount ? WantedSize : defaultSize;
  // Runs each frame, so the field is reapplied only when its size changes.
  if (wanted == field->size) return;
  field->size = wanted;
  field->ApplyParameters();
}
