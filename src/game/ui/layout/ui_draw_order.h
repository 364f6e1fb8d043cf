#pragma once

#include "engine/scene/component.h"

/// Puts every renderer under its object, shown or hidden, on one sorting layer at creation, and raises their orders
/// by `orderOffset`: a popup draws over the page beneath it, with its own kit pieces in their usual order, without
/// an override per piece.
class UIDrawOrder : public engine::Component {
  TORVANE_COMPONENT(UIDrawOrder, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIDrawOrder>& type);
  void OnCreate();
  /// Gives a node made after creation under an object with a draw order (a list's new row) the same layer and raise.
  static void ApplyToNewChild(engine::Node* child);

  int sortingLayer = 0;
  int orderOffset = 0;
};
