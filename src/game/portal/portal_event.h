#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace com::pellora {

/// An event of the portal's services: listeners are called in the order they subscribed. A raise calls the listeners
/// present when it began, so a listener may subscribe or unsubscribe others, itself included.
template <class... A>
class Event {
 public:
  using Listener = std::function<void(A...)>;
  using Token = uint32_t;

  Token Subscribe(Listener listener) {
    listeners.push_back({++lastToken, std::move(listener)});
    return lastToken;
  }
  void Unsubscribe(Token token) {
    std::erase_if(listeners, [token](const Entry& entry) { return entry.token == token; });
  }
  bool HasListeners() const { return !listeners.empty(); }

  template <class... P>
  void Raise(P&&... args) const {
    const std::vector<Entry> snapshot = listeners;
    for (const Entry& entry : snapshot) entry.listener(args...);
  }

 private:
  struct Entry {
    Token token;
    Listener listener;
  };
  std::vector<Entry> listeners;
  Token lastToken = 0;
};

}  // namespace com::pellora
