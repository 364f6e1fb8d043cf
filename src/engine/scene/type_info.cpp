/*
 * Builds the run-time descriptions of types and finds them again by name. A description starts as
 * a copy of its base's fields, handlers and execution order, then gains or replaces entries
 * through AddField and AddHandler. Seal hashes the finished handler list into the table that
 * FindHandler probes, so it has to run after the last AddHandler and before the first lookup. A
 * process-wide registry maps full and short names to the descriptions.
 */
#include "engine/scene/type_info.h"

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

uint32_t NextTypeIndex() {
  static uint32_t next = 0;
  return next++;
}

struct Registry {
  // The map keys are views into each description's own name, so a registered description must
  // outlive the registry.
  std::vector<const TypeInfoBase*> all;
  std::unordered_map<std::string_view, const TypeInfoBase*> byName;
  std::unordered_map<std::string_view, const TypeInfoBase*> byShortName;  // null when ambiguous
};

Registry& TheRegistry() {
  // Created on first call, so registrations made by static initializers in other files find it
  // ready.
  static Registry registry;
  return registry;
}

std::string_view ShortName(std::string_view name) {
  const size_t colons = name.rfind("::");
  return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

}  // namespace

TypeInfoBase::TypeInfoBase(std::string_view name, const TypeInfoBase* base)
    : name_(name), base_(base), index_(NextTypeIndex()) {
  if (base) {
    depth_ = base->depth_ + 1;
    ancestors_ = base->ancestors_;
    fields_ = base->fields_;
    handlers_ = base->handlers_;
    executionOrder_ = base->executionOrder_;
  }
  // The root sits at index 0 and this type at index depth_, which lets IsA test a single slot.
  ancestors_.push_back(this);
}

void TypeInfoBase::AddField(std::unique_ptr<FieldInfo> field) {
  // Derived types copy this raw pointer. It stays valid when ownFields_ grows, because the
  // FieldInfo itself does not move.
  fields_.push_back(field.get());
  ownFields_.push_back(std::move(field));
}

void TypeInfoBase::AddHandler(const HandlerInfo& handler) {
  // A derived type's handler of the same message replaces its base's.
  for (HandlerInfo& existing : handlers_) {
    if (existing.message == handler.message) {
      existing = handler;
      return;
    }
  }
  handlers_.push_back(handler);
}

void TypeInfoBase::Seal() {
  // Keeps the table at most half full: 5 handlers need 10 places, so size goes from 8 to 16. The
  // power of two lets a mask replace the modulo.
  size_t size = 8;
  while (size < handlers_.size() * 2) size *= 2;
  handlerTable_.assign(size, -1);
  for (size_t i = 0; i < handlers_.size(); ++i) {
    size_t slot = handlers_[i].message.Id() & (size - 1);
    while (handlerTable_[slot] >= 0) slot = (slot + 1) & (size - 1);
    handlerTable_[slot] = static_cast<int32_t>(i);
  }
}

const HandlerInfo* TypeInfoBase::FindHandler(Name message) const {
  const size_t mask = handlerTable_.size() - 1;
  // The loop has no bound of its own. It ends because Seal leaves empty slots, which also mark a
  // missing message.
  for (size_t slot = message.Id() & mask;; slot = (slot + 1) & mask) {
    const int32_t index = handlerTable_[slot];
    if (index < 0) return nullptr;
    if (handlers_[index].message == message) return &handlers_[index];
  }
}

const FieldInfo* TypeInfoBase::FindField(std::string_view field) const {
  for (const FieldInfo* info : fields_) {
    if (info->Name() == field) return info;
  }
  return nullptr;
}

void TypeInfoBase::CopyFields(void* to, const void* from, const CloneContext& clone) const {
  for (const FieldInfo* field : fields_) field->Copy(to, from, clone);
}

void TypeRegistry::Add(const TypeInfoBase& type) {
  Registry& registry = TheRegistry();
  if (!registry.byName.emplace(type.TypeName(), &type).second) return;
  registry.all.push_back(&type);
  const std::string_view shortName = ShortName(type.TypeName());
  if (shortName != type.TypeName()) {
    auto [slot, added] = registry.byShortName.emplace(shortName, &type);
    // Null marks a short name shared by two types, and a third one leaves it null. Find then
    // returns null for it, while the full names still work.
    if (!added && slot->second != &type) slot->second = nullptr;
  }
}

const TypeInfoBase* TypeRegistry::Find(std::string_view name) {
  const Registry& registry = TheRegistry();
  if (auto found = registry.byName.find(name); found != registry.byName.end()) return found->second;
  if (auto found = registry.byShortName.find(name); found != registry.byShortName.end()) return found->second;
  return nullptr;
}

std::span<const TypeInfoBase* const> TypeRegistry::All() { return TheRegistry().all; }

namespace detail {

void ReportArgMismatch(const Component* receiver, const HandlerInfo& handler, const Arg& arg) {
  const Node* node = receiver->GetNode();
  Log::Error("message \"{}\" to {} on \"{}\": its handler cannot take {}", handler.message.Text(),
             receiver->Type().TypeName(), node ? node->Path() : std::string("?"), arg.Describe());
}

void StartRoutineFromMessage(Component* receiver, Name name, Routine routine) {
  receiver->StartRoutine(std::move(routine), name);
}

}  // namespace detail
}  // namespace engine
