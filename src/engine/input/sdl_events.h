#pragma once

namespace engine {

class InputSystem;

/// Feeds one SDL_Event (passed as `const SDL_Event*`, so that callers need no SDL header) into the input system:
/// the left mouse button as finger 0, touch-screen fingers as the lowest free finger numbers, keys, and the window's
/// close, focus, resize and background events as application events. Positions are turned into pixels from the
/// bottom left. Returns whether the event meant anything to input.
bool FeedSdlEvent(InputSystem& input, const void* sdlEvent);

}  // namespace engine
