#pragma once

#include "game/core/intrusive_list.h"
#include "game/core/signal.h"

/// A page of the UI: an object found by its name ("GaragePage") through the UI manager, which shows one page at a
/// time. Authored active so that it registers at creation; it then hides until the manager goes to it.
/// `onEnter` fires each time it is shown, `onExit` just before the manager hides it; both carry the page.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `UIManager` it registers
/// with; a page made without one reports it and is never found.
class UIPage : public IntrusiveListNode<UIPage> {
  TORVANE_COMPONENT(UIPage, IntrusiveListNode<UIPage>)

 public:
  static void Describe(engine::TypeInfo<UIPage>& type);

  void OnCreate();
  void OnEnable();
  void OnDestroy();

  KVX::Core::Signal onEnter = KVX::Core::Signal::Create<UIPage>();
  KVX::Core::Signal onExit = KVX::Core::Signal::Create<UIPage>();
  /// Shown at creation, without firing `onEnter` for that first showing.
  bool showOnAwake = false;

 private:
  bool awakeGuard = false;
};
