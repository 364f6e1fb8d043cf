/*
 * Runs the screen grab cycle as a chain of states, each of which names its successor. A request
 * joins the end-of-frame pool and enters the grab state; from there the order is grab, requested
 * page call, clear, chunks, render, ready. The states share the picture text and the pending call
 * through the switcher, and reaching ready leaves the pool again. A state that sends one page call
 * does so in Enter and moves on in Update, so its call goes out once per visit.
 */
#include "game/portal/flash_switcher.h"

#include "engine/base/log.h"
#include "engine/io/text_encoding.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cstring>

namespace com::pellora {
namespace {

// Base of the states, which logs each change. A state that overrides Enter calls this one first to
// keep its log line.
class FlashSwitcherState : public com::pellora::State {
 public:
  FlashSwitcherState(std::string_view id, FlashSwitcher& switcher)
      : State(std::string(id), switcher.StateMachine()), _flashSwitcher(switcher) {
    engine::Log::Info("-> {}() - created", _id);
  }
  void Enter() override { engine::Log::Info("-> {}::Enter()", _id); }
  void Exit() override { engine::Log::Info("-> {}::Exit()", _id); }

 protected:
  void MoveTo(std::string_view id) { _stateMachine.ChangeState(id); }
  FlashSwitcher& _flashSwitcher;
};

class Ready final : public FlashSwitcherState {
 public:
  explicit Ready(FlashSwitcher& switcher) : FlashSwitcherState(StateId::READY, switcher) {}
  void Enter() override {
    FlashSwitcherState::Enter();
    // Out of the pools the hub no longer updates the switcher, so this state needs no Update; the
    // next request joins the pool again.
    _flashSwitcher.ChangeUpdatePool(UpdatePoolId::NONE);
  }
};

class TakingScreenGrab final : public FlashSwitcherState {
 public:
  explicit TakingScreenGrab(FlashSwitcher& switcher) : FlashSwitcherState(StateId::TAKING_SCREEN_GRAB, switcher) {}
  // The grab is made in Update rather than Enter because Update runs from the end-of-frame pool,
  // when the frame has been drawn.
  void Update() override {
    engine::Log::Info("-> TakeScreenGrab::Update - taking the screen grab");
    auto picture = _flashSwitcher.GrabScreen();
    std::string text;
    if (picture) {
      text = std::move(*picture);
    } else {
      engine::Log::Warning("-> TakeScreenGrab::Update - exception: {}", picture.Error());
      // A failed grab does not stop the cycle: the replacement picture takes the same path, so the
      // requested call, the chunks and the render request still go out.
      text = std::string(FlashSwitcher::kFallbackPicture);
    }
    engine::Log::Info("PNG String Len: {}", text.size());
    _flashSwitcher.SetBitmapString(std::move(text));
    MoveTo(StateId::CALLING_REQUESTED_FUNCTION);
  }
};

class CallingRequestedFunction final : public FlashSwitcherState {
 public:
  explicit CallingRequestedFunction(FlashSwitcher& switcher)
      : FlashSwitcherState(StateId::CALLING_REQUESTED_FUNCTION, switcher) {}
  void Enter() override {
    FlashSwitcherState::Enter();
    _flashSwitcher.CallRequestedFunction();
  }
  void Update() override { MoveTo(StateId::CLEARING_BMP_DATA); }
};

class ClearingBmpData final : public FlashSwitcherState {
 public:
  explicit ClearingBmpData(FlashSwitcher& switcher) : FlashSwitcherState(StateId::CLEARING_BMP_DATA, switcher) {}
  void Enter() override {
    FlashSwitcherState::Enter();
    // The clear request goes out ahead of the first chunk in every cycle, also in one that started
    // over while chunks were being sent.
    JSCaller::Call(FlashSwitcher::CLEAR_SCREEN_GRAB_DATA);
  }
  void Update() override { MoveTo(StateId::TRANSMITTING_BMP_DATA); }
};

class TransmittingBmpData final : public FlashSwitcherState {
 public:
  explicit TransmittingBmpData(FlashSwitcher& switcher)
      : FlashSwitcherState(StateId::TRANSMITTING_BMP_DATA, switcher) {}
  void Enter() override {
    FlashSwitcherState::Enter();
    // The state object lives on between cycles, so the position must go back to 0 or the next
    // picture would start partway through or not be sent at all.
    _strPos = 0;
    _bitmapString = _flashSwitcher.BitmapString();
  }
  void Update() override {
    if (TransmitScreenGrabChunk()) MoveTo(StateId::RENDERING_SCREEN_GRAB);
  }

 private:
  // Sends at most one chunk and returns true once nothing is left. With 40000 characters, three
  // updates send 16000, 16000 and 8000, and the fourth returns true. The position then stands at
  // 48000, past the end, so the size check must come before the unsigned subtraction, which would
  // otherwise wrap. An empty text sends no chunk.
  bool TransmitScreenGrabChunk() {
    if (_strPos >= _bitmapString.size()) return true;
    const size_t length = std::min(_bitmapString.size() - _strPos, FlashSwitcher::kMaxChunkSize);
    JSCaller::Call(FlashSwitcher::RECEIVE_SCREEN_GRAB_DATA, _bitmapString.substr(_strPos, length));
    _strPos += FlashSwitcher::kMaxChunkSize;
    return false;
  }
  size_t _strPos = 0;
  std::string _bitmapString;
};

class RenderingScreenGrab final : public FlashSwitcherState {
 public:
  explicit RenderingScreenGrab(FlashSwitcher& switcher)
      : FlashSwitcherState(StateId::RENDERING_SCREEN_GRAB, switcher) {}
  void Enter() override {
    FlashSwitcherState::Enter();
    JSCaller::Call(FlashSwitcher::RENDER_SCREEN_GRAB);
  }
  void Update() override { MoveTo(StateId::READY); }
};

engine::Result<engine::Image> ReadWorldScreen() {
  engine::World* world = engine::World::Current();
  if (!world || !world->Render()) return engine::Result<engine::Image>::Failure("nothing draws the screen");
  engine::Image screen = world->Render()->ReadPixels();
  if (screen.Empty()) return engine::Result<engine::Image>::Failure("the screen read back empty");
  return screen;
}

}  // namespace

// The target size comes from integer division, so a 10 pixel side gives 2, and a side under 4
// gives 0, which GrabScreen reports as a failure. Rows are copied one at a time, 4 bytes a pixel,
// because the two pictures may differ in width; the bounds keep the copy inside both.
engine::Image QuarterPicture(const engine::Image& screen) {
  const engine::Image reduced = screen.Halved().Halved();
  engine::Image quarter(screen.width / 4, screen.height / 4);
  for (int y = 0; y < quarter.height && y < reduced.height; ++y) {
    const int columns = std::min(quarter.width, reduced.width);
    std::memcpy(quarter.At(0, y), reduced.At(0, y), static_cast<size_t>(columns) * 4);
  }
  return quarter;
}

FlashSwitcher::FlashSwitcher(ScreenSource screenSource)
    : source(screenSource ? std::move(screenSource) : ScreenSource(ReadWorldScreen)) {
  // The states take the state machine by reference from the switcher, which works here because the
  // members are built before the constructor body runs.
  _stateMachine.AddState(std::make_unique<Ready>(*this));
  _stateMachine.AddState(std::make_unique<TakingScreenGrab>(*this));
  _stateMachine.AddState(std::make_unique<CallingRequestedFunction>(*this));
  _stateMachine.AddState(std::make_unique<ClearingBmpData>(*this));
  _stateMachine.AddState(std::make_unique<TransmittingBmpData>(*this));
  _stateMachine.AddState(std::make_unique<RenderingScreenGrab>(*this));
  _stateMachine.SetStartState(StateId::READY);
}

void FlashSwitcher::DisplayServices() {
  // Drops a call left from a request whose cycle had not yet reached it, so this cycle makes none.
  _callArgs.reset();
  ChangeUpdatePool(UpdatePoolId::END_OF_FRAME);
  _stateMachine.ChangeState(StateId::TAKING_SCREEN_GRAB);
}

void FlashSwitcher::DisplayServicesAndCall(std::string_view functionName, const std::optional<std::string>& data) {
  _callArgs.emplace(std::string(functionName), data);
  ChangeUpdatePool(UpdatePoolId::END_OF_FRAME);
  _stateMachine.ChangeState(StateId::TAKING_SCREEN_GRAB);
}

void FlashSwitcher::CallRequestedFunction() {
  if (!_callArgs) return;
  // The call is taken out and the member cleared before the page is reached, so it is made once,
  // and a new request arriving during the call would not be wiped by a later reset.
  const CallArgs call = std::move(*_callArgs);
  _callArgs.reset();
  JSCaller::Call(call);
}

engine::Result<std::string> FlashSwitcher::GrabScreen() const {
  auto screen = source();
  if (!screen) return engine::Result<std::string>::Failure(screen.Error());
  const engine::Image quarter = QuarterPicture(*screen);
  if (quarter.Empty()) return engine::Result<std::string>::Failure("the screen is too small to quarter");
  const std::vector<uint8_t> png = quarter.EncodePng();
  if (png.empty()) return engine::Result<std::string>::Failure("the screen grab did not encode");
  return engine::Base64Encode(png);
}

}  // namespace com::pellora
