/*
 * Runs the results page through a run's first entry and later visits. OnEnable resolves the
 * collaborators, measures the run against the profile and either prints the final values or zeroes
 * them and starts the delayed fly-ins. Signal_OnEnter then posts the run, credits and saves it,
 * and may offer a mission skip, so the animations show amounts the profile already holds. OnFrame
 * runs the clock that moves the page to its second step when nobody taps. The static
 * alreadyEntered flag separates a first entry from a later one, and uiManager stays null until a
 * complete lookup, which the signal handlers take as a sign to do nothing.
 */
#include "game/hud/reward/ui_reward_page.h"

#include "engine/animation/tween_system.h"
#include "engine/base/log.h"
#include "engine/io/preferences.h"
#include "engine/physics/physics_2d.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_fireworks.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/app/app_services.h"
#include "game/core/collaborators.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/hud/hud_nodes.h"
#include "game/hud/hud_text.h"
#include "game/hud/ranks/ui_rank_scroller.h"
#include "game/hud/reward/ui_new_missions_panel.h"
#include "game/hud/reward/ui_reward_bar.h"
#include "game/hud/reward/ui_skip_mission_popup.h"
#include "game/hud/run_collaborators.h"
#include "game/online/http_pl_social_api_implementation.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/play_fab_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/progression/bonuses/torvane_consumable_bonus_manager.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/progression/ui/ui_level_bar.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/services/admob_control.h"
#include "game/services/game_play_manager.h"
#include "game/social/social_popup_steps.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_button_decorations.h"
#include "game/ui/shell/ui_exp_animation.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cctype>

TORVANE_REGISTER(UIRewardPage);

namespace {
using engine::Name;

constexpr float kExpRewardDelay = 0.5f;
// Local x where the record tag waits before a first entry's animation. MoveLocal later brings it
// back to newRecordInitX.
constexpr float kRecordTagHiddenX = -8;
constexpr int kFireworks = 5;

using hud::SetActive;

const TimeManager* Clock() { return TimeManager::Instance(); }

// Falls back to the component's own clock without a time manager or master source. MasterDelta
// chooses by the same condition, so a start time taken here and the deltas added to it in OnFrame
// run on the same clock.
float MasterTime(const engine::Component& component) {
  const TimeManager* time = Clock();
  return time && time->MasterSource() ? time->MasterSource()->TotalTime() : static_cast<float>(component.Time().Time());
}

float MasterDelta(const engine::Component& component) {
  const TimeManager* time = Clock();
  return time && time->MasterSource() ? time->MasterSource()->DeltaTime() : component.Time().Delta();
}

engine::Preferences* PlainPreferences() { return GetAppServices().preferences; }

engine::TweenSystem* Tweens(engine::World& world) { return world.Tweens(); }
}  // namespace

// The field and handler names are strings looked up at run time: "StartNewRecordAnimation", for
// one, is sent by name from ExpRewardDelayed. Renaming a method here without its string, or the
// string without its senders, still compiles. animationTime, bestMetersDelay and scaleFactor are
// not registered, so they keep their defaults from the header unless code changes them.
void UIRewardPage::Describe(engine::TypeInfo<UIRewardPage>& type) {
  type.Field("SubmitScoreButton", &UIRewardPage::SubmitScoreButton)
      .Field("shareButton", &UIRewardPage::shareButton)
      .Field("FBIcon", &UIRewardPage::FBIcon)
      .Field("FBIconGhost", &UIRewardPage::FBIconGhost)
      .Field("missionRewardPanel", &UIRewardPage::missionRewardPanel)
      .Field("rankPanel", &UIRewardPage::rankPanel)
      .Field("overTapTime", &UIRewardPage::overTapTime)
      .Handler("StartNewRecordAnimation", &UIRewardPage::StartNewRecordAnimation)
      .Handler("AnimationsEnded", &UIRewardPage::AnimationsEnded)
      .Handler("SetRankPanelVisibility", &UIRewardPage::SetRankPanelVisibility)
      .Handler("StopSwitchPanel", &UIRewardPage::StopSwitchPanel)
      .Handler("StopAllAnimations", &UIRewardPage::StopAllAnimations)
      .Handler("GiveMissionSkippedReward", &UIRewardPage::GiveMissionSkippedReward)
      .Handler("ResetRewardDiamond", &UIRewardPage::ResetRewardDiamond)
      .Handler("RefreshSpinWheelButton", &UIRewardPage::RefreshSpinWheelButton)
      .Handler("HideLoadingPopup", &UIRewardPage::HideLoadingPopup)
      .Handler("OnSpacePressed", &UIRewardPage::OnSpacePressed)
      .Handler("OnBackButtonAction", &UIRewardPage::OnBackButtonAction)
      .Handler("OnPlatformsPopupClosed", &UIRewardPage::OnPlatformsPopupClosed)
      .Handler("Signal_OnEnter", &UIRewardPage::Signal_OnEnter)
      .Handler("Signal_OnExit", &UIRewardPage::Signal_OnExit)
      .Handler("Signal_OnFBLoginRelease", &UIRewardPage::Signal_OnFBLoginRelease)
      .Handler("Signal_SendFBMessage", &UIRewardPage::Signal_SendFBMessage)
      .Handler("Signal_OnSubmitScoreRelease", &UIRewardPage::Signal_OnSubmitScoreRelease)
      .Handler("Signal_OnTakeRewardMetersRelease", &UIRewardPage::Signal_OnTakeRewardMetersRelease)
      .Handler("Signal_OnTakeRewardCoinsRelease", &UIRewardPage::Signal_OnTakeRewardCoinsRelease);
}

UIRewardPage* UIRewardPage::Active() {
  UIManager* ui = UIManager::Instance();
  UIPage* page = ui ? ui->ActivePage() : nullptr;
  return page ? page->GetNode()->Get<UIRewardPage>() : nullptr;
}

// Matches exact values, not thresholds: with first_time 0 and shown_every 5, a counter of 0 gives
// step 1, 5 gives step 2, and 3 or 6 give 0. When both settings are equal the explanation wins,
// because it is tested first.
int UIRewardPage::SkipOfferStep(int counterAfterRun, int firstTime, int shownEvery) {
  if (counterAfterRun == firstTime) return 1;
  if (counterAfterRun == shownEvery) return 2;
  return 0;
}

engine::Node* UIRewardPage::MetersNode() const {
  return m_pCurrentMetersText ? m_pCurrentMetersText->GetNode() : nullptr;
}

// The path is relative to "CenterScreenAnchor", not to the page. The result is null when the
// anchor, the node or its text field is missing.
UITextField* UIRewardPage::Text(std::string_view path) const {
  engine::Node* anchor = GetNode()->FindChild("CenterScreenAnchor");
  engine::Node* node = anchor ? anchor->FindChild(path) : nullptr;
  return node ? node->Get<UITextField>() : nullptr;
}

void UIRewardPage::BottomBar(engine::Node* bar) { bottomBar = bar; }

// This page stores only 0 under the key, as a mark that the explanation was shown; the count
// itself lives in the static field. A missing key therefore gives -1, which the next unfinished
// mission raises to 0.
void UIRewardPage::OnCreate() {
  engine::Preferences* prefs = PlainPreferences();
  skipMissionCounter = prefs && prefs->HasKey(kSkipMissionCounterID) ? prefs->GetInt(kSkipMissionCounterID) : -1;
}

bool UIRewardPage::PopupInFront() const { return uiManager->FrontPopup() != nullptr; }

// Gathers the required objects in locals and assigns the members only once all of them are
// present, so a failed lookup never leaves a half-updated set. The optional objects that follow
// may stay null, and their users test for that.
bool UIRewardPage::FindReferences() {
  engine::World& world = GetWorld();
  engine::Ref<UIManager> ui;
  engine::Ref<TorvaneGameplay> run;
  engine::Ref<UISharedData> shared;
  // The result is kept, not returned on at once, so that the lookups below still run and every
  // missing collaborator goes through the same check.
  const bool runFound = hud::FindRunCollaborators(*this, ui, run, shared);
  KVX::Core::Requirements required(*this);
  UIRoot* root = required(UIRoot::Instance(), "UIRoot on the object \"UI\"");
  TorvaneUITransitionManager* shell =
      required(TorvaneUITransitionManager::Instance(), "TorvaneUITransitionManager on the object \"UI\"");
  UIExpAnimation* rewards = required(root ? root->GetNode()->Get<UIExpAnimation>() : nullptr,
                                     "UIExpAnimation (the reward fly-ins) on the object \"UI\"");
  TorvaneSingleRunMissions* runMissions = required(
      TorvaneSingleRunMissions::Instance(), "TorvaneSingleRunMissions on the object tagged \"GameplayManagers\"");
  TorvaneAchievements* progress = required(TorvaneAchievements::Instance(), "TorvaneAchievements");
  TorvaneConsumableBonusManager* levelBonuses =
      required(TorvaneConsumableBonusManager::Instance(), "TorvaneConsumableBonusManager");
  if (!runFound || !required.Complete()) return false;
  uiManager = ui;
  gameplayManager = run;
  uiSharedData = shared;
  m_pUIRoot = root;
  transitions = shell;
  flyIns = rewards;
  missions = runMissions;
  achievements = progress;
  bonuses = levelBonuses;
  if (!interfaceSounds) {
    if (engine::Node* sounds = world.FindWithTag(Name("Sounds")))
      interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  }
  // A bar already handed over through BottomBar is kept; the search by name serves only when there
  // is none.
  if (!bottomBar) bottomBar = world.Find("RewarBottomBar");
  if (!m_pBestMetersText) m_pBestMetersText = Text("AnimAnchor/Meters/BestValueTextField");
  if (!m_pCurrentMetersText) m_pCurrentMetersText = Text("AnimAnchor/Meters/ValueTextField");
  if (!m_pBestMetersLabel) m_pBestMetersLabel = Text("AnimAnchor/Meters/BestLabelTextField");
  if (!m_pCoinsText) m_pCoinsText = Text("AnimAnchor/Coins/ValueTextField");
  if (!newRecord) {
    if (engine::Node* anchor = GetNode()->FindChild("CenterScreenAnchor"))
      newRecord = anchor->FindChild("AnimAnchor/Meters/NewRecord");
  }
  // The resting x is read once, before OnEnable first moves the tag to kRecordTagHiddenX. Reading
  // it again on a later run could take the hidden position for the resting one, and the tag would
  // then slide to where it already is.
  if (newRecord && !newRecordInitXKnown) {
    newRecordInitX = newRecord->LocalPosition().x;
    newRecordInitXKnown = true;
  }
  return true;
}

void UIRewardPage::SetLabels() {
  if (engine::Node* title = GetNode()->FindChild("Title")) ShowText(title->Get<UITextField>(), LocaleText("results"));
  ShowText(Text("AnimAnchor/Coins/LabelTextField"), LocaleText("coins"));
  ShowText(Text("AnimAnchor/Meters/LabelTextField"), LocaleText("your_meters"));
  ShowText(Text("AnimAnchor/Meters/BestLabelTextField"), LocaleText("best_meters"));
  if (newRecord) ShowText(newRecord->GetInChildren<UITextField>(true), LocaleText("new_record"));
  if (shareButton) {
    if (engine::Node* label = shareButton->GetNode()->FindChild("tfTextfield")) {
      ShowText(label->Get<UITextField>(), LocaleText("share"));
    }
  }
}

// Prepares what the page shows, while Signal_OnEnter does the posting and crediting. The order
// inside matters: the references come first, then the record and rank-up flags, then the texts and
// the routine that depend on them.
void UIRewardPage::OnEnable() {
  if (AdmobControl* ads = AdmobControl::s_Instance()) ads->ShowInterstitial();
  firstStep = true;
  if (rankPanel) rankPanel->GetNode()->SetActive(true);
  // The page is enabled once at its creation too, to register with the UI manager: only an entry goes on.
  const UIManager* ui = UIManager::Instance();
  if (!ui || !ui->ActivePage() || ui->ActivePage()->GetNode() != GetNode()) return;
  if (!FindReferences()) return;

  m_pUIRoot->ShowCurrenciesItem(true);
  SetActive(GetNode()->FindChild("CenterScreenAnchorWeb"), false);
  if (shareButton) {
    const engine::BoxCollider2D* area = shareButton->GetNode()->Get<engine::BoxCollider2D>();
    // The icons' x is derived from the Share button and not from their own position, so repeated
    // entries give the same place and do not add up. With the button at x 1.0 and a collider 2.0
    // wide, both icons go to 1.0 - 0.2 * 2.0 = 0.6. Without a collider they take the button's x.
    const float x = shareButton->GetNode()->LocalPosition().x - 0.2f * (area ? area->Size().x : 0);
    for (engine::Node* icon : {FBIcon.Get(), FBIconGhost.Get()}) {
      if (!icon) continue;
      const engine::Vec3 at = icon->LocalPosition();
      icon->SetLocalPosition(engine::Vec3(x, at.y, at.z));
    }
  }
  SetLabels();

  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const int distance = uiSharedData->InterfaceDistance();
  const int best = profile->GetBestMeters();
  previousBest = profile->GetPrevBestMeters();
  // The profile's best already includes this run when the two are equal. The second test rules out
  // a tie: with a previous best of 1200, a run of 1500 that made the best 1500 is a record, while
  // another run of 1200 is not.
  hasBeenBestScore = best == distance && previousBest != distance;
  profile->SetBestScore(std::max(profile->GetBestScore(), uiSharedData->InterfaceDistanceScore()));

  int experienceForMeters = 0;
  tierMission = missions->CurrentTierMission();
  if (torvane::DriverMission* mission = tierMission) {
    // The run's distance goes into the mission before its reward is read, so the experience for
    // meters and the rank-up forecast are taken with this run's distance in place.
    mission->missionReward.metersReward = distance;
    const torvane::SingleRunMissionsReward& reward = mission->Reward();
    experienceForMeters = reward.ExpForMeters();
    // This forecast has to be made here, before CreditRun raises the profile's experience. It
    // later holds back the skip offer and sharing.
    willBeRankUp = profile->WillRankUpAfterUpdate(reward.quantity);
  } else {
    willBeRankUp = false;
  }

  const int runCoins = gameplayManager->CoinsCollected();
  // A later entry shows the totals directly and starts no routine, so nothing flies in twice.
  if (alreadyEntered) {
    ShowText(m_pCurrentMetersText.Get(), std::to_string(distance));
    ShowText(m_pCoinsText.Get(), std::to_string(runCoins));
  } else {
    if (engine::Node* tag = newRecord.Get()) {
      const engine::Vec3 at = tag->LocalPosition();
      tag->SetLocalPosition(engine::Vec3(kRecordTagHiddenX, at.y, at.z));
    }
    // On a record the old best is shown first, for instance 1200, and UpdateBestDistance replaces
    // it with the new 1500 in the middle of the animation. Otherwise the current best is final.
    ShowText(m_pBestMetersText.Get(), hud::FormatNumber(hasBeenBestScore ? previousBest : best));
    ShowText(m_pCurrentMetersText.Get(), "0");
    ShowText(m_pCoinsText.Get(), "0");
    if (shareButton) shareButton->State(UIButton::StateType::Normal);
    SetActive(FBIcon.Get(), true);
    SetActive(FBIconGhost.Get(), false);
    canAnimationBegin = true;
    // Both amounts are passed by value, so the routine does not depend on page state that
    // crediting changes during its wait.
    StartRoutine(ExpRewardDelayed(experienceForMeters, runCoins), Name("ExpRewardDelayed"));
  }
  m_pUIRoot->ShowOffgameBG(true);
  m_pUIRoot->ShowPageBorders(true);
  m_pUIRoot->ShowCommonPageElements({.currencies = true, .levelBar = true});
  m_pUIRoot->ShowPagesMarks(false, 0, 0);
  if (GamePlayManager* plays = GamePlayManager::s_Instance()) plays->ShowRate();
}

// Only shows amounts and changes nothing in the profile. Coins and experience are independent
// here: a run with coins but no experience still gets its coin fly-in.
engine::Routine UIRewardPage::ExpRewardDelayed(int experience, int runCoins) {
  co_await engine::Seconds(kExpRewardDelay);
  if (experience <= 0) {
    // Without experience no stars fly, so nothing would arrive to start the next animation. The
    // message is sent directly, to whichever page is active after the wait; without it the
    // mission's reward animation would not start either.
    if (UIPage* active = uiManager->ActivePage()) active->GetNode()->Send(Name("StartNewRecordAnimation"));
  } else {
    // The stars' arrival at the level bar sends "StartNewRecordAnimation".
    flyIns->StartExpAnimation(experience, experience, MetersNode(), 4, 0, true, true);
  }
  if (runCoins > 0) {
    // The coins are in the profile since the page's entry: the fly-in shows them.
    flyIns->StartCoinsAnimation(runCoins, m_pCoinsText ? m_pCoinsText->GetNode() : nullptr, 0.1f, 0.4f);
  }
}

// The null test covers an entry where the required collaborators were never found. Everything
// after the alreadyEntered branch happens once per run: posting, achievements, crediting, the skip
// offer and the tap clock.
void UIRewardPage::Signal_OnEnter(UIPage* /*page*/) {
  if (!uiManager) return;
  if (m_pCurrentMetersText) m_pCurrentMetersText->GetNode()->SetLocalScale(engine::Vec3(1));
  // Remembered so that OnFrame can give the scroller its own input layer back once the player
  // effect has ended.
  if (rankPanel && rankPanel->Scroller()) backupScrollerInputLayer = rankPanel->Scroller()->InputLayer();
  if (rankPanel) rankPanel->InitRankScroller(false);
  if (alreadyEntered) {
    if (rankPanel) rankPanel->GetNode()->SetActive(false);
    return;
  }
  if (UIRewardBar* bar = UIRewardBar::Find()) bar->ActivateContinueButton(false);
  if (PlSocialApiManager* social = PlSocialApiManager::Instance()) {
    if (const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance()) {
      social->PostScore(data->GetLeaderboardId(uiSharedData->LastGarageLocationIndex()),
                        uiSharedData->InterfaceDistance(), HttpPlSocialApiImplementation::GEOIP_COUNTRY);
    }
  }
  if (PlayFabManager* cloud = PlayFabManager::Instance()) {
    const PlayerPersistentData* profile = PlayerPersistentData::Instance();
    // The cloud counts locations from 1 and the garage index from 0, so index 0 is posted as 1.
    // The leaderboard lookup above takes the index unchanged.
    cloud->PostScore(uiSharedData->LastGarageLocationIndex() + 1, uiSharedData->InterfaceDistance(), profile->Level());
  }
  achievements->OnRunFinished();
  // Refreshes tierMission, so it must come before CreditRun and OfferSkipMission, which both read
  // it.
  UpdateMissionPanel(true);
  CreditRun();
  if (!willBeRankUp) OfferSkipMission();
  StartTapClock();
}

// Counts the runs that leave the mission unfinished. With the defaults 0 and 5, a counter of -1
// becomes 0 and opens the explanation, the next four such runs open nothing, and the one that
// reaches 5 opens the offer.
void UIRewardPage::OfferSkipMission() {
  const torvane::DriverMission* mission = tierMission;
  if (!mission) return;
  engine::Preferences* prefs = PlainPreferences();
  if (mission->Done() || mission->JustPassed()) {
    // A finished mission restarts the count. Where the explanation was already shown the count
    // restarts at 0, so the next unfinished run gives 1 and, with first_time 0, does not explain
    // again; otherwise -1 keeps the explanation due.
    skipMissionCounter = prefs && prefs->HasKey(kSkipMissionCounterID) ? 0 : -1;
    return;
  }
  ++skipMissionCounter;
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  const int firstTime = loader ? loader->GetSkipPopupData("first_time", 0) : 0;
  const int shownEvery = loader ? loader->GetSkipPopupData("shown_every", 5) : 5;
  const int step = SkipOfferStep(skipMissionCounter, firstTime, shownEvery);
  if (step == 0) return;
  // Creates the key that OnCreate and the reset above test for. It is written before the popup is
  // looked up, so the explanation counts as shown even if the popup is absent.
  if (step == 1 && prefs) prefs->SetInt(kSkipMissionCounterID, 0);
  UIPopup* popup = uiManager->GetPopup(kSkipMissionPopup);
  if (!popup) return;
  transitions->OpenPopup(kSkipMissionPopup);
  if (UISkipMissionPopup* skip = popup->GetNode()->Get<UISkipMissionPopup>()) {
    const PlayerPersistentData* profile = PlayerPersistentData::Instance();
    const int multiplier = loader ? loader->GetSkipPopupData("diamonds_to_skip_multiplier", 1) : 1;
    // Only the offer carries a price: at level 7 with a multiplier of 2 it is 14 diamonds. The
    // explanation passes 0.
    skip->SetupPopup(step, step == 2 ? profile->Level() * multiplier : 0);
  }
}

// Called after OfferSkipMission, whose popup may already be in front. In that case the clock
// starts now and OnFrame holds it back; otherwise waitForNoPopups lets the next frame without a
// popup start it.
void UIRewardPage::StartTapClock() {
  if (!rankPanel) return;
  if (PopupInFront()) {
    rankPanel->tapTimer = MasterTime(*this);
  } else {
    waitForNoPopups = true;
  }
}

void UIRewardPage::OnFrame() {
  UIRankScroller* track = rankPanel.Get();
  if (!uiManager || !track) return;
  // tapTimer is a start time, and a negative value means the clock is off. Each frame with a popup
  // in front moves the start forward by that frame's time, so popup time does not count. With a
  // start at 10 s and a popup from 12 to 15 s, the start becomes 13 and the 5 s limit passes after
  // 18 s, not 15.
  if (track->tapTimer >= 0) {
    if (PopupInFront()) track->tapTimer += MasterDelta(*this);
    // Running out of time takes the same path as a tap on the track, with no button to pass.
    if (MasterTime(*this) - track->tapTimer > overTapTime) track->Signal_OnTapScrollBar(nullptr);
  }
  if (waitForNoPopups && !PopupInFront()) {
    waitForNoPopups = false;
    track->tapTimer = MasterTime(*this);
  }
  if (UIScroller* scroller = track->Scroller()) {
    // Set again every frame: the layer is -1 while the player effect plays, and the remembered
    // layer otherwise.
    scroller->InputLayer(track->PlayerEffectPlaying() ? -1 : backupScrollerInputLayer);
  }
}

// Reached when the stars arrive at the level bar, or straight from ExpRewardDelayed when there are
// none. The record part is optional, but the mission reward animation starts in either case,
// because a run without a record must move on too.
void UIRewardPage::StartNewRecordAnimation() {
  if (hasBeenBestScore) {
    if (engine::TweenSystem* tweens = Tweens(GetWorld()); tweens && newRecord) {
      const engine::Vec3 at = newRecord->LocalPosition();
      // The tag comes in last. With the defaults it waits 0.25 * 1.5 + 0.45 = 0.825 s and lands at
      // 1.075 s, after the best distance has changed at 0.45 s.
      tweens->MoveLocal(
          *newRecord, engine::Vec3(newRecordInitX, at.y, at.z), animationTime,
          {.ease = engine::Ease::OutBack, .delay = animationTime * 1.5f + bestMetersDelay, .owner = this});
    }
    showFireworks = true;
    PulseText(m_pCurrentMetersText.Get(), 0);
    if (interfaceSounds) interfaceSounds->WheelExtraSpin();
    StartRoutine(NewRecordPartTwo(), Name("NewRecordPartTwo"));
  }
  if (missionRewardPanel && tierMission) {
    missionRewardPanel->StartRoutine(missionRewardPanel->StartMissionRewardAnimation(tierMission),
                                     Name("MissionRewardAnimation"));
  }
}

// Grows the text to scaleFactor and brings it back to 1. Both tweens are queued at once, and the
// second waits for the delay plus animationTime so that it starts from the full size: with no
// delay, growth lasts until 0.25 s and the return until 0.5 s.
void UIRewardPage::PulseText(UITextField* field, float delay) {
  engine::TweenSystem* tweens = Tweens(GetWorld());
  if (!field || !tweens) return;
  engine::Node& node = *field->GetNode();
  tweens->Scale(node, engine::Vec3(scaleFactor), animationTime,
                {.ease = engine::Ease::InOutCubic, .delay = delay, .owner = this});
  tweens->Scale(node, engine::Vec3(1), animationTime,
                {.ease = engine::Ease::OutBounce, .delay = delay + animationTime, .owner = this});
}

// The new value is written as the pulse starts, so the number changes while the text is growing.
// UpdateBestDistance runs as a named routine of its own so that StopAllAnimations can stop it too.
engine::Routine UIRewardPage::NewRecordPartTwo() {
  co_await engine::Seconds(bestMetersDelay);
  StartRoutine(UpdateBestDistance(0), Name("UpdateBestDistance"));
  PulseText(m_pBestMetersLabel.Get(), 0);
  PulseText(m_pBestMetersText.Get(), 0);
}

engine::Routine UIRewardPage::UpdateBestDistance(float delay) {
  if (delay > 0) co_await engine::Seconds(delay);
  const PlayerPersistentData* profile = PlayerPersistentData::Instance();
  ShowText(m_pBestMetersText.Get(), hud::FormatNumber(profile->GetBestMeters()));
  co_await engine::Seconds(animationTime);
  // Tested after the wait, because StopAllAnimations may have cleared it in the meantime. The
  // placeholders are looked up on the page that is active now, so a page without a "fireworks"
  // child gets none.
  if (showFireworks) {
    engine::Node* page = uiManager->ActivePage() ? uiManager->ActivePage()->GetNode() : nullptr;
    engine::Node* placeholders = page ? page->FindChild("fireworks") : nullptr;
    if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance(); fireworks && placeholders) {
      fireworks->StartFireworksEffect(kFireworks, placeholders);
    }
  }
}

void UIRewardPage::AnimationsEnded() {
  if (rankPanel) rankPanel->GoToSecondStep();
}

// Leaves animationTime for the track to move away before its node is switched off.
engine::Routine UIRewardPage::SetRankPanelVisibility() {
  co_await engine::Seconds(animationTime);
  if (rankPanel) rankPanel->GetNode()->SetActive(false);
}

// Ends the first step. The negative timer keeps OnFrame from triggering the switch a second time.
void UIRewardPage::StopSwitchPanel() {
  firstStep = false;
  if (rankPanel) rankPanel->tapTimer = -1;
}

// Stops only what is shown; the coins, experience and rewards were credited by CreditRun and stay.
void UIRewardPage::StopAllAnimations() {
  showFireworks = false;
  // A fill still to come or under way shows what the profile holds already: the bar shows the profile.
  if (UIRoot* root = m_pUIRoot.Get()) {
    if (UILevelBar* bar = root->LevelBar()) bar->StopExperienceLevelAnimation();
  }
  if (engine::TweenSystem* tweens = Tweens(GetWorld())) {
    for (engine::Node* node : {newRecord.Get(), m_pCurrentMetersText ? m_pCurrentMetersText->GetNode() : nullptr,
                               m_pBestMetersLabel ? m_pBestMetersLabel->GetNode() : nullptr,
                               m_pBestMetersText ? m_pBestMetersText->GetNode() : nullptr}) {
      if (node) tweens->Cancel(*node);
    }
    tweens->CancelAll();
  }
  if (interfaceSounds) interfaceSounds->StopWheelExtraSpinSound();
  // These two routines start pulses and replace the text after their waits, so cancelling the
  // tweens alone would let the record animation resume.
  StopRoutine(Name("NewRecordPartTwo"));
  StopRoutine(Name("UpdateBestDistance"));
}

void UIRewardPage::UpdateMissionPanel(bool /*playAnimation*/) {
  if (!missions) return;
  tierMission = missions->CurrentTierMission();
  if (missionRewardPanel) missionRewardPanel->UpdateRewardPanel(tierMission, true);
}

void UIRewardPage::UpdateMissionPanelForcePassed() {
  if (!missions) return;
  tierMission = missions->CurrentTierMission();
  if (missionRewardPanel) missionRewardPanel->UpdateRewardPanelForcePassed(tierMission);
}

// Collects both sources before the single Credit call, so the run and the mission reward share one
// save. An unfinished mission gives the experience for meters; a finished one gives its own reward
// through MissionEarnings instead, so the two are never added together.
void UIRewardPage::CreditRun() {
  const int runCoins = gameplayManager->CoinsCollected();
  int experience = 0;
  if (torvane::DriverMission* mission = tierMission; mission && !mission->Done()) {
    experience = mission->Reward().ExpForMeters();
  }
  Earnings earned = MissionEarnings();
  earned.coins += runCoins;
  earned.experience += experience;
  Credit(earned);
}

// Returns zeros for a missing, unfinished or already paid mission. Marking the reward taken makes
// a second call return zeros as well, which is what keeps CreditRun and GiveMissionSkippedReward
// from paying the same mission twice.
UIRewardPage::Earnings UIRewardPage::MissionEarnings() {
  Earnings earned;
  torvane::DriverMission* mission = tierMission;
  if (!mission || !mission->Done() || mission->RewardTaken()) return earned;
  // Read before anything is credited: a completed mission's reward grows with the level.
  const torvane::SingleRunMissionsReward& reward = mission->Reward();
  if (reward.type == torvane::SingleRunMissionsRewardType::Coins) earned.coins = reward.quantity;
  if (reward.type == torvane::SingleRunMissionsRewardType::Exp) earned.experience = reward.ExpForMission();
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  const int diamonds = loader ? static_cast<int>(loader->GetMissionsRewardData("diamonds", -1)) : -1;
  // The configured number only switches the diamonds on when it is above 0; the amount is the
  // panel's constant. Without a loader the value is -1 and no diamonds are given.
  if (diamonds > 0 && mission->DiamondRewardActive()) earned.diamonds = UINewMissionsPanel::kSpecialMissionDiamonds;
  missions->SetRewardTaken(*mission);
  missions->CountMissionPassed(*mission);
  return earned;
}

void UIRewardPage::Credit(const Earnings& earned) {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  // Everything the run earned goes into the profile now and is saved in one save; the fly-ins, the level bar and
  // the mission panel only show it. A game that dies on this page keeps all of it.
  profile->SetCoins(profile->Coins() + static_cast<float>(earned.coins));
  profile->SetDiamonds(profile->Diamonds() + earned.diamonds);
  // The level bar shows the points times the run's multiplier, as the profile gets them.
  const int points = earned.experience * gameplayManager->ExperienceMultiplier();
  if (points > 0) {
    // The bar is told to hold before the profile changes, so that the stars' arrival still has a
    // fill to show.
    if (UILevelBar* bar = m_pUIRoot->LevelBar()) bar->HoldShownExperience();
    const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
    // Has to be read before CreditExperience. Going from level 4 to 6 pays levels 5 and 6, and
    // without a level-up the loop does not run.
    const int levelBefore = profile->Level();
    profile->CreditExperience(points, loader ? loader->GetMaxPlayerLevel() : -1);
    // Each level passed pays its reward now too: its popup, later, only shows it.
    for (int level = levelBefore + 1; level <= profile->Level(); ++level) PayLevelReward(level);
  }
  // Saved after the level rewards, which change the profile too.
  profile->Save(true);
}

// Pays either the level's pack or its diamonds, never both. No bonus, type None and OnlyDiamonds
// all lead to the diamonds.
void UIRewardPage::PayLevelReward(int level) {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const std::optional<torvane::ConsumableBonus> bonus = bonuses->GetCurrentConsumableBonus(level);
  if (bonus && bonus->type != torvane::ConsumableType::None && bonus->type != torvane::ConsumableType::OnlyDiamonds) {
    bonuses->TakeConsumableBonusReward(level);
  } else {
    profile->SetDiamonds(profile->Diamonds() + bonuses->GetDiamondsForLevelUp(level));
  }
  // Remembered in a static list, so the level-up popup can find it through TakePaidLevelReward
  // without holding the page.
  paidLevelRewards.push_back(level);
}

// Answers true once for each payment: the entry is removed, so asking again for the same level
// gives false unless it was paid again.
bool UIRewardPage::TakePaidLevelReward(int level) {
  auto paid = std::find(paidLevelRewards.begin(), paidLevelRewards.end(), level);
  if (paid == paidLevelRewards.end()) return false;
  paidLevelRewards.erase(paid);
  return true;
}

// Works on the tierMission found at entry and credits it before UpdateMissionPanel fetches the
// current mission again. If the mission is unfinished or already paid, Credit gets zeros and only
// saves.
void UIRewardPage::GiveMissionSkippedReward() {
  if (!missions) return;
  // The skip completes the mission after the run: its reward is credited as one reached in the run would be.
  Credit(MissionEarnings());
  UpdateMissionPanel(true);
}

void UIRewardPage::ResetRewardDiamond() {
  if (missionRewardPanel) missionRewardPanel->ResetRewardDiamond();
}

void UIRewardPage::UpdateWeeklyChallenges(int /*sessionMeters*/, int /*sessionCoins*/) {}

void UIRewardPage::RefreshSpinWheelButton() {
  if (!bottomBar || !bottomBar->ActiveInHierarchy()) return;
  if (UIRewardBar* bar = bottomBar->Get<UIRewardBar>()) bar->RefreshSpinWheelButton();
}

void UIRewardPage::HideLoadingPopup() {
  if (uiManager && uiManager->IsPopupInStack(kLoadingPopup)) uiManager->RemovePopupFromStack(kLoadingPopup);
}

void UIRewardPage::OnSpacePressed() {
  if (bottomBar && bottomBar->ActiveInHierarchy()) bottomBar->Send(Name("OnSpacePressed"));
}

// Back acts as a press on Play by invoking that button's release event, so both follow the same
// path. A popup in front takes precedence and nothing happens here.
void UIRewardPage::OnBackButtonAction() {
  if (!uiManager || PopupInFront() || !bottomBar) return;
  UIRewardBar* bar = bottomBar->Get<UIRewardBar>();
  engine::Node* play = bar ? bar->playButton.Get() : nullptr;
  if (UIButton* button = play ? play->Get<UIButton>() : nullptr) button->onReleaseEvent.Invoke(button);
}

void UIRewardPage::OnPlatformsPopupClosed() { canAnimationBegin = true; }

// Undoes what the entry set up on the shared UI root and resets the rank track. The missions are
// present whenever uiManager is, since FindReferences assigns them together.
void UIRewardPage::Signal_OnExit(UIPage* /*page*/) {
  if (!uiManager) return;
  if (tierMission && tierMission->Done()) missions->EvaluateMissionPassed(*tierMission);
  if (UIRewardBar* bar = bottomBar ? bottomBar->Get<UIRewardBar>() : nullptr) {
    if (engine::Node* wheel = bar->RewardWheelItem.Get()) {
      const engine::Vec3 at = wheel->LocalPosition();
      // Only the height is put back, to a fixed value, because an animation may have left the
      // wheel elsewhere; x and z are kept. The animation component is then removed so that it
      // cannot move the wheel again.
      wheel->SetLocalPosition(engine::Vec3(at.x, 0.54f, at.z));
      if (UIAnims* bounce = wheel->Get<UIAnims>()) bounce->Destroy();
    }
  }
  if (rankPanel) rankPanel->ResetRankScroller();
  m_pUIRoot->ShowOffgameBG(false);
  m_pUIRoot->ShowPageBorders(false);
  m_pUIRoot->ShowCommonPageElements({});
}

void UIRewardPage::Signal_OnFBLoginRelease(UIButton* /*button*/) {
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (!uiManager || !social || social->IsLoggedIn()) return;
  m_pUIRoot->ShowLoadingPopup();
  // The answer comes later: the shell may be gone by then.
  social::LogInAndHandOff([root = m_pUIRoot](bool) {
    if (UIRoot* shell = root.Get()) shell->HideLoadingPopup();
  });
}

// Does nothing when a rank-up was forecast. Without a login it only starts the login sequence: the
// story is not posted afterwards, and Share has to be pressed again.
void UIRewardPage::Signal_SendFBMessage(UIButton* /*button*/) {
  if (willBeRankUp || !uiManager) return;
  TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (!social || !social->IsLoggedIn()) {
    m_pUIRoot->ShowFBLoginSequence([root = m_pUIRoot](bool) {
      if (UIRoot* shell = root.Get()) shell->HideLoadingPopup();
    });
    return;
  }
  std::string meters = LocaleText("meters");
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold for bytes outside ASCII.
  std::transform(meters.begin(), meters.end(), meters.begin(), [](unsigned char c) { return std::tolower(c); });
  const int distance = uiSharedData->InterfaceDistance();
  const std::string message = LocaleText("facebook_feed_distance") + std::to_string(distance) + " " + meters;
  engine::Log::Info("SHARE ON FACEBOOK PRESSED - {}", message);
  engine::Ref<UIRewardPage> self(this);
  // Only a story that went out disables Share and greys its icon: a failed one may be tried again.
  social->Feed(message, [self](bool posted) {
    UIRewardPage* page = self.Get();
    if (!page || !posted) return;
    if (UIButton* share = page->shareButton.Get()) share->State(UIButton::StateType::Disabled);
    SetActive(page->FBIcon.Get(), false);
    SetActive(page->FBIconGhost.Get(), true);
  });
}

void UIRewardPage::Signal_OnSubmitScoreRelease(UIButton* /*button*/) { SetActive(SubmitScoreButton.Get(), false); }

void UIRewardPage::Signal_OnTakeRewardMetersRelease(UIButton* /*button*/) {}

void UIRewardPage::Signal_OnTakeRewardCoinsRelease(UIButton* /*button*/) {}
