/*
 * Translates SDL events into key, touch and application calls on InputSystem. FeedSdlEvent
 * branches on the event type, leaves window events to FeedWindowEvent, and converts positions to
 * bottom-left pixels with ToScreen for the mouse and FromFraction for fingers. Nothing is
 * remembered here between events: held keys, finger numbers and the screen size are all asked of
 * or changed in InputSystem.
 */
#include "engine/input/sdl_events.h"

#include "engine/input/input_system.h"

#include <SDL.h>

namespace engine {

namespace {

// Letters are mapped by offset, so Key::A to Key::Z must stay consecutive and in alphabetical
// order: SDLK_c is 2 past SDLK_a and gives Key::A + 2.
Key KeyOf(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  switch (code) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    default: return Key::Unknown;
  }
}

// Window coordinates count points from the top left; the screen counts pixels from the bottom left. On a dense
// display a point is several pixels.
Vec2 ToScreen(const InputSystem& input, Uint32 windowId, int x, int y) {
  // The scale stays 1 when the window is gone or reports no size, which also avoids a division by
  // zero.
  Vec2 scale(1);
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
    int pointsWide = 0, pointsHigh = 0;
    SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
    if (pointsWide > 0 && pointsHigh > 0) {
      // A window of 800 by 600 points on a 1600 by 1200 screen gives a scale of 2, so the point
      // (100, 50) becomes the pixel (200, 100), still from the top left.
      scale = Vec2(input.ScreenSize()) / Vec2(static_cast<float>(pointsWide), static_cast<float>(pointsHigh));
    }
  }
  return input.FromTopLeft(Vec2(static_cast<float>(x), static_cast<float>(y)) * scale);
}

// Touch-screen positions are fractions of the screen from the top left.
Vec2 FromFraction(const InputSystem& input, float x, float y) {
  const Vec2 size(input.ScreenSize());
  // On a 1000 by 500 screen, (0.25, 0.2) becomes (250, 400), as 1 - 0.2 leaves 0.8 of the height
  // below the finger.
  return {x * size.x, (1 - y) * size.y};
}

// Finger ids are told apart only within one touch device, so the device id is mixed in: device 2,
// finger 5 gives 2000011.
int64_t DeviceFingerId(const SDL_TouchFingerEvent& finger) {
  return static_cast<int64_t>(finger.touchId) * 1000003 + static_cast<int64_t>(finger.fingerId);
}

IVec2 PixelSize(Uint32 windowId, int fallbackWidth, int fallbackHeight) {
  IVec2 size(fallbackWidth, fallbackHeight);
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
    // The resize event carries points, while the engine wants pixels, so the drawable size is
    // asked for and the event's numbers serve as the fallback.
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    if (size.x <= 0 || size.y <= 0) size = {fallbackWidth, fallbackHeight};
  }
  return size;
}

bool FeedWindowEvent(InputSystem& input, const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: input.PushAppEvent({AppEvent::Kind::Quit}); return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED: input.PushAppEvent({AppEvent::Kind::FocusGained}); return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // No release will come for what is held now.
      input.ReleaseAll();
      input.PushAppEvent({AppEvent::Kind::FocusLost});
      return true;
    // SDL sends this event for size changes made by the user and by the program alike.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      input.PushAppEvent({AppEvent::Kind::Resized, PixelSize(window.windowID, window.data1, window.data2)});
      return true;
    default: return false;
  }
}

}  // namespace

bool FeedSdlEvent(InputSystem& input, const void* sdlEvent) {
  const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
  switch (event.type) {
    case SDL_QUIT: input.PushAppEvent({AppEvent::Kind::Quit}); return true;
    case SDL_APP_WILLENTERBACKGROUND:
      // Keys and fingers held now may be let go while the app is away, so they are released before
      // the event is pushed.
      input.ReleaseAll();
      input.PushAppEvent({AppEvent::Kind::EnteredBackground});
      return true;
    case SDL_APP_DIDENTERFOREGROUND: input.PushAppEvent({AppEvent::Kind::EnteredForeground}); return true;
    case SDL_WINDOWEVENT: return FeedWindowEvent(input, event.window);

    // Touch screens also send mouse events of their own: those are left out, the fingers come below.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& button = event.button;
      if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return false;
      const Vec2 position = ToScreen(input, button.windowID, button.x, button.y);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        input.PressTouch(0, position);
      } else {
        input.ReleaseTouch(0, position);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& motion = event.motion;
      // A mouse moving without its left button down is no finger on the screen, so hovering is
      // dropped.
      if (motion.which == SDL_TOUCH_MOUSEID || !(motion.state & SDL_BUTTON_LMASK)) return false;
      input.MoveTouch(0, ToScreen(input, motion.windowID, motion.x, motion.y));
      return true;
    }
    case SDL_FINGERDOWN:
      input.PressTouch(input.FingerForDevice(DeviceFingerId(event.tfinger)),
                       FromFraction(input, event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_FINGERMOTION: {
      const int finger = input.DeviceFinger(DeviceFingerId(event.tfinger), false);
      // A negative number means that InputSystem knows no finger for this id, so there is nothing
      // to move.
      if (finger < 0) return false;
      input.MoveTouch(finger, FromFraction(input, event.tfinger.x, event.tfinger.y));
      return true;
    }
    case SDL_FINGERUP: {
      const int finger = input.DeviceFinger(DeviceFingerId(event.tfinger), true);
      if (finger < 0) return false;
      input.ReleaseTouch(finger, FromFraction(input, event.tfinger.x, event.tfinger.y));
      return true;
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = KeyOf(event.key.keysym.sym);
      if (key == Key::Unknown) return false;
      if (event.type == SDL_KEYUP) {
        input.ReleaseKey(key);
      } else if (!event.key.repeat) {
        // SDL repeats key-down events while a key is held; the repeats are not passed on, yet
        // still return true.
        input.PressKey(key);
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace engine
