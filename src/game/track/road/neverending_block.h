#pragma once

#include "engine/base/enum_names.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class NeverendingBlockLink;
class Token;
namespace KVX::Racing {
class TrackBranch;
}

/// The root of every road piece: its entry and exit links, its first token, its difficulty layers, how often the
/// streamer draws it and how many instances it keeps, and, once placed, the track positions of its exits.
class NeverendingBlock : public engine::Component {
  TORVANE_COMPONENT(NeverendingBlock, engine::Component)

 public:
  enum class Frequency { Lowest = 0, Low = 1, Medium = 2, High = 3, Highest = 4 };
  enum class CacheSize { Small = 0, Medium = 1, Big = 2 };

  /// A group of road objects shown together; a name containing "Relax" marks the group of relaxed stretches.
  struct Layer {
    TORVANE_RECORD(Layer)
    static void Describe(engine::TypeInfo<Layer>& type);
    std::string name = "Layer";
    float perc = 0;
    int diffMin = 0;
    int diffMax = 100;
    bool IsRelax() const { return name.find("Relax") != std::string::npos; }
  };

  static void Describe(engine::TypeInfo<NeverendingBlock>& type);

  /// Entries in the streamer's least-recently-used list, and instances made in advance.
  static int FrequencyCount(Frequency frequency) { return 1 + 2 * static_cast<int>(frequency); }
  static int CacheCount(CacheSize size) { return 1 + static_cast<int>(size); }

  /// Appends the block's path to `startBranch`; at a fork each path beyond it becomes a new branch, returned in
  /// order (empty without a fork). Fills the exits' end positions.
  virtual std::vector<std::shared_ptr<KVX::Racing::TrackBranch>> AddToBranch(KVX::Racing::TrackBranch& startBranch);

  int ExitCount() const { return links.empty() ? 0 : static_cast<int>(links.size()) - 1; }
  float GetEndTrackPosition(int exit) const;
  /// The largest of 0 and every exit's end position.
  float GetMaxEndTrackPosition() const;
  int GetDifficultyMin() const;
  int GetDifficultyMax() const;
  bool IsDifficultyInRange(int index, int difficulty) const;
  /// Whether some layer that is not a relaxed one spans the difficulty; false without layers.
  bool IsDifficultyInRange(int difficulty) const;
  const std::vector<Layer>& Layers() const { return layers; }

  void OnCreate();
  void OnMove() { toDelete = false; }

  std::vector<engine::Ref<NeverendingBlockLink>> links;
  engine::Ref<Token> firstToken;
  Frequency frequency = Frequency::Medium;
  CacheSize cacheSize = CacheSize::Small;
  bool excludeFromRelax = false;
  std::vector<Layer> layers;

  bool used = false;
  int id = -1;
  bool toDelete = false;
  int activeLayer = -1;
  std::vector<float> endTrackPositions;
};

inline constexpr std::array<engine::EnumEntry<NeverendingBlock::Frequency>, 5> kBlockFrequencyNames{{
    {NeverendingBlock::Frequency::Lowest, "Lowest"},
    {NeverendingBlock::Frequency::Low, "Low"},
    {NeverendingBlock::Frequency::Medium, "Medium"},
    {NeverendingBlock::Frequency::High, "High"},
    {NeverendingBlock::Frequency::Highest, "Highest"},
}};
constexpr std::span<const engine::EnumEntry<NeverendingBlock::Frequency>> EnumNamesOf(NeverendingBlock::Frequency) {
  return kBlockFrequencyNames;
}
inline constexpr std::array<engine::EnumEntry<NeverendingBlock::CacheSize>, 3> kBlockCacheSizeNames{{
    {NeverendingBlock::CacheSize::Small, "Small"},
    {NeverendingBlock::CacheSize::Medium, "Medium"},
    {NeverendingBlock::CacheSize::Big, "Big"},
}};
constexpr std::span<const engine::EnumEntry<NeverendingBlock::CacheSize>> EnumNamesOf(NeverendingBlock::CacheSize) {
  return kBlockCacheSizeNames;
}
