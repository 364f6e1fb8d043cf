#pragma once

#include "engine/base/result.h"
#include "engine/render/image.h"
#include "game/portal/js_caller.h"
#include "game/portal/service_bases.h"
#include "game/portal/state_machine.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace com::pellora {

namespace StateId {
inline constexpr std::string_view READY = "ready";
inline constexpr std::string_view TAKING_SCREEN_GRAB = "taking_screen_grab";
inline constexpr std::string_view CLEARING_BMP_DATA = "clearing_bmp_data";
inline constexpr std::string_view TRANSMITTING_BMP_DATA = "transmitting_bmp_data";
inline constexpr std::string_view RENDERING_SCREEN_GRAB = "rendering_screen_grab";
inline constexpr std::string_view CALLING_REQUESTED_FUNCTION = "calling_requested_function";
}  // namespace StateId

/// Hands the stage to a panel of the page: grabs the finished screen at a quarter of its size, makes the requested
/// page call, streams the picture as base64 PNG in chunks of `kMaxChunkSize` characters, one per frame end, and asks
/// the page to render it. It sits in the hub's end-of-frame pool only while a cycle runs. A request during a cycle
/// starts the cycle over with the newer call.
class FlashSwitcher : public AbstractUpdateable, public IStateable {
 public:
  /// Reads the last drawn frame, top row first.
  using ScreenSource = std::function<engine::Result<engine::Image>()>;

  static constexpr std::string_view CLEAR_SCREEN_GRAB_DATA = "clearScreenGrabData";
  static constexpr std::string_view RECEIVE_SCREEN_GRAB_DATA = "receiveScreenGrabData";
  static constexpr std::string_view RENDER_SCREEN_GRAB = "renderScreenGrab";
  static constexpr size_t kMaxChunkSize = 16000;
  /// Sent when the screen cannot be read or encoded: one opaque pixel.
  static constexpr std::string_view kFallbackPicture =
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVQIHWNIzqn4DwAExAJHbpI7hAAAAABJRU5ErkJggg==";

  enum class State {
    Ready = 0,
    TakeScreenGrab = 1,
    ClearBmpData = 2,
    TransmitBmpData = 3,
    RenderScreenGrab = 4,
    CallJSFunction = 5
  };
  enum class ClientOS { Windows = 0, MacOSX = 1 };

  /// Without a source the world's renderer is read.
  explicit FlashSwitcher(ScreenSource source = {});

  void DisplayServices();
  void DisplayServicesAndCall(std::string_view functionName) { DisplayServicesAndCall(functionName, std::nullopt); }
  void DisplayServicesAndCall(std::string_view functionName, const std::optional<std::string>& data);
  void Update() override { _stateMachine.Update(); }
  std::string Describe() const override { return "FlashSwitcher"; }
  void CallRequestedFunction();
  com::pellora::StateMachine& StateMachine() override { return _stateMachine; }

  /// The base64 text of the last picture.
  const std::string& BitmapString() const { return bitmapString; }

  // For the switcher's states.
  using AbstractUpdateable::ChangeUpdatePool;
  std::optional<CallArgs>& PendingCall() { return _callArgs; }
  void SetBitmapString(std::string text) { bitmapString = std::move(text); }
  /// The screen at a quarter of its size in each direction, as base64 PNG text.
  engine::Result<std::string> GrabScreen() const;

 private:
  std::optional<CallArgs> _callArgs;
  std::string bitmapString;
  com::pellora::StateMachine _stateMachine;
  ScreenSource source;
};

/// The quarter-size picture: two successive 2 x 2 averages, trimmed to (width / 4) x (height / 4).
engine::Image QuarterPicture(const engine::Image& screen);

}  // namespace com::pellora
