/*
 * Builds a grid of booster tiles from one prefab and starts a run from a Play press. OnCreate
 * finds the two collaborators and measures the screen; the first OnEnable that finds them lays out
 * the grid with those values, so creation has to come first. FillTile then links a tile with its
 * booster, and from there the tile's own component handles purchases. Play closes the popup, saves
 * the boosters, switches the run to racing and activates what is equipped.
 */
#include "game/pages/shop/ui_in_app_popup.h"

#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/core/collaborators.h"
#include "game/pages/common/page_services.h"
#include "game/pages/shop/ui_shop_item.h"
#include "game/run/boosters/torvane_booster.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/ui/flyers/ui_flyer.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <string>

TORVANE_REGISTER(UIInAppPopup);

namespace {
// Goes through the node tagged "Sounds" by message, looked up afresh on every call; with no world
// or no such node nothing is played.
void PlaySound(TorvaneInterfaceSounds::InterfaceSoundsType type) {
  if (engine::Node* sounds =
          engine::World::Current() ? engine::World::Current()->FindWithTag(engine::Name("Sounds")) : nullptr) {
    sounds->Send(engine::Name("PlayGeneralInterfaceSound"), type);
  }
}
}  // namespace

void UIInAppPopup::Describe(engine::TypeInfo<UIInAppPopup>& type) {
  type.Field("ShopElementPrefab", &UIInAppPopup::ShopElementPrefab)
      .Field("numItems", &UIInAppPopup::numItems)
      .Field("spaceLeftBelow", &UIInAppPopup::spaceLeftBelow)
      .Handler("Signal_OnPlayPressed", &UIInAppPopup::Signal_OnPlayPressed)
      .Handler("Signal_OnCloseRelease", &UIInAppPopup::Signal_OnCloseRelease);
}

UIInAppPopup::UIInAppPopup() = default;

void UIInAppPopup::OnCreate() {
  KVX::Core::Requirements required(*this);
  UIManager* foundUi = required(UIManager::Instance(), "UIManager");
  engine::Node* managers = GetWorld().FindWithTag(engine::Name("GameplayManagers"));
  TorvaneGameplay* foundRun = required(managers ? managers->Get<TorvaneGameplay>() : nullptr,
                                       "TorvaneGameplay on the object tagged \"GameplayManagers\"");
  // Both references are set together or not at all, which is why later code tests `ui` alone
  // before it uses `gameplay`.
  if (required.Complete()) {
    ui = foundUi;
    gameplay = foundRun;
  }
  // The whole-number quotient of the screen's own width by its height, taken once when the popup is made.
  engine::World& world = GetWorld();
  // Fallback size for when neither the renderer nor the input system can give one; the input
  // system's size counts only if its width is above zero.
  engine::IVec2 screen(960, 640);
  if (const engine::RenderSystem* render = world.Render()) {
    screen = render->TargetSize();
  } else if (const engine::InputSystem* input = world.Input(); input && input->ScreenSize().x > 0) {
    screen = input->ScreenSize();
  }
  // The division is between integers, so 1920 by 1080 gives 1, 2400 by 1080 gives 2 and a portrait
  // screen gives 0. A zero height would divide by zero, hence the fixed 1.
  aspectRatio = screen.y > 0 ? static_cast<float>(screen.x / screen.y) : 1.0f;
}

void UIInAppPopup::OnEnable() {
  pages::SetText(GetNode(), "content/PlayButton/TextField", pages::Text("btPlay"));
  // The flag is set only at the end of BuildGrid, so a build that returned early is tried again at
  // the next enabling.
  if (!elementsHeveBeenAdded) BuildGrid();
}

void UIInAppPopup::Signal_OnCloseRelease(UIButton*) {
  pages::Click();
  pages::ClosePopup();
}

void UIInAppPopup::BuildGrid() {
  if (!ui || ShopElementPrefab.empty() || (numItems != 4 && numItems != 8)) return;
  engine::World& world = GetWorld();
  // The first tile is made before the layout is computed because its background supplies the tile
  // size; the loop then reuses it as the top left cell.
  engine::Node* first = world.Instantiate(ShopElementPrefab, GetNode());
  if (!first) return;
  float width = 1.9f;
  float height = 1.5f;
  if (engine::Node* background = first->FindChild("Background_normal")) {
    if (const engine::SpriteRenderer* sprite = background->Get<engine::SpriteRenderer>()) {
      // Sprite size times the background's own scale; without a background or sprite the 1.9 by
      // 1.5 defaults stand.
      width = sprite->size.x * background->LocalScale().x;
      height = sprite->size.y * background->LocalScale().y;
    }
  }
  const float screenWidth = static_cast<float>(ui->baseScreenWidth) / ui->pixelsPerUnit;
  const int columns = std::min(numItems, 4);
  const int rows = numItems / 4;
  // Spreads the free width over five gaps, one more than the columns. With a width of 1.9, a
  // screen width of 9.6 and an aspect ratio of 1, the gap is (9.6 - 7.6 - 1) / 5 = 0.2 and the
  // pitch 2.1.
  const float pitchX =
      width + (screenWidth - width * static_cast<float>(columns) - aspectRatio) / static_cast<float>(columns + 1);
  const float pitchY = height + 0.4f;
  // Centres the columns on x = 0: a pitch of 2.1 puts them at -3.15, -1.05, 1.05 and 3.15. Rows
  // centre on `spaceLeftBelow`: with a vertical pitch of 1.9, two rows lie at 1.09 and -0.81, a
  // single row at 0.14.
  const engine::Vec3 origin(-static_cast<float>(columns - 1) * pitchX * 0.5f,
                            spaceLeftBelow + pitchY * static_cast<float>(rows - 1) * 0.5f, 0);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      engine::Node* tile = row == 0 && column == 0 ? first : world.Instantiate(ShopElementPrefab, GetNode());
      // A tile that could not be made leaves its cell empty; the others keep their positions and
      // booster numbers.
      if (!tile) continue;
      tile->SetLocalPosition(origin +
                             engine::Vec3(pitchX * static_cast<float>(column), -pitchY * static_cast<float>(row), 0));
      pages::SetActive(tile, "Background_active", false);
      // Tiles are numbered row by row, so the second row's third tile gets booster 1 * 4 + 2 = 6.
      FillTile(tile, row * columns + column);
    }
  }
  elementsHeveBeenAdded = true;
}

void UIInAppPopup::FillTile(engine::Node* tile, int boosterIndex) {
  TorvaneBooster::Booster* booster =
      TorvaneBooster::Instance().GetBoosterById(static_cast<torvane::BoosterType>(boosterIndex));
  if (!booster) return;
  UIShopItem* item = tile->Get<UIShopItem>();
  if (item) {
    // The link goes both ways: the tile needs its booster to react to presses, and the booster
    // keeps the tile filled last.
    item->boosterRef = booster;
    booster->shopItemComp = item;
  }
  pages::SetText(tile, "tfName", pages::Text(booster->displayedName));
  pages::SetText(tile, "Badge/BadgeTextfield", pages::FormatNumber(booster->quantity));
  pages::SetText(tile, "Price/PriceTextField", pages::FormatNumber(static_cast<int>(booster->priceData.Price())));
  const bool coins = booster->priceData.Currency() == torvane::CurrencyType::FirstCurrency;
  pages::SetActive(tile, "Price/Currency/coin", coins);
  pages::SetActive(tile, "Price/Currency/diamond", !coins);
  pages::SetActive(tile, "Background_normal", !booster->equipped);
  pages::SetActive(tile, "Background_active", booster->equipped);
  if (booster->type == torvane::BoosterType::SpecialCar && booster->equipped)
    pages::SetActive(tile, "bg_selection_prize", false);
  if (booster->type == torvane::BoosterType::SurprisePack || booster->type == torvane::BoosterType::MultiplePack) {
    pages::SetActive(tile, "Badge", false);
  }
  // The tile shows the icon of its own booster only.
  if (engine::Node* icons = tile->FindChild("Item/Icons")) {
    // Icons are matched by node name, "Icon3" for booster 3; if no child has that name, all of
    // them end up hidden.
    const std::string wanted = "Icon" + std::to_string(boosterIndex);
    for (engine::Node* icon : icons->Children()) icon->SetActive(icon->GetName() == wanted);
  }
}

void UIInAppPopup::Signal_OnPlayPressed(UIButton*) {
  if (!ui) return;
  ui->PopPopup();
  ui->GoToPage(kIngamePage);
  pages::ShowCurrenciesItem(false);
  TorvaneBooster& boosters = TorvaneBooster::Instance();
  // Saved ahead of ActivateEquippedBoosters, so the save holds the boosters as they were before
  // activation.
  boosters.SaveBoosters();
  gameplay->ChangeState(torvane::GameplayStates::Racing);
  PlaySound(TorvaneInterfaceSounds::InterfaceSoundsType::Ready);
  // The flyer is optional: the state has already changed to racing, so without one only the ready
  // text and the OnReadyEnded message to the "UI" node are left out.
  if (UIFlyer* flyer = ui->PlayFlyer(std::string("SimpleFlyer"), engine::Vec3(0))) {
    ShowTextUnder(flyer->GetNode(), pages::Text("item_ready"));
    flyer->onEnd.AddTarget(GetWorld().Find("UI"), engine::Name("OnReadyEnded"));
  }
  boosters.ActivateEquippedBoosters();
  pages::Click();
}
