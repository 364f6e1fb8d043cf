/*
 * Holds the shared frame of the menus together: currency bar, home button, level bar, bottom bars,
 * page marks, off-game background and the camera that draws it. OnCreate resolves the
 * collaborators, links the save game to the shell through ProgressLinks, caches the child nodes
 * and then hides the shared pieces. Pages later call the Show methods, which switch nodes under
 * the UI root and refresh their texts. Level-ups come in through a link, pause the fly-ins and
 * level bar, and open a popup. The cameras are not switched by the Show methods: the late frame
 * step derives their state from what is active in the hierarchy.
 */
#include "game/ui/shell/ui_root.h"

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/config/profile/progress_links.h"
#include "game/core/collaborators.h"
#include "game/core/core_utils.h"
#include "game/hud/ranks/ui_rank_feedback_popup.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/pages/currency/ui_currency_bar_item.h"
#include "game/progression/bonuses/torvane_consumable_bonus_manager.h"
#include "game/progression/rank/torvane_rank_manager.h"
#include "game/progression/ui/ui_level_bar.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_back_button_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_button_decorations.h"
#include "game/ui/shell/ui_buttons_bar.h"
#include "game/ui/shell/ui_exp_animation.h"
#include "game/ui/shell/ui_home_button.h"
#include "game/ui/shell/ui_small_popups.h"
#include "game/ui/text/ui_text_field.h"

#include <limits>

TORVANE_REGISTER(UIRoot);

namespace {
/// The off-game picture of each location, in `Environments` order: USA and Asia take each other's place.
constexpr std::array<int, 4> kBackgroundIndex{0, 1, 3, 2};
/// USA's top border sits this much lower.
constexpr float kUsaTopDrop = 0.0035f;
// Euler angle about z, given to the whole "bg" node, so the center, top and bottom pieces turn
// together.
constexpr float kBackgroundTilt = 7;
// Upper bound handed to the random draw in ShowRewardBar; it has to go along with the number of
// "tips_tip" texts in the locale data.
constexpr int kTipCount = 12;

/// The level-up: the level bar and the fly-ins wait while "RankFeedbackPopup" shows the new level and what it pays.
void OpenRankUpPopup(int newLevel) {
  UIRoot* root = UIRoot::Instance();
  if (!root || !root->uiManager) return;  // no shell, or one wired wrong, which has said so
  root->PauseExperienceBarAnimation(true);
  root->transitionManager->OpenPopup(kRankFeedbackPopup);
  // OpenPopup gives no result here, so success is read from the popup in front. Without the name
  // check, another popup that happened to be in front would get the fireworks message.
  UIPopup* front = root->uiManager->FrontPopup();
  if (!front || front->GetNode()->GetName() != kRankFeedbackPopup) {
    engine::Log::Error("UIRoot: the level-up popup did not open for level {}", newLevel);
    // Undoes the pause taken above. With no level-up popup on screen, nothing else in this
    // function would set the fly-ins and the level bar going again.
    root->PauseExperienceBarAnimation(false);
    return;
  }
  if (UIRankFeedbackPopup* popup = front->GetNode()->Get<UIRankFeedbackPopup>()) {
    const TorvaneConsumableBonusManager* bonuses = TorvaneConsumableBonusManager::Instance();
    // Without a bonus manager the popup still opens and shows 0 diamonds.
    const int diamonds = bonuses ? bonuses->GetDiamondsForLevelUp(newLevel) : 0;
    popup->SetText(LocaleText("level") + " " + std::to_string(newLevel), LocaleText("you_win"),
                   std::to_string(diamonds), true);
  }
  front->GetNode()->Send(engine::Name("StartFireworks"));
}

/// The social API keeps the highest level and experience it was told of; only a rise is sent.
void StoreProgress(int level, int experience) {
  PlSocialApiManager* social = PlSocialApiManager::Instance();
  const TorvanePlSocialApiData* names = TorvanePlSocialApiData::Instance();
  if (!social || !names) return;
  std::vector<PlSocialApiUtils::DataToStore> values;
  // Level and experience are compared separately. With 4 and 900 stored, a call with 4 and 950
  // sends only the experience; a call with 4 and 900 sends nothing. Each mark is raised as its
  // value is queued, so the next call with the same value does not queue it again.
  if (level > social->LastStoredLevel()) {
    values.emplace_back(names->levelPropertyName, int64_t{level}, true);
    social->SetLastStoredLevel(level);
  }
  if (experience > social->LastStoredExperience()) {
    values.emplace_back(names->experiencePropertyName, int64_t{experience}, true);
    social->SetLastStoredExperience(experience);
  }
  // StoreData is called once with what has risen, and not at all when the list is empty.
  if (!values.empty()) social->StoreData(values);
}

/// The links by which the save game reaches the menus, the run and the rank: each asks for its receiver when called,
/// so a link outlives neither the UI root nor the object it reaches.
void LinkProgress() {
  ProgressLinks& links = GetProgressLinks();
  links.openRankUpPopup = OpenRankUpPopup;
  links.storeProgress = StoreProgress;
  // The lambdas capture nothing, in particular not `this`; with no UI root at the time of the call
  // they do nothing.
  links.showCurrenciesItem = [](bool show) {
    if (UIRoot* root = UIRoot::Instance()) root->ShowCurrenciesItem(show);
  };
  links.updateCurrenciesItem = [] {
    if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
  };
  // Outside a run the multiplier is 1, which leaves experience as it is.
  links.experienceMultiplier = [] {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    return gameplay ? static_cast<float>(gameplay->ExperienceMultiplier()) : 1.0f;
  };
  links.currentEnvironment = [] {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    const TorvaneEnvironment* environment = gameplay ? gameplay->GetNode()->Get<TorvaneEnvironment>() : nullptr;
    // Europe stands in when there is no run, or when the run's node carries no TorvaneEnvironment,
    // so callers get a valid location either way.
    return environment ? environment->currentEnvironment : torvane::Environments::Europe;
  };
  links.loadRank = [] {
    if (TorvaneRankManager* rank = TorvaneRankManager::Instance()) rank->Load();
  };
  links.saveRank = [] {
    if (TorvaneRankManager* rank = TorvaneRankManager::Instance()) rank->Save();
  };
}
}  // namespace

// Handlers are reached by the strings given here, the way Send does it with an engine::Name.
// Renaming a method is harmless as long as its string stays; changing a string means changing its
// senders too.
void UIRoot::Describe(engine::TypeInfo<UIRoot>& type) {
  type.Field("flyers", &UIRoot::flyers)
      .Field("backgroundCenterSprites", &UIRoot::backgroundCenterSprites)
      .Field("backgroundUpSprites", &UIRoot::backgroundUpSprites)
      .Field("backgroundDownSprites", &UIRoot::backgroundDownSprites)
      .Field("gameLight", &UIRoot::gameLight)
      .Field("garageLight", &UIRoot::garageLight)
      .Handler("OnChangePlayerCar", &UIRoot::OnChangePlayerCar)
      .Handler("OnReadyEnded", &UIRoot::OnReadyEnded)
      .Handler("OnGoEnded", &UIRoot::OnGoEnded)
      .Handler("OnCheckpointEnded", &UIRoot::OnCheckpointEnded)
      .Handler("OnTimeOutEnded", &UIRoot::OnTimeOutEnded)
      .Handler("OnFlyerEnded", &UIRoot::OnFlyerEnded)
      .Handler("OnCheckpointEnter", &UIRoot::OnCheckpointEnter)
      .Handler("LaunchTimeOutFlyer", &UIRoot::LaunchTimeOutFlyer)
      .Handler("Signal_OnRestart", &UIRoot::Signal_OnRestart)
      .Handler("Signal_OnExit", &UIRoot::Signal_OnExit)
      .Handler("OnMissionPageAdvance", &UIRoot::OnMissionPageAdvance)
      .Handler("AdvanceToNextPage", &UIRoot::AdvanceToNextPage)
      .Handler("HideLoadingPopup", &UIRoot::HideLoadingPopup)
      .Handler("Signal_OpenCurrencyPopup", &UIRoot::Signal_OpenCurrencyPopup)
      .Handler("Signal_CloseWarningPopup", &UIRoot::Signal_CloseWarningPopup)
      .Handler("ShowFBLogin", &UIRoot::ShowFBLogin)
      .Handler("OpenHelpPopup", &UIRoot::OpenHelpPopup);
}

void UIRoot::OnCreate() {
  // Registered before the links are made and before other code can ask for UIRoot::Instance(), on
  // which the level-up and currency links depend.
  RegisterInstance();
  engine::Node* node = GetNode();
  node->SetPersistent();
  // The three lookups all run before Complete is asked, and uiManager and transitionManager are
  // then set together or not at all. That is why a test of uiManager alone is enough elsewhere, as
  // in OpenRankUpPopup, before transitionManager is used.
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager, before the UI root");
  // A transition manager on this very node is preferred; the global instance is only the fallback.
  TorvaneUITransitionManager* transitions = node->Get<TorvaneUITransitionManager>();
  transitions = required(transitions ? transitions : TorvaneUITransitionManager::Instance(),
                         "TorvaneUITransitionManager on the object \"UI\"");
  TorvaneBackButtonManager* back =
      required(TorvaneBackButtonManager::Instance(), "TorvaneBackButtonManager, before the UI root");
  if (required.Complete()) {
    uiManager = ui;
    transitionManager = transitions;
    // The root moves under the UI manager's node with no offset and no rotation of its own. When
    // both sit on the same node this is skipped, since a node cannot be its own parent.
    if (ui->GetNode() != node) {
      node->SetParent(ui->GetNode(), false);
      node->SetLocalPosition(engine::Vec3(0));
      node->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    }
    // Empty entries in the flyer list are allowed and skipped.
    for (const engine::Ref<UIFlyer>& flyer : flyers) {
      if (flyer) ui->RegisterFlyerPrefab(flyer.Get(), kFlyerPoolSize);
    }
  }
  // From here on the code runs even when a required collaborator is absent, so the steps below
  // must not count on uiManager.
  GetReferences();
  LinkProgress();
  // Missing nodes leave these references empty, and the methods that use them test for that. The
  // lookups have to come before the Show calls further down, which would otherwise find no
  // currency bar, buttons bar or marks to hide.
  UICurrenciesGO = node->FindChild("CurrencyBar");
  UIHUDGO = node->FindChild(kIngamePage);
  UIButtonsBar = node->FindChild("ButtonsBar");
  UITopLeftObjects = node->FindChild("TopLeftObjects");
  UIArrows = node->FindChild("ArrowsButtons");
  UIMarks = node->FindChild("PagesMarks");
  UIExperienceBar = node->FindChild("TopLeftObjects/LevelBar");
  OffgameBackground = node->FindChild("OffgameBG/BgCentral");
  changingBackground = node->FindChild("OffgameBG/BgCentral/bg");
  if (engine::Node* bg = changingBackground.Get()) {
    // Returns null for a missing piece or one without a renderer; SetupBackground then leaves that
    // piece alone.
    auto rendererOf = [bg](const char* name) {
      engine::Node* part = bg->FindChild(name);
      return part ? part->Get<engine::SpriteRenderer>() : nullptr;
    };
    changingBackgroundCenter = rendererOf("Center");
    changingBackgroundTop = rendererOf("Up");
    changingBackgroundBottom = rendererOf("Down");
  }
  // Both lights are described fields, so the tag search fills in only what was not set already.
  if (!gameLight) gameLight = GetWorld().FindWithTag(engine::Name("GameLight"));
  if (!garageLight) garageLight = GetWorld().FindWithTag(engine::Name("GarageLight"));

  // The shared pieces start hidden, and a page turns on what it needs. This first call also
  // refreshes the counts, so when there is a currency bar, the player's profile must already
  // exist.
  ShowCurrenciesItem(false);
  ShowButtonsBar(false);
  ShowTopLeftObjects(false, false);
  if (UIArrows) UIArrows->SetActive(false);
  ShowPagesMarks(false, 0, 0);
  ShowOffgameBG(false);

  // Gives the back key its home button. The local `back` is tested, not `required`, so this works
  // even if another collaborator is absent.
  engine::Node* home = node->FindChild("TopLeftObjects/btHome");
  if (home && back) back->SetHomeButton(home->Get<UIHomeButton>());
}

// Read once, then used by FormatTextNumber for the coin and diamond counts.
void UIRoot::OnBegin() { separator = LocaleText("num_separator"); }

// Camera state is worked out afresh on each call, so code that shows or hides the background need
// not touch the cameras.
void UIRoot::OnLateFrame() {
  if (uiManager) MatchCamerasToBackground();  // else the scene is wired wrong and the root stands down
}

// Null when nothing lies at the path; callers that use this directly treat the piece as optional.
engine::Node* UIRoot::Child(std::string_view path) const { return GetNode()->FindChild(path); }

// For pieces the shell counts on: a missing one is logged as an error, where the users of Child
// pass over it in silence.
void UIRoot::SetChildActive(std::string_view path, bool active) {
  if (engine::Node* child = Child(path)) {
    child->SetActive(active);
  } else {
    engine::Log::Error("UIRoot: no \"{}\" under the UI root", path);
  }
}

// Fills only what is still empty, so a repeated call keeps the references already found.
void UIRoot::GetReferences() {
  if (!gameplayManager) {
    if (engine::Node* managers = GetWorld().FindWithTag(engine::Name("GameplayManagers"))) {
      gameplayManager = managers->Get<TorvaneGameplay>();
    }
  }
  if (!interfaceSounds) {
    if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds"))) {
      interfaceSounds = sounds->GetInChildren<TorvaneInterfaceSounds>();
    }
    if (!interfaceSounds) interfaceSounds = TorvaneInterfaceSounds::Instance();
  }
  if (!player) OnChangePlayerCar();
}

// Sets the node and its kinematics together, so they belong to the same car. With no node tagged
// "Player" both become empty.
void UIRoot::OnChangePlayerCar() {
  player = GetWorld().FindWithTag(engine::Name("Player"));
  playerKinematics = player ? player->Get<PlayerKinematics>() : nullptr;
}

UIButton* UIRoot::HomeButton() {
  if (!m_pHomeButton) {
    if (engine::Node* home = Child("TopLeftObjects/btHome")) m_pHomeButton = home->Get<UIButton>();
  }
  return m_pHomeButton.Get();
}

// Each item has its own cache member, passed in by reference. A failed lookup is not remembered:
// the next call searches again, which suits a bar whose button arrives later.
UIButton* UIRoot::PlusButtonOf(std::string_view item, engine::Ref<UIButton>& cache) {
  if (!cache && UICurrenciesGO) {
    if (engine::Node* node = UICurrenciesGO->FindChild(item)) cache = node->GetInChildren<UIButton>(true);
  }
  return cache.Get();
}

UIButton* UIRoot::FuelPlusButton() { return PlusButtonOf("FuelItem", m_pFuelPlusButton); }
UIButton* UIRoot::DiamondsPlusButton() { return PlusButtonOf("DiamondsItem", m_pDiamondsPlusButton); }
UIButton* UIRoot::CoinPlusButton() { return PlusButtonOf("CoinsItem", m_pCoinPlusButton); }

std::string UIRoot::FormatTextNumber(int value) const {
  return KVX::Core::StringUtils::FormatGroupSeparator(value, separator);
}

// ---- shared pieces ----

void UIRoot::ShowCurrenciesItem(bool visible) {
  if (UICurrenciesGO) {
    UICurrenciesGO->SetActive(visible);
    if (visible) UICurrenciesGO->Send(engine::Name("OnShowBar"));
  }
  // Runs when hiding as well, so the texts follow the profile whether or not the bar is on screen.
  UpdateCurrenciesItem();
}

void UIRoot::ShowButtonsBar(bool visible) {
  if (!UIButtonsBar) return;
  UIButtonsBar->SetActive(visible);
  if (visible) UIButtonsBar->Send(engine::Name("OnShowButtonsBar"));
}

void UIRoot::ShowTopLeftObjects(bool homeVisible, bool barVisible) {
  SetChildActive("TopLeftObjects/btHome", homeVisible);
  SetChildActive("TopLeftObjects/LevelBar", barVisible);
}

// Passes the level bar's own state back in, so only the home button changes. The button must be
// switched on before the move, because MoveHomeButton ignores one that is not active in the
// hierarchy.
void UIRoot::BringHomeButtonIn() {
  const engine::Node* levelBar = Child("TopLeftObjects/LevelBar");
  ShowTopLeftObjects(true, levelBar && levelBar->ActiveSelf());
  MoveHomeButton(AnimationType::EnterNavBar);
}

void UIRoot::ShowArrowsButtons(bool visible) {
  if (UIArrows) UIArrows->SetActive(visible);
}

// The two numbers matter only when showing; hiding returns before they are read, which is why
// OnCreate can pass zeros.
void UIRoot::ShowPagesMarks(bool visible, int pages, int currentPage) {
  if (!UIMarks) return;
  UIMarks->SetActive(visible);
  if (!visible) return;
  if (UIPageMarks* marks = UIMarks->Get<UIPageMarks>()) marks->ShowMarks(pages, currentPage);
}

// Sets each of these pieces one way or the other, so a field left false hides its piece even if
// the previous page had it on. Page marks are not part of this and go through ShowPagesMarks.
void UIRoot::ShowCommonPageElements(CommonPageElements shown) {
  ShowCurrenciesItem(shown.currencies);
  ShowTopLeftObjects(shown.home, shown.levelBar);
  ShowButtonsBar(shown.buttonsBar);
  ShowArrowsButtons(shown.arrows);
}

// "bg" lies inside "BgCentral", the node ActivateBackground switches. Both have to be on for the
// background to show and for its camera to be enabled.
void UIRoot::ShowOffgameBG(bool visible) { SetChildActive("OffgameBG/BgCentral/bg", visible); }
void UIRoot::ActivateBackground(bool active) { SetChildActive("OffgameBG/BgCentral", active); }
void UIRoot::ShowStartPageBG(bool visible) { SetChildActive("OffgameBG/BGStartPage", visible); }
void UIRoot::ShowPageBorders(bool visible) {
  SetChildActive("OffgameBG/BgDown", visible);
  SetChildActive("OffgameBG/BGup", visible);
}
void UIRoot::ShowUpperPageBorders(bool visible) { SetChildActive("OffgameBG/BGup", visible); }
void UIRoot::ShowBottomPageBorders(bool visible) { SetChildActive("OffgameBG/BgDown", visible); }
void UIRoot::ShowMainLogo(bool visible) {
  // The start page's logo comes with the start page; before that page is in, there is nothing to show.
  if (engine::Node* logo = Child("StartPage/Logo/tvn_logo_main")) logo->SetActive(visible);
}
void UIRoot::ShowHudPage(bool visible) {
  if (UIHUDGO) UIHUDGO->SetActive(visible);
}
void UIRoot::ShowRewardBarLeftButtons(bool visible) {
  if (engine::Node* left = Child("RewarBottomBar/BottomLeftAnchor")) left->SetActive(visible);
}

// ---- currency bar ----

void UIRoot::UpdateCurrenciesItem() {
  // Leaves before the profile is touched, so without a currency bar no profile is needed.
  if (!UICurrenciesGO) return;
  const PlayerPersistentData* profile = PlayerPersistentData::Instance();
  ShowTextOn(UICurrenciesGO->FindChild("CoinsItem/ValueTextField"),
             FormatTextNumber(static_cast<int>(profile->Coins())));
  ShowTextOn(UICurrenciesGO->FindChild("DiamondsItem/ValueTextField"), FormatTextNumber(profile->Diamonds()));
  if (UICurrencyBarItem* bar = UICurrenciesGO->Get<UICurrencyBarItem>()) {
    bar->SetFuelValue();
  } else if (const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance()) {
    // A bar without its fuel gauge shows the tank's count.
    ShowTextOn(UICurrenciesGO->FindChild("FuelItem/ValueTextField"), std::to_string(fuel->Fuel()));
  }
}

// Switches the three plus buttons as one: state and icon opacity change here, while the bar itself
// gets the flag by message. A disabled icon stays visible at half opacity.
void UIRoot::SetPlusButtons(bool enabled) {
  if (UICurrenciesGO) UICurrenciesGO->Send(engine::Name("SetFuelVisibility"), enabled);
  for (UIButton* button : {FuelPlusButton(), DiamondsPlusButton(), CoinPlusButton()}) {
    if (!button) continue;
    button->State(enabled ? UIButton::StateType::Normal : UIButton::StateType::Disabled);
    if (engine::Node* icon = button->GetNode()->FindChild("icon_more")) {
      if (auto* sprite = icon->Get<engine::SpriteRenderer>())
        sprite->color = engine::Color(1, 1, 1, enabled ? 1 : 0.5f);
    }
  }
}

void UIRoot::DisablePlusButtons() { SetPlusButtons(false); }
void UIRoot::EnablePlusButtons() { SetPlusButtons(true); }

// ---- buttons and bars ----

void UIRoot::RefreshSpinWheelButton() {
  // A hidden bar is not told; it gets "OnShowButtonsBar" when ShowButtonsBar turns it on.
  if (UIButtonsBar && UIButtonsBar->ActiveInHierarchy()) UIButtonsBar->Send(engine::Name("RefreshSpinWheelButton"));
}

// A hidden home button gets no animation; BringHomeButtonIn is the way to show it and move it in
// one go.
void UIRoot::MoveHomeButton(AnimationType type) {
  engine::Node* home = Child("TopLeftObjects/btHome");
  if (home && home->ActiveInHierarchy()) home->Send(engine::Name("StartEnterExitAnimation"), type);
}

// Texts, spin count and bounce are set whether the bar is being shown or hidden; `tipsVisible`
// decides only about the tip line.
void UIRoot::ShowRewardBar(bool visible, bool tipsVisible) {
  engine::Node* bar = Child("RewarBottomBar");
  if (!bar) return;
  bar->SetActive(visible);
  // Tip keys count from 1, the draw from 0: a draw of 0 gives "tips_tip1", a draw of 4 gives
  // "tips_tip5".
  const int tip = 1 + GetWorld().GetRandom().Range(0, kTipCount);
  if (engine::Node* tips = bar->FindChild("BottomCenterAnchor/BestLabelTextField")) {
    ShowTextOn(tips, LocaleText("tips_tip" + std::to_string(tip)));
    tips->SetActive(tipsVisible);
  }
  ShowTextOn(bar->FindChild("BottomLeftAnchor/HallButton/text"), LocaleText("garage"));
  ShowTextOn(bar->FindChild("BottomLeftAnchor/SpinWheelButton/text"), LocaleText("spin"));
  ShowTextOn(bar->FindChild("BottomRightAnchor/PlayButton/TextField"), LocaleText("btPlay"));
  ShowTextOn(bar->FindChild("BottomLeftAnchor/btRankings/tfLabel"), LocaleText("ranking"));
  UpdateSpinWheelButton();
  SetupWheelButtonBounce(bar->FindChild("BottomLeftAnchor/SpinWheelButton"));
}

void UIRoot::UpdateSpinWheelButton() {
  engine::Node* remaining = Child("RewarBottomBar/BottomLeftAnchor/SpinWheelButton/Remaining");
  if (!remaining) return;
  const PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const int spins = profile->ExtraSpin();
  // With 3 extra spins the badge shows "3"; with 0 it is hidden and its old text stays unseen
  // until the next positive count replaces it.
  remaining->SetActive(spins > 0);
  if (spins > 0) ShowTextOn(remaining->FindChild("tfRemaining"), std::to_string(spins));
}

void UIRoot::SetupWheelButtonBounce(engine::Node* button) {
  if (!button) return;
  // The old bounce goes first, and at once, so repeated calls from ShowRewardBar never stack two
  // on one button. With canSpinWheelButtonBounce off, the button is left without one.
  if (BounceBehaviour* bounce = button->Get<BounceBehaviour>()) button->RemoveNow(bounce);
  if (canSpinWheelButtonBounce) button->Add<BounceBehaviour>();
}

// Works like the wheel button's bounce, but the caller decides, and the "Alert" badge is switched
// along with it.
void UIRoot::SetupMissionsButtonBounce(engine::Node* button, bool activate) {
  if (!button) return;
  if (BounceBehaviour* bounce = button->Get<BounceBehaviour>()) button->RemoveNow(bounce);
  ResetAlertBadge(button, activate);
  if (activate) button->Add<BounceBehaviour>();
}

void UIRoot::ResetAlertBadge(engine::Node* button, bool activate) {
  // A null button or one without a badge is accepted and changes nothing.
  if (engine::Node* alert = button ? button->FindChild("Alert") : nullptr) alert->SetActive(activate);
}

// ---- level bar ----
// The level bar belongs to the progression; its experience is the run's experience times the run's multiplier.

int UIRoot::ExperienceMultiplier() const { return gameplayManager ? gameplayManager->ExperienceMultiplier() : 1; }

// Null when the bar or its component is absent; the methods below then do nothing.
UILevelBar* UIRoot::LevelBar() const { return UIExperienceBar ? UIExperienceBar->Get<UILevelBar>() : nullptr; }

void UIRoot::UpdateAvatarPicture() {
  if (UILevelBar* bar = LevelBar()) bar->UpdateAvatarPicture();
}

// Expects the run's plain experience and multiplies it here: 50 gained at a multiplier of 2
// reaches the bar as 100. A caller that has multiplied already would count it twice.
void UIRoot::UpdateExperienceBarImmediatly(int experienceGained) {
  if (UILevelBar* bar = LevelBar()) bar->UpdateExperienceBarImmediatly(experienceGained * ExperienceMultiplier());
}

void UIRoot::UpdateExperienceBarAnimated(float delay, int experienceGained, float speed) {
  if (UILevelBar* bar = LevelBar()) {
    bar->UpdateExperienceBarAnimated(delay, experienceGained * ExperienceMultiplier(), speed);
  }
}

// Unlike the two updates above, the value goes to the bar as given, without the multiplier.
void UIRoot::SetExperienceBarValue(int experience) {
  if (UILevelBar* bar = LevelBar()) bar->SetExperienceBarValue(experience);
}

// Fly-ins and level bar are held and released together. On the fly-in side the pause is a plain
// flag, not a count, so one resume ends it however often it was set.
void UIRoot::PauseExperienceBarAnimation(bool pause) {
  if (UIExpAnimation* animation = GetNode()->Get<UIExpAnimation>()) {
    if (pause) {
      animation->PauseAnimations();
    } else {
      animation->ResumeAnimations();
    }
  }
  if (UILevelBar* bar = LevelBar()) {
    if (pause) {
      bar->PauseExperienceLevelAnimation();
    } else {
      bar->ResumeExperienceLevelAnimation();
    }
  }
}

// ---- background and camera ----

void UIRoot::SetupBackground(Environments currEnv) {
  // Makes sure the camera exists and brings its settings up to date before the pieces are dressed.
  // It reads uiManager without a test, so this method needs the required collaborators in place.
  CreateUICamera();
  const int env = static_cast<int>(currEnv);
  if (env >= 0 && env < static_cast<int>(kBackgroundIndex.size())) {
    // Location 2 takes picture 3 and location 3 takes picture 2; 0 and 1 keep their own. A
    // location outside the table skips both the pictures and the tilt.
    const size_t index = static_cast<size_t>(kBackgroundIndex[static_cast<size_t>(env)]);
    auto skin = [index](engine::SpriteRenderer* renderer, const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
      // A sprite list may be shorter than the table; the piece then keeps the sprite it has.
      if (renderer && index < sprites.size()) renderer->sprite = sprites[index];
    };
    skin(changingBackgroundCenter.Get(), backgroundCenterSprites);
    skin(changingBackgroundTop.Get(), backgroundUpSprites);
    skin(changingBackgroundBottom.Get(), backgroundDownSprites);
    if (changingBackground) changingBackground->SetLocalEulerAngles(engine::Vec3(0, 0, kBackgroundTilt));
  }
  const float drop = currEnv == Environments::USA ? kUsaTopDrop : 0.0f;
  engine::SpriteRenderer* center = changingBackgroundCenter.Get();
  if (!center) return;
  // Measured after the new sprite is set, so the borders fit the new picture. With the center at y
  // 0 and bounds from -1.5 to 1.5, the bottom goes to -1.5 and the top to 1.5, or 1.4965 for USA.
  const engine::Bounds bounds = center->LocalBounds();
  const float centerY = center->GetNode()->LocalPosition().y;
  if (engine::SpriteRenderer* top = changingBackgroundTop.Get()) {
    top->GetNode()->SetLocalPosition(
        engine::Vec3(top->GetNode()->LocalPosition().x, centerY + bounds.Max().y - drop, 0));
  }
  if (engine::SpriteRenderer* bottom = changingBackgroundBottom.Get()) {
    bottom->GetNode()->SetLocalPosition(
        engine::Vec3(bottom->GetNode()->LocalPosition().x, centerY + bounds.Min().y, 0));
  }
}

void UIRoot::CreateUICamera() {
  if (!uiCamera) {
    // A camera of this name already in the world is taken over, so a second one is not created
    // beside it.
    if (engine::Node* existing = GetWorld().Find("uiCameraGarage")) uiCamera = existing->Get<engine::Camera>();
  }
  UIManager* ui = uiManager.Get();
  if (!uiCamera) {
    engine::Node* node = GetWorld().CreateNode("uiCameraGarage");
    node->SetPositionAndRotation(ui->GetNode()->Position(), ui->GetNode()->Rotation());
    engine::Camera* camera = node->Add<engine::Camera>();
    camera->orthographic = true;
    camera->clear = engine::ClearMode::Color;
    camera->background = engine::Color(0, 0, 0, 1);
    // The lowest possible depth puts this camera before the others, so the main camera draws over
    // the background.
    camera->depth = -std::numeric_limits<float>::max();
    camera->nearClip = 0;
    uiCamera = camera;
  }
  // The leading :: is needed: inside UIRoot the plain name means the member node, not the
  // component type. The bar under "UI" comes first, then the cached one; with neither, the culling
  // mask stays as it was.
  if (engine::Node* bar = GetWorld().FindPath("UI/ButtonsBar"); bar && bar->Get<::UIButtonsBar>()) {
    uiCamera->cullingMask = bar->Get<::UIButtonsBar>()->uiLayersGarage;
  } else if (UIButtonsBar && UIButtonsBar->Get<::UIButtonsBar>()) {
    uiCamera->cullingMask = UIButtonsBar->Get<::UIButtonsBar>()->uiLayersGarage;
  }
  // An orthographic size is half the visible height in world units: a base height of 640 at 100
  // pixels per unit gives 3.2. This runs on each call, so an existing camera picks up changed UI
  // manager values too.
  uiCamera->size = static_cast<float>(ui->baseScreenHeight) * 0.5f / ui->pixelsPerUnit;
  uiCamera->farClip = ui->maxDepth;
}

void UIRoot::MatchCamerasToBackground() {
  // A run may start with the background's pieces still on (the in-run page's exit turns its frame back on), but a
  // run never shows it.
  const bool racing = UIHUDGO && UIHUDGO->ActiveInHierarchy();
  // Asks for the whole hierarchy, so switching off any parent of the background also turns its
  // camera off.
  const bool shown = changingBackground && changingBackground->ActiveInHierarchy() && !racing;
  if (shown && !uiCamera) CreateUICamera();
  // Enabled is compared first, so SetEnabled is called only when the state changes, not on each
  // late frame.
  if (engine::Camera* garage = uiCamera.Get(); garage && garage->Enabled() != shown) garage->SetEnabled(shown);
  if (!mainCamera) {
    if (engine::Node* node = GetWorld().FindWithTag(engine::Name("MainCamera")))
      mainCamera = node->Get<engine::Camera>();
  }
  if (engine::Camera* main = mainCamera.Get()) {
    // While the background camera draws, the main camera clears depth only; clearing color would
    // wipe out the background beneath it. With no background shown it has to clear the color
    // itself.
    main->clear = shown && uiCamera ? engine::ClearMode::Depth : engine::ClearMode::Color;
  }
}

// Does no lasting harm to the background: with the reference empty, MatchCamerasToBackground
// creates a new camera the next time the background shows.
void UIRoot::DestroyGarageCamera() {
  if (uiCamera) GetWorld().DestroyNow(uiCamera->GetNode());
  uiCamera = nullptr;
}
