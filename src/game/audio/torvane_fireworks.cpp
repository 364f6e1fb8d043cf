/*
 * Runs a fireworks show as a timed queue. StartFireworksEffect clears the last show, puts an
 * object on each placeholder child, draws a random selection into fireworksToPlay and sets
 * fireworksTimer. OnFrame waits for that moment, then FireBurst takes up to three entries from the
 * front and sets the next time, or -1 once the queue is empty. The times are master time, so a
 * show waits while that clock stands still.
 */
#include "game/audio/torvane_fireworks.h"

#include "engine/render/particle_system.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/audio_game_state.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/core/core_utils.h"

#include <algorithm>
#include <array>
#include <numeric>

using engine::Node;
using engine::ParticleSystem;

namespace {
constexpr float kFirstBurstDelay = 0.5f;
constexpr float kBurstIntervalMin = 0.1f;
constexpr float kBurstIntervalMax = 0.2f;
// Start sizes of the sparks of the three fireworks of a burst, in interface units (100 design pixels): sparks,
// not blots, beside a popup some 6 units wide.
constexpr std::array<engine::Vec2, 3> kBurstSizes{engine::Vec2{0.16f, 0.24f}, {0.12f, 0.2f}, {0.16f, 0.24f}};
}  // namespace

void TorvaneFireworks::Describe(engine::TypeInfo<TorvaneFireworks>& type) {
  type.Field("fireworksPrefab", &TorvaneFireworks::fireworksPrefab);
}
TORVANE_REGISTER(TorvaneFireworks);

void TorvaneFireworks::OnBegin() {
  if (Node* sounds = GetWorld().FindWithTag("Sounds")) interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
}

void TorvaneFireworks::StartFireworksEffect(int fireworksCount, Node* placeholders) {
  // Comes first, so that a call without placeholders still ends the running show.
  ClearFireworks();
  if (interfaceSounds) interfaceSounds->PlayFireworkSound();
  if (!placeholders) return;
  InitFireworks(placeholders);

  std::vector<int> remaining(fireworks.size());
  std::iota(remaining.begin(), remaining.end(), 0);
  // With four children, asking for 10 gives 4 and a negative count gives 0. At 0 the timer is
  // still set, and the first burst finds the queue empty and goes idle.
  const int count = std::clamp(fireworksCount, 0, static_cast<int>(remaining.size()));
  engine::Random& random = torvane_detail::PlatformRandom();
  fireworksToPlay.clear();
  for (int i = 0; i < count; ++i) {
    // Draws without repeats by removing each picked index. From 0, 1, 2, 3 a pick of 1 takes
    // firework 1 and leaves 0, 2, 3; a second pick of 1 then takes firework 2.
    const int pick = random.Range(0, static_cast<int>(remaining.size()));
    fireworksToPlay.push_back(fireworks[static_cast<size_t>(remaining[static_cast<size_t>(pick)])]);
    remaining.erase(remaining.begin() + pick);
  }
  fireworksTimer = audio_game_state::MasterTime() + kFirstBurstDelay;
}

void TorvaneFireworks::InitFireworks(Node* placeholders) {
  // The objects of the last effect are kept where they can be used again: one per placeholder child.
  std::vector<Node*> previous;
  for (const auto& firework : fireworks) {
    if (firework) previous.push_back(firework->GetNode());
  }
  fireworks.clear();
  fireworksPlaceHolders.clear();
  fireworksPlaceHoldersCount = placeholders ? placeholders->ChildCount() : 0;
  for (int i = 0; i < fireworksPlaceHoldersCount; ++i) {
    Node* child = placeholders->Child(i);
    fireworksPlaceHolders.push_back(child->Position());
    const auto reused = std::find_if(previous.begin(), previous.end(), [&](Node* n) { return n->Parent() == child; });
    Node* object = nullptr;
    if (reused != previous.end()) {
      object = *reused;
      // Whatever stays in this list is destroyed below, so a reused object has to leave it.
      previous.erase(reused);
    } else if (fireworksPrefab) {
      object = GetWorld().Instantiate(*fireworksPrefab, child);
    }
    ParticleSystem* particles = object ? object->GetInChildren<ParticleSystem>(true) : nullptr;
    if (object) object->SetPositionAndRotation(child->Position(), engine::Quat{1, 0, 0, 0});
    if (particles) {
      // Neither a new nor a reused object may show sparks before its burst.
      particles->Stop();
      particles->Clear();
    }
    // Added even when null, which keeps one entry per child, in step with fireworksPlaceHolders.
    // ClearFireworks and FireBurst skip the empty ones.
    fireworks.emplace_back(particles);
  }
  for (Node* stale : previous) GetWorld().Destroy(stale);
  fireworksTimer = -1;
}

void TorvaneFireworks::ClearFireworks() {
  fireworksTimer = -1;
  fireworksToPlay.clear();
  for (const auto& firework : fireworks) {
    if (!firework) continue;
    firework->Stop();
    firework->Clear();
  }
}

void TorvaneFireworks::OnFrame() {
  if (fireworksTimer <= 0 || audio_game_state::MasterTime() < fireworksTimer) return;
  FireBurst();
}

void TorvaneFireworks::FireBurst() {
  engine::Random& random = torvane_detail::PlatformRandom();
  for (const engine::Vec2& size : kBurstSizes) {
    if (fireworksToPlay.empty()) break;
    ParticleSystem* firework = fireworksToPlay.front().Get();
    fireworksToPlay.erase(fireworksToPlay.begin());
    // An empty entry still uses up its turn, so a burst can show fewer than three.
    if (!firework) continue;
    const float start = random.Range(size.x, size.y);
    firework->startSize = {start, start};
    firework->Play();
  }
  // Seven queued fireworks go off as 3, 3 and 1, with 0.1 to 0.2 s between bursts; the last one
  // sets -1, which OnFrame takes as idle.
  fireworksTimer = fireworksToPlay.empty()
                       ? -1
                       : audio_game_state::MasterTime() + random.Range(kBurstIntervalMin, kBurstIntervalMax);
}
