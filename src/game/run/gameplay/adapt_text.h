#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class UITextField;

/// Shrinks a text field's type once its text grows past `CharCount` characters, and restores it after.
class AdaptText : public engine::Component {
  TORVANE_COMPONENT(AdaptText, engine::Component)

 public:
  static void Describe(engine::TypeInfo<AdaptText>& type);

  void OnCreate();
  void OnFrame() { Update(); }
  /// Refits the field now: each frame, and at once when a popup that shows it asks ("Update").
  void Update();

  int CharCount = 0;
  int WantedSize = 0;

 private:
  int defaultSize = 0;
  engine::Ref<UITextField> textfield;
};
