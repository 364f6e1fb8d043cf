/*
 * Plays flyers out of pools and steps those in play. The name and flyer overloads resolve their
 * argument to a pool id, so placement and start happen only in the id version, and StepFlyers
 * walks each pool's used list.
 */
#include "game/ui/manager/ui_manager.h"

#include "engine/scene/node.h"

void UIManager::RegisterFlyerPrefab(UIFlyer* flyerTemplate, int poolSize) {
  flyers.RegisterPrefab(flyerTemplate, poolSize);
}

void UIManager::RegisterFlyer(UIFlyer* instance, int poolSize) { flyers.RegisterInstance(instance, poolSize); }

KVX::Core::IntrusiveList<UIFlyer>* UIManager::GetActiveFlyers(const std::string& name) const {
  return flyers.GetActiveList(flyers.GetOriginalID(name));
}

KVX::Core::IntrusiveList<UIFlyer>* UIManager::GetActiveFlyers(const UIFlyer* flyer) const {
  return flyers.GetActiveList(flyers.GetOriginalID(flyer));
}

UIFlyer* UIManager::PlayFlyer(uint32_t id, const engine::Vec3& position, const engine::Quat& rotation) {
  UIFlyer* flyer = flyers.Instantiate(id);
  if (!flyer) return nullptr;
  engine::Node* node = flyer->GetNode();
  // The manager's rotation goes on the left, so the given rotation counts as local to the manager,
  // like the position. The node is placed before Play starts it.
  node->SetPositionAndRotation(GetNode()->TransformPoint(position), GetNode()->Rotation() * rotation);
  flyer->Play();
  return flyer;
}

UIFlyer* UIManager::PlayFlyer(const std::string& name, const engine::Vec3& position, const engine::Quat& rotation) {
  return PlayFlyer(flyers.GetOriginalID(name), position, rotation);
}

UIFlyer* UIManager::PlayFlyer(const UIFlyer* flyer, const engine::Vec3& position, const engine::Quat& rotation) {
  return PlayFlyer(flyers.GetOriginalID(flyer), position, rotation);
}

void UIManager::StepFlyers() {
  for (uint32_t id = 0; id < flyers.PoolSlots(); ++id) {
    UIFlyer::FlyerPool* pool = flyers.Find(id);
    if (!pool) continue;
    // A flyer that ends leaves the list: the rest of this pool waits for the next frame.
    for (UIFlyer* flyer = pool->UsedList().Head(); flyer; flyer = flyer->next.Get()) {
      // Only this pool's walk stops: if A of A, B, C ends, B and C miss this step, while later
      // pools still run.
      if (flyer->UpdateFlyer()) break;
    }
  }
}
