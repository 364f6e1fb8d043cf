/*
 * Keeps two marks in run distance, one for police and one for the helicopter, and acts once the
 * player has passed one. OnStartGame draws the first marks and OnFrame tests them; a due mark is
 * replaced by the next one before Spawn sends the enemy out, so each appearance uses up one count.
 * A mark of -1 means that nothing is scheduled. The two kinds hold each other back through the
 * count of active police, which OnEndPoliceCar lowers, and the gameplay's helicopter state. The
 * Force methods replace the drawn plan with one of their own.
 */
#include "game/traffic/enemies/torvane_enemies_manager.h"
#include "game/hud/ingame/ui_ingame_page.h"

#include "engine/base/random.h"
#include "engine/scene/node.h"
#include "engine/scene/type_info.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/track/level/level_root.h"

TORVANE_REGISTER(TorvaneEnemiesManager);

namespace {
/// The live-news banner stays until the helicopter leaves and asks for its removal.
constexpr float kLiveNewsStay = 99999;
const engine::Name kPlayerTag("Player");
const engine::Name kGameplayTag("GameplayManagers");
// Starting and stopping the countdown must use the same name, or a reset would leave it running.
const engine::Name kRoutineLiveNews("LiveNews");
}  // namespace

void TorvaneEnemiesManager::PoliceSpawnData::Describe(engine::TypeInfo<PoliceSpawnData>& type) {
  type.Field("id", &PoliceSpawnData::id)
      .Field("minSpawnDistance", &PoliceSpawnData::minSpawnDistance)
      .Field("maxSpawnDistance", &PoliceSpawnData::maxSpawnDistance)
      .Field("percentage", &PoliceSpawnData::percentage);
}

// Each draw overwrites minPoliceSpawnDistance and maxPoliceSpawnDistance, so a lasting change of
// the gaps belongs in the spawn data entries.
void TorvaneEnemiesManager::Describe(engine::TypeInfo<TorvaneEnemiesManager>& type) {
  type.Field("policeSpawnData", &TorvaneEnemiesManager::policeSpawnData)
      .Field("helicopterSpawnData", &TorvaneEnemiesManager::helicopterSpawnData)
      .Field("minPoliceSpawnDistance", &TorvaneEnemiesManager::minPoliceSpawnDistance)
      .Field("maxPoliceSpawnDistance", &TorvaneEnemiesManager::maxPoliceSpawnDistance)
      .Field("spawnPolicePercentage", &TorvaneEnemiesManager::spawnPolicePercentage)
      .Field("helicopterMultiplier", &TorvaneEnemiesManager::helicopterMultiplier)
      .Field("policeMultiplier", &TorvaneEnemiesManager::policeMultiplier)
      .Handler("OnStartGame", &TorvaneEnemiesManager::OnStartGame)
      .Handler("RestartEnemiesManager", &TorvaneEnemiesManager::RestartEnemiesManager)
      .Handler("OnEndPoliceCar", &TorvaneEnemiesManager::OnEndPoliceCar)
      .Handler("SaveDistancesForSpecialCar", &TorvaneEnemiesManager::SaveDistancesForSpecialCar)
      .Handler("RestoreDistancesForSpecialCar", &TorvaneEnemiesManager::RestoreDistancesForSpecialCar)
      .Handler("OnReset", &TorvaneEnemiesManager::OnReset);
}

// Loader values replace the scene's; without a loader the scene's stay. Police entries need three
// values (min, max, percentage), helicopter entries two. The vectors are not resized, so entries
// beyond the named ones keep their scene values.
void TorvaneEnemiesManager::OnCreate() {
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  if (!loader) return;
  spawnPolicePercentage = loader->GetPoliceSpawnPercentage();
  const char* police[] = {"one", "three"};
  for (size_t i = 0; i < 2 && i < policeSpawnData.size(); ++i) {
    const auto& values = loader->GetPoliceData(police[i]);
    policeSpawnData[i].minSpawnDistance = values[0];
    policeSpawnData[i].maxSpawnDistance = values[1];
    policeSpawnData[i].percentage = values[2];
  }
  const char* helicopter[] = {"one", "two", "three"};
  for (size_t i = 0; i < 3 && i < helicopterSpawnData.size(); ++i) {
    const auto& values = loader->GetHelicopterData(helicopter[i]);
    helicopterSpawnData[i].minSpawnDistance = values[0];
    helicopterSpawnData[i].maxSpawnDistance = values[1];
  }
}

// Without a gameplay manager found here, OnFrame returns at once and nothing is ever scheduled
// from it.
void TorvaneEnemiesManager::OnBegin() {
  if (engine::Node* managers = GetWorld().FindWithTag(kGameplayTag)) gameplayManager = managers->Get<TorvaneGameplay>();
  spawningActive = true;
}

// The car is looked up only while the reference is empty, so a failed search is repeated at the
// next call.
PlayerKinematics* TorvaneEnemiesManager::Player() {
  if (!playerKin) {
    if (engine::Node* car = GetWorld().FindWithTag(kPlayerTag)) playerKin = car->Get<PlayerKinematics>();
  }
  return playerKin.Get();
}

float TorvaneEnemiesManager::PlayerDistance() {
  PlayerKinematics* player = Player();
  return player ? player->Distance() : 0.0f;
}

// ---- the schedule ----

void TorvaneEnemiesManager::OnStartGame() {
  engine::Random& random = GetWorld().GetRandom();
  // Only the police branch of OnFrame reads this flag. It stays false for the run when the roll
  // below fails, unless a restart message or ForcePoliceSpawn sets it.
  spawningActive = false;
  nextPoliceDistance = -1;
  nextHelicopterDistance = -1;
  // The remainder runs from 0 to 99, so a percentage of 100 always passes and 0 never does. The
  // empty check comes first because the size is a divisor below.
  if (!policeSpawnData.empty() && static_cast<float>(random.Range(0, 100000) % 100) < spawnPolicePercentage) {
    policeConfigurationIndex = random.Range(0, 100000) % static_cast<int>(policeSpawnData.size()) + 1;
    // Gives 1 or 2. The first draw takes one off, and a mark reached with a count of 0 only ends
    // the schedule: 2 means one appearance, 1 means none.
    policeCount = random.Range(0, 100000) % 2 + 1;
    spawningActive = true;
    DrawNextPolice(true);
  }
  if (!helicopterSpawnData.empty()) {
    helicopterConfigurationIndex = random.Range(0, 100000) % static_cast<int>(helicopterSpawnData.size()) + 1;
    // One more than the index, to pay for the first draw: configuration 3 starts with 4 and gives
    // three appearances.
    helicopterCount = helicopterConfigurationIndex + 1;
    DrawNextHelicopter(true);
  }
  // Police left over from an earlier run must not block the first appearance of this one.
  policeAlreadyActive = 0;
}

// The configuration index counts from 1. An entry of 1000 to 2000 with a multiplier of 0.8 gives a
// gap of 800 to 1600; at run distance 5000 the mark falls between 5800 and 6600. From the start
// the base is 0, whatever the player's distance.
void TorvaneEnemiesManager::DrawNextPolice(bool fromStart) {
  const PoliceSpawnData& entry = policeSpawnData[static_cast<size_t>(policeConfigurationIndex - 1)];
  minPoliceSpawnDistance = entry.minSpawnDistance * policeMultiplier;
  maxPoliceSpawnDistance = entry.maxSpawnDistance * policeMultiplier;
  policeCount -= 1;
  const float base = fromStart ? 0.0f : PlayerDistance();
  nextPoliceDistance = base + GetWorld().GetRandom().Range(minPoliceSpawnDistance, maxPoliceSpawnDistance);
}

void TorvaneEnemiesManager::DrawNextHelicopter(bool fromStart) {
  const PoliceSpawnData& entry = helicopterSpawnData[static_cast<size_t>(helicopterConfigurationIndex - 1)];
  minHelicopterSpawnDistance = entry.minSpawnDistance * helicopterMultiplier;
  maxHelicopterSpawnDistance = entry.maxSpawnDistance * helicopterMultiplier;
  helicopterCount -= 1;
  const float base = fromStart ? 0.0f : PlayerDistance();
  nextHelicopterDistance = base + GetWorld().GetRandom().Range(minHelicopterSpawnDistance, maxHelicopterSpawnDistance);
}

// While one of the early returns holds, the marks stay as they are; one passed in the meantime is
// still due on the first frame that gets through.
void TorvaneEnemiesManager::OnFrame() {
  TorvaneGameplay* gameplay = gameplayManager.Get();
  if (!gameplay || !gameplay->Gameplaystarted()) return;
  if (const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
      tutorial && tutorial->TutorialActive())
    return;
  PlayerKinematics* player = Player();
  if (!player || player->PlayerIsStopping() || player->PlayerIsDead()) return;
  const torvane::CarId special = gameplay->CurrentSpecialCar();
  if (special == torvane::CarId::Tank || special == torvane::CarId::Ufo || special == torvane::CarId::Plane ||
      special == torvane::CarId::Firetruck)
    return;

  const float d = player->Distance();
  // An unscheduled police appearance (-1) counts as one closer than the clearance.
  const bool policeNear = nextPoliceDistance < 0 || nextPoliceDistance - d < kPoliceClearance;
  // With police due at 3000 and the player at 2600, the 400 left are under the clearance of 500,
  // so a due helicopter is put off. A multiplier below 1, as ForceHelicopterSpawn sets by default,
  // lifts this rule, but a helicopter already flying still blocks.
  if (nextHelicopterDistance > 0 && d > nextHelicopterDistance) {
    const bool mayCome =
        ((!isPoliceActive() && !policeNear) || helicopterMultiplier < 1) && !gameplay->IsHelicopterActive();
    if (mayCome) {
      if (helicopterCount <= 0) {
        nextHelicopterDistance = -1;
      } else {
        DrawNextHelicopter(false);
        Spawn(EnemyType::Helicopter);
      }
    } else if (isPoliceActive() || policeNear) {
      // Moves the mark on by half a normal gap without using up a count. If only a flying
      // helicopter is in the way, the mark stays and is tested again next frame.
      nextHelicopterDistance +=
          GetWorld().GetRandom().Range(0.5f * minHelicopterSpawnDistance, 0.5f * maxHelicopterSpawnDistance);
    }
  }
  // Police that fall due while a helicopter is flying wait for it to go; their mark is not moved.
  if (spawningActive && nextPoliceDistance > 0 && !gameplay->IsHelicopterActive() && d > nextPoliceDistance) {
    if (policeCount <= 0) {
      nextPoliceDistance = -1;
    } else {
      // The draw comes before Spawn, so the appearance is counted even if Spawn drops it because
      // police are still active.
      DrawNextPolice(false);
      const int u = GetWorld().GetRandom().Range(0, 10000000);
      // The chance is read from the second entry, whichever configuration was drawn; with fewer
      // than two entries only the forced flag gives a triple.
      const bool triple = forcePoliceSpawn ||
                          (policeSpawnData.size() > 1 && static_cast<float>(u % 100) < policeSpawnData[1].percentage);
      Spawn(triple ? EnemyType::PoliceTriple : EnemyType::PoliceSingle);
    }
  }
}

// Police are counted here, before the broadcast, and a new group is refused until the count is
// back at 0: a triple needs three OnEndPoliceCar messages. The helicopter is not counted here;
// OnFrame asks the gameplay about it.
void TorvaneEnemiesManager::Spawn(EnemyType kind) {
  TorvaneSounds* sounds = TorvaneSounds::Instance();
  switch (kind) {
    case EnemyType::Helicopter:
      if (sounds) {
        sounds->StartReduceMusicVolume();
        sounds->PlayGeneralGameSound(TorvaneSounds::GeneralGameSounds::JingleTv);
        sounds->PlaySpeech(TorvaneSounds::Speech::HelicopterEnter);
      }
      StartRoutine(LiveNews(), kRoutineLiveNews);
      break;
    case EnemyType::PoliceSingle:
      if (policeAlreadyActive != 0) return;
      policeAlreadyActive = 1;
      Broadcast({torvane::ObjectType::Police, torvane::PoliceEnterStyle::FromFront, 1});
      break;
    case EnemyType::PoliceTriple:
      if (policeAlreadyActive != 0) return;
      if (sounds) sounds->PlaySpeech(TorvaneSounds::Speech::PoliceEnter);
      policeAlreadyActive = 3;
      Broadcast({torvane::ObjectType::Police, torvane::PoliceEnterStyle::FromBehind, 3});
      break;
    case EnemyType::RoadBlock:
      // Declared for the scenes; the schedule never asks for it.
      break;
  }
}

// The wait lets the banner and the jingle run ahead of the helicopter. Stopping the routine during
// it means that the helicopter is not sent.
engine::Routine TorvaneEnemiesManager::LiveNews() {
  if (UIIngamePage* hud = UIIngamePage::Active()) hud->OnLiveNews(kLiveNewsStay);
  co_await engine::Seconds(kLiveNewsLead);
  Broadcast({torvane::ObjectType::Helicopter, torvane::PoliceEnterStyle::FromBehind, 0});
}

void TorvaneEnemiesManager::Broadcast(const EnemyData& data) {
  LevelRoot* root = LevelRoot::Instance();
  // Without a level root the message goes out from this component's own node.
  engine::Node* from = root ? root->GetNode() : GetNode();
  from->Broadcast(engine::Name("ActivateBadGuy"), engine::Arg::Of(data));
}

// ---- messages and calls ----

void TorvaneEnemiesManager::RestartEnemiesManager(bool /*ignored*/) {
  if (Enabled()) spawningActive = true;
}

// Stops at 0, so a surplus message cannot make the count negative, which Spawn would take for
// active police.
void TorvaneEnemiesManager::OnEndPoliceCar() {
  if (policeAlreadyActive > 0) policeAlreadyActive -= 1;
}

void TorvaneEnemiesManager::SaveDistancesForSpecialCar(float distance) { initialPlayerDistance = distance; }

// Shifts pending marks by the distance covered since the save, so the gap ahead is kept: saved at
// 1000 and restored at 1800, a mark at 2500 becomes 3300. Marks of -1 must stay untouched, or they
// would turn into real ones.
void TorvaneEnemiesManager::RestoreDistancesForSpecialCar(float distance) {
  const float delta = distance - initialPlayerDistance;
  if (nextPoliceDistance > 0) nextPoliceDistance += delta;
  if (nextHelicopterDistance > 0) nextHelicopterDistance += delta;
}

// Cancels a helicopter that is announced but not yet sent; marks and counts are left for
// OnStartGame to redraw.
void TorvaneEnemiesManager::OnReset() { StopRoutine(kRoutineLiveNews); }
void TorvaneEnemiesManager::ResetForRestart() { StopRoutine(kRoutineLiveNews); }

// Affects later draws only: marks already drawn with a forced multiplier, and the forced counts,
// stay.
void TorvaneEnemiesManager::ResetAllForceParameters() {
  forcePoliceSpawn = false;
  helicopterMultiplier = 1;
  policeMultiplier = 1;
}

// Six less the one for this draw leaves five appearances, from the second entry, measured from
// where the player is now.
void TorvaneEnemiesManager::ForceHelicopterSpawn() {
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  helicopterMultiplier = loader ? loader->GetMissionsModificationsData("helicopter_distance_multiplier", 0.8f) : 0.8f;
  helicopterConfigurationIndex = 2;
  helicopterCount = 6;
  if (helicopterSpawnData.size() >= 2) DrawNextHelicopter(false);
}

// Leaves two appearances after this draw, both triple while the forced flag is set. Clearing the
// helicopter mark keeps the news helicopter from coming in between.
void TorvaneEnemiesManager::ForcePoliceSpawn() {
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  policeMultiplier = loader ? loader->GetMissionsModificationsData("police_distance_multiplier", 0.8f) : 0.8f;
  forcePoliceSpawn = true;
  policeConfigurationIndex = 2;
  policeCount = 3;
  spawningActive = true;
  if (policeSpawnData.size() >= 2) DrawNextPolice(false);
  nextHelicopterDistance = -1;
}
