/*
 * Fills a location card from the configuration, the profile and the locale texts, and switches it
 * between its playable and its locked look. Initialize does the whole job for one tier: pictures,
 * texts, price and level, then which nodes are active. It sets the lock and play nodes both ways,
 * so running it again after an unlock turns the card over. PlacePrizeIcons is its layout step and
 * depends on the label text already being in place. HoldLockBump stands apart: it touches only the
 * lock's animation and has to be called repeatedly while a hold lasts.
 */
#include "game/pages/start/ui_tier_item.h"

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/pages/common/page_services.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/text/ui_text_field.h"

#include <array>
#include <cmath>

TORVANE_REGISTER(UITierItem);

void UITierItem::Describe(engine::TypeInfo<UITierItem>& type) {
  type.Field("tfTitle", &UITierItem::tfTitle)
      .Field("tfDescription", &UITierItem::tfDescription)
      .Field("tfButtonLabel", &UITierItem::tfButtonLabel)
      .Field("BuyButton", &UITierItem::BuyButton)
      .Field("btPlay", &UITierItem::btPlay)
      .Field("btClickArea", &UITierItem::btClickArea)
      .Field("tierIcon", &UITierItem::tierIcon)
      .Field("tierSnapshot", &UITierItem::tierSnapshot)
      .Field("LockedArea", &UITierItem::LockedArea)
      .Field("LockAnimationBump", &UITierItem::LockAnimationBump)
      .Field("LockAnimationUnlock", &UITierItem::LockAnimationUnlock)
      .Field("tfLockedTitle", &UITierItem::tfLockedTitle)
      .Field("tfLockedDescription", &UITierItem::tfLockedDescription)
      .Field("tfLockedBuyFor", &UITierItem::tfLockedBuyFor)
      .Field("tfLockedLevel", &UITierItem::tfLockedLevel)
      .Field("tfTierPrice", &UITierItem::tfTierPrice)
      .Field("tiersIcons", &UITierItem::tiersIcons)
      .Field("tiersSnap", &UITierItem::tiersSnap);
}

// Initialize leaves the unlock animation's node alone, so it stays off until something else
// switches it on.
void UITierItem::OnBegin() {
  if (engine::Node* unlock = LockAnimationUnlock.Get()) unlock->SetActive(false);
}

namespace {

// Whether a clip poses its objects at `time` as it does at its start: every animated channel the same.
bool PosedAsAtStart(const engine::AnimationClip& clip, float time) {
  for (const engine::ClipTrack& track : clip.Tracks()) {
    for (size_t channel = 0; channel < track.channels.size(); ++channel) {
      // Bit n of the mask stands for channel n: a mask of 5 compares channels 0 and 2 and skips
      // channel 1.
      if (!(track.mask & (1u << channel))) continue;
      const engine::Curve& curve = track.channels[channel];
      // The tolerance absorbs float rounding in the evaluated curves, which an exact comparison
      // would take for movement.
      if (std::abs(curve.Evaluate(time) - curve.Evaluate(0)) > 1e-5f) return false;
    }
  }
  return true;
}

}  // namespace

// Nothing remembers the hold between calls: a call that finds the bump in mid-swing leaves it
// running, and a later call has to stop it. A single call with false sets each state back to speed
// 1. An inactive lock, as on an unlocked card, is left alone.
void UITierItem::HoldLockBump(bool hold) {
  engine::Node* bump = LockAnimationBump.Get();
  engine::Animation* animation = bump && bump->ActiveInHierarchy() ? bump->Get<engine::Animation>() : nullptr;
  if (!animation) return;
  for (const std::unique_ptr<engine::AnimationState>& state : animation->States()) {
    const float length = state->Length();
    // A clip without length runs at speed 1 even during a hold, which also keeps a zero divisor
    // out of the fmod below.
    if (!hold || length <= 0) {
      state->SetSpeed(1);
      continue;
    }
    // The loop begins at rest: the lock waits there once it is still, at once or when a bump under way has ended.
    if (state->Speed() == 0 || !PosedAsAtStart(state->Clip(), std::fmod(state->Time(), length))) continue;
    // Back at time 0, the loop later resumes from its beginning. Sample applies that pose at once,
    // and the zero speed tells the next call that this state is already held.
    state->SetTime(0);
    state->SetSpeed(0);
    animation->Sample();
  }
}

// Ids outside 0 to 3 fall back to the first title, so 4 gives "europeanCarsTitle". The view points
// at string literals and stays valid after the call.
std::string_view UITierItem::GetTitleCodeFromId(int id) {
  static constexpr std::array<std::string_view, 4> kTitles{"europeanCarsTitle", "orientalCarsTitle",
                                                           "americanCarsTitle", "muscleCarsTitle"};
  return id >= 0 && id < 4 ? kTitles[static_cast<size_t>(id)] : kTitles[0];
}

namespace {

// A negative index or one past the end gives `fallback`. T is deduced from both arguments, so the
// fallback must have exactly the element type, hence 0.0f and the typed empty pointer in the calls
// below.
template <class T>
T At(const std::vector<T>& list, int index, T fallback) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : fallback;
}

}  // namespace

void UITierItem::Initialize(int id) {
  tierId = id;
  if (engine::SpriteRenderer* icon = tierIcon.Get()) {
    // Without a sprite for this tier the renderer keeps the one it has.
    if (auto sprite = At(tiersIcons, id, std::shared_ptr<engine::Sprite>())) icon->sprite = sprite;
  }
  if (engine::SpriteRenderer* snapshot = tierSnapshot.Get()) {
    if (auto sprite = At(tiersSnap, id, std::shared_ptr<engine::Sprite>())) snapshot->sprite = sprite;
  }
  ShowText(tfTitle.Get(), LocaleText(GetTitleCodeFromId(id)));
  // The description keys count from 1 while tiers count from 0: tier 0 reads "description_tier_1".
  ShowText(tfDescription.Get(), LocaleText("description_tier_" + std::to_string(id + 1)));
  ShowText(tfButtonLabel.Get(), LocaleText("btPlay"));
  ShowText(tfLockedTitle.Get(), LocaleText("unlock_tier_prefix"));
  ShowText(tfLockedDescription.Get(), LocaleText("unlock_tier_postfix"));

  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  // Without a loader, or for a tier beyond the configured lists, price and level are 0, and a
  // price of 0 hides the buy button further down.
  const float price = loader ? At(loader->GetTiersBuyFor(), id, 0.0f) : 0.0f;
  const float level = loader ? At(loader->GetTiersPlayerLevelThreshold(), id, 0.0f) : 0.0f;
  const std::string priceText = pages::ShortNumber(price);
  const std::string levelText = pages::ShortNumber(level);
  ShowText(tfLockedBuyFor.Get(), LocaleText("buy_for") + " " + priceText + " " + LocaleText("diamonds") + " " +
                                     LocaleText("or") + " " + LocaleText("unlock_specials_prefix") + " " + levelText +
                                     " " + LocaleText("unlock_tier_postfix"));
  if (UIButton* buy = BuyButton.Get()) pages::SetActive(buy->GetNode(), "coin", false);
  ShowText(tfLockedLevel.Get(), levelText);
  ShowText(tfTierPrice.Get(), priceText);
  PlacePrizeIcons();

  // The lock area and the two play buttons are always opposites, so a locked card offers no way to
  // play.
  const bool locked = PlayerPersistentData::Instance()->IsParkingLotLocked(id);
  if (engine::Node* area = LockedArea.Get()) area->SetActive(locked);
  if (UIButton* play = btPlay.Get()) play->GetNode()->SetActive(!locked);
  if (UIButton* click = btClickArea.Get()) click->GetNode()->SetActive(!locked);
  const auto currency = loader ? At(loader->GetTiersCurrencies(), id, torvane::CurrencyType::SecondCurrency)
                               : torvane::CurrencyType::SecondCurrency;
  // A price that is not offered shows no buy button at all.
  if (engine::Node* area = LockedArea.Get()) {
    pages::SetActive(area, "btBuyTier", price > 0);
    if (currency == torvane::CurrencyType::FirstCurrency)
      pages::SetActive(area, "btBuyTier/btBuyTierbtn/diamond", false);
  }
  if (engine::Node* bump = LockAnimationBump.Get()) bump->SetActive(locked);
}

void UITierItem::PlacePrizeIcons() {
  UIButton* buy = BuyButton.Get();
  if (!buy) return;
  engine::Node* label = buy->GetNode()->FindChild("tfTextfield");
  if (!label) return;
  const UITextField* field = label->Get<UITextField>();
  const size_t characters = field ? field->text.size() : 0;
  // Half the text's estimated width plus a gap of 0.4: three characters give 3 * 0.2 * 0.5 + 0.4 =
  // 0.7 to the right of the label's position.
  const float distance = static_cast<float>(characters) * kCharWidth * 0.5f + 0.4f;
  // Both icons get the same x, whichever of them is shown; their y and z stay as they are.
  for (std::string_view name : {"coin", "diamond"}) {
    if (engine::Node* icon = buy->GetNode()->FindChild(name)) {
      engine::Vec3 position = icon->LocalPosition();
      position.x = label->LocalPosition().x + distance;
      icon->SetLocalPosition(position);
    }
  }
}
