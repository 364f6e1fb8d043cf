#include "game/core/native/native_dispatcher.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/asserts.h"

namespace {

template <class D>
D* MakeDispatcher(D*& instance) {
  if (instance) return instance;
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  engine::Node* node = world->CreateNode(D::kObjectName);
  node->SetPersistent(true);
  node->Add<D>();
  KVX::Core::Asserts::Assert(instance != nullptr, "the dispatcher did not register itself");
  return instance;
}

}  // namespace

void CallbackDispatcher::Describe(engine::TypeInfo<CallbackDispatcher>& type) {
  type.Handler("dispatch", &CallbackDispatcher::dispatch);
}

void CallbackDispatcher::dispatch(std::string message) {
  const size_t bar = message.find('|');
  const std::string_view name = std::string_view(message).substr(0, bar);
  const auto found = events.find(name);
  if (found == events.end()) return;
  // A copy: the callback may replace or remove itself.
  const Callback callback = found->second;
  callback(bar == std::string::npos ? std::nullopt : std::optional<std::string>(message.substr(bar + 1)));
}

void CallbackDispatcher::RegisterEvent(std::string_view name, Callback callback) {
  events.insert_or_assign(std::string(name), std::move(callback));
}

void CallbackDispatcher::RemoveEvent(std::string_view name) {
  if (const auto found = events.find(name); found != events.end()) events.erase(found);
}

NativeDispatcher* NativeDispatcher::Instance() { return MakeDispatcher(instance); }
void NativeDispatcher::OnCreate() { instance = this; }
void NativeDispatcher::OnDestroy() {
  if (instance == this) instance = nullptr;
}

ObjCDispatcher* ObjCDispatcher::Instance() { return MakeDispatcher(instance); }
void ObjCDispatcher::OnCreate() { instance = this; }
void ObjCDispatcher::OnDestroy() {
  if (instance == this) instance = nullptr;
}

TORVANE_REGISTER(NativeDispatcher);
TORVANE_REGISTER(ObjCDispatcher);
