#pragma once

#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "game/core/intrusive_list.h"

#include <string>

namespace engine {
class TextMesh;
}

/// A text of the UI over a TextMesh on its object. It registers with the UI manager while enabled, and the manager
/// calls `UpdateText` after the frame's work, so a `dynamic` field shows a changed `text` or colour in the same frame.
///
/// This header holds what the buttons and the manager use: the text, the colour, and applying them.
// TODO: wrapping with kept blank lines, the resize of a parent button (`resizeOffset`, `minSize`), bounds without a
// font, and the colour-apply modes come with the text module.
class UITextField : public IntrusiveListNode<UITextField> {
  TORVANE_COMPONENT(UITextField, IntrusiveListNode<UITextField>)

 public:
  static void Describe(engine::TypeInfo<UITextField>& type);

  void OnEnable();
  void OnDisable();

  /// Pushes `text` and `color` to the text mesh.
  void ApplyParameters();
  /// The manager's after-frame step: a dynamic field re-applies itself.
  void UpdateText();
  engine::TextMesh* Mesh() const { return mesh.Get(); }

  std::string text;
  engine::Color color{1, 1, 1, 1};
  bool dynamic = true;

 private:
  engine::Ref<engine::TextMesh> mesh;
};
