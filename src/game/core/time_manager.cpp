/*
 * Advances the registered time sources once a frame and turns application pause and focus changes
 * into nested pauses of the master source. A pause travels in a loop: TimeSource::Pause on the
 * master calls back into OnGamePaused here, which broadcasts down the level's tree. OnCreate has
 * to run before the pause and focus handlers, because they use the master source without a null
 * check.
 */
#include "game/core/time_manager.h"

#include "engine/scene/node.h"
#include "game/core/asserts.h"
#include "game/track/level/level_root.h"

#include <algorithm>

namespace {
// The clocks must advance before anything reads them in a frame.
constexpr int kStepsFirst = -1000;

void BroadcastToLevel(engine::Name message) {
  if (LevelRoot* level = LevelRoot::Instance()) level->GetNode()->Broadcast(message);
}
}  // namespace

void TimeManager::Describe(engine::TypeInfo<TimeManager>& type) {
  type.Field("managefocus", &TimeManager::managefocus).ExecutionOrder(kStepsFirst);
}

void TimeManager::OnCreate() {
  KVX::Core::Asserts::Assert(instance == nullptr, "a second time manager");
  instance = this;
  appIsPaused = false;
  appIsFocused = true;
  masterSource = std::make_shared<KVX::Core::TimeSource>();
  sources = {masterSource};
}

void TimeManager::OnDestroy() {
  KVX::Core::Asserts::Assert(instance == this, "a time manager that is not the registered one");
  if (instance == this) instance = nullptr;
}

void TimeManager::MasterSource(std::shared_ptr<KVX::Core::TimeSource> source) {
  const std::shared_ptr<KVX::Core::TimeSource> old = masterSource;
  masterSource = std::move(source);
  // The first source ever set, or a null one, has no state to compare and is not announced.
  if (!old || !masterSource || old->IsPaused() == masterSource->IsPaused()) return;
  if (masterSource->IsPaused()) {
    OnGamePaused();
  } else {
    OnGameResumed();
  }
}

void TimeManager::AddSource(std::shared_ptr<KVX::Core::TimeSource> source) { sources.push_back(std::move(source)); }

void TimeManager::RemoveSource(const std::shared_ptr<KVX::Core::TimeSource>& source) {
  if (auto found = std::find(sources.begin(), sources.end(), source); found != sources.end()) sources.erase(found);
}

void TimeManager::OnGamePaused() { BroadcastToLevel("OnPause"); }

void TimeManager::OnGameResumed() { BroadcastToLevel("OnResume"); }

void TimeManager::OnFrame() {
  // By index: a source's announcements may add or remove sources.
  for (size_t i = 0; i < sources.size(); ++i) {
    // The copy shares ownership, so the source survives its own Update even if it is taken off the
    // list meanwhile.
    const std::shared_ptr<KVX::Core::TimeSource> source = sources[i];
    source->Update();
  }
}

void TimeManager::OnAppPause(bool paused) {
  // Repeated reports are dropped to keep pauses and resumes paired. Focus loss and application
  // pause each add one to the same counter, so after both (counter 2) the game runs again only
  // when both have ended.
  if (paused == appIsPaused) return;
  appIsPaused = paused;
  if (paused) {
    masterSource->Pause();
  } else {
    masterSource->Resume();
  }
}

void TimeManager::OnAppFocus(bool focused) {
  if (!managefocus || focused == appIsFocused) return;
  appIsFocused = focused;
  if (focused) {
    masterSource->Resume();
  } else {
    masterSource->Pause();
  }
}

TORVANE_REGISTER(TimeManager);
