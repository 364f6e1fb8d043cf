#pragma once

#include "game/core/intrusive_list.h"
#include "game/core/signal.h"

/// A popup of the UI, found by its object's name through the UI manager and shown through its popup stack.
/// Authored active so that it registers at creation; it then hides until pushed. `onShow` and `onHide` follow its
/// object's activation (a parent hiding it counts); `onHide` also reaches targets on the popup and under it, which
/// are already out of sight when it fires. `onRemoveFromStack` fires when it leaves the stack. All three carry the
/// popup. While in the stack, a popup with `pausesGame` holds one pause of the game's master clock.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `UIManager` it registers
/// with; a popup made without one reports it and is never found.
class UIPopup : public IntrusiveListNode<UIPopup> {
  TORVANE_COMPONENT(UIPopup, IntrusiveListNode<UIPopup>)

 public:
  static void Describe(engine::TypeInfo<UIPopup>& type);

  void OnCreate();
  void OnEnable();
  void OnDisable();
  void OnDestroy();

  KVX::Core::Signal onShow = KVX::Core::Signal::Create<UIPopup>();
  KVX::Core::Signal onHide = KVX::Core::Signal::Create<UIPopup>();
  KVX::Core::Signal onRemoveFromStack = KVX::Core::Signal::Create<UIPopup>();
  bool showOnAwake = false;
  bool pausesGame = true;

 private:
  bool awakeGuard = false;
};
