#pragma once

#include "engine/base/math.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/ui/shell/common_page_elements.h"
#include "game/ui/text/ui_text_field.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Component;
class Node;
}  // namespace engine
class UIButton;
class UIManager;

/// What the menu pages ask of the interface and the shell, gathered in one place: the click sound, page and popup
/// changes with their transitions, the shared page pieces, texts and number formatting.
///
/// The shell may be missing: a page's own tests make the page without the UI root and its transition manager. Then
/// the shared pieces stay as they are, numbers group with ",", and popups open and close on the UI manager at once,
/// without their tweens. The interface sounds may be missing too (then silent).
namespace pages {

/// "PlayGeneralInterfaceSound" with Click to the interface sounds (the object tagged "Sounds").
void Click();
/// `LocaleText`, by the name the pages have long used.
inline std::string Text(std::string_view key) { return LocaleText(key); }
/// A whole number with the localised thousands separator.
std::string FormatNumber(int value);
/// A float in its shortest form: a whole value has no decimals.
std::string ShortNumber(float value);

/// `ShowTextUnder`: the text field on `node` or its first one below it; nothing without one.
inline void SetText(engine::Node* node, std::string_view text) { ShowTextUnder(node, std::string(text)); }
void SetText(engine::Node* root, std::string_view path, std::string_view text);
void SetActive(engine::Node* root, std::string_view path, bool active);
/// Shows the object afresh and plays its animation from the start (the locks' unlock animations); nothing without
/// the object.
void ReplayAnimation(engine::Node* node);
engine::Node* Find(engine::Node* root, std::string_view path);
/// The back key on a message popup: releases its cancel button, else its OK button, whichever is there and enabled.
/// False when neither is.
bool PressCancelOrOk(engine::Node* popup);

/// A page or popup change may start: no transition runs and no blocking popup is open.
bool ButtonsCanWork();
/// A page change runs.
bool InTransition();
void PageExiting(std::string_view current, std::string_view next);
void PageChanged(std::string_view current, std::string_view past);
void OpenPopup(std::string_view popup);
void ClosePopup(std::function<void()> then = {});
/// The currency shop on the missing currency's tab (`UICurrencyPopup::ShopPopupTypes`: 0 coins, 1 diamonds, 2 fuel).
void ShowNotEnough(int shopPopupType);
/// The warning popup first, then the shop (the garage's way).
void ShowNotEnoughReally(int shopPopupType);
/// The purchase feedback popup with its texts.
void OpenBuyPopup(std::string_view title, std::string_view description);
/// Gives the save game's purchases the menus' buy sound and feedback popup (the popup names what was bought).
/// Called by each page that sells; doing it again changes nothing.
void LinkPurchases();
/// Whether the enter and exit animations of the interface have all finished.
bool AnimationsDone();

// The UI root's shared pieces; each does nothing while there is no UI root.
void ShowCommonPageElements(CommonPageElements shown);
void ShowPageBorders(bool visible);
void ShowUpperPageBorders(bool visible);
void ShowOffgameBG(bool visible);
void ActivateBackground(bool active);
void ShowStartPageBG(bool visible);
void ShowCurrenciesItem(bool visible);
void UpdateCurrenciesItem();
void SetupBackground(int locationIndex);
void ShowArrowsButtons(bool visible);
void ShowDailyBonusPopup();
void SetLastPageShown(std::string_view page);

}  // namespace pages
