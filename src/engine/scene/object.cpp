#include "engine/scene/object.h"

#include <vector>

namespace engine {
namespace {

// Generations of every slot; a slot's generation changes when its object is freed. Generation 0 is never live.
struct ObjectSlots {
  std::vector<uint32_t> generations{0};
  std::vector<uint32_t> free;
};

ObjectSlots& Slots() {
  static ObjectSlots slots;
  return slots;
}

}  // namespace

Object::Object() {
  ObjectSlots& slots = Slots();
  if (slots.free.empty()) {
    id_.slot = static_cast<uint32_t>(slots.generations.size());
    slots.generations.push_back(1);
  } else {
    id_.slot = slots.free.back();
    slots.free.pop_back();
  }
  id_.generation = slots.generations[id_.slot];
}

Object::~Object() {
  ObjectSlots& slots = Slots();
  uint32_t& generation = slots.generations[id_.slot];
  if (++generation == 0) generation = 1;
  slots.free.push_back(id_.slot);
}

bool Object::IsAlive(ObjectId id) {
  const ObjectSlots& slots = Slots();
  return id.generation != 0 && id.slot < slots.generations.size() && slots.generations[id.slot] == id.generation;
}

}  // namespace engine
