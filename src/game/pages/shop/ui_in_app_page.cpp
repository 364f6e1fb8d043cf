/*
 * Runs the booster shop shown before a run: it fills the tiles, offers a rewarded video, draws a
 * random prize among the tiles and starts the race. Enabling gathers the tiles and buttons, while
 * the enter signal resolves the collaborators if need be and links each tile to its booster. A
 * draw locks the page, advances a highlight frame by frame and unlocks the page as it hands out
 * the prize. The Play tap starts a routine that takes fuel, waits for the page animations and
 * switches to racing. Flags shared by these steps keep a draw and a start from overlapping and
 * limit the video offer until the next run.
 */
#include "game/pages/shop/ui_in_app_page.h"

#include "engine/animation/animation.h"
#include "engine/assets/asset.h"
#include "engine/base/log.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/hud/chase/torvane_ingame_hi_score_check.h"
#include "game/hud/reward/ui_new_missions_panel.h"
#include "game/hud/save_me/ui_save_me_item.h"
#include "game/pages/common/page_services.h"
#include "game/pages/shop/ui_shop_item.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/progression/rank/torvane_rank_manager.h"
#include "game/run/boosters/torvane_booster.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/services/admob_control.h"
#include "game/services/torvane_days_counter_for_advertising.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"
#include "game/traffic/trucks/truck_behaviour.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <array>

TORVANE_REGISTER(UIInAppPage);

namespace {

// A special vehicle's 128-pixel picture on tile 0, 1.1 units wide, its margins included.
constexpr float kVehiclePictureScale = 0.0085f;
using BoosterType = torvane::BoosterType;
// Indexed by tile position, in step with kTileIcons: tile 1 sells Turbo and shows "Icon6". A
// change of order here needs the same change there, and index 0 must stay the special vehicle,
// because FillData treats that tile apart.
constexpr std::array<BoosterType, UIInAppPage::kTileCount> kTileBoosters{
    BoosterType::SpecialCar,  BoosterType::Turbo,     BoosterType::Shield,
    BoosterType::DoubleCoins, BoosterType::DoubleExp, BoosterType::MoreCheckpointTime};
// The name of the one child under "Item/Icons" that stays visible on each tile. The numbers in the
// names do not follow the tile order: tile 3 shows "Icon3", tile 0 "Icon5".
constexpr std::array<std::string_view, UIInAppPage::kTileCount> kTileIcons{"Icon5", "Icon6", "Icon8",
                                                                           "Icon3", "Icon7", "Icon4"};

// The draw's clock; 0 without a time manager or a master source. Blink intervals are differences
// between two readings of it, so both ends of an interval must come from here.
float MasterTime() {
  if (TimeManager* time = TimeManager::Instance(); time && time->MasterSource())
    return time->MasterSource()->TotalTime();
  return 0;
}

// The frame's step on the same master source as MasterTime, so the draw's countdown and its blink
// timer follow one clock. A missing source gives 0 and leaves the countdown where it is.
float MasterDelta() {
  if (TimeManager* time = TimeManager::Instance(); time && time->MasterSource())
    return time->MasterSource()->DeltaTime();
  return 0;
}

// Accepts a null button, so callers can pass an optional reference without checking it first.
void SetState(UIButton* button, UIButton::StateType state) {
  if (button) button->State(state);
}

}  // namespace

// Registers the members under the names given as strings. Note that "missionPanel" binds the node
// missionPanelObject; the panel component itself is looked up below that node on the first entry
// that needs it.
void UIInAppPage::Describe(engine::TypeInfo<UIInAppPage>& type) {
  type.Field("PlayButton", &UIInAppPage::PlayButton)
      .Field("missionPanel", &UIInAppPage::missionPanelObject)
      .Field("freeBoosterText", &UIInAppPage::freeBoosterText)
      .Field("getBoosterText", &UIInAppPage::getBoosterText)
      .Field("pageElements", &UIInAppPage::pageElements)
      .Field("freeBoosterElement", &UIInAppPage::freeBoosterElement)
      .Handler("OnShopEnter", &UIInAppPage::OnShopEnter)
      .Handler("OnShopExit", &UIInAppPage::OnShopExit)
      .Handler("Signal_OnPlayPressed", &UIInAppPage::Signal_OnPlayPressed)
      .Handler("OnSpacePressed", &UIInAppPage::OnSpacePressed)
      .Handler("Signal_OnFreeBoosterPressed", &UIInAppPage::Signal_OnFreeBoosterPressed)
      .Handler("Coin1", &UIInAppPage::Coin1)
      .Handler("UpdateAllButtons", &UIInAppPage::UpdateAllButtons)
      .Handler("RefreshVideoButton", &UIInAppPage::RefreshVideoButton);
}

// Finds the six collaborators or stores none of them. OnEnable and OnShopEnter both call it, and a
// failed attempt can be repeated, because gameplayManager stays null until everything was found.
bool UIInAppPage::ResolveCollaborators() {
  if (gameplayManager) return true;
  engine::World& world = GetWorld();
  KVX::Core::Requirements required(*this);
  UIManager* foundUi = required(UIManager::Instance(), "UIManager");
  engine::Node* managers = world.FindWithTag(engine::Name("GameplayManagers"));
  TorvaneGameplay* foundRun = required(managers ? managers->Get<TorvaneGameplay>() : nullptr,
                                       "TorvaneGameplay on the object tagged \"GameplayManagers\"");
  UIRoot* foundRoot = required(UIRoot::Instance(), "UIRoot on the object \"UI\"");
  TorvaneFuelManager* foundFuel = required(TorvaneFuelManager::Instance(), "TorvaneFuelManager");
  TorvaneSingleRunMissions* foundMissions = required(TorvaneSingleRunMissions::Instance(), "TorvaneSingleRunMissions");
  TorvaneRankManager* foundRanks = required(TorvaneRankManager::Instance(), "TorvaneRankManager");
  // Assigning only after this check lets a set gameplayManager vouch for the other five, which
  // later code uses without testing each one.
  if (!required.Complete()) return false;
  ui = foundUi;
  gameplayManager = foundRun;
  uiRoot = foundRoot;
  fuel = foundFuel;
  missions = foundMissions;
  ranks = foundRanks;
  return true;
}

// May run many times: the guards keep the sounds, the tiles and the free-booster button once
// found, while the Play label and arrows are taken anew.
void UIInAppPage::OnEnable() {
  pages::SetText(GetNode(), "BottomRightAnchor/PlayButton/TextField", pages::Text("btPlay"));
  if (UIButton* play = PlayButton.Get()) {
    playArrowEnable = play->GetNode()->FindChild("Arrow_enable");
    playArrowDisable = play->GetNode()->FindChild("Arrow_disable");
  }
  // The result is not needed here, since the rest of this method uses none of the collaborators.
  // OnShopEnter checks it before touching them.
  ResolveCollaborators();
  if (!interfaceSounds) {
    if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds"))) {
      interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
    }
  }
  if (!elementsHeveBeenAdded) BuildTiles();
  if (!freeBoosterButton) {
    if (engine::Node* free = freeBoosterElement ? freeBoosterElement->FindChild("BuyBoosterButton") : nullptr) {
      freeBoosterButton = free->Get<UIButton>();
    }
  }
}

// Collects the tiles' shop items in the order of pageElements, the order in which the draw visits
// them. Missing nodes are skipped, but a node without a UIShopItem still takes an entry, so
// readers of shopItems test each reference.
void UIInAppPage::BuildTiles() {
  shopItems.clear();
  for (const auto& element : pageElements) {
    engine::Node* tile = element.Get();
    if (!tile) continue;
    pages::SetActive(tile, "Background_active", false);
    shopItems.emplace_back(tile->Get<UIShopItem>());
  }
  // Opens the gate for OnFrame and both draw methods, which return at once until the tiles are
  // gathered.
  elementsHeveBeenAdded = true;
}

void UIInAppPage::Click() { pages::Click(); }

// Fills the tiles first, because the number found equipped decides the state of the free-booster
// button. The camera, the run parameters and the mission panel follow, and all of them rely on the
// resolved collaborators.
void UIInAppPage::OnShopEnter(UIPage*) {
  // The page's enter signal comes before its first enabling step: without the look-up here the first visit of a
  // session would draw no vehicle for tile 0, leave the camera where it was, and the Play tap would move it into the
  // shop's pose for the whole run.
  if (!ResolveCollaborators()) return;
  ShowText(freeBoosterText.Get(), pages::Text("btVideo"));
  ShowText(getBoosterText.Get(), pages::Text("get_boosters"));
  pages::ActivateBackground(false);
  pages::ShowUpperPageBorders(true);
  pages::ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true});
  int equipped = 0;
  int index = 0;
  for (const auto& element : pageElements) {
    engine::Node* tile = element.Get();
    // Skipped elements do not advance the index. If the second of three elements is missing, the
    // third is filled as tile 1 and gets Turbo.
    if (!tile || tile->GetName().find("ShopItem") == std::string::npos) continue;
    pages::SetActive(tile, "Background_active", false);
    if (FillData(tile, index)) ++equipped;
    ++index;
  }
  UpdateFreeBoosterButton(equipped);
  if (TorvaneSounds* sounds = TorvaneSounds::Instance(); sounds && !sounds->IsInGameMusicPlaying()) {
    sounds->PlayInGameMusic();
  }
  // The reset event goes out before the slideshow event. PlayTask sends the slideshow event again
  // when the run starts, so entry must send it exactly once.
  if (engine::Camera* camera = gameplayManager->MainCamera()) {
    camera->GetNode()->Send(engine::Name("OnResetCameraEvent"));
    camera->GetNode()->Send(engine::Name("OnSlideshowEvent"));
  }
  gameplayManager->ResetRunParameter();
  // The panel is searched for only while none is held; later visits reuse the reference and just
  // refresh its mission.
  UINewMissionsPanel* panel = missionPanel.Get();
  if (!panel) {
    if (engine::Node* object = missionPanelObject.Get()) panel = object->GetInChildren<UINewMissionsPanel>(true);
    missionPanel = panel;
  }
  if (panel) panel->UpdatePanel(missions->CurrentTierMission());
}

void UIInAppPage::OnShopExit(UIPage*) { pages::ShowCommonPageElements({}); }

// Draws one tile from its booster and returns whether that booster is already taken. An index
// outside the table, an unknown booster or a tile without a UIShopItem returns false and leaves
// the tile untouched.
bool UIInAppPage::FillData(engine::Node* tile, int index) {
  if (index < 0 || index >= kTileCount) return false;
  TorvaneBooster::Booster* booster =
      TorvaneBooster::Instance().GetBoosterById(kTileBoosters[static_cast<size_t>(index)]);
  UIShopItem* item = tile->Get<UIShopItem>();
  if (!booster || !item) return false;
  // Links tile and booster both ways. UpdateAllButtons later counts the equipped boosters through
  // boosterRef.
  item->boosterRef = booster;
  booster->shopItemComp = item;
  if (index == 0) {
    pages::SetActive(tile, "bg_selection_prize", false);
    // The special vehicle that the location's open mission needs is the one this booster gives.
    const torvane::DriverMission* mission = missions->CurrentTierMission();
    // A finished mission counts as needing no vehicle, so the tile then falls back to the vehicle
    // already held or a newly picked one.
    const torvane::TrasformType needed =
        mission && !mission->Done() ? mission->SpecialVehicleNeeded() : torvane::TrasformType::None;
    if (needed != torvane::TrasformType::None) {
      pages::SetActive(tile, "bg_selection_prize", true);
      TruckBehaviour::randomTruckFromInAppPage = needed;
    } else if (TruckBehaviour::randomTruckFromInAppPage == torvane::TrasformType::None) {
      // Picks a vehicle only while none is held, so coming back to the page keeps the one already
      // on offer.
      if (auto* spawn = gameplayManager->GetNode()->Get<TorvaneSpawnManager>()) {
        TruckBehaviour::randomTruckFromInAppPage = spawn->GetNextSpecialVehicles();
      }
    }
  }
  // Must follow the choice above, so that the picture matches the vehicle now held in
  // randomTruckFromInAppPage.
  if (index == 0) ShowSpecialVehicle(tile->FindChild("Item/Icons/Icon5"), TruckBehaviour::randomTruckFromInAppPage);
  // Packs count as taken through `used`, other boosters through `equipped`. A taken pack also
  // keeps its normal background, where another taken booster switches to the active one.
  const bool pack = booster->type == BoosterType::SurprisePack || booster->type == BoosterType::MultiplePack;
  const bool equipped = pack ? booster->used : booster->equipped;
  pages::SetActive(tile, "BuyBoosterButton", !equipped);
  pages::SetText(tile, "BuyBoosterButton/tfTextfield",
                 pages::FormatNumber(static_cast<int>(booster->priceData.Price())));
  const bool coins = booster->priceData.Currency() == torvane::CurrencyType::FirstCurrency;
  pages::SetActive(tile, "BuyBoosterButton/coin", coins);
  pages::SetActive(tile, "BuyBoosterButton/diamond", !coins);
  pages::SetActive(tile, "Background_normal", !equipped || pack);
  pages::SetActive(tile, "Background_active", equipped && !pack);
  // Takes back the mission mark set above: once the vehicle is equipped, the tile no longer needs
  // to call for attention.
  if (index == 0 && equipped) pages::SetActive(tile, "bg_selection_prize", false);
  if (engine::Node* icons = tile->FindChild("Item/Icons")) {
    for (engine::Node* icon : icons->Children())
      icon->SetActive(icon->GetName() == kTileIcons[static_cast<size_t>(index)]);
  }
  pages::SetText(tile, "tfName", pages::Text(booster->displayedName));
  item->UpdateButtonText();
  return equipped;
}

// Puts the vehicle's picture on the icon, using the enum value as index into the rank manager's
// list of paths. shownVehicle is cleared first and set only after a successful load, so it stays
// None when the renderer, the index or the picture fails, and the old sprite remains.
void UIInAppPage::ShowSpecialVehicle(engine::Node* icon, torvane::TrasformType vehicle) {
  shownVehicle = torvane::TrasformType::None;
  engine::SpriteRenderer* renderer = icon ? icon->Get<engine::SpriteRenderer>() : nullptr;
  const int at = static_cast<int>(vehicle);
  // Guards the list access below: with three paths, values 0 to 2 pass and 3 returns.
  if (!renderer || at < 0 || at >= static_cast<int>(ranks->specialVehiclesSprites.size())) return;
  const std::string& path = ranks->specialVehiclesSprites[static_cast<size_t>(at)];
  auto loaded = GetWorld().Assets().TryLoad(path, engine::KeyOf<engine::Sprite>());
  if (!loaded) {
    engine::Log::Warning("UIInAppPage: no picture of special vehicle {}: {}", at, loaded.Error());
    return;
  }
  renderer->sprite = std::static_pointer_cast<engine::Sprite>(loaded.Value());
  shownVehicle = vehicle;
  // The vehicles' pictures are wider than the tiles' square icons: about as wide as the tile's picture area.
  icon->SetLocalScale(engine::Vec3(kVehiclePictureScale));
}

// Starts from the normal state and disables the button when a draw has ended since the last start,
// when the equipped count equals the number of tiles (six of six, say), or when the video was
// already rewarded. Its animation plays only while the button stays usable.
void UIInAppPage::UpdateFreeBoosterButton(int equippedCount) {
  UIButton* button = freeBoosterButton.Get();
  if (!button) return;
  auto* animation = button->GetNode()->Get<engine::Animation>();
  button->State(UIButton::StateType::Normal);
  if (purchasedRandomPowerup || equippedCount == static_cast<int>(shopItems.size())) {
    button->State(UIButton::StateType::Disabled);
    if (animation) animation->Stop();
  } else if (animation) {
    animation->Stop();
    animation->Play();
  }
  // oncePerRun is true while the reward is still open: Coin1 clears it and PlayTask sets it again.
  // Tested last, it overrides an enabled result from above.
  if (!oncePerRun) {
    button->State(UIButton::StateType::Disabled);
    if (animation) animation->Stop();
  }
}

// Sends each tile its refresh event before reading whether its booster is equipped, then passes
// the total on. Without the buttons node the total is 0, and the free-booster button is still
// updated.
void UIInAppPage::UpdateAllButtons() {
  engine::Node* buttons = GetNode()->FindChild("CenterAnchor/Buttons");
  int equipped = 0;
  if (buttons) {
    for (engine::Node* tile : buttons->Children()) {
      if (tile->GetName().find("ShopItem") == std::string::npos) continue;
      tile->Send(engine::Name("EquipAndUpdateInAppButton"), engine::ArgOf(tile));
      if (UIShopItem* item = tile->Get<UIShopItem>(); item && item->boosterRef && item->boosterRef->equipped)
        ++equipped;
    }
  }
  UpdateFreeBoosterButton(equipped);
}

void UIInAppPage::RefreshVideoButton() { UpdateAllButtons(); }

// Remembers the pressed button, because the reward comes in a later call and Coin1 disables that
// button then.
void UIInAppPage::Signal_OnFreeBoosterPressed(UIButton* button) {
  iButton = button;
  // The reward arrives as Coin1 once the game is back in front after the video.
  if (AdmobControl* ads = AdmobControl::s_Instance()) ads->ShowRewardVideo(TypeRewardVideo::PlusLife);
}

void UIInAppPage::Coin1() {
  // Cleared before anything else, so that the refresh through UpdateAllButtons below already
  // leaves the free-booster button disabled.
  oncePerRun = false;
  TorvaneBooster::Booster* surprise = TorvaneBooster::Instance().GetBoosterById(BoosterType::SurprisePack);
  if (surprise) {
    const bool bought = surprise->TryBuying(1, true, false);
    // Equips only a pack that was just bought and is not equipped yet; a refused purchase skips
    // the refresh too.
    if (bought && !surprise->equipped) {
      surprise->TryEquipping();
      SetState(iButton.Get(), UIButton::StateType::Disabled);
      UpdateAllButtons();
    }
  }
  ShowText(freeBoosterText.Get(), pages::Text("btVideo"));
  // Repeated outside the branch above, so the button also goes dead when the pack was not bought
  // or was equipped already.
  if (UIButton* button = freeBoosterButton.Get()) {
    button->State(UIButton::StateType::Disabled);
    if (auto* animation = button->GetNode()->Get<engine::Animation>()) animation->Stop();
  }
  if (TorvaneDaysCounterForAdvertising* days = TorvaneDaysCounterForAdvertising::Instance()) {
    days->OnVideoAdShown(TorvaneCoinsService::VideoType::Booster);
  }
}

// Derives both arrows from the Play button's current state, so it must be called after each change
// of that state. A missing button counts as enabled.
void UIInAppPage::SetPlayArrows() {
  UIButton* play = PlayButton.Get();
  const bool disabled = play && play->State() == UIButton::StateType::Disabled;
  if (engine::Node* on = playArrowEnable.Get()) on->SetActive(!disabled);
  if (engine::Node* off = playArrowDisable.Get()) off->SetActive(disabled);
}

// Blocks taps by switching off the colliders, which leaves the mark and the buy button themselves
// active; the item button's node is hidden instead. The same call with false undoes both.
void UIInAppPage::DisableBoosters(bool disable) {
  for (const auto& each : shopItems) {
    UIShopItem* item = each.Get();
    if (!item) continue;
    engine::Node* tile = item->GetNode();
    for (std::string_view path : {"btMark", "BuyBoosterButton"}) {
      if (engine::Node* child = tile->FindChild(path)) {
        if (auto* collider = child->Get<engine::Collider2D>()) collider->SetEnabled(!disable);
      }
    }
    pages::SetActive(tile, "Item/ItemButton", !disable);
  }
}

// Returns a tile only when the scan finds exactly one that is neither selected nor purchased. With
// none or several it returns null, and the caller decides how to go on.
UIShopItem* UIInAppPage::FindLeftItem() const {
  UIShopItem* left = nullptr;
  int count = 0;
  // The size becomes an int before 3 is taken off: two tiles give a bound of -1 and no pass, where
  // an unsigned size would wrap to a huge number.
  for (int i = 0; i <= static_cast<int>(shopItems.size()) - 3; ++i) {
    UIShopItem* item = shopItems[static_cast<size_t>(i)].Get();
    if (item && !item->IsSelected() && !item->IsPurchased()) {
      left = item;
      ++count;
    }
  }
  return count == 1 ? left : nullptr;
}

// Locks the page, then takes one of three ways: a sole tile from FindLeftItem wins without a draw,
// no free tile ends at once, and otherwise OnFrame runs the draw. Each way ends in
// EndSpinForSurprisePack, which lifts the lock.
void UIInAppPage::SpinForSurprisePack() {
  if (!elementsHeveBeenAdded || !uiRoot) return;
  DisableBoosters(true);
  uiRoot->DisablePlusButtons();
  SetState(uiRoot->HomeButton(), UIButton::StateType::Disabled);
  SetState(PlayButton.Get(), UIButton::StateType::Disabled);
  SetPlayArrows();
  engine::Random& random = GetWorld().GetRandom();
  // A minimum length for the draw, between 1 and 6. When it runs out, OnFrame still waits for the
  // blinking to slow past kMaxBlinkTimeout.
  randomSpinTime = random.Range(1.0f, 6.0f);
  blinkTimeout = 0.1f;
  currentRandomIndex = random.Range(0, 5);
  if (UIShopItem* last = FindLeftItem()) {
    lastItemSelected = last;
    EndSpinForSurprisePack();
    return;
  }
  // With no free tile left there is no prize: the page unlocks again at once.
  bool anyFree = false;
  for (const auto& each : shopItems) {
    if (UIShopItem* item = each.Get(); item && !item->IsSelected() && !item->IsPurchased()) anyFree = true;
  }
  if (!anyFree) {
    // Clears the winner of an earlier draw, which EndSpinForSurprisePack would otherwise reward a
    // second time.
    lastItemSelected = nullptr;
    EndSpinForSurprisePack();
    return;
  }
  // Starts the first interval now, so the first highlight appears after 0.1, not on the next
  // frame.
  randomBlinkTimer = MasterTime();
  spinning = true;
}

// Moves the highlight one tile each time the current interval has passed, and ends the draw once
// it has lasted long enough and become slow enough.
void UIInAppPage::OnFrame() {
  if (!elementsHeveBeenAdded || !uiRoot) return;
  const float now = MasterTime();
  randomSpinTime -= MasterDelta();
  if (!spinning || shopItems.empty()) return;
  // Also requires the current interval to be over, so the winning tile stays lit for its full time
  // before the prize is given.
  if (randomSpinTime <= 0 && now - randomBlinkTimer > blinkTimeout && blinkTimeout > kMaxBlinkTimeout) {
    EndSpinForSurprisePack();
    return;
  }
  if (now - randomBlinkTimer <= blinkTimeout) return;
  randomBlinkTimer = now;
  // Each step lengthens the wait by a tenth: 0.1, 0.11, 0.121. Passing over a taken tile counts as
  // a step as well.
  blinkTimeout *= 1.1f;
  const int count = static_cast<int>(shopItems.size());
  // The tile before index 0 is the last one: with six tiles, 0 gives 5. Its highlight goes out
  // before the next tile is examined, even if that one turns out to be taken.
  const int before = currentRandomIndex == 0 ? count - 1 : currentRandomIndex - 1;
  if (UIShopItem* previous = shopItems[static_cast<size_t>(before)].Get()) {
    if (engine::Node* bg = previous->BgRandomSelection()) bg->SetActive(false);
  }
  UIShopItem* item = shopItems[static_cast<size_t>(currentRandomIndex % count)].Get();
  if (!item || item->IsSelected() || item->IsPurchased()) {
    currentRandomIndex = (currentRandomIndex + 1) % count;
    // Dates the last blink back by 1, so that any interval shorter than that has already passed on
    // the next frame and the draw does not linger on a taken tile.
    randomBlinkTimer = now - 1;
    return;
  }
  // Taken tiles never get this far, so if the draw ends while passing over them, the prize is
  // still the last free tile that was lit.
  lastItemSelected = item;
  if (engine::Node* bg = item->BgRandomSelection()) bg->SetActive(true);
  if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) sounds->WheelTick();
  currentRandomIndex = (currentRandomIndex + 1) % count;
}

// Undoes the lock of SpinForSurprisePack and gives the prize, if there is one. With no winner it
// only unlocks the page and sets the flags.
void UIInAppPage::EndSpinForSurprisePack() {
  if (!elementsHeveBeenAdded || !uiRoot) return;
  DisableBoosters(false);
  uiRoot->EnablePlusButtons();
  SetState(uiRoot->HomeButton(), UIButton::StateType::Normal);
  SetState(PlayButton.Get(), UIButton::StateType::Normal);
  // Comes after the Play button is back to normal, since the arrows are read from its state.
  SetPlayArrows();
  if (UIShopItem* prize = lastItemSelected.Get()) {
    if (engine::Node* active = prize->BgActive()) active->SetActive(true);
    if (engine::Node* bg = prize->BgRandomSelection()) bg->SetActive(false);
    prize->GivePrize();
  }
  // Keeps the free-booster button disabled in later refreshes until PlayTask clears the flag.
  purchasedRandomPowerup = true;
  spinning = false;
}

void UIInAppPage::OnSpacePressed() {
  // A key plays only when a tap could: not during the draw, under a popup or with the input off.
  if (!ui || ui->disableInputs || ui->FrontPopup() || spinning) return;
  // A disabled Play button stops the key as it stops a tap; a missing button does not.
  if (UIButton* play = PlayButton.Get(); play && play->State() == UIButton::StateType::Disabled) return;
  Signal_OnPlayPressed(PlayButton.Get());
}

// `playing` stays set while PlayTask waits across frames. Without it a second tap would start
// another task and take fuel twice.
void UIInAppPage::Signal_OnPlayPressed(UIButton*) {
  if (!ui || playing || spinning) return;
  playing = true;
  StartRoutine(PlayTask(), "PlayTask");
}

// Leaves the shop and starts the run. Fuel and save come before the wait for the animations; the
// page change, the Racing state and the listeners follow it, and the ready-go sequence comes last,
// after the flags are reset.
engine::Routine UIInAppPage::PlayTask() {
  if (AdmobControl* ads = AdmobControl::s_Instance()) ads->HideBanner();
  UISaveMeItem::IsFirstTimeInSession = true;
  if (engine::Camera* camera = gameplayManager->MainCamera()) camera->GetNode()->Send(engine::Name("OnSlideshowEvent"));
  pages::PageExiting(kInAppPage, kRunToken);
  // A start costs one unit unless the freeze is active: 5 becomes 4, and 0 stays 0.
  if (!fuel->IsFuelFreezeActive()) {
    // Never below empty: a freeze that ran out on this page leaves the tank as it was.
    fuel->SetFuel(std::max(0, fuel->Fuel() - 1));
  }
  PlayerPersistentData::Instance()->Save(false);
  while (!pages::AnimationsDone()) co_await engine::NextFrame();
  pages::UpdateCurrenciesItem();
  pages::ShowUpperPageBorders(false);
  ui->PopPopup();
  Click();
  ui->GoToPage(kIngamePage);
  pages::ShowCurrenciesItem(false);
  TorvaneBooster::Instance().SaveBoosters();
  gameplayManager->ChangeState(torvane::GameplayStates::Racing);
  // Here the destination comes first and the page left second, the reverse of the PageExiting call
  // above.
  pages::PageChanged(kRunToken, kInAppPage);
  if (TorvaneIngameHiScoreCheck* chase = TorvaneIngameHiScoreCheck::Instance()) chase->OnGameplayStarted();
  if (TorvaneAchievements* achievements = TorvaneAchievements::Instance()) achievements->OnRunStarted();
  // Together these two reopen the free-booster offer for the next visit, since either one alone
  // would keep its button disabled.
  purchasedRandomPowerup = false;
  oncePerRun = true;
  playing = false;
  gameplayManager->StartReadyGoSequence();
}
