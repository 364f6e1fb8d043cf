#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Animation;
class Node;
class Sprite;
class SpriteRenderer;
}  // namespace engine

class UITextField;

/// The HUD's two-slot rank widget ("Ranks" under "IngamePage"): Focus shows the score to beat, Enter fades in over
/// it during a swap. The clip "RankSwap" moves the slots and ends with the event `OnRankSwapFinished`.
///
/// Collaborators: the chase, told of each swap's end, may be missing (a widget shown on its own: then nobody is told).
class UIIngameRanks : public engine::Component {
  TORVANE_COMPONENT(UIIngameRanks, engine::Component)

 public:
  enum class Position { Focus = 0, Enter = 1 };

  static void Describe(engine::TypeInfo<UIIngameRanks>& type);

  void OnCreate();
  void OnFrame();

  /// A null picture keeps the slot's current one.
  void SetRank(Position position, int64_t rank, const std::string& name, int meters,
               const std::shared_ptr<engine::Sprite>& picture);
  void UpdateMeters(Position position, int meters);
  void ShowMeters(Position position, bool show);
  void ShowRank(Position position, bool show);
  void PlayTransitionAnimation();
  void FadeRank(Position position, float alpha);
  void OnRankSwapFinished();
  void ResetPositions();

 private:
  struct Slot {
    engine::Ref<engine::Node> object;
    engine::Ref<UITextField> rank;
    engine::Ref<UITextField> name;
    engine::Ref<UITextField> meters;
    engine::Ref<engine::SpriteRenderer> picture;
    engine::Ref<engine::SpriteRenderer> frame;
    engine::Vec3 startPosition{0};
  };
  Slot& SlotAt(Position position) { return slots[static_cast<size_t>(position)]; }

  std::array<Slot, 2> slots{};
  engine::Ref<engine::Animation> animation;
  bool isPlayingAnimation = false;
};
