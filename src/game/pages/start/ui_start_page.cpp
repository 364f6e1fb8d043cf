/*
 * Runs the start page: it builds the location cards in a horizontal scroller, refreshes badges and
 * labels, and turns button releases into page changes, purchases or a first run. OnEnable finds
 * the managers, OnBegin builds the cards and sets the texts once, and OnShow refreshes what may
 * have changed. Several buttons end in Navigate, whose routine waits for the exit animations
 * before it switches. A first-time player goes through PlayTask instead, which loads a level and
 * leaves LevelLoaded to finish. The flags `unlocking` and `firstRunPending` link those routines to
 * the handlers that run between their steps.
 */
#include "game/pages/start/ui_start_page.h"

#include "engine/base/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/app/app_services.h"
#include "game/core/collaborators.h"
#include "game/core/native/native_bindings.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/play_fab_manager.h"
#include "game/online/torvane_notification_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/pages/common/page_services.h"
#include "game/pages/common/run_start.h"
#include "game/pages/start/ui_page_indicators.h"
#include "game/pages/start/ui_tier_item.h"
#include "game/portal/pellora_api_manager.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/services/analytic_controller.h"
#include "game/services/torvane_coins_service.h"
#include "game/social/social_popup_steps.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/social/torvane_news_integration.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_button_decorations.h"
#include "game/ui/shell/ui_enter_exit_animations.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"
#include "platform/device.h"

#include <algorithm>

TORVANE_REGISTER(UIStartPage);

// The handler strings are the names events are sent to. InitTierScroller binds the card buttons to
// "PlayButtonReleased", "ClickAreaReleased" and "BuyTierReleased" by the same text, so a rename
// has to be made in both places or the buttons go dead.
void UIStartPage::Describe(engine::TypeInfo<UIStartPage>& type) {
  type.Field("FreeCoinsItem", &UIStartPage::FreeCoinsItem)
      .Field("NewsItem", &UIStartPage::NewsItem)
      .Field("FacebookItem", &UIStartPage::FacebookItem)
      .Field("MoreGamesItemWeb", &UIStartPage::MoreGamesItemWeb)
      .Field("HighScoresItemWeb", &UIStartPage::HighScoresItemWeb)
      .Field("HelpItemWeb", &UIStartPage::HelpItemWeb)
      .Field("topBar", &UIStartPage::topBar)
      .Field("pelloraLogo", &UIStartPage::pelloraLogo)
      .Field("FBFriendsButton", &UIStartPage::FBFriendsButton)
      .Field("tierScroller", &UIStartPage::tierScroller)
      .Field("scrollerDots", &UIStartPage::scrollerDots)
      .Field("tierTemplate", &UIStartPage::tierTemplate)
      .Field("moreGamesUrl", &UIStartPage::moreGamesUrl)
      .Handler("OnShow", &UIStartPage::OnShow)
      .Handler("LevelLoaded", &UIStartPage::LevelLoaded)
      .Handler("RefreshSpinWheelButton", &UIStartPage::RefreshSpinWheelButton)
      .Handler("RefreshVideoButton", &UIStartPage::RefreshVideoButton)
      .Handler("UpdateFacebookButtonText", &UIStartPage::UpdateFacebookButtonText)
      .Handler("HideLoadingPopup", &UIStartPage::HideLoadingPopup)
      .Handler("OnSpacePressed", &UIStartPage::OnSpacePressed)
      .Handler("Signal_OnSnapXChanged", &UIStartPage::Signal_OnSnapXChanged)
      .Handler("Signal_OnPlayRelease", &UIStartPage::Signal_OnPlayRelease)
      .Handler("Signal_OnSpinWheelRelease", &UIStartPage::Signal_OnSpinWheelRelease)
      .Handler("Signal_OnHighscoresRelease", &UIStartPage::Signal_OnHighscoresRelease)
      .Handler("Signal_OnOptionsRelease", &UIStartPage::Signal_OnOptionsRelease)
      .Handler("Signal_OnFreeCoinsRelease", &UIStartPage::Signal_OnFreeCoinsRelease)
      .Handler("Signal_OnFBLoginRelease", &UIStartPage::Signal_OnFBLoginRelease)
      .Handler("Signal_OnInviteFBFriendsRelease", &UIStartPage::Signal_OnInviteFBFriendsRelease)
      .Handler("Signal_OnMoreGamesRelease", &UIStartPage::Signal_OnMoreGamesRelease)
      .Handler("Signal_OnNewsPressed", &UIStartPage::Signal_OnNewsPressed)
      .Handler("Signal_OnNewsRelease", &UIStartPage::Signal_OnNewsRelease)
      .Handler("Signal_OnHelpWebRelease", &UIStartPage::Signal_OnHelpWebRelease)
      .Handler("Signal_OnHighScoresWebRelease", &UIStartPage::Signal_OnHighScoresWebRelease)
      .Handler("UpdateNewsfeedButton", &UIStartPage::UpdateNewsfeedButton)
      .Handler("PlayButtonReleased", &UIStartPage::PlayButtonReleased)
      .Handler("ClickAreaReleased", &UIStartPage::ClickAreaReleased)
      .Handler("BuyTierReleased", &UIStartPage::BuyTierReleased);
}

// Called from OnEnable, and from OnShow when that comes first. The tagged nodes may be absent; the
// references then stay as they were, and the users of the gameplay and environment managers test
// them before use.
void UIStartPage::FindReferences() {
  engine::World& world = GetWorld();
  uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager");
  if (engine::Node* managers = world.FindWithTag(engine::Name("GameplayManagers"))) {
    gameplayManager = managers->Get<TorvaneGameplay>();
    environmentManager = managers->Get<TorvaneEnvironment>();
  }
  if (engine::Node* sounds = world.FindWithTag(engine::Name("Sounds"))) {
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  }
}

void UIStartPage::OnEnable() {
  FindReferences();
  // The parts of the news item are looked up a single time and kept, since later enables would
  // find the same children. A part that is missing leaves its reference empty, and the code that
  // paints it skips it.
  if (!newsPartsFound) {
    newsPartsFound = true;
    if (engine::Node* news = NewsItem.Get()) {
      newsBadge = news->FindChild("Notification");
      if (engine::Node* icon = news->FindChild("option_med")) newsIconRenderer = icon->Get<engine::SpriteRenderer>();
      if (engine::Node* label = news->FindChild("tfOptionsLabel")) newsIconText = label->Get<UITextField>();
      if (engine::Node* stroke = news->FindChild("tfOptionsLabel/stroke")) newsIconStroke = stroke->Get<UITextField>();
    }
  }
  // Has to follow the lookup above, because the badge, icon, label and stroke are painted through
  // those references.
  UpdateNewsfeedButton();
  pages::ShowStartPageBG(false);
  if (engine::Node* news = NewsItem.Get()) news->SetActive(false);
}

void UIStartPage::OnBegin() {
  if (!uiManager) return;  // the page is wired wrong, which it has said, and stands down
  // Guarded by its own flag, `scrollerBuilt`, apart from `firstTime`: if the scroller or the
  // template was not there, a later call can still build the cards.
  InitTierScroller();
  if (!firstTime) return;
  engine::Node* page = GetNode();
  pages::SetText(page, "AnchorBottomLeft/btFreeCoins/tfOptionsLabel", LocaleText("btFreeCoins"));
  pages::SetText(page, "AnchorBottomLeft/btOptions/tfOptionsLabel", LocaleText("options"));
  pages::SetText(page, "AnchorBottomLeft/btSpinWheel/tfOptionsLabel", LocaleText("spin"));
  pages::SetText(page, "AnchorBottomRight/btMoreGames/tfOptionsLabel", LocaleText("moregames"));
  pages::SetText(page, "AnchorBottomRight/btHighscores/tfOptionsLabel", LocaleText("highscores"));
  pages::SetText(NewsItem.Get(), "tfOptionsLabel", LocaleText("news"));
  pages::SetText(MoreGamesItemWeb.Get(), "tfOptionsLabel", LocaleText("moregames"));
  pages::SetText(HelpItemWeb.Get(), "tfOptionsLabel", LocaleText("help"));
  pages::SetText(HighScoresItemWeb.Get(), "tfOptionsLabel", LocaleText("web_highscores_title"));
  if (engine::Node* friends = FBFriendsButton.Get()) pages::SetText(friends, "tfOptionsLabel", LocaleText("friends"));
  if (engine::Node* login = pages::Find(page, "AnchorBottomLeft/btFBLogin/tfOptionsLabel")) {
    tfLogin = login->Get<UITextField>();
  }
  // Needs `tfLogin`, found just above. A call from an OnShow that came earlier returned without
  // effect, so the label gets its first text here.
  UpdateFacebookButtonText(false);
  if (engine::Node* bar = topBar.Get()) bar->SetActive(false);
  if (engine::Node* logo = pelloraLogo.Get()) logo->SetActive(false);
  firstTime = false;
  // AnimationReset uses `uiManager` without a test of its own and relies on the return at the top
  // of this method.
  StartRoutine(AnimationReset(), "AnimationReset");
}

void UIStartPage::OnDisable() {
  // Leaving the page stops the unlock routine before it charged: nothing is paid, and the card gets its buy
  // button back.
  if (!unlocking) return;
  // The stopped routine no longer reaches the line that clears this flag. Left set, it would make
  // BuyTierReleased and OnSpacePressed refuse from then on.
  unlocking = false;
  UpdateTierScroller();
}

void UIStartPage::OnFrame() {
  // Done again each frame, so a car that is switched on while the page is up is hidden at the next
  // step.
  if (engine::Node* player = GetWorld().FindWithTag(engine::Name("Player"))) {
    pages::SetActive(player, "PlayerCar", false);
  }
  // Beneath a popup's shade the locks' bumps are all but unseen, and each would have the page drawn again under it.
  const UIManager* ui = uiManager.Get();
  const bool covered = ui && ui->PopupsInStack() > 0;
  for (const engine::Ref<UITierItem>& tier : tiers) {
    if (UITierItem* item = tier.Get()) item->HoldLockBump(covered);
  }
}

void UIStartPage::InitTierScroller() {
  if (scrollerBuilt) return;
  UIScroller* scroller = tierScroller.Get();
  if (!scroller || tierTemplate.empty()) return;
  // Set only once both the scroller and the template are known to exist, so an early return above
  // does not use up the one build.
  scrollerBuilt = true;
  if (const TorvaneDataLoader* loader = TorvaneDataLoader::Instance()) tiersCount = loader->GetTiersCount();
  // The layout has room for four locations.
  tiersCount = std::clamp(tiersCount, 0, 4);
  // The cards are added between BeginAddElements and EndAddElements; the snap range and the
  // starting snap are set after the closing call, when all the cards are in.
  scroller->BeginAddElements();
  engine::Node* frame = scroller->GetNode();
  for (int id = 0; id < tiersCount; ++id) {
    engine::Node* card = GetWorld().Instantiate(tierTemplate, frame);
    if (!card) continue;
    // Cards run left to right and end at the frame's origin: with a snap spacing of w, card 0 sits
    // at -3w, card 1 at -2w and card 3 at 0. The 3 is the last index of the four-place layout, not
    // of `tiersCount`.
    card->SetPosition(frame->TransformPoint({-(3.0f - static_cast<float>(id)) * scroller->snapSpace().x, 0, 0}));
    UITierItem* item = card->Get<UITierItem>();
    if (item) item->Initialize(id);
    scroller->AddElement(card);
    // Pushed even when the card has no UITierItem, so that the cards after it are not moved down a
    // slot. `tiers` is indexed by tier id elsewhere, and its readers test the entry for null.
    tiers.emplace_back(item);
    // Joins a card's button to a handler of this page by name. A path that is absent, or a child
    // with no UIButton, is passed over silently, so a template may leave a button out.
    auto bind = [&](std::string_view path, std::string_view method) {
      if (engine::Node* child = card->FindChild(path)) {
        if (UIButton* button = child->Get<UIButton>())
          button->onReleaseEvent.AddTarget(GetNode(), engine::Name(method));
      }
    };
    bind("PlayButton", "PlayButtonReleased");
    bind("ClickArea", "ClickAreaReleased");
    bind("LockedArea/btBuyTier/btBuyTierbtn", "BuyTierReleased");
  }
  scroller->EndAddElements();
  scroller->snapStartXInterval = 0;
  scroller->snapEndXInterval = 3;
  // Snap positions count the opposite way to tier ids. With four cards the scroller starts at 3,
  // and 4 - 3 - 1 = 0 selects the first dot; at snap 0 the result is 3, the last.
  scroller->snapX(tiersCount - 1);
  if (UIPageIndicators* dots = scrollerDots.Get()) {
    // The dots have to exist before one is selected, as SetSelected ignores an id outside the row.
    dots->InitIndicators(tiersCount);
    dots->SetSelected(tiersCount - scroller->snapX() - 1);
  }
}

// Uses the same reversal as InitTierScroller and Signal_OnSnapXChanged, so the three must change
// together. With no scroller the answer is tier 0.
int UIStartPage::CenteredTier() const {
  const UIScroller* scroller = tierScroller.Get();
  return scroller ? tiersCount - scroller->snapX() - 1 : 0;
}

void UIStartPage::OnShow(UIPage*) {
  // The page is first shown by the activation that enables it, which may come before its own enabling.
  if (!uiManager) FindReferences();
  UpdateTierScroller();
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  // While the social start-up is under way the loading popup takes the place of the daily bonus.
  // HideLoadingPopup later shows the bonus, so it is delayed and not lost.
  if (social && social->IsInitInProgress()) {
    ShowLoadingPopup();
  } else {
    pages::ShowDailyBonusPopup();
  }
  const platform::Device* device = GetAppServices().device;
  if (device && device->InternetReachable()) {
    if (TorvaneAchievements* achievements = TorvaneAchievements::Instance()) achievements->CheckForAchievementsToSend();
  }
  pages::ShowPageBorders(false);
  UpdateFacebookButtonText(false);
  if (!uiManager) return;  // the page is wired wrong, which it has said
  // While this is set, OnSpacePressed does nothing, so the space key cannot start a run during the
  // page's entrance.
  uiManager->disableInputs = true;
  ShowWebItems();
  RefreshSpinWheelButton();
  if (engine::Node* news = NewsItem.Get()) news->SetActive(false);
  RefreshVideoButton();
}

void UIStartPage::ShowWebItems() {
  // Only a build inside the portal's page has them; everywhere else they stay hidden.
  const engine::Node* hub = GetWorld().Find("PelloraAPI");
  const auto* portal = hub ? hub->Get<com::pellora::PelloraAPIManager>() : nullptr;
  const bool onPortal = portal && portal->IsOnPellora();
  for (const engine::Ref<engine::Node>& item : {MoreGamesItemWeb, HighScoresItemWeb, HelpItemWeb}) {
    if (engine::Node* node = item.Get()) node->SetActive(onPortal);
  }
}

// Has each card read its state afresh, after the page is shown or an unlock is cut short. Before
// InitTierScroller has filled `tiers`, the loop has nothing to do.
void UIStartPage::UpdateTierScroller() {
  for (int id = 0; id < static_cast<int>(tiers.size()); ++id) {
    if (UITierItem* item = tiers[static_cast<size_t>(id)].Get()) item->Initialize(id);
  }
}

void UIStartPage::ShowLoadingPopup() {
  if (UIRoot* root = UIRoot::Instance()) root->ShowLoadingPopup();
}

void UIStartPage::HideLoadingPopup() {
  // The popup is removed only if it is in the stack, but the daily bonus follows either way.
  // Callers can therefore use this without knowing whether the loading popup is still up.
  if (uiManager && uiManager->IsPopupInStack(kLoadingPopup)) uiManager->RemovePopupFromStack(kLoadingPopup);
  pages::ShowDailyBonusPopup();
}

void UIStartPage::UpdateFacebookButtonText(bool) {
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  UITextField* login = tfLogin.Get();
  // OnShow can call this before OnBegin has found the login label. Nothing is changed in that
  // case, not even the friends button.
  if (!social || !login || !TorvaneDataLoader::Instance()) return;
  engine::Node* friends = FBFriendsButton.Get();
  if (social->IsLoggedIn()) {
    // Sent at each refresh with a login in place, not just at the moment of logging in.
    TorvaneAchievements::Notify(torvane::AchievementType::FB_LOGIN, 1);
    login->text = LocaleText("logged");
    if (engine::Node* parent = login->GetNode()->Parent()) {
      if (auto* colours = parent->Get<UIButtonsColorModified>()) {
        colours->onHover = engine::Color(1, 1, 1, 1);
        colours->onPressed = engine::Color(1, 1, 1, 1);
      }
    }
    // The badge counts the gifts and invitations waiting in the mailbox.
    const TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance();
    const int pending = gifts ? gifts->PendingNotifications() : 0;
    if (friends) {
      // The badge is hidden at zero, and its number is written only when it is shown, so an old
      // number may remain in the hidden text.
      pages::SetActive(friends, "Remaining", pending > 0);
      if (pending > 0) pages::SetText(friends, "Remaining/tfRemaining", std::to_string(pending));
    }
  } else {
    login->text = LocaleText("login");
    if (friends) pages::SetActive(friends, "Remaining", false);
  }
  // The text assigned in either branch above is followed by this one call, which must stay after
  // both.
  login->ApplyParameters();
  if (engine::Node* facebook = FacebookItem.Get()) facebook->SetActive(false);
  if (friends) friends->SetActive(true);
}

void UIStartPage::RefreshSpinWheelButton() {
  engine::Node* badge = pages::Find(GetNode(), "AnchorBottomLeft/btSpinWheel/Remaining");
  if (!badge) return;
  // Read from the profile at each call, so this has to run again whenever the number of extra
  // spins changes. Zero hides the badge and leaves its text alone.
  const int spins = PlayerPersistentData::Instance()->ExtraSpin();
  badge->SetActive(spins > 0);
  if (spins > 0) pages::SetText(badge, "tfRemaining", std::to_string(spins));
  if (UIRoot* root = UIRoot::Instance())
    root->SetupWheelButtonBounce(pages::Find(GetNode(), "AnchorBottomLeft/btSpinWheel"));
}

void UIStartPage::RefreshVideoButton() {
  if (engine::Node* coins = FreeCoinsItem.Get()) {
    if (UIButton* button = coins->Get<UIButton>()) button->State(UIButton::StateType::Normal);
  }
}

void UIStartPage::Signal_OnSnapXChanged(UIScroller* scroller) {
  UIPageIndicators* dots = scrollerDots.Get();
  if (!dots || !scroller) return;
  // Turns the snap position into a dot: with four cards, moving from snap 3 to snap 2 goes from
  // dot 0 to dot 1. A result outside the row is ignored by SetSelected.
  dots->SetSelected(tiersCount - scroller->snapX() - 1);
}

void UIStartPage::Click() { pages::Click(); }

void UIStartPage::Navigate(std::string_view page) {
  if (!pages::ButtonsCanWork()) return;
  // The names are copied into strings because the routine outlives this call, and a string_view
  // parameter could by then point at text that is gone.
  StartRoutine(GoToNextPage(std::string(page), false, std::string(kStartPage)), "GoToNextPage");
}

// Leaves the page in a fixed order: click, announce the exit, wait frame by frame for the
// animations, switch, then announce the arrival. The strings are taken by value so that they live
// in the routine's own frame across the waits.
engine::Routine UIStartPage::GoToNextPage(std::string nextPage, bool, std::string prevPage) {
  Click();
  pages::PageExiting(kStartPage, nextPage);
  while (!pages::AnimationsDone()) co_await engine::NextFrame();
  UIManager* ui = uiManager.Get();
  // These three open over the start page as popups; any other name replaces the page. A new popup
  // has to be added to this test, or it would be sent to GoToPage.
  if (nextPage == kWheelPopup || nextPage == kOptionsPopup || nextPage == kFBFriendsPopup) {
    ui->PushPopup(nextPage, true);
  } else {
    ui->GoToPage(nextPage);
  }
  pages::PageChanged(nextPage, prevPage);
  pages::SetLastPageShown(prevPage);
}

engine::Routine UIStartPage::AnimationReset() {
  if (UIRoot* root = UIRoot::Instance()) root->ShowRewardBar(false, true);
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->OnResetStartPageNavBar(UIEnterExitAnimations::AnimationType::ExitNavBar);
  }
  if (UIPage* page = uiManager->ActivePage()) {
    page->GetNode()->Broadcast(engine::Name("ResetEnterExitAnimation"),
                               engine::ArgOf(UIEnterExitAnimations::AnimationType::FadeOut));
  }
  // The resets go out first, and the arrival is announced four frame ends later.
  // kFirstArrivalToken fills the place where GoToNextPage gives the name of the page left behind.
  for (int i = 0; i < 4; ++i) co_await engine::EndOfFrame();
  pages::PageChanged(kStartPage, kFirstArrivalToken);
}

void UIStartPage::Signal_OnPlayRelease(UIButton*) {
  if (!pages::ButtonsCanWork()) return;
  // A first-time player skips the garage and goes straight into a run. Others go to the garage,
  // and on both ways kFirstTimePlayAlphaVer is set to 0.
  if (PlayerPersistentData::Instance()->FirstTimePlaying()) {
    StartRoutine(PlayTask(0), "PlayTask");
    return;
  }
  pages::SetupBackground(0);
  Navigate(kGaragePage);
  EncryptedPlayerPrefs::SetInt(kFirstTimePlayAlphaVer, 0);
}

void UIStartPage::OnSpacePressed() {
  // A key reaches the page only when a tap could: no popup in front and the input on.
  UIManager* ui = uiManager.Get();
  if (!ui || ui->disableInputs || ui->PopupsInStack() > 0 || unlocking) return;
  // The handler does not read its button argument, so null is fine here. PlayButtonReleased could
  // not be used this way: it needs a button to tell the tier.
  Signal_OnPlayRelease(nullptr);
}

// Climbs from the button through its parents to the first node with a UITierItem, so it works for
// a button at any depth in a card. A null button, or one outside the cards, gives -1, which the
// callers test before using the result as an index.
int UIStartPage::TierOf(const UIButton* button) const {
  for (engine::Node* node = button ? button->GetNode() : nullptr; node; node = node->Parent()) {
    if (const UITierItem* item = node->Get<UITierItem>()) return item->TierId();
  }
  return -1;
}

void UIStartPage::PlayButtonReleased(UIButton* button) {
  const int tier = TierOf(button);
  // Navigate tests ButtonsCanWork as well, but too late for this method: the environment would
  // already have been changed by a tap that is then refused.
  if (tier < 0 || !pages::ButtonsCanWork()) return;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (profile->IsParkingLotLocked(tier)) return;
  if (TorvaneEnvironment* environment = environmentManager.Get()) {
    environment->currentEnvironment = TorvaneGameplay::EnvironmentFromIdx(tier);
  }
  if (profile->FirstTimePlaying()) {
    // The first run takes place in Europe whichever card was tapped. A tap on tier 2 first sets
    // that tier's environment, then tells the tutorial of the change and puts Europe in its place;
    // tier 0 needs no such step.
    if (tier != 0) {
      if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance()) tutorial->LocationAndCarChanged(true);
      if (TorvaneEnvironment* environment = environmentManager.Get()) {
        environment->currentEnvironment = torvane::Environments::Europe;
      }
    }
    StartRoutine(PlayTask(0), "PlayTask");
    return;
  }
  pages::SetupBackground(tier);
  Navigate(kGaragePage);
  EncryptedPlayerPrefs::SetInt(kFirstTimePlayAlphaVer, 0);
  // Leaderboards are numbered from 1 here, so tier 0 asks for board 1. The empty callback means
  // this page does nothing with the answer.
  if (PlayFabManager* cloud = PlayFabManager::Instance()) cloud->GetLeaderBoard(tier + 1, [] {});
}

void UIStartPage::ClickAreaReleased(UIButton* button) {
  const int tier = TierOf(button);
  if (tier < 0) return;
  // A tap anywhere on a locked card counts as a tap on its buy button. BuyTierReleased finds the
  // tier again by climbing from that button; if the card has none, the null gives -1 and nothing
  // is bought.
  if (PlayerPersistentData::Instance()->IsParkingLotLocked(tier)) {
    if (tier < static_cast<int>(tiers.size())) {
      if (UITierItem* item = tiers[static_cast<size_t>(tier)].Get()) BuyTierReleased(item->BuyButton.Get());
    }
    return;
  }
  PlayButtonReleased(button);
}

engine::Routine UIStartPage::PlayTask(int) {
  EncryptedPlayerPrefs::SetInt(kFirstTimePlayAlphaVer, 0);
  pages::PageExiting(kStartPage, kFirstRunToken);
  if (PlSocialApiManager* social = PlSocialApiManager::Instance()) {
    if (const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance()) {
      social->GetScoresForIngame(data->GetLeaderboardId(0));
    }
  }
  // The wait gives the exit announced above time to play before the level load starts. The
  // gameplay manager is fetched after it, so one that has gone in the meantime ends the routine.
  co_await engine::Seconds(TorvaneUITransitionManager::changePageDelay);
  TorvaneGameplay* gameplay = gameplayManager.Get();
  if (!gameplay) co_return;
  // Must be set before LoadNewLevel, since LevelLoaded ignores a load that finds it false. It
  // comes after the null test so that a failed start leaves no flag behind for some later load.
  firstRunPending = true;
  gameplay->ReactivatePlayer();
  gameplay->LoadNewLevel(false);
  // A missing key reads as 1, so the missions are updated on the first start and the stored 0
  // keeps that from happening again.
  if (EncryptedPlayerPrefs::GetInt(kFirstTimeGameStartID, 1) == 1) {
    if (TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance()) missions->UpdateActiveMissions(true);
    EncryptedPlayerPrefs::SetInt(kFirstTimeGameStartID, 0);
  }
}

void UIStartPage::LevelLoaded() {
  // Level loads that PlayTask did not ask for are ignored. Clearing the flag next makes the
  // hand-over below happen once for each request.
  if (!firstRunPending) return;
  firstRunPending = false;
  pages::SetupBackground(0);
  PlayerPersistentData::Instance()->SaveFirstTimePlayed();
  // The page is passed as a parameter and not captured: the routine's frame keeps its parameters,
  // while captures live in the lambda object, which is gone once this statement ends.
  StartRoutine(
      [](UIStartPage* page) -> engine::Routine {
        while (!pages::AnimationsDone()) co_await engine::NextFrame();
        TorvaneGameplay* gameplay = page->gameplayManager.Get();
        // The first car is read by index just below, so an empty list has to stop here.
        if (!gameplay || gameplay->Cars_EU.empty()) co_return;
        pages::PreparePlayerCar(*gameplay, gameplay->Cars_EU[0], gameplay->Cars_EU[0]);
        if (UIRoot* root = UIRoot::Instance()) {
          if (engine::Node* light = root->GameLight()) light->SetActive(false);
          if (engine::Node* light = root->GarageLight()) light->SetActive(false);
        }
        pages::EnterRunDirectly(*gameplay);
      }(this),
      "StartPlayImmediatly");
}

// Checks everything that can refuse a purchase before the unlock animation starts; the charge
// itself is made in UnlockTierTask. While one unlock is running, further taps are dropped, on
// other cards too.
void UIStartPage::BuyTierReleased(UIButton* button) {
  const int tier = TierOf(button);
  if (tier < 0 || unlocking) return;
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  if (!loader) return;
  const auto& prices = loader->GetTiersBuyFor();
  const auto& currencies = loader->GetTiersCurrencies();
  const auto& comingSoon = loader->GetTiersComingSoon();
  // Prices and currencies must both reach this tier, as both are indexed below. The coming-soon
  // list may be shorter: a tier past its end counts as not merely announced.
  if (tier >= static_cast<int>(prices.size()) || tier >= static_cast<int>(currencies.size())) return;
  // A price of 0 or less means the location is not for sale, nor is one that is only announced.
  const int cost = static_cast<int>(prices[static_cast<size_t>(tier)]);
  if (cost <= 0 || (tier < static_cast<int>(comingSoon.size()) && comingSoon[static_cast<size_t>(tier)])) return;
  const auto currency = currencies[static_cast<size_t>(tier)];
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (!profile->CanAfford(currency, static_cast<float>(cost))) {
    // The argument picks the currency the message is about: 1 for SecondCurrency, 0 for any other.
    pages::ShowNotEnough(currency == torvane::CurrencyType::SecondCurrency ? 1 : 0);
    return;
  }
  if (!profile->IsParkingLotLocked(tier)) return;
  StartRoutine(UnlockTierTask(tier), "UnlockTierTask");
}

// Plays the lock's animation first and charges after it. If the page is disabled during the wait,
// OnDisable clears the flag and redraws the cards.
engine::Routine UIStartPage::UnlockTierTask(int tier) {
  UITierItem* item = tier < static_cast<int>(tiers.size()) ? tiers[static_cast<size_t>(tier)].Get() : nullptr;
  if (!item) co_return;
  engine::Node* buy = pages::Find(item->LockedArea.Get(), "btBuyTier");
  // Hidden by hand for the length of the animation. The later Initialize calls, here or through
  // UpdateTierScroller, bring the card back in line with the profile.
  if (buy) buy->SetActive(false);
  unlocking = true;
  pages::ReplayAnimation(item->LockAnimationUnlock.Get());
  co_await engine::EndOfFrame();
  // The idle bump is switched off one frame end after the unlock animation has been started.
  if (engine::Node* bump = item->LockAnimationBump.Get()) bump->SetActive(false);
  co_await engine::Seconds(kUnlockSeconds);
  // From here on there is no further wait, so the charge, the unlock and the save run in one go
  // and the routine cannot be suspended between them.
  unlocking = false;
  // The balance may have changed meanwhile: test again before charging, and charge nothing on refusal.
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const int cost = static_cast<int>(loader->GetTiersBuyFor()[static_cast<size_t>(tier)]);
  const auto currency = loader->GetTiersCurrencies()[static_cast<size_t>(tier)];
  // If a price is 500 and the balance fell to 300 during the animation, the card is redrawn still
  // locked and the shortage is shown. If the tier was unlocked meanwhile, the card is redrawn with
  // no message.
  if (!profile->IsParkingLotLocked(tier) || !profile->CanAfford(currency, static_cast<float>(cost))) {
    item->Initialize(tier);
    if (profile->IsParkingLotLocked(tier)) {
      pages::ShowNotEnough(currency == torvane::CurrencyType::SecondCurrency ? 1 : 0);
    }
    co_return;
  }
  const std::string name = LocaleText(UITierItem::GetTitleCodeFromId(tier));
  profile->BuyItem(currency, static_cast<float>(cost),
                   {.showPopup = true,
                    .titleText = LocaleText("popup_amazing"),
                    .descriptionText = LocaleText("popup_unlocked_tier"),
                    .itemBougth = PlayerPersistentData::ItemBought::ParkingLot,
                    .itemName = name});
  // The unlock has to be in the profile before the saves, so that they include it, and before
  // Initialize, which redraws the card from the new state.
  profile->UnlockParkingLot(tier);
  profile->SaveCars();
  profile->Save(true);
  item->Initialize(tier);
  pages::UpdateCurrenciesItem();
}

void UIStartPage::Signal_OnSpinWheelRelease(UIButton*) { Navigate(kWheelPopup); }
void UIStartPage::Signal_OnHighscoresRelease(UIButton*) { Navigate(kRankingsPage); }
void UIStartPage::Signal_OnOptionsRelease(UIButton*) {
  // The options button clicks on its own as well as through the way to the popup: it is heard twice.
  Click();
  Navigate(kOptionsPopup);
}

void UIStartPage::Signal_OnFreeCoinsRelease(UIButton*) {
  Click();
  if (TorvaneCoinsService* coins = TorvaneCoinsService::Instance()) coins->OnFreeCoinsSelected();
  // A drag of the cards that the tap began ends here, on the card it had reached.
  if (UIScroller* scroller = tierScroller.Get(); scroller && scroller->IsDragging()) {
    // The drag flag is cleared before easing to the current snap position, so the scroller is no
    // longer being dragged when it starts to settle.
    scroller->IsDragging(false);
    scroller->easeToSnapX(scroller->snapX());
  }
}

void UIStartPage::Signal_OnFBLoginRelease(UIButton*) {
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (!social || social->IsLoggedIn()) return;
  ShowLoadingPopup();
  // The login may end after the page has gone. The callback holds a reference it can test, where a
  // captured `this` could be left dangling.
  engine::Ref<UIStartPage> self(this);
  // Success, failure or error: the loading popup gives way to the daily bonus, which it held back.
  social::LogInAndHandOff([self](bool) {
    if (UIStartPage* page = self.Get()) {
      page->UpdateFacebookButtonText(false);
      page->HideLoadingPopup();
    }
  });
}

void UIStartPage::Signal_OnInviteFBFriendsRelease(UIButton*) {
  if (AnalyticController* analytics = AnalyticController::s_Instance()) analytics->LogClickFbFriends();
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  // With a login the friends popup opens at once; otherwise the login sequence runs first and the
  // popup follows only on success. Navigate tests ButtonsCanWork at that later moment, so the
  // popup can still be refused.
  if (social && social->IsLoggedIn()) {
    Navigate(kFBFriendsPopup);
  } else if (UIRoot* root = UIRoot::Instance()) {
    engine::Ref<UIStartPage> self(this);
    root->ShowFBLoginSequence([self](bool success) {
      if (UIStartPage* page = self.Get(); page && success) page->Navigate(kFBFriendsPopup);
    });
  }
}

void UIStartPage::Signal_OnHelpWebRelease(UIButton*) {
  Click();
  if (UIRoot* root = UIRoot::Instance()) root->OpenHelpPopup();
}

void UIStartPage::Signal_OnHighScoresWebRelease(UIButton*) {
  Click();
  pages::OpenPopup(kHighscoresPopup);
}

void UIStartPage::Signal_OnMoreGamesRelease(UIButton*) {
  Click();
  platform::Device* device = GetAppServices().device;
  // With no device service or no address set, the tap still clicks but leaves just a line in the
  // log.
  if (device && !moreGamesUrl.empty()) {
    device->OpenUrl(moreGamesUrl);
  } else {
    engine::Log::Info("UIStartPage: no page of more games to open");
  }
}

namespace {

/// The news label's colour from its button's colour modifier, re-applied.
void NewsLabelColor(UITextField* label, bool hover) {
  if (!label) return;
  const engine::Node* parent = label->GetNode()->Parent();
  const UIButtonsColorModified* colours = parent ? parent->Get<UIButtonsColorModified>() : nullptr;
  // Without a colour modifier on the label's parent there is no colour to take, and the label
  // keeps the one it has.
  if (!colours) return;
  label->color = hover ? colours->onHover : colours->normal;
  label->ApplyParameters();
}

}  // namespace

void UIStartPage::Signal_OnNewsPressed(UIButton*) { NewsLabelColor(newsIconText.Get(), true); }

void UIStartPage::Signal_OnNewsRelease(UIButton*) {
  Click();
  NewsLabelColor(newsIconText.Get(), false);
  // A board that fails to open is logged and nothing more: the button is refreshed below in either
  // case.
  if (engine::Status shown = KVX::Pellora::PLUtilsBindings::ShowBoard(); !shown) {
    engine::Log::Warning("UIStartPage: the news board did not open: {}", shown.Error());
  }
  UpdateNewsfeedButton();
  // Repeated because UpdateNewsfeedButton has just painted the label white at full or reduced
  // alpha; this puts the modifier's normal colour back.
  NewsLabelColor(newsIconText.Get(), false);
}

// Without any news the button is disabled, and a missing news service counts as none. Otherwise it
// is enabled, and the badge depends on the unread number: 5 items with 2 unread show "2", while 5
// with none unread show no badge.
void UIStartPage::UpdateNewsfeedButton() {
  const TorvaneNewsIntegration* news = TorvaneNewsIntegration::Instance();
  const int total = news ? news->TotalNews() : 0;
  const int unread = news ? news->UnreadNews() : 0;
  if (total <= 0) {
    SetNewsButtonState(static_cast<int>(UIButton::StateType::Disabled));
    return;
  }
  SetNewsButtonState(static_cast<int>(UIButton::StateType::Normal));
  engine::Node* item = NewsItem.Get();
  // The number is hidden first and shown again only for unread items, so a count from an earlier
  // refresh does not linger.
  pages::SetActive(item, "Notification/tfNotification", false);
  if (unread > 0) {
    if (engine::Node* badge = newsBadge.Get()) badge->SetActive(true);
    pages::SetActive(item, "Notification/tfNotification", true);
    pages::SetText(item, "Notification/tfNotification", std::to_string(unread));
  } else if (engine::Node* badge = newsBadge.Get()) {
    badge->SetActive(false);
  }
}

void UIStartPage::SetNewsButtonState(int state) {
  const auto type = static_cast<UIButton::StateType>(state);
  if (engine::Node* item = NewsItem.Get()) {
    if (UIButton* button = item->Get<UIButton>()) button->State(type);
  }
  const bool normal = type == UIButton::StateType::Normal;
  if (type == UIButton::StateType::Disabled) {
    // UpdateNewsfeedButton returns right after disabling the button, so the badge has to be hidden
    // here.
    if (engine::Node* badge = newsBadge.Get()) badge->SetActive(false);
  }
  // Only Normal and Disabled have colours of their own: icon and label go to alpha 1 or 0.6, the
  // black stroke to 1 or 0.55. Any other state keeps the present colours, though the texts are
  // still re-applied below.
  if (normal || type == UIButton::StateType::Disabled) {
    const float alpha = normal ? 1.0f : 0.6f;
    if (engine::SpriteRenderer* icon = newsIconRenderer.Get()) icon->color = engine::Color(1, 1, 1, alpha);
    if (UITextField* label = newsIconText.Get()) label->color = engine::Color(1, 1, 1, alpha);
    if (UITextField* stroke = newsIconStroke.Get()) stroke->color = engine::Color(0, 0, 0, normal ? 1.0f : 0.55f);
  }
  // Comes after the colours are set, so that both text fields are re-applied with their new
  // values.
  if (UITextField* stroke = newsIconStroke.Get()) stroke->ApplyParameters();
  if (UITextField* label = newsIconText.Get()) label->ApplyParameters();
}
