/*
 * Runs the timed save-me offer: it picks one card for the situation, counts down and either lets
 * the run continue or ends it. The cards are built once, one for each button type, and
 * Signal_OnShow reveals the one that ChooseType selects. From then on OnFrame drains the timer,
 * and both running out and declining go through SkipPopup, which may only shorten the time or may
 * call EndRun. A continue happens in the card, which calls OnContinued so that the next offer gets
 * its price. The run's references are found as a set, so `gameplayManager` stands for all of them.
 */
#include "game/hud/save_me/ui_save_me_popup.h"

#include "engine/animation/animation.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/economy/torvane_economy.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/core_utils.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/hud/chase/torvane_fb_friends_spawner.h"
#include "game/hud/chase/torvane_ingame_hi_score_check.h"
#include "game/hud/hud_nodes.h"
#include "game/hud/hud_text.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/hud/reward/ui_reward_page.h"
#include "game/hud/run_collaborators.h"
#include "game/hud/save_me/ui_save_me_item.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cmath>

TORVANE_REGISTER(UISaveMePopup);

namespace {
using engine::Name;
using torvane::GameplayStates;

// Part of the visible half-width by which the popup is moved to the side.
constexpr float kSideShare = 0.25f;

using hud::SetActive;

// The delta of the master time source is preferred; the component's own delta serves only when
// there is no such source.
float MasterDelta(const engine::Component& component) {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->DeltaTime() : component.Time().Delta();
}

/// Hides or shows the HUD while the offer stands.
void ShowHud(engine::World& world, UIRoot* root, bool visible) {
  if (root) {
    root->ShowHudPage(visible);
    return;
  }
  // A scene without the shell's root: the page itself.
  UIManager* ui = UIManager::Instance();
  // The page registered with the UI manager is preferred, and a search of the world by the same
  // name is the last resort.
  UIPage* page = ui ? ui->GetPage(kIngamePage) : nullptr;
  engine::Node* hud = page ? page->GetNode() : world.Find(kIngamePage);
  if (hud) hud->SetActive(visible);
}

/// The offer hides the HUD page while it stands, and a hidden page receives no message: when the run ends from
/// the offer, the page change's exit signal cannot reach the HUD, so its exit runs here, just before that change.
/// A HUD shown again by then gets its exit from the page change itself.
void CloseHiddenHud(UIManager& ui) {
  UIPage* page = ui.ActivePage();
  if (!page || page->GetNode()->ActiveInHierarchy()) return;
  if (UIIngamePage* hud = page->GetNode()->Get<UIIngamePage>()) hud->Signal_OnExit(page);
}
}  // namespace

void UISaveMePopup::Describe(engine::TypeInfo<UISaveMePopup>& type) {
  type.Field("buttonRef", &UISaveMePopup::buttonRef)
      .Field("bestObj", &UISaveMePopup::bestObj)
      .Field("metersObj", &UISaveMePopup::metersObj)
      .Handler("Signal_OnShow", &UISaveMePopup::Signal_OnShow)
      .Handler("Signal_OnHide", &UISaveMePopup::Signal_OnHide)
      .Handler("Signal_OnGoToOffgame", &UISaveMePopup::Signal_OnGoToOffgame)
      .Handler("OnSpacePressed", &UISaveMePopup::OnSpacePressed)
      .Handler("OnBackButtonAction", &UISaveMePopup::OnBackButtonAction)
      .Handler("DestroyAnimatedTexts", &UISaveMePopup::DestroyAnimatedTexts)
      .Handler("OnLaunchBestMetersFlyer", &UISaveMePopup::OnLaunchBestMetersFlyer)
      .Handler("OnLaunchYourMetersFlyer", &UISaveMePopup::OnLaunchYourMetersFlyer);
}

// Goes through the UI manager's popup list. Null when the manager, the popup or its component is
// missing.
UISaveMePopup* UISaveMePopup::Find() {
  const UIManager* ui = UIManager::Instance();
  UIPopup* popup = ui ? ui->GetPopup(kSaveMePopup) : nullptr;
  return popup ? popup->GetNode()->Get<UISaveMePopup>() : nullptr;
}

// The tests are in order of priority. With a helping hand of 100 meters, 80 meters left gives
// HelpingHand even at a turbo counter of 2; at 150 meters left, a counter of 2 gives ThirdBolt and
// a counter of 1 gives Time. Exactly 100 meters left no longer counts as within reach.
UISaveMePopup::SaveMeButtonType UISaveMePopup::ChooseType(float checkpointMetersLeft, float helpingHandMeters,
                                                          int turboCounter) {
  if (checkpointMetersLeft < helpingHandMeters) return SaveMeButtonType::HelpingHand;
  if (turboCounter == 2) return SaveMeButtonType::ThirdBolt;
  return SaveMeButtonType::Time;
}

// The counter picks the price and stays on the last one when it runs past the end: with costs 1,
// 2, 4, a counter of 0 costs 1 and a counter of 5 costs 4. An empty list costs 0, and fractions
// are cut off.
int UISaveMePopup::DiamondPrice(const std::vector<float>& costs, int counter) {
  if (costs.empty()) return 0;
  const int index = std::clamp(counter, 0, static_cast<int>(costs.size()) - 1);
  return static_cast<int>(costs[index]);
}

int UISaveMePopup::CurrentSaveMeCost() const { return DiamondPrice(costs, counter); }

// Says what a decline does: a value is the shortened time left, and no value means the offer is
// over. If the share were 0.2 of a 5 second offer, declining at 3 seconds would leave 2, while
// declining at 0.5 seconds would end it. A duration of zero counts as nothing left and avoids the
// division.
std::optional<float> UISaveMePopup::AfterDecline(float secondsLeft, float duration) {
  const float left = duration > 0 ? std::clamp(secondsLeft / duration, 0.0f, 1.0f) : 0;
  if (left < kDeclineShare) return std::nullopt;
  return secondsLeft - kDeclineShare * duration;
}

void UISaveMePopup::OnCreate() {
  if (const TorvaneDataLoader* loader = TorvaneDataLoader::Instance()) {
    finalCameraActive = loader->GetFinalCameraData()[0] == 1;
  }
}

// References are looked up again at each enable, while the cards are built only the first time.
void UISaveMePopup::OnEnable() {
  if (engine::Node* sounds = GetWorld().FindWithTag(Name("Sounds")))
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  uiRoot = UIRoot::Instance();
  FindRunReferences();
  if (!elementsHaveBeenAdded) BuildCards();
}

bool UISaveMePopup::FindRunReferences() {
  return hud::FindRunCollaborators(*this, uiManager, gameplayManager, uiSharedData);
}

void UISaveMePopup::BuildCards() {
  // Leaves before the flag is set, so a later enable tries again once there is a card prefab.
  if (!buttonRef) return;
  elementsHaveBeenAdded = true;
  buttons.clear();
  const TorvaneEconomy* economy = TorvaneEconomy::Instance();
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  for (int index = 0; index < kButtonsNumber; ++index) {
    // The loop index is the type's value, and Signal_OnShow uses that value to index `buttons`, so
    // the cards must be added in enum order.
    const auto type = static_cast<SaveMeButtonType>(index);
    engine::Node* card = GetWorld().Instantiate(*buttonRef, GetNode());
    if (!card) continue;
    card->SetLocalPosition(engine::Vec3(0));
    if (engine::Node* bar = card->FindChild("Time/Bar/bar_orange_bg")) bar->SetLocalScale(engine::Vec3(1));
    // The coin price and the seconds are kept, because Signal_OnShow fills the chosen card from
    // them again at each offer.
    coinsValues[index] = economy ? economy->GetSaveMeCost(type) : 0;
    secondsValues[index] = loader ? static_cast<int>(loader->GetSaveMeData(type)[2]) : 0;
    UISaveMeItem* item = card->Get<UISaveMeItem>();
    if (item) {
      // The card reaches this popup through `parent`, both to remove the flyers and to report a
      // continue. Without it, OnContinued would not be called.
      item->parent = GetNode();
      item->SetItemValues(coinsValues[index], type, secondsValues[index], torvane::CurrencyType::FirstCurrency);
      SetActive(item->hand.Get(), type == SaveMeButtonType::HelpingHand);
      SetActive(item->turbo.Get(), type == SaveMeButtonType::ThirdBolt);
      SetActive(item->crono.Get(), type == SaveMeButtonType::Time);
      if (item->tfSecs) item->tfSecs->GetNode()->SetActive(type == SaveMeButtonType::Time);
      // The seconds say what the time offer gives; the other two offers say it in words.
      if (engine::Node* name = card->FindChild("OfferName")) {
        name->SetActive(type != SaveMeButtonType::Time);
        ShowTextOn(name, LocaleText(type == SaveMeButtonType::HelpingHand ? "save_me_hand" : "save_me_bolt"));
      }
      // Both decline buttons lead to the same handler, which is found by the name registered in
      // Describe.
      for (UIButton* decline : {item->skipButton.Get(), item->backButton.Get()}) {
        if (decline) decline->onReleaseEvent.AddTarget(GetNode(), Name("Signal_OnGoToOffgame"));
      }
      if (item->skipButton) item->skipButton->GetNode()->SetActive(false);
    }
    // Cards wait hidden until Signal_OnShow chooses one.
    card->SetActive(false);
    buttons.push_back({card, type});
  }
}

void UISaveMePopup::SetBarScale(float fraction) {
  // The clamp keeps the bar from flipping over when the timer has dropped below zero.
  if (engine::Node* bar = timeBar.Get()) bar->SetLocalScale(engine::Vec3(std::clamp(fraction, 0.0f, 1.0f), 1, 1));
}

void UISaveMePopup::Signal_OnShow(UIPopup* /*popup*/) {
  if (!gameplayManager) OnEnable();  // shown before its first enable step
  if (!gameplayManager) return;
  // Moves the popup to the side away from the car. The width is half the visible width in world
  // units: a base height of 640 at 100 pixels per unit and an aspect of 0.5 gives 1.6, so the
  // shift is 0.4. A car at x below 0 sends the popup to +0.4; any other position, or no car, to
  // -0.4.
  if (finalCameraActive && uiManager->UICamera()) {
    const float width = static_cast<float>(uiManager->baseScreenHeight) * 0.5f / uiManager->pixelsPerUnit *
                        uiManager->UICamera()->Aspect();
    const engine::Node* car = GetWorld().FindWithTag(Name("Player"));
    const float side = car && car->Position().x < 0 ? width * kSideShare : -width * kSideShare;
    GetNode()->SetLocalPosition(engine::Vec3(side, originalPosition.y, originalPosition.z));
  }
  // Without a loader, the duration and the prices keep their earlier values.
  if (const TorvaneDataLoader* loader = TorvaneDataLoader::Instance()) {
    duration = loader->GetSaveMeDuration();
    costs = loader->GetSaveMeCost();
  }
  ShowHud(GetWorld(), uiRoot.Get(), false);
  timer = duration;
  for (const SaveMeButtonStruct& card : buttons) SetActive(card.button.Get(), false);

  TorvaneGameplay* run = gameplayManager.Get();
  // Converted to the game's meters first, because ChooseType compares it with the helping hand's
  // distance.
  const float metersLeft = uiSharedData->CheckpointDistance() * TorvaneUtils::ToTorvaneMeters;
  const SaveMeButtonType type = ChooseType(metersLeft, run->helpingHandDistance, run->TurboCounter());
  const int index = static_cast<int>(type);
  // True when no cards were built, since the index then lies past the end of the list.
  if (index >= static_cast<int>(buttons.size())) return;
  engine::Node* card = buttons[index].button.Get();
  SetActive(card, true);
  timeBar = card ? card->FindChild("Time/Bar/bar_orange_bg") : nullptr;
  SetBarScale(1);
  currentItem = card ? card->Get<UISaveMeItem>() : nullptr;
  UISaveMeItem* item = currentItem.Get();
  if (!item) return;

  // The first offer costs coins and restarts the diamond price list; later ones cost diamonds by
  // `counter`. After the first continue the counter is still 0, so the second offer takes the
  // first diamond price, and the third offer takes the next one.
  if (run->FirstTimeSaveMeShown()) {
    counter = 0;
    item->SetItemValues(coinsValues[index], type, secondsValues[index], torvane::CurrencyType::FirstCurrency);
  } else {
    item->SetItemValues(CurrentSaveMeCost(), type, secondsValues[index], torvane::CurrencyType::SecondCurrency);
  }

  const TorvaneIngameHiScoreCheck* chase = TorvaneIngameHiScoreCheck::Instance();
  // The opponent panel needs a chase in progress with somebody left to beat; otherwise the card
  // shows its hint.
  if (chase && chase->IsInGameplay() && !chase->HasReachedTopOfTheLeaderboard()) {
    item->SetOpponentValues(true, chase->NextOpponentsPicture(), chase->NextOpponentsName(),
                            hud::FormatNumber(chase->NextOpponentsScore()),
                            std::to_string(chase->MetersToBeatNextOpponent()));
  } else {
    item->SetOpponentValues(false);
  }
}

void UISaveMePopup::Signal_OnHide(UIPopup* /*popup*/) { DestroyAnimatedTexts(); }

// Once the timer is below zero, SkipPopup sees a remaining share of 0, so running out of time
// takes the same path as a decline.
void UISaveMePopup::OnFrame() {
  if (!gameplayManager) return;  // stood down: a scene without the run
  timer -= MasterDelta(*this);
  SetBarScale(duration > 0 ? timer / duration : 0);
  if (timer < 0) SkipPopup();
}

void UISaveMePopup::Signal_OnGoToOffgame(UIButton* /*button*/) {
  if (interfaceSounds) interfaceSounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  SkipPopup();
}

void UISaveMePopup::OnSpacePressed() { Signal_OnGoToOffgame(nullptr); }

void UISaveMePopup::OnBackButtonAction() { Signal_OnGoToOffgame(nullptr); }

// A decline with enough time left does not close the offer but cuts the timer by the decline
// share. The bar is shortened at once by the same share, ahead of the next frame's update.
void UISaveMePopup::SkipPopup() {
  if (!gameplayManager) return;
  if (const std::optional<float> after = AfterDecline(timer, duration)) {
    timer = *after;
    if (engine::Node* bar = timeBar.Get()) {
      const float x = std::clamp(bar->LocalScale().x - kDeclineShare, 0.0f, 1.0f);
      bar->SetLocalScale(engine::Vec3(x, 1, 1));
    }
    return;
  }
  EndRun();
}

// Leaves the run for the reward page. The run's state changes first, then the popup stack is
// cleared, and flags that concern the reward page are set before GoToPage enters it.
void UISaveMePopup::EndRun() {
  if (TorvaneFBFriendsSpawner* markers = TorvaneFBFriendsSpawner::Find()) markers->DestroyAll();
  TorvaneGameplay* run = gameplayManager.Get();
  run->OnChangeCarEvent(engine::Vec3(0));
  run->ChangeState(GameplayStates::Offgame);
  DestroyAnimatedTexts();
  if (engine::Camera* camera = run->MainCamera()) camera->GetNode()->Send(Name("OnFinalCameraEvent"));
  uiManager->RemovePopupFromStack(kSaveMePopup);
  uiManager->PopPopup();
  if (UIRoot* root = uiRoot.Get()) {
    root->missionPageFromIngameFlag = false;
    root->ActivateBackground(true);
  }
  if (TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance()) {
    missions->CanActivatePassedMissions(false);
  }
  // A new run's results: whichever way the last reward page was left, this one enters afresh.
  UIRewardPage::alreadyEntered = false;
  CloseHiddenHud(*uiManager);
  uiManager->GoToPage(kRewardPage);
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->OnPageChanged(kRewardPage, "");
  }
  if (TorvaneIngameHiScoreCheck* chase = TorvaneIngameHiScoreCheck::Instance()) chase->OnGameplayFinished();
  // A positive timer keeps a further OnFrame from finding it below zero and ending the run a
  // second time.
  timer = 1;
}

// Called by the card for paid and free continues alike. The first continue only clears the flag;
// from the second on, each one moves the diamond price up a step. The counter must be handled
// before the flag is cleared, or the first continue would already raise the price.
void UISaveMePopup::OnContinued() {
  if (!gameplayManager->FirstTimeSaveMeShown()) ++counter;
  gameplayManager->FirstTimeSaveMeShown(false);
}

// Called from several places, possibly more than once for one offer. Emptying the references makes
// a repeat harmless and lets the flyers be launched again.
void UISaveMePopup::DestroyAnimatedTexts() {
  for (engine::Ref<engine::Node>* flyer : {&bestMeters, &yourMeters}) {
    if (engine::Node* node = flyer->Get()) GetWorld().Destroy(node);
    *flyer = nullptr;
  }
}

namespace {
// Null when there is no prefab or it could not be instantiated, which leaves the caller's
// reference empty so that a later message can try again. The flyer becomes a child of the popup.
engine::Node* LaunchMetersFlyer(engine::Component& owner, const std::shared_ptr<engine::Prefab>& prefab,
                                const engine::Vec3& at, const std::string& text) {
  if (!prefab) return nullptr;
  engine::Node* flyer = owner.GetWorld().Instantiate(*prefab, owner.GetNode());
  if (!flyer) return nullptr;
  flyer->SetPosition(at);
  ShowTextUnder(flyer->FindChild("TextLabel"), text);
  if (engine::Animation* animation = flyer->Get<engine::Animation>()) animation->Play();
  return flyer;
}
}  // namespace

void UISaveMePopup::OnLaunchBestMetersFlyer() {
  // One flyer at a time: a repeated message is ignored until DestroyAnimatedTexts has emptied the
  // reference.
  if (bestMeters) return;
  const PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const int best = profile->GetBestMeters();
  bestMeters = LaunchMetersFlyer(*this, bestObj, engine::Vec3(-4.8f, -1.5f, 0),
                                 LocaleText("best_meters") + "  " + hud::FormatNumber(best));
}

void UISaveMePopup::OnLaunchYourMetersFlyer() {
  // Needs the run's shared data for the distance as well, so a popup that found no run launches
  // nothing.
  if (yourMeters || !uiSharedData) return;
  const int distance = uiSharedData->InterfaceDistance();
  yourMeters = LaunchMetersFlyer(*this, metersObj, engine::Vec3(4.8f, -0.8f, 0),
                                 LocaleText("your_meters") + "  " + hud::FormatNumber(distance));
}
