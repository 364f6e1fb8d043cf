#pragma once

#include "engine/scene/ref.h"
#include "engine/scene/world.h"

#include <vector>

namespace engine {

class Animation;

/// Advances every active Animation once a frame, on scaled time, in the order they were enabled. Set up with
///   world.SetAnimation(&world.AddSystem(std::make_unique<AnimationSystem>()));
class AnimationSystem final : public WorldSystem {
 public:
  void Animate(float scaledDelta, float realDelta) override;

  /// Animations join when enabled and leave when disabled.
  void Add(Animation& animation);
  void Remove(Animation& animation);
  size_t Count() const;

 private:
  std::vector<Ref<Animation>> animations_;
  std::vector<Ref<Animation>> snapshot_;  // kept to reuse its storage each frame
  bool stepping_ = false;
};

}  // namespace engine
