#pragma once

#include "game/core/fsm.h"

#include <functional>
#include <map>

namespace KVX::UI {

/// A state machine on the master time source whose states also have a step for the immediate-mode interface.
/// The legacy manager runs its step after every frame.
class UIController : public KVX::Core::FSM::Object<UIController, int> {
 public:
  using GUIStep = std::function<void(UIController&)>;

  void AddState(int key, Function onEnter, Function onExec, GUIStep onGUIExec, Function onExit) {
    Object::AddState(key, std::move(onEnter), std::move(onExec), std::move(onExit));
    onGUIExecDict.emplace(key, std::move(onGUIExec));
  }
  int State() const { return Object::State(); }
  void State(int key) {
    Object::State(key);
    auto found = onGUIExecDict.find(key);
    onGUIExec = found == onGUIExecDict.end() ? GUIStep{} : found->second;
  }
  void GUIUpdate() {
    if (onGUIExec) onGUIExec(*this);
  }

 private:
  std::map<int, GUIStep> onGUIExecDict;
  GUIStep onGUIExec;
};

}  // namespace KVX::UI
