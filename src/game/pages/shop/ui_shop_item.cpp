/*
 * Handles one booster tile: it buys the booster, equips it, saves and shows the result. Whether
 * the tile is selected or purchased is not stored in a field but read back from which of its child
 * nodes are active, so showing or hiding those nodes changes the answers. A paid press runs
 * through TryBuying into OnBoosterPurchase, while the draw's prize takes the shorter path of
 * GivePrize; both end by asking the shop page to refresh its tiles. `boosterRef` is filled in from
 * outside, so the methods that need it check it first.
 */
#include "game/pages/shop/ui_shop_item.h"

#include "engine/animation/animation.h"
#include "engine/render/particle_system.h"
#include "engine/scene/node.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/pages/common/page_services.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UIShopItem);

void UIShopItem::Describe(engine::TypeInfo<UIShopItem>& type) {
  // Handlers are registered under these strings, so callers that send a message by name depend on
  // the string and not on the C++ name.
  type.Handler("Signal_OnItemPressed", &UIShopItem::Signal_OnItemPressed)
      .Handler("Signal_OnMoreReleased", &UIShopItem::Signal_OnMoreReleased)
      .Handler("Signal_OnMoreOver", &UIShopItem::Signal_OnMoreOver)
      .Handler("Signal_OnMoreOut", &UIShopItem::Signal_OnMoreOut)
      .Handler("Signal_OnInfoReleased", &UIShopItem::Signal_OnInfoReleased)
      .Handler("EquipAndUpdateInAppButton", &UIShopItem::EquipAndUpdateInAppButton)
      .Handler("Disable", &UIShopItem::Disable)
      .Handler("Enable", &UIShopItem::Enable)
      .Handler("PlayBoosterPurchasedAnim", &UIShopItem::PlayBoosterPurchasedAnim);
}

void UIShopItem::OnCreate() {
  KVX::Core::Requirements required(*this);
  UIManager* foundUi = required(UIManager::Instance(), "UIManager");
  TorvaneGameplay* foundRun = required(TorvaneGameplay::Instance(), "TorvaneGameplay");
  if (required.Complete()) {
    ui = foundUi;
    gameplay = foundRun;
  }
  engine::Node* tile = GetNode();
  // The child nodes are looked up once and kept. One that the prefab lacks leaves its reference
  // empty, which is why the methods below test a reference before using it.
  bgRandomSelection = tile->FindChild("Background_random_selection");
  bgActive = tile->FindChild("Background_active");
  bgPrize = tile->FindChild("bg_selection_prize");
  buyButton = tile->FindChild("BuyBoosterButton");
  fxSoldOut = tile->FindChild("FxSoldOut");
  if (engine::Node* stars = tile->FindChild("FxStars")) fxStars = stars->Get<engine::ParticleSystem>();
  coinIcon = tile->FindChild("BuyBoosterButton/coin");
  diamondIcon = tile->FindChild("BuyBoosterButton/diamond");
  if (engine::Node* price = tile->FindChild("BuyBoosterButton/tfTextfield")) buttonPriceTf = price->Get<UITextField>();
  pages::SetText(fxSoldOut.Get(), "SoldOut", pages::Text("item_purchased"));
  // A new tile starts with no highlight and no banner, whatever the prefab has switched on.
  for (engine::Node* node : {bgRandomSelection.Get(), bgActive.Get(), bgPrize.Get(), fxSoldOut.Get()}) {
    if (node) node->SetActive(false);
  }
}

void UIShopItem::OnEnable() {
  // A purchase leaves the banner node active, so without this the banner could show again when the
  // tile is next enabled.
  if (engine::Node* soldOut = fxSoldOut.Get()) soldOut->SetActive(false);
}

// Reads the node's own flag, so the answer holds even while the page around the tile is hidden.
bool UIShopItem::IsSelected() const { return bgActive && bgActive->ActiveSelf(); }
// A hidden buy button means purchased, and a tile without one is never purchased. Disable hides
// the same button, so a disabled tile also reads as purchased until Enable.
bool UIShopItem::IsPurchased() const { return buyButton && !buyButton->ActiveSelf(); }

void UIShopItem::SendUpdateAll() {
  if (!ui) return;
  if (UIPage* page = ui->GetPage(kInAppPage)) page->GetNode()->Send(engine::Name("UpdateAllButtons"));
}

void UIShopItem::PlayStars() {
  if (engine::ParticleSystem* stars = fxStars.Get()) stars->Play();
}

void UIShopItem::Signal_OnItemPressed(UIButton*) {
  engine::Node* tile = GetNode();
  // A press anywhere on the tile counts only while the buy button is visible; a purchased or
  // disabled tile ignores it without even a click.
  if (!buyButton || !buyButton->ActiveInHierarchy() || !boosterRef) return;
  pages::Click();
  OnBoosterPurchase(boosterRef->TryBuying(1, false, false), tile);
}

void UIShopItem::Signal_OnMoreReleased(UIButton*) {
  pages::Click();
  if (!boosterRef) return;
  OnBoosterPurchase(boosterRef->TryBuying(1, false, false), GetNode());
}

// Hovering here drives the look of the separate buy button; Signal_OnMoreOut has to follow to put
// it back to normal.
void UIShopItem::Signal_OnMoreOver(UIButton*) {
  if (engine::Node* buy = buyButton.Get()) {
    if (UIButton* button = buy->Get<UIButton>()) button->State(UIButton::StateType::Pressed);
  }
}

void UIShopItem::Signal_OnMoreOut(UIButton*) {
  if (engine::Node* buy = buyButton.Get()) {
    if (UIButton* button = buy->Get<UIButton>()) button->State(UIButton::StateType::Normal);
  }
}

void UIShopItem::Signal_OnInfoReleased(UIButton*) {
  pages::Click();
  if (!boosterRef || !ui) return;
  // The popup has to be opened first, since the texts are written into whichever popup is then in
  // front.
  pages::OpenPopup(kBoostDescriptionPopup);
  if (ui->FrontPopup()) {
    // Both texts are already translated when the booster is built.
    pages::SetText(ui->FrontPopup()->GetNode(), "content/popupTitle", boosterRef->displayedName);
    pages::SetText(ui->FrontPopup()->GetNode(), "content/popupTextField", boosterRef->description);
  }
}

// Equipping comes before the save so that one write holds both the purchase and the equipped
// state, and before UpdateInAppButton, which reads `equipped`. The buy button is hidden before the
// page is told, so IsPurchased is already true during the refresh.
void UIShopItem::OnBoosterPurchase(bool bought, engine::Node* tile) {
  if (!bought || !boosterRef || boosterRef->equipped) return;
  boosterRef->TryEquipping();
  SaveBooster();
  UpdateInAppButton(tile);
  if (engine::Node* buy = buyButton.Get()) buy->SetActive(false);
  SendUpdateAll();
  PlayStars();
  if (engine::Node* soldOut = fxSoldOut.Get()) {
    // Switching off and on restarts the banner; after an earlier purchase the node may still be
    // active, and switching it on alone would change nothing.
    soldOut->SetActive(false);
    soldOut->SetActive(true);
    if (auto* animation = soldOut->Get<engine::Animation>()) {
      // The side is taken from the x of the banner's parent: a tile at 1.05 plays "SoldOutLeft@",
      // one at -1.05 or exactly 0 plays "SoldOutRight@".
      const bool right = soldOut->Parent() && soldOut->Parent()->LocalPosition().x > 0;
      animation->Play(right ? "SoldOutLeft@" : "SoldOutRight@");
    }
  }
}

void UIShopItem::UpdateInAppButton(engine::Node* tile) {
  if (!tile || !boosterRef) return;
  pages::SetActive(tile, "Background_normal", !boosterRef->equipped);
  pages::SetActive(tile, "Background_active", boosterRef->equipped);
}

// Ordinary boosters show the buy button exactly while they are not equipped. The two packs go by
// `used` instead: a used pack keeps the normal background but loses its button, and an unused one
// is left as it is.
void UIShopItem::EquipAndUpdateInAppButton(engine::Node* tile) {
  if (!tile || !boosterRef) return;
  const bool pack =
      boosterRef->type == torvane::BoosterType::SurprisePack || boosterRef->type == torvane::BoosterType::MultiplePack;
  if (!pack) {
    UpdateInAppButton(tile);
    pages::SetActive(tile, "BuyBoosterButton", !boosterRef->equipped);
  } else if (boosterRef->used) {
    pages::SetActive(tile, "Background_normal", true);
    pages::SetActive(tile, "Background_active", false);
    pages::SetActive(tile, "BuyBoosterButton", false);
  }
  if (boosterRef->type == torvane::BoosterType::SpecialCar && boosterRef->equipped) {
    pages::SetActive(tile, "bg_selection_prize", false);
  }
}

void UIShopItem::UpdateButtonText() {
  // In the Start state, or without the run, the label and currency icons keep what they showed
  // before.
  if (!gameplay || gameplay->GameState() == torvane::GameplayStates::Start || !boosterRef) return;
  // Exactly one of the two icons is shown; a currency other than the first counts as diamonds.
  const bool coins = boosterRef->priceData.Currency() == torvane::CurrencyType::FirstCurrency;
  if (engine::Node* coin = coinIcon.Get()) coin->SetActive(coins);
  if (engine::Node* diamond = diamondIcon.Get()) diamond->SetActive(!coins);
  if (UITextField* label = buttonPriceTf.Get()) {
    label->resizeButton = false;
    ShowText(label, pages::FormatNumber(static_cast<int>(boosterRef->priceData.Price())));
  }
}

// The sound and the stars play even when the booster could not be given or was already equipped.
// Unlike a purchase, this shows no sold-out banner and does not switch the backgrounds itself.
void UIShopItem::GivePrize() {
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) sounds->WheelCoinOrDiamonds();
  if (boosterRef && boosterRef->TryBuying(1, true, true) && !boosterRef->equipped) {
    boosterRef->TryEquipping();
    SaveBooster();
    if (engine::Node* buy = buyButton.Get()) buy->SetActive(false);
    SendUpdateAll();
  }
  PlayStars();
}

void UIShopItem::SaveBooster() {
  // The purchase marks the booster and takes the coins in memory only: flush both together now, or a crash before
  // the run would undo the purchase.
  PlayerPersistentData::Instance()->Save(true);
}

void UIShopItem::Disable() {
  for (engine::Node* node : {buyButton.Get(), bgRandomSelection.Get(), bgActive.Get(), bgPrize.Get()}) {
    if (node) node->SetActive(false);
  }
}

// Brings the buy button back without looking at the booster, so an equipped one needs
// EquipAndUpdateInAppButton afterwards to hide the button and show the active background again.
void UIShopItem::Enable() {
  if (engine::Node* buy = buyButton.Get()) buy->SetActive(true);
  for (engine::Node* node : {bgRandomSelection.Get(), bgActive.Get(), bgPrize.Get()}) {
    if (node) node->SetActive(false);
  }
}
