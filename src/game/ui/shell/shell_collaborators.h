#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class UIManager;
class UIRoot;
class TorvaneUITransitionManager;

/// The shell's pieces that its buttons and the menu popups work with, which are there wherever those are
/// (docs/architecture.md, "Collaborators"): the UI manager and, on the object "UI", the UI root and the transition
/// manager. Resolved together, all or none.
struct ShellCollaborators {
  engine::Ref<UIManager> ui;
  engine::Ref<UIRoot> root;
  engine::Ref<TorvaneUITransitionManager> transitions;

  /// Resolves the three, each missing one reported in `owner`'s name; false, keeping nothing, when one is missing.
  bool Resolve(const engine::Component& owner);
  explicit operator bool() const { return ui && root && transitions; }
};
