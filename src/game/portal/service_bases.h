#pragma once

#include "game/portal/event_args.h"
#include "game/portal/portal_event.h"

#include <string>
#include <string_view>

namespace com::pellora {

class AbstractUpdateable;
class FlashSwitcher;

/// The event by which an updatable asks the hub to move it to another pool.
using UpdatePoolEvent = Event<AbstractUpdateable&, const UpdateEventArgs&>;

/// An object that the hub steps in one of its pools. It asks to move by raising `updatePoolRequested`; the hub
/// records the pool it is in.
class AbstractUpdateable {
 public:
  virtual ~AbstractUpdateable() = default;

  virtual UpdatePoolEvent::Token AddUpdatePoolListener(UpdatePoolEvent::Listener listener) {
    return updatePoolRequested.Subscribe(std::move(listener));
  }
  virtual void RemoveUpdatePoolListener(UpdatePoolEvent::Token token) { updatePoolRequested.Unsubscribe(token); }
  virtual void Update() = 0;
  /// How the hub's diagnostics name the object.
  virtual std::string Describe() const = 0;

  int32_t currentUpdatePool = UpdatePoolId::NONE;

 protected:
  void ChangeUpdatePool(int32_t pool) { updatePoolRequested.Raise(*this, UpdateEventArgs(pool)); }
  UpdatePoolEvent updatePoolRequested;
};

/// A service that the hub can install: it receives the notices routed to it.
class AbstractService {
 public:
  virtual ~AbstractService() = default;
  virtual void ProcessData(std::string_view noticeID, const std::string& json) = 0;
  void SetFlashSwitcher(FlashSwitcher* switcher) { _flashSwitcher = switcher; }

 protected:
  FlashSwitcher* _flashSwitcher = nullptr;
};

/// A service with an object of its own for the hub's pools.
class AbstractUpdateableService : public AbstractService {
 public:
  virtual AbstractUpdateable& Updateable() = 0;
};

}  // namespace com::pellora
