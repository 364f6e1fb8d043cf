#include "game/hud/ranks/ui_rank_feedback_popup.h"

#include "engine/animation/tween_system.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/hud/hud_text.h"
#include "game/hud/reward/ui_reward_page.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/text/ui_text_field.h"

#include <charconv>

TORVANE_REGISTER(UIRankFeedbackPopup);

namespace {
using engine::Name;

constexpr float kBonusCloseDelay = 0.75f;
constexpr float kDiamondsCloseDelay = 0.4f;

void SetLabel(UITextField* field, const std::string& text) {
  if (!field) return;
  field->text = text;
  field->ApplyParameters();
}

void SetActive(engine::Node* node, bool active) {
  if (node) node->SetActive(active);
}

int ParseInt(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

/// The diamonds a level-up to `level` gives, with the configuration's defaults (first 1, 1 more every 10 levels).
int LevelUpDiamonds(int level) {
  // TODO: TorvaneConsumableBonusManager::GetDiamondsForLevelUp once the progression's bonus manager lands.
  return 1 + level / 10;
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

void UIRankFeedbackPopup::OnCreate() {
  if (engine::Node* share = GetNode()->FindChild("content/ShareButton")) shareButton = share->Get<UIButton>();
}

void UIRankFeedbackPopup::OnEnable() {
  SetLabel(collectButtonText.Get(), hud::Translate("collect"));
  SetLabel(shareButtonText.Get(), hud::Translate("share"));
  if (UIButton* share = shareButton.Get()) {
    share->State(UIButton::StateType::Normal);
    const engine::BoxCollider2D* area = share->GetNode()->Get<engine::BoxCollider2D>();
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
  SetLabel(greatText.Get(), titleText);
  SetLabel(youWinText.Get(), descrText);
  levelUpDiamonds = ParseInt(num);
  SetLabel(numText.Get(), hud::FormatNumber(levelUpDiamonds));
  ActivateSharedButton(shareActive);
}

void UIRankFeedbackPopup::ActivateSharedButton(bool value) {
  if (shareButton) shareButton->GetNode()->SetActive(value);
  SetActive(FBIcon.Get(), value);
  SetActive(FBIconGhost.Get(), false);
}

void UIRankFeedbackPopup::setBonusAlpha(float newAlpha) {
  if (engine::SpriteRenderer* sprite = bonusSprite.Get()) sprite->color.a = newAlpha;
}

void UIRankFeedbackPopup::StartFireworks() {
  // TODO: 25 fireworks at the child "fireworks" once the fireworks player is reachable from the popups.
}

void UIRankFeedbackPopup::Signal_OnShow(UIPopup* /*popup*/) {
  pressed = false;
  if (engine::SpriteRenderer* sprite = bonusSprite.Get()) {
    if (engine::TweenSystem* tweens = GetWorld().Tweens()) tweens->Cancel(*sprite->GetNode());
    sprite->GetNode()->SetLocalScale(engine::Vec3(1));
  }
  setBonusAlpha(1);
  if (collectButtonText && collectButtonText->GetNode()->Parent())
    collectButtonText->GetNode()->Parent()->SetActive(true);
  // TODO: TorvaneConsumableBonusManager::IsConsumableBounsAvailable (not None nor OnlyDiamonds) and its texts and
  // picture once the progression's bonus manager lands; until then every level-up gives its diamonds.
  isBonusAvailable = false;
  SetActive(normalItem.Get(), !isBonusAvailable);
  SetActive(bonusItem.Get(), isBonusAvailable);
  if (levelUpDiamonds <= 0) {
    const PlayerPersistentData* profile = PlayerPersistentData::Instance();
    levelUpDiamonds = LevelUpDiamonds(profile ? profile->Level() : 1);
    SetLabel(numText.Get(), hud::FormatNumber(levelUpDiamonds));
  }
}

void UIRankFeedbackPopup::Signal_OnExit(UIPopup* /*popup*/) {
  // TODO: clear the fireworks once the fireworks player is reachable from the popups.
}

void UIRankFeedbackPopup::Signal_OnCollectRelease(UIButton* /*button*/) {
  if (pressed) return;
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  if (collectButtonText && collectButtonText->GetNode()->Parent())
    collectButtonText->GetNode()->Parent()->SetActive(false);
  if (engine::SpriteRenderer* sprite = bonusSprite.Get(); sprite && GetWorld().Tweens()) {
    engine::TweenSystem& tweens = *GetWorld().Tweens();
    tweens.Scale(*sprite->GetNode(), engine::Vec3(1.6f), 0.5f, {.ease = engine::Ease::OutBounce, .owner = this});
    tweens.Value(1.0f, 0.0f, 1.5f, [this](float alpha) { setBonusAlpha(alpha); },
                 {.ease = engine::Ease::OutCirc, .owner = this});
  }
  float delay = kDiamondsCloseDelay;
  if (isBonusAvailable) {
    // TODO: TorvaneConsumableBonusManager::TakeConsumableBonusReward once it lands.
    delay = kBonusCloseDelay;
  } else {
    // TODO: UIExpAnimation::StartDiamondsAnimation(levelUpDiamonds, diamond, 5, 0) once the shell's fly-ins land.
  }
  pressed = true;
  StartRoutine(CloseDelay(delay), Name("CloseDelay"));
}

engine::Routine UIRankFeedbackPopup::CloseDelay(float time) {
  co_await engine::Seconds(time);
  if (UIRewardPage* page = UIRewardPage::Active()) page->WillRankUp(false);
  // The diamonds layout credits the level's diamonds, as shown; the bonus layout only the pack it credited.
  if (!isBonusAvailable) {
    if (PlayerPersistentData* profile = PlayerPersistentData::Instance()) {
      profile->IncrementCurrency(torvane::CurrencyType::SecondCurrency, static_cast<float>(levelUpDiamonds));
    }
  }
  UIManager* ui = UIManager::Instance();
  // TODO: the garage's ShowParkingLotPopup and CanShowAdvicePopup follow-ups, the friends popup's invite check and
  // TorvaneUITransitionManager::ClosePopup once the pages and the shell land; until then the popup pops.
  if (ui) ui->PopPopup();
  // TODO: "AdvanceToNextPage" under the UI root when its advanceToNextPage is set, UIRoot's
  // PauseExperienceBarAnimation(false) and the LevelUp interstitial, once the shell and the ads wrapper land.
  levelUpDiamonds = 0;
}

void UIRankFeedbackPopup::Signal_OnShareRelease(UIButton* /*button*/) {
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  // TODO: the social network's log-in sequence, then SendFBMessage, once it exists.
}

void UIRankFeedbackPopup::SendFBMessage() {
  // TODO: TorvaneFacebookManager::Feed with "facebook_feed_share_rank" + the level once the social network exists;
  // its answer calls SuccessCallback.
}

void UIRankFeedbackPopup::SuccessCallback(bool success) {
  if (UIManager* ui = UIManager::Instance(); ui && ui->IsPopupInStack("LoadingPopup")) {
    ui->RemovePopupFromStack("LoadingPopup");
  }
  if (success) SendFBMessage();
}

void UIRankFeedbackPopup::OnBackButtonAction() {
  engine::Node* collect = GetNode()->FindChild("content/CollectButton");
  if (UIButton* button = collect ? collect->Get<UIButton>() : nullptr) button->onReleaseEvent.Invoke(button);
}
