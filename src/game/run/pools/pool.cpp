/*
 * Hands out and takes back listed nodes by flipping a flag on their entries, so taking and
 * returning an object neither creates nor destroys anything.
 */
#include "game/run/pools/pool.h"

#include "engine/base/random.h"
#include "engine/scene/node.h"
#include "game/core/asserts.h"

#include <fmt/format.h>

// A negative capacity would turn into a huge size_t, so it reserves nothing. The list may still
// grow past the reserve.
Pool::Pool(int capacity) { pool.reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0); }

void Pool::AddObject(engine::Node* object) { pool.push_back({object, true}); }

engine::Node* Pool::GetFreeObject(engine::Random& random) {
  const int count = Count();
  if (count == 0) return nullptr;
  const int start = random.Range(0, count);
  for (int i = 0; i < count; ++i) {
    // With 4 entries and start 3 the order is 3, 0, 1, 2, so each entry is tried once.
    PoolObject& entry = pool[static_cast<size_t>((start + i) % count)];
    if (entry.isFree && entry.Object()) {
      entry.isFree = false;
      return entry.Object();
    }
  }
  return nullptr;
}

void Pool::SetFreeObject(engine::Node* object) { SetFlag(object, true, "SetFreeObject"); }

void Pool::SetUsedObject(engine::Node* object) { SetFlag(object, false, "SetUsedObject"); }

int Pool::FreeCount() const {
  int free = 0;
  for (const PoolObject& entry : pool) free += entry.isFree && entry.Object() ? 1 : 0;
  return free;
}

void Pool::SetFlag(engine::Node* object, bool isFree, std::string_view operation) {
  // Detaching comes before the search, so it happens even to an object that is not listed.
  if (object) object->SetParent(nullptr);
  for (PoolObject& entry : pool) {
    if (entry.Object() == object) {
      entry.isFree = isFree;
      return;
    }
  }
  KVX::Core::Asserts::Assert(false,
                             fmt::format("{}: \"{}\" not found in this pool (pool status: {} of {} free)", operation,
                                         object ? object->GetName() : std::string("null"), FreeCount(), Count()));
}
