/*
 * Claims the process-wide instance slot for one persistent component and answers the achievement
 * type lookup, while the reporting and viewing calls are empty bodies in the header.
 */
#include "game/social/torvane_social.h"

#include "engine/scene/node.h"
#include "game/core/asserts.h"

void TorvaneSocial::Describe(engine::TypeInfo<TorvaneSocial>&) {}

void TorvaneSocial::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second platform social facade");
  instance = this;
  GetNode()->SetPersistent(true);
}

void TorvaneSocial::OnDestroy() {
  KVX::Core::Asserts::Assert(instance.Get() == this, "the platform social facade was not registered");
  // A component that has been replaced must leave its successor's registration alone.
  if (instance.Get() == this) instance = nullptr;
}

int TorvaneSocial::GetAchievementType(const std::string& achievementId) const {
  KVX::Core::Asserts::Assert(false, "Could not find achievement type for id: " + achievementId);
  return -1;
}

TORVANE_REGISTER(TorvaneSocial);
