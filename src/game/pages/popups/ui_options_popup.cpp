/*
 * Runs the options popup: three switches, the version line and the scrolling credits. The switch
 * states live in the sound and tutorial managers; each press flips the manager's value and
 * ShowSwitches then redraws the icons from it. Entering the page refreshes the texts, fills the
 * credits and rewinds them, and leaving rewinds them again. In between, OnFrame hides the credits
 * that have scrolled out of the window. Closing prefers the home button, so that the page change
 * behind it runs too.
 */
#include "game/pages/popups/ui_options_popup.h"

#include "engine/scene/node.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/core/native/native_bindings.h"
#include "game/pages/common/page_services.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/social/torvane_social.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UIOptionsPopup);

namespace {

// Matched by index with the credits list, so the order here must follow the order of the fields in
// the scene.
constexpr std::array<std::string_view, 9> kCreditKeys{
    "credits_production", "credits_design", "credits_programming",   "credits_3dart", "credits_2dart",
    "credits_sound",      "credits_qa",     "credits_specialthanks", "credits_last"};

// Shows one of two child icons and hides the other, so a switch does not show both states at once.
void ShowPair(const engine::Ref<UIButton>& button, std::string_view on, std::string_view off, bool value) {
  if (UIButton* each = button.Get()) {
    pages::SetActive(each->GetNode(), on, value);
    pages::SetActive(each->GetNode(), off, !value);
  }
}

}  // namespace

void UIOptionsPopup::Describe(engine::TypeInfo<UIOptionsPopup>& type) {
  type.Field("btSounds", &UIOptionsPopup::btSounds)
      .Field("btMusics", &UIOptionsPopup::btMusics)
      .Field("btTutorial", &UIOptionsPopup::btTutorial)
      .Field("creditsScroller", &UIOptionsPopup::creditsScroller)
      .Field("tfDevelopedBy", &UIOptionsPopup::tfDevelopedBy)
      .Field("credits", &UIOptionsPopup::credits)
      .Handler("Signal_OnPageEnter", &UIOptionsPopup::Signal_OnPageEnter)
      .Handler("Signal_OnPageExit", &UIOptionsPopup::Signal_OnPageExit)
      .Handler("Signal_OnSoundsRelease", &UIOptionsPopup::Signal_OnSoundsRelease)
      .Handler("Signal_OnMusicsRelease", &UIOptionsPopup::Signal_OnMusicsRelease)
      .Handler("Signal_OnTutorialRelease", &UIOptionsPopup::Signal_OnTutorialRelease)
      .Handler("Signal_OnInfoRelease", &UIOptionsPopup::Signal_OnInfoRelease)
      .Handler("Signal_OnGameCenterRelease", &UIOptionsPopup::Signal_OnGameCenterRelease)
      .Handler("Signal_OnCloseRelease", &UIOptionsPopup::Signal_OnCloseRelease)
      .Handler("OnBackButtonAction", &UIOptionsPopup::OnBackButtonAction);
}

void UIOptionsPopup::OnBegin() { SetUp(); }

// The credits move between frames, so their visibility has to be worked out anew each time.
void UIOptionsPopup::OnFrame() { ClipCredits(); }

// Compares each section's box with the scroll area, both relative to the scroller's position. The
// pivot is subtracted as a distance, not as a share of the height: y 2, pivot 1 and height 3 give
// a box from 1 to 4. An area that ends at 4 shows it; one that ends at 3.5 hides the whole
// section.
void UIOptionsPopup::ClipCredits() {
  UIScroller* scroller = creditsScroller.Get();
  if (!scroller) return;
  const engine::Vec3 window = scroller->GetNode()->Position();
  const UIRect& area = scroller->ScrollArea();
  for (const auto& each : credits) {
    UITextField* field = each.Get();
    if (!field) continue;
    // A field shows while the whole of its box is inside the window.
    const float y = field->GetNode()->Position().y - window.y;
    const float bottom = y - field->pivot.y;
    const float top = bottom + field->height;
    // The 0.001 margin keeps a box that just touches the edge from flickering through float
    // rounding.
    const bool inside = top <= area.yMax + 0.001f && bottom >= area.yMin - 0.001f;
    // Switches the text object and not the field's own node, whose position is read again next
    // frame.
    if (engine::Node* text = field->TextObject()) text->SetActive(inside);
  }
}

// A missing manager shows its switch as off.
void UIOptionsPopup::ShowSwitches() {
  const TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance();
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  ShowPair(btSounds, "icon_sound_on", "icon_sound_off", sounds && sounds->SoundsActive());
  ShowPair(btMusics, "icon_music_on", "icon_music_off", sounds && sounds->MusicActive());
  ShowPair(btTutorial, "icon_check_yes", "icon_check_no", tutorial && tutorial->TutorialActive());
}

// Runs at begin and again at each page enter, so it must stay repeatable: it sets texts and icons
// and adds nothing.
void UIOptionsPopup::SetUp() {
  ShowSwitches();
  pages::SetText(GetNode(), "content/tfVersionNum", LocaleText("version") + AndroidUtils::GetVersionName());
  ShowText(tfDevelopedBy.Get(), LocaleText("developed_by"));
  pages::SetText(GetNode(), "content/OptionsObjects/TutorialObjects/tfTutorialLabel", LocaleText("tutorial"));
  pages::SetText(GetNode(), "content/OptionsObjects/SoundObjects/tfSoundLabel", LocaleText("sounds"));
  pages::SetText(GetNode(), "content/OptionsObjects/MusicObjects/tfMusicLabel", LocaleText("music"));
  pages::SetText(GetNode(), "content/tfTitle", LocaleText("options"));
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->InitializeBackground(GetNode()->FindChild("background/bg_gradient"));
  }
}

void UIOptionsPopup::Signal_OnPageEnter(UIPopup*) {
  SetUp();
  FillCreditsScroller();
}

void UIOptionsPopup::Signal_OnPageExit(UIPopup*) { ResetCredits(); }

// Stops the motion first, so that no leftover speed carries the list away from its start, then
// sets the offset and has the scroller update with it.
void UIOptionsPopup::ResetCredits() {
  if (UIScroller* scroller = creditsScroller.Get()) {
    scroller->OffsetVelocity({0, 0});
    scroller->Offset({0, kCreditsStart});
    scroller->UpdateScroller(0, false);
  }
}

void UIOptionsPopup::FillCreditsScroller() {
  // Stops at the shorter of the two lists: seven fields take the first seven keys, and with twelve
  // the last three keep the text they had.
  for (size_t i = 0; i < credits.size() && i < kCreditKeys.size(); ++i) {
    ShowText(credits[i].Get(), LocaleText(kCreditKeys[i]));
  }
  ResetCredits();
  // Must follow the reset, since it reads the positions the reset has just changed. Clipping now,
  // rather than at the next OnFrame, keeps sections outside the window from showing for a moment.
  ClipCredits();
}

void UIOptionsPopup::Signal_OnSoundsRelease(UIButton*) {
  pages::Click();
  if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) sounds->SoundsActive(!sounds->SoundsActive());
  // Redrawn from the manager rather than from the pressed button, so the icon shows the value
  // actually held.
  ShowSwitches();
}

void UIOptionsPopup::Signal_OnMusicsRelease(UIButton*) {
  pages::Click();
  if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) sounds->MusicActive(!sounds->MusicActive());
  ShowSwitches();
}

void UIOptionsPopup::Signal_OnTutorialRelease(UIButton*) {
  pages::Click();
  if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance()) {
    tutorial->TutorialActive(!tutorial->TutorialActive());
    // The tutorial choice is saved here at once, while the sound and music handlers leave saving
    // out.
    tutorial->Save();
  }
  ShowSwitches();
}

void UIOptionsPopup::Signal_OnInfoRelease(UIButton*) { pages::Click(); }

void UIOptionsPopup::Signal_OnGameCenterRelease(UIButton*) {
  // The platform has no achievements view: nothing shows.
  if (TorvaneSocial* platform = TorvaneSocial::Instance()) platform->ShowAchievements();
}

void UIOptionsPopup::Signal_OnCloseRelease(UIButton* button) {
  // The popup was opened by a page exit: it leaves the way the home button does, so that the title page's cards
  // and bars come back with their page change.
  UIRoot* root = UIRoot::Instance();
  UIButton* home = root ? root->HomeButton() : nullptr;
  // If the home button itself were wired to this handler, invoking it would call back here without
  // end; the comparison sends that case to the plain close below.
  if (home && home != button) {
    home->onReleaseEvent.Invoke(home);
    return;
  }
  pages::Click();
  pages::ClosePopup();
}

void UIOptionsPopup::OnBackButtonAction() {
  if (engine::Node* close = GetNode()->FindChild("content/CloseButton")) {
    // A disabled or missing close button does not trap the player: back then calls the close
    // handler directly.
    if (UIButton* button = close->Get<UIButton>(); button && button->State() != UIButton::StateType::Disabled) {
      button->onReleaseEvent.Invoke(button);
      return;
    }
  }
  Signal_OnCloseRelease(nullptr);
}
