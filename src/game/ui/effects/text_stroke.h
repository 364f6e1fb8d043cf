#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string>

class UITextField;

/// Keeps an outline copy of a label in step with the label: the dark copy behind takes the real text, and, when the
/// real field applies its parameters every frame, its alpha, colour and size.
class TextStroke final : public engine::Component {
  TORVANE_COMPONENT(TextStroke, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TextStroke>& type);

  void OnCreate();
  void OnBegin();
  void OnFrame();
  void OnDisable();
  /// The outline copies the real text at once.
  void OnLanguageChanged(std::string language);

  engine::Ref<UITextField> RealText;
  engine::Ref<UITextField> Stroke;
  engine::Color StrokeColor{0, 0, 0, 1};

  bool Initialized() const { return m_bInitialized; }

 private:
  bool HasReferences();
  void CopyText();

  bool m_bInitialized = false;
  bool m_bUpdateAlpha = false;
};
