#pragma once

#include "game/core/intrusive_list.h"

/// A panel stretched around its object's content with its corners kept at their size. It registers with the UI
/// manager while enabled; the manager lays it out before the game's frame work (`UpdateSlices`) and lets it follow
/// its objects after (`LateUpdateSlices`).
// TODO: the panel itself (its sprite, target objects, margins and the core size guards) comes with the nine-slice
// module; until then both steps have nothing to do.
class UINineSlice : public IntrusiveListNode<UINineSlice> {
  TORVANE_COMPONENT(UINineSlice, IntrusiveListNode<UINineSlice>)

 public:
  void OnEnable();
  void OnDisable();

  void UpdateSlices() {}
  void LateUpdateSlices() {}
};
