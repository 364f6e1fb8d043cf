/*
 * Builds a demonstration screen once, in OnBegin, and from then on runs on button callbacks. The
 * screen with its status line is made first, then the popup, then the list, whose rows write to
 * that status line and open that popup. Buttons come from MakeButton, which records them in
 * buttons_ for OnDestroy; the other elements of the main screen go into drawn_. OpenPopup and
 * ClosePopup work as a pair: each changes the popup stack, the panel's visibility and the
 * manager's input layer together.
 */
#include "game/ui/legacy/legacy_sample_screen.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/ui/legacy/bitmap_font_text.h"
#include "game/ui/legacy/button.h"
#include "game/ui/legacy/composition.h"
#include "game/ui/legacy/overlay.h"
#include "game/ui/legacy/popup.h"
#include "game/ui/legacy/scroller.h"
#include "game/ui/legacy/ui_helper.h"
#include "game/ui/legacy/ui_manager_old.h"

#include <fmt/format.h>

using KVX::UI::BitmapFontText;
using KVX::UI::Rect;

namespace {
// Draw order across batches: a higher depth draws later.
constexpr int kBackdropDepth = 100;
constexpr int kPanelDepth = 110;
constexpr int kContentDepth = 120;
constexpr int kPopupDepth = 200;
/// The input layer that only the popup's buttons are on.
constexpr int kPopupInputLayer = 1;
constexpr const char* kPopupClip = "popup";
/// Layout, screen pixels of the 960 x 640 design.
constexpr Rect kListPanel{40, 112, 430, 488};
// Inside the panel by 18 pixels at the left, right and bottom (58 - 40, 470 - 452, 600 - 582); the
// 66 pixels above it hold the heading.
constexpr Rect kListArea{58, 178, 394, 404};
constexpr float kRowHeight = 72;
constexpr float kRowGap = 10;
constexpr Rect kSidePanel{500, 112, 420, 488};
constexpr Rect kPopupPanel{250, 150, 460, 340};
}  // namespace

void LegacySampleScreen::Describe(engine::TypeInfo<LegacySampleScreen>& type) {
  type.Field("atlas", &LegacySampleScreen::atlas)
      .Field("titleFont", &LegacySampleScreen::titleFont)
      .Field("bodyFont", &LegacySampleScreen::bodyFont)
      .Field("rows", &LegacySampleScreen::rows);
}
TORVANE_REGISTER(LegacySampleScreen);

void LegacySampleScreen::OnBegin() {
  UIManager_OLD* manager = UIManager_OLD::Instance();
  // The builders use the helper without testing it, so this check must come first. On failure
  // holder_ stays null, which OpenPopup and ClosePopup test for, and OnDestroy finds empty lists.
  if (!manager || !UIHelper::Instance() || !manager->HasBatch(atlas)) {
    engine::Log::Error("LegacySampleScreen on {}: it needs the legacy manager, its helper and the atlas {}",
                       GetNode()->GetName(), atlas);
    return;
  }
  holder_ = manager->RegisterPopupsHolder(kHolderName);
  BuildScreen();
  // Before the list: the rectangle made first is drawn last.
  BuildPopup();
  BuildList();
}

void LegacySampleScreen::OnDestroy() {
  UIManager_OLD* manager = UIManager_OLD::Instance();
  for (auto& element : drawn_) element->Destroy();
  drawn_.clear();
  if (popupPanel_) popupPanel_->Destroy();
  if (popupShade_) popupShade_->Destroy();
  // Buttons and the scroller are taken down through the manager; if it has gone already, the
  // buttons are just dropped from the list below.
  if (manager) {
    for (auto& button : buttons_) manager->DestroyButton(button);
    if (list_) manager->DestroyScroller(list_);
  }
  buttons_.clear();
}

std::shared_ptr<KVX::UI::Button> LegacySampleScreen::MakeButton(const std::string& templateName, float x, float y,
                                                                float width, float height, const std::string& text,
                                                                int depth) {
  auto button = UIHelper::Instance()->CreateButton(templateName, Rect(x, y, width, height), text);
  if (!button) {
    engine::Log::Error("LegacySampleScreen: no button template {}", templateName);
    return nullptr;
  }
  button->Depth(depth);
  buttons_.push_back(button);
  return button;
}

void LegacySampleScreen::BuildScreen() {
  const UIHelper& helper = *UIHelper::Instance();
  const float width = UIManager_OLD::screenWidth(), height = UIManager_OLD::screenHeight();
  auto backdrop = helper.CreateOverlay(atlas, "backdrop", Rect(0, 0, width, height));
  backdrop->Depth(kBackdropDepth);
  drawn_.push_back(backdrop);

  auto title =
      helper.CreateText(titleFont, BitmapFontText::TextAlign::MiddleCenter, Rect(0, 20, width, 72), "Legacy Garage");
  title->Depth(kContentDepth);
  drawn_.push_back(title);

  for (const Rect& area : {kListPanel, kSidePanel}) {
    auto panel = helper.CreateComposition("panel", area);
    panel->Depth(kPanelDepth);
    drawn_.push_back(panel);
  }
  auto listTitle = helper.CreateText(bodyFont, BitmapFontText::TextAlign::MiddleCenter,
                                     Rect(kListPanel.x, kListPanel.y + 14, kListPanel.width, 40), "Pick a car");
  listTitle->Depth(kContentDepth);
  drawn_.push_back(listTitle);

  const Rect words(kSidePanel.x + 32, kSidePanel.y + 30, kSidePanel.width - 64, 150);
  auto help =
      helper.CreateText(bodyFont, BitmapFontText::TextAlign::UpLeft, words,
                        "Drag the list to scroll it, tap a row to see it, or fade the whole screen to black.", true);
  help->Depth(kContentDepth);
  drawn_.push_back(help);

  status_ = helper.CreateText(bodyFont, BitmapFontText::TextAlign::MiddleCenter,
                              Rect(kSidePanel.x, kSidePanel.y + 196, kSidePanel.width, 40), "Nothing picked yet");
  status_->Color({1, 0.85f, 0.3f, 1});
  status_->Depth(kContentDepth);
  drawn_.push_back(status_);

  const float buttonX = kSidePanel.x + 50, buttonWidth = kSidePanel.width - 100;
  if (auto open = MakeButton("green", buttonX, kSidePanel.y + 262, buttonWidth, 84, "Open", kContentDepth)) {
    open->onRelease = [this] { OpenPopup("Nothing picked yet"); };
  }
  if (auto fade = MakeButton("blue", buttonX, kSidePanel.y + 370, buttonWidth, 84, "Fade", kContentDepth)) {
    UIManager_OLD* manager = UIManager_OLD::Instance();
    // Captures the manager and not this, so the second half of the fade does not need the
    // component. The halves run one after the other, 0.8 seconds in all.
    fade->onRelease = [manager] {
      manager->StartFadeOut(kFadeSeconds, [manager] { manager->StartFadeIn(kFadeSeconds, {}); });
    };
  }
}

void LegacySampleScreen::BuildPopup() {
  const UIHelper& helper = *UIHelper::Instance();
  const Rect screen(0, 0, UIManager_OLD::screenWidth(), UIManager_OLD::screenHeight());
  KVX::UI::Popup* popup = holder_->CreatePopup(kPopupName);

  popupShade_ = helper.CreateOverlay(atlas, "backdrop", screen);
  popupShade_->Color({0.02f, 0.03f, 0.1f, 0.6f});
  popupPanel_ = helper.CreateComposition("panel", kPopupPanel);
  auto title = helper.CreateText(titleFont, BitmapFontText::TextAlign::MiddleCenter,
                                 Rect(kPopupPanel.x, kPopupPanel.y + 24, kPopupPanel.width, 64), "Your pick");
  auto message = helper.CreateText(bodyFont, BitmapFontText::TextAlign::MiddleCenter,
                                   Rect(kPopupPanel.x + 30, kPopupPanel.y + 110, kPopupPanel.width - 60, 80), "");
  // The list's type is spelled out because the pointers are of different classes and no common
  // type could be deduced.
  for (KVX::UI::UIElement* element :
       std::initializer_list<KVX::UI::UIElement*>{popupShade_.get(), popupPanel_.get(), title.get(), message.get()}) {
    element->SetScissorRect(kPopupClip, screen);
  }
  // From back to front: shade 200, panel 201, buttons 202, texts 205.
  popupShade_->Depth(kPopupDepth);
  popupPanel_->Depth(kPopupDepth + 1);
  title->Depth(kPopupDepth + 5);
  message->Depth(kPopupDepth + 5);
  popup->AddOverlay(popupShade_);
  popup->AddText(title);
  // Named, so that OpenPopup can set its text by that name.
  popup->AddText("message", message);

  // The top is 490 - 120 = 370. Across, "Great" takes 290 to 470 and "Close" 490 to 670, which
  // leaves 40 pixels at each side of the panel and 20 between the two.
  const float y = kPopupPanel.YMax() - 120;
  auto ok = MakeButton("green", kPopupPanel.x + 40, y, 180, 84, "Great", kPopupDepth + 2);
  auto close = MakeButton("red", kPopupPanel.XMax() - 220, y, 180, 84, "Close", kPopupDepth + 2);
  for (const auto& button : {ok, close}) {
    if (!button) continue;
    button->SetScissorRectWithTransform(kPopupClip, screen, button->Transform());
    button->InputLayer(kPopupInputLayer);
    button->onRelease = [this] { ClosePopup(); };
    popup->AddButton(button == ok ? "ok" : "close", button);
  }
  // Hidden until pushed: the popup's own items, and the panel that it cannot hold.
  popup->Show();
  popup->Hide();
  popupPanel_->Visibility(false);
}

void LegacySampleScreen::BuildList() {
  UIManager_OLD* manager = UIManager_OLD::Instance();
  const UIHelper& helper = *UIHelper::Instance();
  list_ = manager->AddScroller(kListName, kListArea);
  list_->ScrollX(false);
  for (int i = 0; i < rows; ++i) {
    const std::string label = fmt::format("Car {:02}", i + 1);
    // Rows step by 82 from 178, so 12 rows are 11 * 82 + 72 = 974 pixels tall, more than the 404
    // of the area; the rest is reached by scrolling.
    const float y = kListArea.y + i * (kRowHeight + kRowGap);
    auto row = MakeButton("row", kListArea.x, y, kListArea.width, kRowHeight, label, kContentDepth);
    // The rows share one template, so a failure would repeat with each of them: the list ends
    // here.
    if (!row) return;
    // The label is copied into the callback, as the local one dies at the end of each turn of the
    // loop.
    row->onRelease = [this, label] {
      status_->Text("Picked " + label);
      OpenPopup("You picked " + label);
    };
    list_->AddButton(label, row);
    // The star is 40 high in a row of 72, so an offset of 16 centres it.
    auto star = helper.CreateOverlay(atlas, "star", Rect(kListArea.x + 18, y + 16, 40, 40));
    star->Depth(kContentDepth + 2);
    list_->AddElement(label + "/star", star);
  }
}

void LegacySampleScreen::OpenPopup(const std::string& message) {
  // Does nothing while a popup is already in front, so a second press cannot push it twice.
  if (!holder_ || holder_->FrontPopup()) return;
  const KVX::UI::Popup::ItemsDesc items{
      {"message", {true, message}}, {"ok", {true, "Great"}}, {"close", {true, "Close"}}};
  holder_->Push(kPopupName, &items);
  popupPanel_->Visibility(true);
  // ClosePopup has to undo this, or the rows and the side panel's buttons would stay cut off from
  // touches.
  UIManager_OLD::Instance()->InputLayer(kPopupInputLayer);
}

void LegacySampleScreen::ClosePopup() {
  if (!holder_ || !holder_->FrontPopup()) return;
  holder_->Pop();
  popupPanel_->Visibility(false);
  UIManager_OLD::Instance()->InputLayer(0);
}
