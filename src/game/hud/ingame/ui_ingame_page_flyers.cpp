// The run's floating texts over the HUD, and the special vehicles' hints.
#include "engine/animation/animation.h"
#include "engine/base/random.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/hud/hud_text.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/ui/manager/ui_manager.h"

#include <algorithm>
#include <array>

namespace {
using engine::Name;
using CoinsFlyerData = UICoinsFlyer::CoinsFlyerData;

/// The hint of each special vehicle, by `TrasformType` value.
constexpr std::array<const char*, 5> kSpecialPowerTexts{"destroy_them_all", "tap_to_shoot", "tap_to_cannon",
                                                        "ufo_active", "plane_active"};
// Both screen shares are multiplied by the same w, the camera's aspect times its size, so the
// vertical limit follows the width as well. With aspect 1.5 and size 2, w is 3, and x stays within
// 2.55 and y within 1.875 of the centre.
constexpr float kScreenShareX = 0.85f;
constexpr float kScreenShareY = 0.625f;
constexpr float kWaterfallSpread = 0.75f;

/// A banner's fixed caption, translated.
void SetLabel(engine::Node* banner, std::string_view path, std::string_view key) {
  ShowTextOn(banner->FindChild(path), LocaleText(key));
}

// Does nothing for an empty reference, so callers need not check whether the banner still exists.
// The reference is cleared in either case.
void DestroyFlyer(engine::Ref<engine::Node>& instance) {
  if (engine::Node* node = instance.Get()) node->GetWorld().Destroy(node);
  instance = nullptr;
}
}  // namespace

engine::Vec3 UIIngamePage::MapRoadPoint(const engine::Vec3& worldPos, bool clampY) const {
  const engine::Camera* uiCamera = uiManager->UICamera();
  engine::Camera* runCamera = gameplayManager->MainCamera();
  if (!uiCamera || !runCamera) return engine::Vec3(0);  // a scene without cameras draws nothing to place over
  // Viewport coordinates are the common ground of the two cameras: the road point goes from the
  // run's world to the viewport, and from there to the UI's world.
  const engine::Vec3 viewport = runCamera->WorldToViewportPoint(worldPos);
  const engine::Vec3 u = uiCamera->ViewportToWorldPoint(engine::Vec3(viewport.x, viewport.y, 0));
  const float w = uiCamera->Aspect() * uiCamera->size;
  const float x = std::clamp(u.x, -kScreenShareX * w, kScreenShareX * w);
  // Only y can be left unclamped; x is held inside the screen share in both modes.
  const float y = clampY ? std::clamp(u.y, -kScreenShareY * w, kScreenShareY * w) : u.y;
  // The UI's plane: start and goal share it, or the flyer never lands.
  return engine::Vec3(x, y, 0);
}

engine::Node* UIIngamePage::MakeFlyer(const std::shared_ptr<engine::Prefab>& prefab) {
  engine::Node* flyer = GetWorld().Instantiate(*prefab, GetNode()->Parent());
  if (!flyer) return nullptr;
  // Reuse depends on this mark: LaunchCoinsFlyer looks for landed flyers that are hidden but still
  // exist.
  if (UICoinsFlyer* component = flyer->Get<UICoinsFlyer>()) component->reusable = true;
  // A slot whose node has been destroyed is filled again, so the list does not grow each time a
  // combo text or a news banner is destroyed and made anew.
  const auto freeSlot = std::find_if(flyers.begin(), flyers.end(), [](const KeptFlyer& kept) { return !kept.node; });
  if (freeSlot != flyers.end()) {
    *freeSlot = KeptFlyer{prefab.get(), flyer};
  } else {
    flyers.push_back(KeptFlyer{prefab.get(), flyer});
  }
  return flyer;
}

void UIIngamePage::KeepFlyersReady() {
  struct Ready {
    const std::shared_ptr<engine::Prefab>* prefab;
    int count;
  };
  // As many as fly at once in a busy stretch: the run's frames then only show them again.
  for (const Ready& ready : {Ready{&coinsFlyer, 4}, Ready{&fastCoinsFlyer, 3}, Ready{&comboPlayerFlyer, 2}}) {
    const std::shared_ptr<engine::Prefab>& prefab = *ready.prefab;
    if (!prefab) continue;
    // Counts the flyers that already exist, in flight or hidden, so a repeated call only tops up:
    // with three coin flyers kept, it makes one more.
    int kept = static_cast<int>(std::count_if(flyers.begin(), flyers.end(), [&](const KeptFlyer& flyer) {
      return flyer.node && flyer.prefab == prefab.get();
    }));
    for (; kept < ready.count; ++kept) {
      // Hidden is what marks a flyer as free, so LaunchCoinsFlyer will pick these up first.
      if (engine::Node* flyer = MakeFlyer(prefab)) flyer->SetActive(false);
    }
  }
}

// Launches a hidden flyer of the prefab, or makes one when all are in flight, so the kept number
// grows to the highest number ever needed at once. Returns null without a prefab or when none can
// be made. The node stays in the kept list, so a caller holds it only as a reference.
engine::Node* UIIngamePage::LaunchCoinsFlyer(const std::shared_ptr<engine::Prefab>& prefab, std::string_view message,
                                             const CoinsFlyerData& data, const engine::Vec3& at) {
  if (!prefab) return nullptr;
  // A coin or a combo launches one every few frames: made once, each is shown again once it has landed.
  const auto free = std::find_if(flyers.begin(), flyers.end(), [&](const KeptFlyer& kept) {
    // The prefab must match as well, because one list holds the flyers of all kinds.
    return kept.node && kept.prefab == prefab.get() && !kept.node->ActiveSelf();
  });
  engine::Node* flyer = nullptr;
  if (free != flyers.end()) {
    flyer = free->node.Get();
    flyer->SetActive(true);
  } else {
    flyer = MakeFlyer(prefab);
    if (!flyer) return nullptr;
  }
  // A reused flyer may still have the place and turn of its last flight, so both are set again
  // before the message starts the new one.
  flyer->SetLocalPosition(at);
  flyer->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  flyer->Send(Name(message), engine::Arg::Of(data), true);
  return flyer;
}

void UIIngamePage::OnCoinsForCollision(const engine::Vec3& worldPos, int howManyCoins, bool waterfallEffect) {
  // The same product is shown and handed over: 5 coins at a multiplier of 2 read as 10 and give
  // 10.
  const int total = howManyCoins * gameplayManager->MoneyMultiplier();
  CoinsFlyerData data;
  data.text = hud::FormatNumber(total);
  data.initPosition = MapRoadPoint(worldPos, true) + gOffset;
  data.goalPosition = data.initPosition + engine::Vec3(0, -2, 0) + gOffset;
  if (waterfallEffect) {
    // Only the goal is scattered, so coins from one spot fan out as they fall: a goal at x 1 ends
    // up between 0.25 and 1.75.
    data.goalPosition.x += GetWorld().GetRandom().Range(-kWaterfallSpread, kWaterfallSpread);
  }
  data.scaleSpeed = 7;
  data.timeInIdle = 0;
  data.timeToExit = 0.85f;
  data.coinsGained = total;
  LaunchCoinsFlyer(coinsFlyer, "Initialize", data, gOffset);
}

void UIIngamePage::OnScoreForCollision(const engine::Vec3& worldPos) {
  const UISharedData* shared = uiSharedData.Get();
  const int points = shared->scoreForCollision * shared->ScoreDistanceMultiplier();
  CoinsFlyerData data;
  data.text = hud::FormatNumber(points);
  // Without the vertical clamp, the points start at the road point's true height, even when that
  // lies beyond the screen share.
  data.initPosition = MapRoadPoint(worldPos, false) + gOffset;
  data.goalPosition = data.initPosition + engine::Vec3(0, 1, 0) + gOffset;
  data.scaleSpeed = 7;
  data.timeInIdle = 0;
  data.scoreGained = points;
  LaunchCoinsFlyer(fastCoinsFlyer, "Initialize", data, gOffset);
}

void UIIngamePage::StartPlayerComboFlyier(const engine::Vec3& direction) {
  const UISharedData* shared = uiSharedData.Get();
  const PlayerKinematics* car = Car();
  // No text without a car or with a multiplier of zero or less; a combo text already in flight is
  // left as it is.
  if (!car || shared->ScoreDistanceMultiplier() <= 0) return;
  const engine::Node* body = car->GetNode();
  CoinsFlyerData data;
  data.text = LocaleText("combo") + " " + std::to_string(shared->ScoreDistanceMultiplier());
  // The text is anchored 2.5 units behind the car, along its own forward axis, not at its centre.
  data.initPosition = MapRoadPoint(body->Position() - 2.5f * body->Forward(), true) + gOffset;
  // The direction is not normalised, so its length sets the distance: (0, 1, 0) sends the text 2
  // units up.
  data.goalPosition = data.initPosition + 2.0f * direction;
  data.timeInIdle = 0.6f;
  data.scaleSpeed = 7;
  data.flashAfter = 0;
  data.flashTime = 0.5f;
  data.flashColor = engine::Color(1, 1, 1, 1);
  data.fadeAfter = 0.2f;
  data.fadeSpeed = 10;
  comboPlayerFlyerRef = LaunchCoinsFlyer(comboPlayerFlyer, "Initialize", data, gOffset);
}

// Reaches only the latest combo text, since each launch replaces the reference; an earlier one
// still in flight goes on. The node is destroyed, not hidden, so a later launch may have to make a
// new one.
void UIIngamePage::DestroyPlayerComboFlyier() { DestroyFlyer(comboPlayerFlyerRef); }

void UIIngamePage::OnTutorialPopupShown() { DestroyPlayerComboFlyier(); }

void UIIngamePage::OnPoliceDestroyed() {
  // LaunchTurboFlyer adds one more unit of height itself, so this text appears 2 units above the
  // offset.
  LaunchTurboFlyer(LocaleText("police_destroyed"), gOffset + engine::Vec3(0, 1, 0));
  CoinsFlyerData data;
  data.text = hud::FormatNumber(100);
  data.initPosition = engine::Vec3(0.2f, 1.2f, 0) + gOffset;
  data.goalPosition = engine::Vec3(0.91f, 1.93f, 0) + gOffset;
  data.scaleSpeed = 2.5f;
  data.timeInIdle = 0.5f;
  // A flat reward that the run's money multiplier does not touch. It must match the number in the
  // text above, which is written separately.
  data.coinsGained = 100;
  LaunchCoinsFlyer(coinsFlyer, "InitializeWithPercentage", data, gOffset);
}

void UIIngamePage::OnTimeSaved(int seconds) {
  CoinsFlyerData data;
  data.text = LocaleText("time_saved") + ": " + std::to_string(seconds);
  data.initPosition = engine::Vec3(0, 0.8f, 0) + gOffset;
  data.goalPosition = engine::Vec3(0, 3, 0) + gOffset;
  data.scaleSpeed = 2.5f;
  data.timeInIdle = 0.5f;
  LaunchCoinsFlyer(timeSavedFlyer, "InitializeWithPercentage", data, engine::Vec3(0));
}

void UIIngamePage::OnLaunchTimeStoppedFlyer() {
  if (!timeStoppedFlyer) return;
  // Removes the previous banner first, so at most one shows. This one is made directly and is not
  // in the kept list, so it is built anew each time.
  OnDestroyTimeStoppedFlyer();
  engine::Node* banner = GetWorld().Instantiate(*timeStoppedFlyer, GetNode()->Parent());
  if (!banner) return;
  timeStopped = banner;
  SetLabel(banner, "Text", "time_stopped");
  if (engine::Animation* animation = banner->Get<engine::Animation>()) animation->Play();
  // Added to the position the prefab was authored with, so the banner's place is set in the prefab
  // and not here.
  banner->SetLocalPosition(banner->LocalPosition() + gOffset);
}

void UIIngamePage::OnDestroyTimeStoppedFlyer() { DestroyFlyer(timeStopped); }

void UIIngamePage::OnLiveNews(float seconds) {
  // A new item replaces the one on screen, even if that one's time has not run out.
  DestroyLiveNewsFlyer();
  CoinsFlyerData data;
  // The mission panel shares the left column: the banner stands higher while it shows.
  const bool missionShown = missionStatus && missionStatus->ActiveSelf();
  // The height is chosen once, at launch: a mission panel that appears or goes later does not move
  // the banner.
  const float h = missionShown ? 0.07f : 0.5f;
  data.initPosition = engine::Vec3(-2.42f, h, 0) + gOffset;
  data.goalPosition = engine::Vec3(-2.2f, h, 0) + gOffset;
  data.timeInIdle = seconds;
  data.scaleSpeed = 4;
  data.timeToExit = 0.85f;
  data.flyerWidth = 1.8f;
  liveNewsFlyerRef = LaunchCoinsFlyer(liveNewsFlyer, "InitializeWithPercentageY2", data, gOffset);
  if (engine::Node* banner = liveNewsFlyerRef.Get()) SetLabel(banner, "Label", "live_news");
}

void UIIngamePage::DestroyLiveNewsFlyer() { DestroyFlyer(liveNewsFlyerRef); }

// Uses the UI manager's own flyer, not the kept list. The page's hiding offset is not added here,
// so the caller must include it in the offset, as OnPoliceDestroyed does.
void UIIngamePage::LaunchTurboFlyer(const std::string& text, const engine::Vec3& offset) {
  UIFlyer* flyer = uiManager->PlayFlyer(std::string("SimpleFlyer"), offset + engine::Vec3(0, 1, 0));
  if (!flyer) return;
  ShowTextUnder(flyer->GetNode(), text);
}

void UIIngamePage::ActivateSpecialPowerText(bool active, TrasformType type) {
  // Both fields are hidden first, whatever the request, so a call with active false is complete
  // after this loop.
  for (UITextField* field : {specialCarText.Get(), specialCarTextKeys.Get()}) {
    if (field) field->GetNode()->SetActive(false);
  }
  if (!active) return;
  // The type's number indexes the hint table, so the two orders must agree: 1 gives
  // "tap_to_shoot". A value outside the table is never looked up.
  const int index = static_cast<int>(type);
  const std::string text =
      index >= 0 && index < static_cast<int>(kSpecialPowerTexts.size()) ? LocaleText(kSpecialPowerTexts[index]) : "";
  for (UITextField* field : {specialCarText.Get(), specialCarTextKeys.Get()}) ShowText(field, text);
  if (specialCarText) specialCarText->GetNode()->SetActive(true);
}

void UIIngamePage::ActivateSpecialVehicleTextForTutorial(bool active) {
  // Without an active special car, hiding is ignored just like showing, so a call to hide the text
  // must come while that car is still active.
  if (specialCarText && gameplayManager->IsSpecialCarActive()) {
    specialCarText->GetNode()->SetActive(active);
  }
}
