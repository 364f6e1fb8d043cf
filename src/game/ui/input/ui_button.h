#pragma once

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "game/core/intrusive_list.h"
#include "game/core/signal.h"

#include <array>
#include <span>

namespace engine {
class Collider2D;
class Node;
}  // namespace engine

/// Every tappable thing of the UI: an object with a 2D collider on a UI layer and up to four children that show its
/// states. Buttons read no input: the UI manager hit-tests each touch and moves the button through its states, and
/// each change fires one of the seven signals with the button as argument.
///
/// Per-frame gating: at most one touch per frame fires gated press and release signals (the manager closes the gates
/// after each touch that begins, ends or is cancelled); a button that clears `shouldDisablePressSignal` or
/// `shouldDisableReleaseSignal` fires its own whatever the gates say.
///
/// The `UIManager` may be missing (docs/architecture.md, "Collaborators"): a button made outside the interface's tree,
/// in a widget's own tests, is not registered with it and so hears no touches but those handed to it.
class UIButton : public IntrusiveListNode<UIButton> {
  TORVANE_COMPONENT(UIButton, IntrusiveListNode<UIButton>)

 public:
  enum class StateType { Normal = 0, MouseOver = 1, Pressed = 2, Disabled = 3 };
  friend constexpr std::span<const engine::EnumEntry<StateType>> EnumNamesOf(StateType) { return kStateNames; }

  static void Describe(engine::TypeInfo<UIButton>& type);

  void OnCreate();
  void OnEnable();
  void OnDisable();

  StateType State() const { return state; }
  /// Fires the transition's signal (before the state is stored, so handlers read the old one), then shows the
  /// state's objects; a handler that changes the state again during the signal wins.
  void State(StateType value);
  /// Whether the button's collider holds the point's x and y.
  bool Contains(const engine::Vec3& point) const;
  engine::Collider2D* Collider() const;

  /// The gates of the frame's touch routing; both open outside it.
  inline static bool enablePressSignals = true;
  inline static bool enableReleaseSignals = true;

  engine::Ref<engine::Node> normal;
  engine::Ref<engine::Node> onHover;
  engine::Ref<engine::Node> onPressed;
  engine::Ref<engine::Node> disabled;
  /// Margin (left, right, top, bottom) kept when a text field resizes this button.
  engine::Vec4 resizeOffset{0, 0, 0, 0};
  engine::Vec2 minSize{0, 0};
  /// Priority among overlapping buttons and scrollers; higher wins.
  int inputLayer = 0;

  KVX::Core::Signal onPressedEvent = KVX::Core::Signal::Create<UIButton>();
  KVX::Core::Signal onReleaseEvent = KVX::Core::Signal::Create<UIButton>();
  KVX::Core::Signal onReleaseOutsideEvent = KVX::Core::Signal::Create<UIButton>();
  KVX::Core::Signal onMouseOverEvent = KVX::Core::Signal::Create<UIButton>();
  KVX::Core::Signal onMouseOutEvent = KVX::Core::Signal::Create<UIButton>();
  KVX::Core::Signal onEnableEvent = KVX::Core::Signal::Create<UIButton>();
  KVX::Core::Signal onDisableEvent = KVX::Core::Signal::Create<UIButton>();

  /// Screen position of the touch that last pressed, released or cancelled it.
  engine::Vec2 mouseOrTouchPosition{0, 0};
  int touchFingerId = -1;
  bool shouldDisablePressSignal = true;
  bool shouldDisableReleaseSignal = true;

 private:
  static constexpr std::array<engine::EnumEntry<StateType>, 4> kStateNames{{{StateType::Normal, "Normal"},
                                                                            {StateType::MouseOver, "MouseOver"},
                                                                            {StateType::Pressed, "Pressed"},
                                                                            {StateType::Disabled, "Disabled"}}};
  /// The signal of a transition, or null where none fires; null also when its gate is closed.
  KVX::Core::Signal* TransitionSignal(StateType from, StateType to);
  void ShowState(StateType value);

  StateType state = StateType::Disabled;
  int inStateChange = 0;
};
