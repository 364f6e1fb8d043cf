/*
 * Turns raw touch and key events into one steady state per frame. The injection calls only queue
 * events; Input ages the last frame's state, plays the queue through Apply and carries over what
 * Apply refuses. touches_ and frameStart_ run in parallel, one start position per touch, so they
 * have to grow and shrink together. Application events bypass that queue: focus, quit and screen
 * size change at once, and the event itself waits for TakeAppEvents.
 */
#include "engine/input/input_system.h"

#include <algorithm>

namespace engine {

InputSystem::InputSystem() {
  // These are reserves, not limits: an eleventh finger still works, at the cost of an allocation.
  constexpr size_t kFingers = 10, kEvents = 64;
  pending_.reserve(kEvents);
  carried_.reserve(kEvents);
  touches_.reserve(kFingers);
  frameStart_.reserve(kFingers);
  waitingFingers_.reserve(kFingers);
  deviceFingers_.reserve(kFingers);
  appEvents_.reserve(8);
}

namespace {

// A finished touch stays in touches_ until the next Input, so code that looks up a finger has to
// check this before treating it as down.
bool Over(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

// ---- injection ----

void InputSystem::PressTouch(int finger, Vec2 position) {
  pending_.push_back({Raw::Kind::Press, finger, Key::Unknown, position, true});
}

void InputSystem::MoveTouch(int finger, Vec2 position) {
  pending_.push_back({Raw::Kind::Move, finger, Key::Unknown, position, true});
}

void InputSystem::ReleaseTouch(int finger) {
  pending_.push_back({Raw::Kind::Release, finger, Key::Unknown, {}, false});
}

void InputSystem::ReleaseTouch(int finger, Vec2 position) {
  pending_.push_back({Raw::Kind::Release, finger, Key::Unknown, position, true});
}

void InputSystem::CancelTouch(int finger) { pending_.push_back({Raw::Kind::Cancel, finger, Key::Unknown, {}, false}); }

void InputSystem::PressKey(Key key) { pending_.push_back({Raw::Kind::KeyDown, 0, key, {}, false}); }

void InputSystem::ReleaseKey(Key key) { pending_.push_back({Raw::Kind::KeyUp, 0, key, {}, false}); }

// Queues the endings instead of changing state here, so they obey the same frame rule as other
// events. Presses still in the queue count too: such a finger is Began in the next pass and
// Canceled in the one after.
void InputSystem::ReleaseAll() {
  std::vector<int> fingers;
  for (const Touch& touch : touches_) {
    if (!Over(touch.phase)) fingers.push_back(touch.fingerId);
  }
  std::array<bool, kKeyCount> keys = held_;
  for (const Raw& raw : pending_) {
    if (raw.kind == Raw::Kind::Press) fingers.push_back(raw.finger);
    if (raw.kind == Raw::Kind::KeyDown) keys[Index(raw.key)] = true;
  }
  // A held finger with another press in the queue is listed twice, but should get one cancel.
  std::sort(fingers.begin(), fingers.end());
  fingers.erase(std::unique(fingers.begin(), fingers.end()), fingers.end());
  for (int finger : fingers) CancelTouch(finger);
  for (int i = 1; i < kKeyCount; ++i) {
    if (keys[i]) ReleaseKey(static_cast<Key>(i));
  }
  deviceFingers_.clear();
}

// A size of 0 by 0 is stored as 1 by 1, so neither side is ever zero or negative.
void InputSystem::SetScreenSize(int width, int height) { screenSize_ = {std::max(1, width), std::max(1, height)}; }

// ---- the application ----

void InputSystem::PushAppEvent(const AppEvent& event) {
  switch (event.kind) {
    case AppEvent::Kind::Quit: quitRequested_ = true; break;
    case AppEvent::Kind::FocusGained: focused_ = true; break;
    case AppEvent::Kind::FocusLost: focused_ = false; break;
    case AppEvent::Kind::Resized: SetScreenSize(event.size.x, event.size.y); break;
    case AppEvent::Kind::EnteredBackground:
    case AppEvent::Kind::EnteredForeground: break;
  }
  appEvents_.push_back(event);
}

std::vector<AppEvent> InputSystem::TakeAppEvents() { return std::exchange(appEvents_, {}); }

// ---- the frame ----

const Touch* InputSystem::FindTouch(int finger) const {
  for (const Touch& touch : touches_) {
    if (touch.fingerId == finger) return &touch;
  }
  return nullptr;
}

// Finds touches that ended this frame as well; Apply looks at the phase itself.
Touch* InputSystem::FindLive(int finger) {
  for (Touch& touch : touches_) {
    if (touch.fingerId == finger) return &touch;
  }
  return nullptr;
}

// True means the event is used up, even if it had no effect; false puts it back in the queue. An
// event that matches nothing must therefore return true, or it would hold back the later events of
// its finger or key.
bool InputSystem::Apply(const Raw& raw) {
  switch (raw.kind) {
    case Raw::Kind::Press: {
      if (Touch* touch = FindLive(raw.finger)) {
        if (Over(touch->phase)) return false;  // it ended this frame: the new touch begins in the next
        touch->position = raw.position;        // a second press of a held finger is a move
        return true;
      }
      touches_.push_back({raw.finger, TouchPhase::Began, raw.position, Vec2(0)});
      frameStart_.push_back(raw.position);
      return true;
    }
    case Raw::Kind::Move: {
      Touch* touch = FindLive(raw.finger);
      // A move in the frame the touch began shifts its position but leaves it Began. Moves of a
      // finger that isn't down are dropped.
      if (touch && !Over(touch->phase)) touch->position = raw.position;
      return true;
    }
    case Raw::Kind::Release:
    case Raw::Kind::Cancel: {
      Touch* touch = FindLive(raw.finger);
      if (!touch || Over(touch->phase)) return true;
      if (touch->phase == TouchPhase::Began) return false;  // it began this frame: it ends in the next
      if (raw.hasPosition) touch->position = raw.position;
      touch->phase = raw.kind == Raw::Kind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
    case Raw::Kind::KeyDown: {
      const size_t key = Index(raw.key);
      if (held_[key]) return true;  // a repeat
      // The key came up in this frame, so going down again has to wait for the next.
      if (up_[key]) return false;
      held_[key] = down_[key] = true;
      return true;
    }
    case Raw::Kind::KeyUp: {
      const size_t key = Index(raw.key);
      if (!held_[key]) return true;
      if (down_[key]) return false;
      held_[key] = false;
      up_[key] = true;
      return true;
    }
  }
  return true;
}

void InputSystem::Input() {
  // Touches that ended in the last frame are gone; the others stand still until an event says otherwise.
  for (size_t i = 0; i < touches_.size();) {
    if (Over(touches_[i].phase)) {
      // Both lists lose the same index, and i stays put because the next touch slides into its
      // place.
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      frameStart_.erase(frameStart_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    touches_[i].phase = TouchPhase::Stationary;
    touches_[i].deltaPosition = Vec2(0);
    frameStart_[i] = touches_[i].position;
    ++i;
  }
  down_.fill(false);
  up_.fill(false);

  // Once one event of a finger or key waits for the next frame, so do all its later ones, to keep their order.
  carried_.clear();
  std::array<bool, kKeyCount> keyWaits{};
  waitingFingers_.clear();
  for (const Raw& raw : pending_) {
    const bool isKey = raw.kind == Raw::Kind::KeyDown || raw.kind == Raw::Kind::KeyUp;
    const bool waits =
        isKey ? keyWaits[Index(raw.key)]
              : std::find(waitingFingers_.begin(), waitingFingers_.end(), raw.finger) != waitingFingers_.end();
    // Press, release and press of one finger in a single batch take three frames. The first press
    // applies, the release is refused, and the second press waits behind it; tried at once, it
    // would pass for a move of the held finger. The next pass ends the touch and refuses the
    // press, and the third begins the new touch.
    if (!waits && Apply(raw)) continue;
    carried_.push_back(raw);
    if (isKey) {
      keyWaits[Index(raw.key)] = true;
    } else if (!waits) {
      waitingFingers_.push_back(raw.finger);
    }
  }
  std::swap(pending_, carried_);
  carried_.clear();

  for (size_t i = 0; i < touches_.size(); ++i) {
    Touch& touch = touches_[i];
    // A new touch keeps a zero delta, even if it moved after its press in the same pass.
    if (touch.phase == TouchPhase::Began) continue;
    touch.deltaPosition = touch.position - frameStart_[i];
    // Ended and Canceled touches get their last delta but keep their phase. A finger that moves
    // away and back within one pass stays Stationary.
    if (touch.phase == TouchPhase::Stationary && touch.deltaPosition != Vec2(0)) touch.phase = TouchPhase::Moved;
  }
}

// ---- fingers of a touch device ----

int InputSystem::FingerForDevice(int64_t deviceFinger) {
  if (int known = DeviceFinger(deviceFinger, false); known >= 0) return known;
  // A number is also taken while a touch in touches_ is down under it, whoever injected it: with
  // the mouse held as finger 0, the first device finger gets 1.
  auto taken = [&](int finger) {
    for (const auto& [device, number] : deviceFingers_) {
      if (number == finger) return true;
    }
    const Touch* touch = FindTouch(finger);
    return touch && !Over(touch->phase);
  };
  int finger = 0;
  while (taken(finger)) ++finger;
  deviceFingers_.emplace_back(deviceFinger, finger);
  return finger;
}

int InputSystem::DeviceFinger(int64_t deviceFinger, bool forget) {
  for (auto it = deviceFingers_.begin(); it != deviceFingers_.end(); ++it) {
    if (it->first != deviceFinger) continue;
    // Copied first, because erasing invalidates the iterator.
    const int finger = it->second;
    if (forget) deviceFingers_.erase(it);
    return finger;
  }
  return -1;
}

}  // namespace engine
