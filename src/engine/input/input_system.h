#pragma once

#include "engine/base/math.h"
#include "engine/input/key.h"
#include "engine/scene/world.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame. Positions are in pixels from the bottom-left corner, y up.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0};
  /// The move since the last frame; 0 in the frame it began.
  Vec2 deltaPosition{0};
};

/// What the window and the system told the application, for the app to pass on as pause, focus and quit.
struct AppEvent {
  enum class Kind : uint8_t { Quit, FocusGained, FocusLost, Resized, EnteredBackground, EnteredForeground };
  Kind kind = Kind::Quit;
  IVec2 size{0};  // for Resized: the new size in pixels
};

/// Touches and keys as the frame sees them. Raw input is injected as it comes (by the app's event pump, the driver
/// or a test) and becomes this frame's state in the world's input pass, after the fixed steps and before the frame
/// steps. The left mouse button is finger 0.
///
/// Each finger and key changes at most once a frame between up and down: a press and release that both arrive
/// before one input pass are reported as Began (or down) in that frame and Ended (or up) in the next, so that a
/// click shorter than a frame is never lost.
class InputSystem final : public WorldSystem {
 public:
  /// Room for ten fingers and a frame's worth of events, so that the first touch allocates nothing either.
  InputSystem();

  // ---- injection ----
  /// Positions are pixels from the bottom left; FromTopLeft converts window coordinates.
  void PressTouch(int finger, Vec2 position);
  void MoveTouch(int finger, Vec2 position);
  void ReleaseTouch(int finger);
  void ReleaseTouch(int finger, Vec2 position);
  void CancelTouch(int finger);
  void PressKey(Key key);
  void ReleaseKey(Key key);
  /// Ends every touch (as canceled) and releases every key: when focus goes, no release will come.
  void ReleaseAll();
  void SetScreenSize(int width, int height);
  IVec2 ScreenSize() const { return screenSize_; }
  /// A point given from the top-left corner (as windows and scripts count), in pixels from the bottom left.
  Vec2 FromTopLeft(Vec2 point) const { return {point.x, static_cast<float>(screenSize_.y) - point.y}; }

  // ---- the application ----
  void PushAppEvent(const AppEvent& event);
  /// Takes the application events that came since the last call, in order.
  std::vector<AppEvent> TakeAppEvents();
  /// True until focus is really lost.
  bool HasFocus() const { return focused_; }
  bool QuitRequested() const { return quitRequested_; }

  // ---- this frame ----
  void Input() override;
  /// In the order the fingers went down.
  std::span<const Touch> Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* FindTouch(int finger) const;
  /// Held this frame; went down this frame; came up this frame.
  bool GetKey(Key key) const { return held_[Index(key)]; }
  bool GetKeyDown(Key key) const { return down_[Index(key)]; }
  bool GetKeyUp(Key key) const { return up_[Index(key)]; }
  bool BackPressed() const { return GetKeyDown(Key::Back); }

  // ---- fingers of a touch device ----
  /// A small finger number for a device's finger identity: the lowest free one, kept until released.
  int FingerForDevice(int64_t deviceFinger);
  /// The number given to a device finger, or -1; `forget` frees it.
  int DeviceFinger(int64_t deviceFinger, bool forget);

 private:
  struct Raw {
    enum class Kind : uint8_t { Press, Move, Release, Cancel, KeyDown, KeyUp };
    Kind kind = Kind::Press;
    int finger = 0;
    Key key = Key::Unknown;
    Vec2 position{0};
    bool hasPosition = false;
  };
  static size_t Index(Key key) { return static_cast<size_t>(key) < kKeyCount ? static_cast<size_t>(key) : 0; }
  Touch* FindLive(int finger);
  // Applies one raw event; false when it must wait for the next frame.
  bool Apply(const Raw& raw);

  std::vector<Raw> pending_;
  std::vector<Raw> carried_;  // swapped with pending_ each pass, so neither allocates in a steady frame
  std::vector<Touch> touches_;
  std::vector<Vec2> frameStart_;  // each touch's position when the pass began
  std::vector<int> waitingFingers_;
  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> down_{};
  std::array<bool, kKeyCount> up_{};
  std::vector<std::pair<int64_t, int>> deviceFingers_;
  std::vector<AppEvent> appEvents_;
  IVec2 screenSize_{960, 640};
  bool focused_ = true;
  bool quitRequested_ = false;
};

}  // namespace engine
