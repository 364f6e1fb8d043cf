/*
 * Shows the reward for a passed level, pays it out when the player collects, and then hands over
 * to whatever comes next. SetText may supply the title and the diamond sum; Signal_OnShow then
 * picks the level and either the diamonds or the bonus layout, and that choice steers the rest.
 * Collecting credits a bonus at once, while diamonds are credited in CloseDelay after a short
 * wait, and neither is paid again if the level was prepaid. CloseDelay also closes the popup and
 * opens the garage's follow-up if one is due. Sharing is a side path that may go through a login
 * first and does not affect the reward.
 */
#include "game/hud/ranks/ui_rank_feedback_popup.h"

#include "engine/animation/tween_system.h"
#include "engine/base/log.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_fireworks.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/hud/hud_nodes.h"
#include "game/hud/hud_text.h"
#include "game/hud/reward/ui_reward_page.h"
#include "game/online/torvane_notification_manager.h"
#include "game/pages/garage/ui_garage_page.h"
#include "game/progression/bonuses/torvane_consumable_bonus_manager.h"
#include "game/progression/rank/torvane_rank_manager.h"
#include "game/progression/ui/ui_level_bar.h"
#include "game/services/torvane_interstitials_manager.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_exp_animation.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <charconv>

TORVANE_REGISTER(UIRankFeedbackPopup);

namespace {
using engine::Name;

// The bonus layout stays up a little longer after the press than the diamonds layout.
constexpr float kBonusCloseDelay = 0.75f;
constexpr float kDiamondsCloseDelay = 0.4f;

using hud::SetActive;

// Reads the leading digits only: "12abc" gives 12, and "1,500" gives 1, so the text must come
// without separators. Text that does not start with a number, or one too large for an int, gives
// 0.
int ParseInt(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

using torvane::ConsumableType;

/// The bonus layout's line for a bonus type, when its type alone says it.
std::optional<std::string> FixedBonusRewardKey(ConsumableType type) {
  switch (type) {
    case ConsumableType::GemsPack: return "gems_pack";
    case ConsumableType::CoinsPack: return "coins_pack";
    case ConsumableType::FuelPack: return "fuel_pack";
    case ConsumableType::FreeSpinsPack: return "free_spin_pack";
    case ConsumableType::FuelFreeze: return "fuel_freeze";
    case ConsumableType::Car: return "car_unlocked";
    // No value sends BonusRewardKey to the unlockable items for an answer, whereas the empty
    // string of the default case is itself the answer and ends the search.
    case ConsumableType::Other: return std::nullopt;
    default: return "";
  }
}

/// The content path of a bonus picture. The bonus manager names the pictures of the progression atlas bare; a bare
/// name loaded as a path would draw a whole texture over the popup.
std::string BonusPicturePath(const std::string& name) {
  // A name with '#' already points into an atlas and passes unchanged, while "gem" becomes
  // "sprites/progression.json#gem". An empty name stays empty, because Signal_OnShow tests for
  // that before loading.
  if (name.empty() || name.find('#') != std::string::npos) return name;
  return "sprites/progression.json#" + name;
}

void Fireworks(engine::Node* at, int count) {
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance(); fireworks && at) {
    fireworks->StartFireworksEffect(count, at);
  }
}
}  // namespace

void UIRankFeedbackPopup::Describe(engine::TypeInfo<UIRankFeedbackPopup>& type) {
  type.Field("numText", &UIRankFeedbackPopup::numText)
      .Field("youWinText", &UIRankFeedbackPopup::youWinText)
      .Field("greatText", &UIRankFeedbackPopup::greatText)
      .Field("collectButtonText", &UIRankFeedbackPopup::collectButtonText)
      .Field("shareButtonText", &UIRankFeedbackPopup::shareButtonText)
      .Field("diamond", &UIRankFeedbackPopup::diamond)
      .Field("FBIcon", &UIRankFeedbackPopup::FBIcon)
      .Field("FBIconGhost", &UIRankFeedbackPopup::FBIconGhost)
      .Field("normalItem", &UIRankFeedbackPopup::normalItem)
      .Field("bonusItem", &UIRankFeedbackPopup::bonusItem)
      .Field("bonusYouWinText", &UIRankFeedbackPopup::bonusYouWinText)
      .Field("bonusRewardText", &UIRankFeedbackPopup::bonusRewardText)
      .Field("bonusSprite", &UIRankFeedbackPopup::bonusSprite)
      .Handler("StartFireworks", &UIRankFeedbackPopup::StartFireworks)
      .Handler("Signal_OnShow", &UIRankFeedbackPopup::Signal_OnShow)
      .Handler("Signal_OnExit", &UIRankFeedbackPopup::Signal_OnExit)
      .Handler("Signal_OnCollectRelease", &UIRankFeedbackPopup::Signal_OnCollectRelease)
      .Handler("Signal_OnShareRelease", &UIRankFeedbackPopup::Signal_OnShareRelease)
      .Handler("OnBackButtonAction", &UIRankFeedbackPopup::OnBackButtonAction);
}

// Needs a successful FindCollaborators first, as that is what sets the bonus manager.
int UIRankFeedbackPopup::LevelUpDiamonds(int level) const { return bonuses->GetDiamondsForLevelUp(level); }

std::string UIRankFeedbackPopup::BonusRewardKey(ConsumableType type, int level) const {
  if (std::optional<std::string> fixed = FixedBonusRewardKey(type)) return *fixed;
  std::string key;
  const std::vector<torvane::Unlockable>& items = ranks->UnlockableItems();
  // The walk goes backwards without stopping, so the earliest match in the list wins: if items 2
  // and 5 both belong to the level, 5 sets the key first and 2 overwrites it. Without a match the
  // key stays empty.
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    if (item->rankLevel != level) continue;
    static constexpr std::array<const char*, 3> kKeys{"tier_unlocked", "car_unlocked", "special_vehicles"};
    // The category's number is the index into the key table, so the order of the keys must follow
    // the enum, and a new category needs a key of its own.
    key = kKeys[static_cast<size_t>(item->category)];
  }
  return key;
}

bool UIRankFeedbackPopup::FindCollaborators() {
  // The bonus manager stands for both collaborators, since they are stored together and only when
  // both were found.
  if (bonuses) return true;
  KVX::Core::Requirements required(*this);
  TorvaneConsumableBonusManager* levelBonuses =
      required(TorvaneConsumableBonusManager::Instance(), "TorvaneConsumableBonusManager");
  TorvaneRankManager* rank = required(TorvaneRankManager::Instance(), "TorvaneRankManager");
  // Leaving with nothing stored lets the next showing try the lookup again.
  if (!required.Complete()) return false;
  bonuses = levelBonuses;
  ranks = rank;
  return true;
}

void UIRankFeedbackPopup::OnCreate() {
  // A layout without this button leaves the reference empty, and the later uses test it.
  if (engine::Node* share = GetNode()->FindChild("content/ShareButton")) shareButton = share->Get<UIButton>();
}

void UIRankFeedbackPopup::OnEnable() {
  ShowText(collectButtonText.Get(), LocaleText("collect"));
  ShowText(shareButtonText.Get(), LocaleText("share"));
  if (UIButton* share = shareButton.Get()) {
    // A successful post disables the button, so each enabling makes it usable again.
    share->State(UIButton::StateType::Normal);
    const engine::BoxCollider2D* area = share->GetNode()->Get<engine::BoxCollider2D>();
    // The icons sit to the left of the button's position by 0.4 of its collider width: a button at
    // x 1 with a width of 2 puts them at 0.2. Without a collider they take the button's own x.
    // Their height and depth are kept.
    const float x = share->GetNode()->Position().x - 0.4f * (area ? area->Size().x : 0);
    for (engine::Node* icon : {FBIcon.Get(), FBIconGhost.Get()}) {
      if (!icon) continue;
      const engine::Vec3 at = icon->Position();
      icon->SetPosition(engine::Vec3(x, at.y, at.z));
    }
  }
  SetActive(FBIcon.Get(), true);
  SetActive(FBIconGhost.Get(), false);
}

void UIRankFeedbackPopup::SetText(const std::string& titleText, const std::string& descrText, const std::string& num,
                                  bool shareActive) {
  ShowText(greatText.Get(), titleText);
  ShowText(youWinText.Get(), descrText);
  // The sum is kept as a number because CloseDelay credits the same amount that is shown here. If
  // it comes out as 0, Signal_OnShow fills in the level's own sum.
  levelUpDiamonds = ParseInt(num);
  ShowText(numText.Get(), hud::FormatNumber(levelUpDiamonds));
  ActivateSharedButton(shareActive);
}

// The icon is switched separately from the button, so both have to follow the same value.
void UIRankFeedbackPopup::ActivateSharedButton(bool value) {
  if (shareButton) shareButton->GetNode()->SetActive(value);
  SetActive(FBIcon.Get(), value);
  SetActive(FBIconGhost.Get(), false);
}

void UIRankFeedbackPopup::setBonusAlpha(float newAlpha) {
  if (engine::SpriteRenderer* sprite = bonusSprite.Get()) sprite->color.a = newAlpha;
}

void UIRankFeedbackPopup::StartFireworks() { Fireworks(GetNode()->FindChild("fireworks"), 25); }

void UIRankFeedbackPopup::Signal_OnShow(UIPopup* /*popup*/) {
  // Without both managers the popup sets nothing up; on a first showing Signal_OnCollectRelease
  // then refuses the press too, since it tests the bonus manager.
  if (!FindCollaborators()) return;
  // Arms the collect button again for this showing.
  pressed = false;
  // The run's earnings are already in the profile: the bar behind the popup shows them, not the run's start.
  if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
  if (engine::SpriteRenderer* sprite = bonusSprite.Get()) {
    // Collecting leaves the icon enlarged and faded, perhaps with a tween still on it. That tween
    // is cancelled before the scale is reset, or it could go on changing it.
    if (engine::TweenSystem* tweens = GetWorld().Tweens()) tweens->Cancel(*sprite->GetNode());
    // The layout's scale is read on the first showing only. Reading it again later could take an
    // icon already grown by 1.6 for the normal size.
    if (!bonusIconScale) bonusIconScale = sprite->GetNode()->LocalScale();
    sprite->GetNode()->SetLocalScale(*bonusIconScale);
  }
  setBonusAlpha(1);
  // Brings back the collect button's node, which the previous press hid.
  if (collectButtonText && collectButtonText->GetNode()->Parent())
    collectButtonText->GetNode()->Parent()->SetActive(true);
  // The level the bar has just shown passing; the profile may be past it already.
  const PlayerPersistentData* shownProfile = PlayerPersistentData::Instance();
  const UIRoot* shell = UIRoot::Instance();
  const UILevelBar* bar = shell ? shell->LevelBar() : nullptr;
  // Everything below uses this level, and so does the payout, so the reward shown and the one
  // credited belong to the same level. The profile's level serves only when there is no bar.
  shownLevel = bar ? bar->ShownLevel() : shownProfile->Level();
  prepaid = false;
  const torvane::ConsumableBonus bonusOfLevel =
      bonuses->GetCurrentConsumableBonus(shownLevel).value_or(torvane::ConsumableBonus{});
  const torvane::ConsumableBonus* bonus = &bonusOfLevel;
  // Levels with no bonus or with diamonds only use the normal layout; any other type uses the
  // bonus layout.
  isBonusAvailable = bonus->type != ConsumableType::None && bonus->type != ConsumableType::OnlyDiamonds;
  SetActive(normalItem.Get(), !isBonusAvailable);
  SetActive(bonusItem.Get(), isBonusAvailable);
  if (isBonusAvailable) {
    ShowText(bonusYouWinText.Get(), "");
    ShowText(bonusRewardText.Get(), LocaleText(BonusRewardKey(bonus->type, shownLevel)));
    // A pack without a picture keeps the layout's own.
    const std::string picture = BonusPicturePath(TorvaneConsumableBonusManager::GetConsumableSprite(bonus->type));
    // An empty name is turned into a failed result, so it shares the path of a picture that could
    // not be loaded: the sprite in place is kept.
    auto loaded = picture.empty() ? engine::Result<std::shared_ptr<engine::Asset>>::Failure("no picture")
                                  : GetWorld().Assets().TryLoad(picture, engine::KeyOf<engine::Sprite>());
    if (engine::SpriteRenderer* sprite = bonusSprite.Get(); sprite && loaded) {
      sprite->sprite = std::static_pointer_cast<engine::Sprite>(loaded.Value());
    }
  }
  // A positive sum from SetText takes precedence; otherwise the level's sum is looked up and
  // shown.
  if (levelUpDiamonds <= 0) {
    levelUpDiamonds = LevelUpDiamonds(shownLevel);
    ShowText(numText.Get(), hud::FormatNumber(levelUpDiamonds));
  }
}

void UIRankFeedbackPopup::Signal_OnExit(UIPopup* /*popup*/) {
  // Clears the fireworks so that they do not outlast the popup.
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance()) fireworks->ClearFireworks();
}

void UIRankFeedbackPopup::Signal_OnCollectRelease(UIButton* /*button*/) {
  // The popup stays open during the close delay, so without this flag a second press would start a
  // second payout and a second close.
  if (pressed || !bonuses) return;
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  if (collectButtonText && collectButtonText->GetNode()->Parent())
    collectButtonText->GetNode()->Parent()->SetActive(false);
  if (engine::SpriteRenderer* sprite = bonusSprite.Get(); sprite && GetWorld().Tweens()) {
    engine::TweenSystem& tweens = *GetWorld().Tweens();
    // Growth starts from the stored layout scale, so a base of 0.5 ends at 0.8 however often the
    // popup has been shown.
    tweens.Scale(*sprite->GetNode(), bonusIconScale.value_or(engine::Vec3(1)) * 1.6f, 0.5f,
                 {.ease = engine::Ease::OutBounce, .owner = this});
    // The fade takes 1.5 seconds but the close starts after 0.75 at most, so the popup can be
    // closing before the icon is fully gone. Signal_OnShow sets alpha back to 1.
    tweens.Value(1.0f, 0.0f, 1.5f, [this](float alpha) { setBonusAlpha(alpha); },
                 {.ease = engine::Ease::OutCirc, .owner = this});
  }
  float delay = kDiamondsCloseDelay;
  // A level a run passed was paid with the run, by the reward page: the popup only shows its reward.
  prepaid = UIRewardPage::TakePaidLevelReward(shownLevel);
  if (isBonusAvailable) {
    // A bonus is credited at the press, unlike diamonds, and is skipped when the run has already
    // paid for this level.
    if (!prepaid) bonuses->TakeConsumableBonusReward(shownLevel);
    delay = kBonusCloseDelay;
  } else {
    UIRoot* root = UIRoot::Instance();
    if (UIExpAnimation* flyIns = root ? root->GetNode()->Get<UIExpAnimation>() : nullptr) {
      // The diamonds fly in now, while the profile receives them in CloseDelay.
      flyIns->StartDiamondsAnimation(levelUpDiamonds, diamond.Get(), 5, 0, prepaid);
    }
  }
  pressed = true;
  StartRoutine(CloseDelay(delay), Name("CloseDelay"));
}

engine::Routine UIRankFeedbackPopup::CloseDelay(float time) {
  // What follows runs after the wait and reads the popup's members then, so the sum, the layout
  // choice and the prepaid flag must stay unchanged until it is done.
  co_await engine::Seconds(time);
  if (UIRewardPage* page = UIRewardPage::Active()) page->WillRankUp(false);
  // The diamonds layout credits the level's diamonds, as shown; the bonus layout only the pack it credited.
  if (!isBonusAvailable && !prepaid) {
    // The currency call takes a float, which holds whole numbers exactly up to 16777216.
    PlayerPersistentData::Instance()->IncrementCurrency(torvane::CurrencyType::SecondCurrency,
                                                        static_cast<float>(levelUpDiamonds));
  }
  // Refreshed after the credit, so that the bar can show the new total.
  if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
  UIManager* ui = UIManager::Instance();
  TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
  UIPage* page = ui ? ui->ActivePage() : nullptr;
  // The garage is set only when it is the active page; on any other page both follow-up branches
  // are skipped. A garage also implies a UI manager, which is why those branches use it without a
  // test.
  UIGaragePage* garage =
      page && page->GetNode()->GetName() == kGaragePage ? page->GetNode()->Get<UIGaragePage>() : nullptr;
  // The garage's follow-ups open at once over the bare garage, so this popup goes without its exit choreography.
  if (garage && garage->ShowParkingLotPopup()) {
    ui->PopPopup();
    garage->GetNode()->Send(Name("ShowTierUnlockedPopup"), {}, true);
  } else if (garage && garage->CanShowAdvicePopup()) {
    ui->PopPopup();
    // Reached only when the parking lot popup is not due, so at most one follow-up opens per
    // close.
    garage->GetNode()->Send(Name("ShowAdvicePopup"));
  } else if (transitions && ui && ui->IsPopupInStack(kFBFriendsPopup)) {
    // With the friends popup in the stack, the check for accepted invites is handed to the close
    // as a callback instead of being run right here.
    transitions->ClosePopup([] {
      if (TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance()) gifts->CheckForInviteAccepted();
    });
  } else if (transitions) {
    transitions->ClosePopup();
  } else if (ui) {
    // Without a transition manager the popup is simply popped.
    ui->PopPopup();
  }
  if (UIRoot* root = UIRoot::Instance()) {
    // The page is told to advance only after the popup has been asked to close. The experience bar
    // is resumed whether or not the page advances.
    if (root->advanceToNextPage) root->GetNode()->Broadcast(Name("AdvanceToNextPage"));
    root->PauseExperienceBarAnimation(false);
  }
  if (TorvaneInterstitialsManager* gate = TorvaneInterstitialsManager::Instance()) {
    gate->TriggerInterstitial(TorvaneInterstitialsManager::LevelUp);
  }
  // Cleared last, after the sum has been credited. A leftover sum would be taken by the next
  // Signal_OnShow as one supplied for that showing, and the wrong amount would be shown and paid.
  levelUpDiamonds = 0;
}

void UIRankFeedbackPopup::Signal_OnShareRelease(UIButton* /*button*/) {
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (social && social->IsLoggedIn()) {
    SendFBMessage();
    return;
  }
  // The login answers later, when the popup may be gone, so the callback holds a reference it can
  // test instead of a bare pointer.
  engine::Ref<UIRankFeedbackPopup> self(this);
  if (UIRoot* root = UIRoot::Instance()) {
    root->ShowFBLoginSequence([self](bool success) {
      if (UIRankFeedbackPopup* popup = self.Get()) popup->SuccessCallback(success);
    });
  }
}

void UIRankFeedbackPopup::SendFBMessage() {
  TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (!social) return;
  const PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const std::string message = LocaleText("facebook_feed_share_rank") + std::to_string(profile->Level());
  engine::Log::Info("SHARE ON FACEBOOK PRESSED - {}", message);
  engine::Ref<UIRankFeedbackPopup> self(this);
  // Only a post that went out uses up the share of this showing: a failed one may be tried again.
  social->Feed(message, [self](bool posted) {
    UIRankFeedbackPopup* popup = self.Get();
    if (!popup || !posted) return;
    // The button stays disabled until OnEnable sets it back to normal.
    if (popup->shareButton) popup->shareButton->State(UIButton::StateType::Disabled);
    SetActive(popup->FBIcon.Get(), true);
    SetActive(popup->FBIconGhost.Get(), false);
  });
}

void UIRankFeedbackPopup::SuccessCallback(bool success) {
  // The loading popup is removed whether the login worked or not, so a failed login does not leave
  // it standing.
  if (UIManager* ui = UIManager::Instance(); ui && ui->IsPopupInStack(kLoadingPopup)) {
    ui->RemovePopupFromStack(kLoadingPopup);
  }
  if (success) SendFBMessage();
}

void UIRankFeedbackPopup::OnBackButtonAction() {
  engine::Node* collect = GetNode()->FindChild("content/CollectButton");
  // The back button fires the collect button's release event instead of closing the popup itself,
  // so it takes the same route as a tap and does not skip the reward. Without that button it does
  // nothing.
  if (UIButton* button = collect ? collect->Get<UIButton>() : nullptr) button->onReleaseEvent.Invoke(button);
}
