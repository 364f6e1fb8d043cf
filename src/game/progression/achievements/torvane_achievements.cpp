/*
 * Counts reports towards fixed thresholds, saves the result in encrypted preferences and passes
 * progress to the platform's service. A report enters through Notify or the progress link, reaches
 * AchievementEvent, which updates and saves the record, and goes out through Send, at once or when
 * the run ends. Sending does not mark a record as sent: OnAchievementProgressSent does that when
 * the acknowledgement comes, and until then later checks offer it again. OnCreate must have run
 * first, since it loads the records that the other methods look up.
 */
#include "game/progression/achievements/torvane_achievements.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/config/profile/progress_links.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/social/torvane_social.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace torvane {

namespace {

struct ThresholdRow {
  AchievementType type;
  float threshold;
};

// Kinds not listed need one report. The veteran is reported once, on reaching level 10, so one report completes it.
constexpr ThresholdRow kThresholds[] = {
    {AchievementType::MISSION_MEDIUM, 10},       {AchievementType::MISSION_HARD, 100},
    {AchievementType::CHECKPOINT_EASY, 30},      {AchievementType::CHECKPOINT_HARD, 500},
    {AchievementType::DESTROY_VEHICLE_EASY, 20}, {AchievementType::DESTROY_VEHICLE_MEDIUM, 200},
    {AchievementType::USE_BOOST_EASY, 15},       {AchievementType::USE_BOOST_HARD, 100},
    {AchievementType::METERS_MEDIUM, 40000},     {AchievementType::METERS_HARD, 1000000},
    {AchievementType::COINS_MEDIUM, 5000},       {AchievementType::COINS_HARD, 50000},
};

}  // namespace

void Achievement::Done(bool value) {
  done = value;
  EncryptedPlayerPrefs::SetInt(id + "_d", done ? 1 : 0);
}

// A counter of 250 towards 500 gives 50, and 600 still gives 100. A threshold of 0 or less counts
// as complete, which also avoids dividing by zero.
float Achievement::Perc() const {
  if (levelToReach <= 0) return 100;
  return std::clamp(counter / levelToReach * 100.0f, 0.0f, 100.0f);
}

void Achievement::Load() {
  done = EncryptedPlayerPrefs::GetInt(id + "_d", 0) == 1;
  counter = EncryptedPlayerPrefs::GetFloat(id + "_c", 0);
  // NaN has to be caught here: added to any report it stays NaN, and its comparison with the
  // threshold is false, so the achievement could never complete.
  if (!std::isfinite(counter) || counter < 0) {
    engine::Log::Warning("TorvaneAchievements: the saved counter of {} is damaged; it starts from 0", id);
    counter = 0;
  }
  sent = EncryptedPlayerPrefs::GetInt(id + "_s", 0) == 1;
}

void Achievement::Save() const {
  EncryptedPlayerPrefs::SetInt(id + "_d", done ? 1 : 0);
  EncryptedPlayerPrefs::SetFloat(id + "_c", counter);
  EncryptedPlayerPrefs::SetInt(id + "_s", sent ? 1 : 0);
}

}  // namespace torvane

using torvane::Achievement;
using torvane::AchievementType;

void TorvaneAchievements::Describe(engine::TypeInfo<TorvaneAchievements>&) {}

float TorvaneAchievements::Threshold(AchievementType type) {
  for (const auto& row : torvane::kThresholds) {
    if (row.type == type) return row.threshold;
  }
  return 1;
}

void TorvaneAchievements::OnCreate() {
  RegisterInstance();
  // The link receives the kind as text; a name that is no AchievementType is dropped. The lambda
  // captures nothing and finds the instance at each call, so it holds no pointer to this object.
  GetProgressLinks().reportAchievement = [](std::string_view name, int value) {
    if (const auto type = engine::ParseEnum<AchievementType>(name)) Notify(*type, static_cast<float>(value));
  };
  GetNode()->SetPersistent(true);
  Reset();
}

void TorvaneAchievements::Reset() {
  // Clearing the map ends the life of its records, so a pointer obtained from GetAchievement must
  // not be kept across a Reset.
  achievements.clear();
  for (int value = 0; value < static_cast<int>(AchievementType::COUNT); ++value) {
    const auto type = static_cast<AchievementType>(value);
    Achievement record;
    // The platform's id when it has one; this platform has none, so the built-in name serves.
    const TorvaneSocial* platform = TorvaneSocial::Instance();
    record.id = platform ? platform->GetAchievementID(type) : std::string();
    // The id is also the stem of the save keys. The fallback joins the enum name and its value
    // plus one, so the kind with value 0 ends in "_1"; renaming or reordering the enum would
    // detach saved progress from its record.
    if (record.id.empty()) record.id = std::string(engine::EnumName(type)) + "_" + std::to_string(value + 1);
    record.type = type;
    record.levelToReach = Threshold(type);
    // Load builds its keys from the id, so the id must be set by now.
    record.Load();
    achievements.emplace(type, std::move(record));
  }
}

Achievement* TorvaneAchievements::GetAchievement(AchievementType type) {
  auto found = achievements.find(type);
  return found == achievements.end() ? nullptr : &found->second;
}

void TorvaneAchievements::AchievementEvent(AchievementType type, float updateValue) {
  Achievement* achievement = GetAchievement(type);
  // A non-finite report is refused before it can spoil the counter and be saved.
  if (!achievement || !std::isfinite(updateValue)) return;
  if (achievement->Done()) {
    // A done achievement keeps its counter; it is offered again only while the platform has not acknowledged it.
    if (!achievement->Sent()) Send(*achievement);
    return;
  }
  achievement->Counter(achievement->Counter() + updateValue);
  // For METERS_MEDIUM, 39950 plus a report of 100 gives 40050, which passes 40000 and completes
  // it; the excess stays in the counter.
  if (achievement->Counter() >= achievement->levelToReach) achievement->Done(true);
  // New progress makes an earlier acknowledgement out of date, so the flag is cleared before the
  // record is saved.
  achievement->Sent(false);
  achievement->Save();
  // Progress of an unfinished achievement waits for the end of the run; a completion goes out at once.
  if (!isRunning || achievement->Done()) Send(*achievement);
}

void TorvaneAchievements::OnRunStarted() { isRunning = true; }

void TorvaneAchievements::OnRunFinished() {
  isRunning = false;
  for (const auto& [type, achievement] : achievements) {
    // An acknowledgement changes a flag inside the record and leaves the map's structure alone, so
    // it would not disturb this loop.
    if (!achievement.Sent()) Send(achievement);
  }
}

void TorvaneAchievements::CheckForAchievementsToSend() {
  for (const auto& [type, achievement] : achievements) {
    if (achievement.Done() && !achievement.Sent()) Send(achievement);
  }
}

void TorvaneAchievements::OnAchievementProgressSent(AchievementType type) {
  if (Achievement* achievement = GetAchievement(type)) {
    achievement->Sent(true);
    achievement->Save();
  }
}

void TorvaneAchievements::ResetAchievement(AchievementType type) {
  if (Achievement* achievement = GetAchievement(type)) achievement->Counter(0);
}

void TorvaneAchievements::Send(const Achievement& achievement) const {
  // No progress is no news.
  if (!(achievement.Perc() > 0)) return;
  if (TorvaneSocial* platform = TorvaneSocial::Instance())
    platform->ReportAchievementDone(achievement.id, achievement.Perc());
  engine::Log::Info("Achievement {}: {}%", achievement.id, achievement.Perc());
}

TORVANE_REGISTER(TorvaneAchievements);
