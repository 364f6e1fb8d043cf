/*
 * Shows a scoreboard for one location, chosen by icons and tabs. Entering the page, a tab or a
 * location leads to RequestScores, which raises a serial number, puts up the loading popup and
 * asks the backend, or falls back to the device's own best. Answers meet in OnRankingsAnswer,
 * which drops those with an old serial or for a page that was left, then rebuilds the rows from
 * what LocalBoard collected. Leaving or going back raises the serial too, so late answers find no
 * match. OnFrame hides rows outside the scroller's window.
 */
#include "game/pages/rankings/ui_rankings_page.h"

#include "game/online/pl_social_api_manager.h"
#include "game/online/play_fab_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/social/google_plus/google_plus_manager.h"
#include "game/social/social_popup_steps.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/social/types/social_types.h"

#include "engine/base/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/pages/common/page_services.h"
#include "game/pages/garage/ui_garage_page.h"
#include "game/run/game_enums.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/input/ui_toggle_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <fmt/format.h>

TORVANE_REGISTER(UIRankingsPage);

namespace {

constexpr engine::Color kTabSelected{1, 0.82f, 0.23f, 1};
constexpr engine::Color kTabNormal{1, 1, 1, 1};
constexpr float kIconScale = 0.85f;
constexpr float kIconAlpha = 0.5f;
constexpr float kCurrentIconScale = 1.2f;
constexpr int kRowsSnapY = -2;
/// The local player's own row on the local board.
constexpr std::string_view kLocalPlayerId = "local";

struct Tab {
  const char* path;
  const char* key;
};
// The order is used by index in SelectTabs: 0 to 2 are the areas, 3 to 5 the periods. Moving an
// entry means changing kFilterPaths and kTypePaths too.
constexpr Tab kTabs[] = {
    {"TopCenterButtons/ToggleArea/FriendsButton", "friends"}, {"TopCenterButtons/ToggleArea/CountryButton", "country"},
    {"TopCenterButtons/ToggleArea/GlobalButton", "global"},   {"TopCenterButtons/ToggleData/AllTimeButton", "all_time"},
    {"TopCenterButtons/ToggleData/MonthlyButton", "monthly"}, {"TopCenterButtons/ToggleData/WeeklyButton", "weekly"},
};

// Null when the path leads nowhere or the node has no button; SelectTabs then leaves that group's
// toggle alone and colours no tab as selected.
UIButton* ButtonAt(engine::Node* root, std::string_view path) {
  engine::Node* node = root->FindChild(path);
  return node ? node->Get<UIButton>() : nullptr;
}

}  // namespace

void UIRankingsPage::Describe(engine::TypeInfo<UIRankingsPage>& type) {
  type.Field("locationIcons", &UIRankingsPage::locationIcons)
      .Field("comingSoonObjects", &UIRankingsPage::comingSoonObjects)
      .Field("scrollerElement", &UIRankingsPage::scrollerElement)
      .Field("ToggleArea", &UIRankingsPage::ToggleArea)
      .Field("loginPanel", &UIRankingsPage::loginPanel)
      .Field("loginButton", &UIRankingsPage::loginButton)
      .Field("FBIcon", &UIRankingsPage::FBIcon)
      .Field("FBIconGhost", &UIRankingsPage::FBIconGhost)
      .Field("scrollerMask", &UIRankingsPage::scrollerMask)
      .Handler("Signal_OnEnter", &UIRankingsPage::Signal_OnEnter)
      .Handler("Signal_OnExit", &UIRankingsPage::Signal_OnExit)
      .Handler("Signal_OnFriendsRankRelease", &UIRankingsPage::Signal_OnFriendsRankRelease)
      .Handler("Signal_OnCountryRankRelease", &UIRankingsPage::Signal_OnCountryRankRelease)
      .Handler("Signal_OnGlobalRankRelease", &UIRankingsPage::Signal_OnGlobalRankRelease)
      .Handler("Signal_OnAllTimeRankRelease", &UIRankingsPage::Signal_OnAllTimeRankRelease)
      .Handler("Signal_OnMonthlyRankRelease", &UIRankingsPage::Signal_OnMonthlyRankRelease)
      .Handler("Signal_OnWeeklyRankRelease", &UIRankingsPage::Signal_OnWeeklyRankRelease)
      .Handler("Signal_OnChangeAreaButton", &UIRankingsPage::Signal_OnChangeAreaButton)
      .Handler("Signal_OnChangeDataButton", &UIRankingsPage::Signal_OnChangeDataButton)
      .Handler("OnLocationReleased", &UIRankingsPage::OnLocationReleased)
      .Handler("OnResizeDone", &UIRankingsPage::OnResizeDone)
      .Handler("HideLoadingPopup", &UIRankingsPage::HideLoadingPopup)
      .Handler("OnBackButtonAction", &UIRankingsPage::OnBackButtonAction)
      .Handler("ResetPageBeforeFriendsPopup", &UIRankingsPage::ResetPageBeforeFriendsPopup);
}

// Looks the manager up only while it is unset, so Signal_OnEnter can try again if OnCreate found
// none.
bool UIRankingsPage::Resolve() {
  if (!uiManager) uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager");
  return static_cast<bool>(uiManager);
}

void UIRankingsPage::OnCreate() {
  Resolve();
  engine::Node* self = GetNode();
  if (engine::Node* node = self->FindChild("Scroller/RankingScroller")) scroller = node->Get<UIScroller>();
  if (engine::Node* node = self->FindChild("TopCenterButtons/ToggleData")) toggleData = node->Get<UIToggleButton>();
  if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds")))
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  SetScoreTypeAndFilterToDefault();
  engine::Node* panel = loginPanel.Get();
  engine::Node* label = panel ? panel->FindChild("btAccept/tfTextfield") : nullptr;
  if (UITextField* field = label ? label->Get<UITextField>() : nullptr) {
    // The icons are placed against the login button, so they are placed again whenever this label
    // reports a new size.
    field->onResize.AddTarget(GetNode(), engine::Name("OnResizeDone"));
  }
}

void UIRankingsPage::OnResizeDone(UITextField* /*field*/) {
  social::PlaceIconOverButton(FBIcon.Get(), loginButton.Get());
  social::PlaceIconOverButton(FBIconGhost.Get(), loginButton.Get());
}

void UIRankingsPage::OnEnable() {
  // Before the first frame this is left to OnFrame, which does it after resetting the choice and
  // writing the labels.
  if (firstFrameDone) SelectTabs();
}

void UIRankingsPage::OnFrame() {
  if (!uiManager) return;
  // Runs each frame, because scrolling moves rows in and out of the window.
  ClipRows();
  if (firstFrameDone) return;
  firstFrameDone = true;
  ColorGroup(ToggleArea.Get(), ToggleArea ? ToggleArea->firstActive.Get() : nullptr);
  ColorGroup(toggleData.Get(), toggleData ? toggleData->firstActive.Get() : nullptr);
  SetScoreTypeAndFilterToDefault();
  for (const Tab& tab : kTabs) pages::SetText(GetNode()->FindChild(tab.path), pages::Text(tab.key));
  SelectTabs();
}

void UIRankingsPage::SelectTabs() {
  engine::Node* self = GetNode();
  static constexpr const char* kFilterPaths[] = {kTabs[0].path, kTabs[1].path, kTabs[2].path};
  // The enum's order differs from the table's: Weekly is 1 and must reach kTabs[5], Monthly is 2
  // and must reach kTabs[4].
  static constexpr const char* kTypePaths[] = {kTabs[3].path, kTabs[5].path, kTabs[4].path};  // Latest, Weekly, Monthly
  UIButton* area = ButtonAt(self, kFilterPaths[static_cast<int>(currentScoreFilter)]);
  UIButton* data = ButtonAt(self, kTypePaths[static_cast<int>(currentScoreType)]);
  if (ToggleArea && area) ToggleArea->SetActiveButton(area);
  if (toggleData && data) toggleData->SetActiveButton(data);
  ColorGroup(ToggleArea.Get(), area);
  ColorGroup(toggleData.Get(), data);
}

// ---- entering and leaving ----

void UIRankingsPage::Signal_OnEnter(UIPage*) {
  if (!Resolve()) return;
  // Must be set before RequestScores: without a logged-in backend the answer comes inside that
  // call, and OnRankingsAnswer drops it while this is false.
  pageShown = true;
  // A value outside the range is pulled to the nearest end, so -1 becomes 0; currentLocation later
  // serves as an index.
  currentLocation = std::clamp(RankingsPageWorldId, 0, kLocationCount - 1);
  if (engine::Node* panel = loginPanel.Get()) panel->SetActive(false);
  pages::ShowOffgameBG(true);
  pages::ShowUpperPageBorders(true);
  pages::ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true});
  // RequestScores clears the rows only when it puts up the loading popup itself, so they are
  // cleared here in any case.
  DestroyRows();
  RequestScores();
  ResetIcons();
  if (!garagePage) {
    if (UIPage* garage = uiManager->GetPage(kGaragePage)) garagePage = garage->GetNode()->Get<UIGaragePage>();
  }
  for (size_t i = 0; i < comingSoonObjects.size(); ++i) {
    engine::Node* marker = comingSoonObjects[i].Get();
    if (!marker) continue;
    const UIGaragePage* garage = garagePage.Get();
    // The marker's position in the list is the location index the garage is asked about. Without a
    // garage page every marker is hidden.
    marker->SetActive(garage && garage->IsComingSoonActive(static_cast<int>(i)));
  }
  for (const Tab& tab : kTabs) {
    if (engine::Node* node = GetNode()->FindChild(tab.path)) {
      if (UITextField* field = node->GetInChildren<UITextField>()) field->ApplyParameters();
    }
  }
}

void UIRankingsPage::Signal_OnExit(UIPage*) {
  pageShown = false;
  ++requestSerial;
  if (PlSocialApiManager* social = PlSocialApiManager::Instance()) social->StopAnyRequest();
  pages::ShowOffgameBG(false);
  pages::ShowPageBorders(false);
  pages::ShowCommonPageElements({});
}

// ---- tabs ----

void UIRankingsPage::SetTab(ScoreFilter filter, const char* logLine) {
  pages::Click();
  engine::Log::Info("{}", logLine);
  // Stored first, because RequestScores reads the choice from the member.
  currentScoreFilter = filter;
  RequestScores();
}

void UIRankingsPage::SetTab(ScoreType type, const char* logLine) {
  pages::Click();
  engine::Log::Info("{}", logLine);
  currentScoreType = type;
  RequestScores();
}

void UIRankingsPage::Signal_OnFriendsRankRelease(UIButton*) {
  SetTab(ScoreFilter::Friends, "FRIENDS RANK: Signal_OnFriendsRankRelease");
}
void UIRankingsPage::Signal_OnCountryRankRelease(UIButton*) {
  SetTab(ScoreFilter::Country, "COUNTRY RANK: Signal_OnCountryRankRelease");
}
void UIRankingsPage::Signal_OnGlobalRankRelease(UIButton*) {
  SetTab(ScoreFilter::Global, "GLOBAL RANK: Signal_OnGlobalRankRelease");
}
void UIRankingsPage::Signal_OnAllTimeRankRelease(UIButton*) {
  // The all-time tab uses ScoreType::Latest, which SelectTabs maps back to AllTimeButton.
  SetTab(ScoreType::Latest, "ALL TIME RANK: Signal_OnAllTimeRankRelease");
}
void UIRankingsPage::Signal_OnMonthlyRankRelease(UIButton*) {
  SetTab(ScoreType::Monthly, "MONTHLY RANK: Signal_OnMonthlyRankRelease");
}
void UIRankingsPage::Signal_OnWeeklyRankRelease(UIButton*) {
  SetTab(ScoreType::Weekly, "WEEKLY RANK: Signal_OnWeeklyRankRelease");
}

// These two only recolour the tabs; the new scores are asked for by the release handler of the tab
// itself.
void UIRankingsPage::Signal_OnChangeAreaButton(UIButton* button) { ColorGroup(ToggleArea.Get(), button); }
void UIRankingsPage::Signal_OnChangeDataButton(UIButton* button) { ColorGroup(toggleData.Get(), button); }

// A null selection is allowed and gives every button of the group the normal colour.
void UIRankingsPage::ColorGroup(UIToggleButton* group, UIButton* selected) {
  if (!group) return;
  std::vector<UIButton*> buttons;
  group->GetNode()->GetAllInChildren(buttons, true);
  for (UIButton* button : buttons) ChangeButtonColor(button, button == selected ? kTabSelected : kTabNormal);
}

void UIRankingsPage::ChangeButtonColor(UIButton* button, const engine::Color& color) {
  if (!button) return;
  std::vector<UITextField*> fields;
  button->GetNode()->GetAllInChildren(fields, true);
  for (UITextField* field : fields) {
    // Fields with "stroke" in their node's name keep their own colour, so the selection shows on
    // the other fields.
    if (field->GetNode()->GetName().find("stroke") != std::string::npos) continue;
    field->color = color;
    field->ApplyParameters();
  }
}

void UIRankingsPage::SetScoreTypeAndFilterToDefault() {
  currentScoreType = ScoreType::Weekly;
  currentScoreFilter = ScoreFilter::Friends;
}

void UIRankingsPage::OnLocationReleased(int locationIndex) {
  if (interfaceSounds) interfaceSounds->ChangeLocation();
  // The incoming index counts from 1 and currentLocation from 0: 1 gives 0, 2 gives 1. The clamp
  // also turns an incoming 0 into 0 rather than -1.
  currentLocation = std::clamp(locationIndex - 1, 0, kLocationCount - 1);
  ResetIcons();
  RequestScores();
}

void UIRankingsPage::ResetIcons() {
  for (size_t i = 0; i < locationIcons.size(); ++i) {
    engine::SpriteRenderer* icon = locationIcons[i].Get();
    if (!icon) continue;
    // Matched by index, so the icon list must follow the location order.
    const bool current = static_cast<int>(i) == currentLocation;
    icon->GetNode()->SetLocalScale(engine::Vec3(current ? kCurrentIconScale : kIconScale));
    icon->color = engine::Color(1, 1, 1, current ? 1 : kIconAlpha);
  }
}

// ---- requests ----

void UIRankingsPage::RequestScores() {
  if (!uiManager) return;
  if (PlSocialApiManager* social = PlSocialApiManager::Instance()) social->StopAnyRequest();
  // Each request gets a new number that its answer carries. Two quick taps may give 7 and 8; the
  // answer with 7 then no longer equals requestSerial and is ignored.
  const uint32_t serial = ++requestSerial;
  if (!uiManager->IsPopupInStack(kLoadingPopup)) {
    ShowLoadingPopup();
    DestroyRows();
  }
  if (PlSocialApiManager* social = PlSocialApiManager::Instance()) {
    const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance();
    const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
    // The filter and the period go into this call only. The count passed is one below the
    // configured number: without a loader, 50 - 1 = 49.
    social->GetScoresForRankingPage(true, currentScoreFilter == ScoreFilter::Friends,
                                    static_cast<PlSocialApiUtils::ScoreType>(currentScoreType),
                                    (loader ? loader->GetNumScoresOffgameRanks() : 50) - 1,
                                    data ? data->GetLeaderboardId(currentLocation) : std::string(),
                                    currentScoreFilter == ScoreFilter::Country ? "current" : "all");
  }
  // The rows are the cloud backend's board of the location; without a backend, the best this device keeps.
  PlayFabManager* cloud = PlayFabManager::Instance();
  if (!cloud || !cloud->IsLogin()) {
    // Answers within this call, so the loading popup is taken down again before RequestScores
    // returns.
    OnRankingsAnswer(serial, LocalBoard());
    return;
  }
  // The page may be destroyed before the backend answers; the reference then gives null and the
  // answer is dropped.
  engine::Ref<UIRankingsPage> self(this);
  // The backend is asked with locations counted from 1, so index 0 asks for board 1. The callback
  // brings no rows: LocalBoard reads them from the backend when it runs.
  cloud->GetLeaderBoard(currentLocation + 1, [self, serial] {
    if (UIRankingsPage* page = self.Get()) page->OnRankingsAnswer(serial, page->LocalBoard());
  });
}

// Gives the backend's scores while logged in, else at most one row made from the profile. Both
// mark the player's row with kLocalPlayerId, which FillRow compares.
std::vector<RankingRow> UIRankingsPage::LocalBoard() const {
  const PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (PlayFabManager* cloud = PlayFabManager::Instance(); cloud && cloud->IsLogin()) {
    std::vector<RankingRow> rows;
    // The player's own row is the one with the id of the session record that the backend hands the social API; its
    // name and level are the backend's, as every other row's.
    const PlSocialApiManager* session = PlSocialApiManager::Instance();
    std::string ownId = session ? session->UserLoginData().Id() : std::string();
    // Used when the session is missing or its record has no id.
    if (ownId.empty()) ownId = cloud->PlayFabID();
    for (const PlSocialApiUtils::ScoreDataPtr& row : cloud->Scores()) {
      // With no known id no row is the player's own; without the first test an empty row id would
      // match an empty ownId.
      const bool own = !ownId.empty() && row->Id() == ownId;
      RankingRow shown{own ? std::string(kLocalPlayerId) : row->Id(), row->Name(), row->Score(),
                       static_cast<int>(row->Rank()), row->Level()};
      shown.networkId = row->LoginTypeId();
      if (row->GetLoginType() == PlSocialApiUtils::LoginType::Facebook)
        shown.network = RankingRow::Network::SocialNetwork;
      if (row->GetLoginType() == PlSocialApiUtils::LoginType::Google) shown.network = RankingRow::Network::GooglePlus;
      rows.push_back(std::move(shown));
    }
    return rows;
  }
  const int best = profile->GetBestMeters(torvane::EnvironmentFromIdx(currentLocation));
  // No distance yet means an empty board, for which OnRankingsAnswer shows the empty text.
  // Otherwise the single row has rank 1.
  if (best <= 0) return {};
  return {RankingRow{std::string(kLocalPlayerId), pages::Text("rankings_you"), best, 1, profile->Level()}};
}

// The map is not read; the call acts as a signal. Passing the current serial makes it count as an
// answer to the latest request.
void UIRankingsPage::OnRankingsAvailable(const std::map<std::string, int32_t>&) {
  if (pageShown) OnRankingsAnswer(requestSerial, LocalBoard());
}

void UIRankingsPage::OnRankingsAnswer(uint32_t serial, const std::vector<RankingRow>& rows) {
  // An answer to an older request, or one that comes after the page was left, changes nothing.
  if (serial != requestSerial || !pageShown) return;
  HideLoadingPopup();
  // An accepted answer does not use up its serial, so a second one can pass; clearing first keeps
  // its rows from doubling.
  DestroyRows();
  BuildRows(rows);
  if (engine::Node* empty = GetNode()->FindChild("Scroller/tfEmpty")) {
    empty->SetActive(rows.empty());
    if (rows.empty()) pages::SetText(empty, pages::Text("rankings_empty"));
  }
}

void UIRankingsPage::ShowLoadingPopup() {
  if (!uiManager || uiManager->IsPopupInStack(kLoadingPopup)) return;
  uiManager->PushPopup(kLoadingPopup, true);
  if (UIPopup* front = uiManager->FrontPopup()) front->GetNode()->Send(engine::Name("SetText"), std::string());
}

void UIRankingsPage::HideLoadingPopup() {
  if (uiManager && uiManager->IsPopupInStack(kLoadingPopup)) uiManager->RemovePopupFromStack(kLoadingPopup);
}

void UIRankingsPage::OnBackButtonAction() {
  if (!uiManager) return;
  if (PlSocialApiManager* social = PlSocialApiManager::Instance()) social->StopAnyRequest();
  ++requestSerial;
  if (uiManager->IsPopupInStack(kLoadingPopup)) {
    UIPopup* front = uiManager->FrontPopup();
    // Popped only when it is in front, so that another popup above it is not closed instead.
    if (front && front->GetNode()->GetName() == kLoadingPopup) uiManager->PopPopup();
  }
  DestroyRows();
}

void UIRankingsPage::ResetPageBeforeFriendsPopup() {
  // The remembered page is used once: clearing it makes a second call leave lastPageShown alone.
  if (UIRoot* root = UIRoot::Instance(); root && !root->lastPageBeforeFriendsPopup.empty()) {
    root->lastPageShown = root->lastPageBeforeFriendsPopup;
    root->lastPageBeforeFriendsPopup.clear();
  }
  if (engine::Node* mask = scrollerMask.Get()) mask->SetActive(true);
}

// ---- rows ----

std::string UIRankingsPage::TrimName(const std::string& name) {
  if (name.size() <= static_cast<size_t>(kMaxNameChars)) return name;
  return name.substr(0, kMaxNameChars - 1) + "...";
}

void UIRankingsPage::DestroyRows() {
  for (engine::Ref<engine::Node>& row : rankElements) {
    if (engine::Node* node = row.Get()) GetWorld().DestroyNow(node);
  }
  rankElements.clear();
  if (UIScroller* own = scroller.Get()) {
    // Position and speed go to zero, so the next board starts unscrolled and does not drift on
    // from the last swipe.
    own->Offset({0, 0});
    own->OffsetVelocity({0, 0});
    own->UpdateScroller(0, false);
  }
}

void UIRankingsPage::ClipRows() {
  const UIScroller* own = scroller.Get();
  if (!own || rankElements.empty()) return;
  // Nothing clips a sprite to the board: a row whose middle has left the scroller's window is hidden instead of
  // hanging over the board's edge.
  const UIRect& area = own->ScrollArea();
  // ScrollArea is compared with heights measured from the scroller's node, so its position is
  // taken off first: a row at 5 with the node at 2 is tested as 3.
  const engine::Vec3 origin = own->GetNode()->Position();
  for (const engine::Ref<engine::Node>& each : rankElements) {
    engine::Node* row = each.Get();
    if (!row) continue;
    const float y = row->Position().y - origin.y;
    const bool inside = y >= area.yMin - kRowClipMargin && y <= area.yMax + kRowClipMargin;
    // Hidden rows are still measured each frame and come back when they scroll in; SetActive is
    // called only on a change.
    if (row->ActiveSelf() != inside) row->SetActive(inside);
  }
}

void UIRankingsPage::BuildRows(const std::vector<RankingRow>& rows) {
  UIScroller* own = scroller.Get();
  if (!own || !scrollerElement) return;
  own->BeginAddElements();
  engine::Node* holder = own->GetNode();
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::Node* row = GetWorld().Instantiate(*scrollerElement, nullptr);
    // A row that could not be made leaves a gap, as the places follow the index i.
    if (!row) continue;
    // Rows run downwards from the scroller's origin: the third, with i = 2, sits at -2 *
    // kRowSpacing.
    row->SetPosition(holder->TransformPoint({0, -kRowSpacing * static_cast<float>(i), 0}));
    own->AddElement(row);
    rankElements.emplace_back(row);
    FillRow(row, rows[i]);
  }
  own->EndAddElements();
  own->snapY(kRowsSnapY);
}

void UIRankingsPage::FillRow(engine::Node* row, const RankingRow& data) {
  pages::SetText(row, "meters", pages::Text("meters_short"));
  pages::SetText(row, "player_name", TrimName(data.name));
  pages::SetText(row, "player_level", std::to_string(data.level));
  pages::SetText(row, "player_level/stroke", std::to_string(data.level));
  pages::SetText(row, "best_meters", pages::FormatNumber(static_cast<int>(data.score)));
  pages::SetText(row, "position/best_meters", pages::FormatNumber(data.rank));
  const bool own = data.id == kLocalPlayerId;
  pages::SetActive(row, "backgrounds/bg_you", own);
  pages::SetActive(row, "backgrounds/bg_normal", !own);
  ShowPicture(row, data, own);
}

void UIRankingsPage::ShowPicture(engine::Node* row, const RankingRow& data, bool own) {
  engine::Node* avatarNode = row->FindChild("frame_avatar_facebook/fb_user");
  engine::SpriteRenderer* avatar = avatarNode ? avatarNode->Get<engine::SpriteRenderer>() : nullptr;
  const TorvanePlSocialApiData* social = TorvanePlSocialApiData::Instance();
  if (!avatar || !social) return;
  // The default picture stays unless a branch below finds another one.
  social::Picture picture = social->defaultUserPicture;
  const TorvaneFacebookManager* network = TorvaneFacebookManager::Instance();
  const GooglePlusManager* google = GooglePlusManager::Instance();
  // The player's own picture comes from the social network first, then from Google. Logged in to
  // neither, the own row is treated like any other, by its network.
  if (own && network && network->IsLoggedIn()) {
    picture = social->GetPicture();
  } else if (own && google && google->IsLoggedIn()) {
    if (google->UserPicture()) picture = google->UserPicture();
  } else if (data.network == RankingRow::Network::SocialNetwork) {
    // A picture that is still downloading lands on the row when it comes, if the row is still there.
    struct Answer {
      bool returned = false;
      social::Picture cached;
    };
    // The callback may run inside GetFbIcon or after it. While returned is false it only stores
    // the icon, which the end of this method shows; later it draws straight onto the row, which by
    // then has the default picture.
    auto answer = std::make_shared<Answer>();
    engine::Ref<engine::SpriteRenderer> target(avatar);
    if (PlayFabManager* cloud = PlayFabManager::Instance()) {
      cloud->GetFbIcon(data.networkId, [target, answer](const social::Picture& icon) {
        if (!answer->returned) {
          answer->cached = icon;
        } else if (engine::SpriteRenderer* renderer = target.Get()) {
          social::ShowAvatar(*renderer, icon);
        }
      });
    }
    // Must follow the call: set earlier, an icon delivered at once would be drawn and then covered
    // by the default picture.
    answer->returned = true;
    if (answer->cached) picture = answer->cached;
  } else if (data.network == RankingRow::Network::GooglePlus && google) {
    const auto& cached = google->OtherUsersPicturesByUserId();
    // Looks only at pictures already fetched; without one the default stays.
    if (auto found = cached.find(data.networkId); found != cached.end() && found->second) picture = found->second;
  }
  social::ShowAvatar(*avatar, picture);
}
