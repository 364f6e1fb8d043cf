/*
 * Builds and runs the rank track of the player levels. A build destroys the old cells, measures
 * the width of one level, then places unlockables, bonus packs, the player's marker and plain
 * cells with one mapping from rank to x; the friends' pictures follow from a routine once their
 * data is in. Each frame first moves the marker and then hides what lies outside the scroll
 * window. A press stores a point that the release compares with, to move the reward page on or
 * close the popup. The cell classes at the end fill in their own texts, sprites and effects.
 */
#include "game/hud/ranks/ui_rank_scroller.h"

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/hud/reward/ui_reward_bar.h"
#include "game/hud/reward/ui_reward_page.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/progression/bonuses/torvane_consumable_bonus_manager.h"
#include "game/progression/rank/torvane_rank_manager.h"
#include "game/progression/ui/ui_level_bar.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/social/types/social_types.h"
#include "game/ui/layout/ui_draw_order.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_exp_animation.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

TORVANE_REGISTER(UIRankScroller);
TORVANE_REGISTER(UIRankElement);
TORVANE_REGISTER(UIRankPlayer);
TORVANE_REGISTER(UIRankUnlockable);
TORVANE_REGISTER(UIRankBonus);

namespace {
using engine::Name;

constexpr float kRewardBarScale = 9.35f;
constexpr float kPopupBarScale = 12;
constexpr float kFriendY = 0.06f;
/// Friends whose ranks are closer than this stack their pictures.
constexpr float kStackedFriendsRanks = 0.3f;
// Tolerance at both edges of the window, in track units, so that a cell standing exactly on an
// edge is not hidden.
constexpr float kCellMargin = 0.05f;
/// The share of a cell's bar that one level spans: neighbouring bars overlap by the rest.
constexpr float kLevelWidthShare = 0.985f;
constexpr int kNextPageStepEnter = 12;
/// Offset speed of the track, in its units a second, above which a release outside it does not close the popup.
constexpr float kSlidingSpeed = 5;

/// A picture by content path ("sprites/<atlas>.json#name"), or null when there is none: the cell keeps its own.
std::shared_ptr<engine::Sprite> LoadSprite(engine::World& world, const std::string& path) {
  // An empty path and a failed load both end as null, and the Initialize methods of the cells
  // leave their sprite as it is on null.
  if (path.empty()) return nullptr;
  auto loaded = world.Assets().TryLoad(path, engine::KeyOf<engine::Sprite>());
  return loaded ? std::static_pointer_cast<engine::Sprite>(loaded.Value()) : nullptr;
}

using torvane::ConsumableType;

// A pack of a type refused here gets no cell and does not mark its level as taken, so that level's
// plain cell goes on showing its number and diamonds unless an unlockable stands there.
bool ShownOnTrack(ConsumableType type) {
  return type != ConsumableType::None && type != ConsumableType::Other && type != ConsumableType::OnlyDiamonds &&
         type != ConsumableType::Car;
}
}  // namespace

void UIRankScroller::Describe(engine::TypeInfo<UIRankScroller>& type) {
  type.Field("scroller", &UIRankScroller::scroller)
      .Field("baseElementRef", &UIRankScroller::baseElementRef)
      .Field("unlockableElementRef", &UIRankScroller::unlockableElementRef)
      .Field("friendElementRef", &UIRankScroller::friendElementRef)
      .Field("playerElementRef", &UIRankScroller::playerElementRef)
      .Field("bonusConsumableRef", &UIRankScroller::bonusConsumableRef)
      .Handler("InitRankScroller", &UIRankScroller::InitRankScroller)
      .Handler("GoToSecondStep", &UIRankScroller::GoToSecondStep)
      .Handler("ResetRankScroller", &UIRankScroller::ResetRankScroller)
      .Handler("Signal_OnTapPress", &UIRankScroller::Signal_OnTapPress)
      .Handler("Signal_OnTapScrollBar", &UIRankScroller::Signal_OnTapScrollBar)
      .Handler("HideRank", &UIRankScroller::HideRank)
      .Handler("AddFakeFriendsListElements", &UIRankScroller::AddFakeFriendsListElements);
}

void UIRankScroller::OnCreate() {
  // Without a configuration the default from the header stays. A negative value from the
  // configuration is allowed and means no fixed maximum; the build then sizes the track from the
  // player's level.
  if (const TorvaneDataLoader* config = TorvaneDataLoader::Instance()) maxLevel = config->GetMaxPlayerLevel();
  FindCollaborators();
}

bool UIRankScroller::FindCollaborators() {
  // The three references are assigned together and only when all were found, so a set `ranks`
  // stands for all of them. The frame step relies on the same rule. A failed attempt leaves
  // nothing half set and can be repeated by the next build.
  if (ranks) return true;
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  TorvaneRankManager* rank = required(TorvaneRankManager::Instance(), "TorvaneRankManager");
  TorvaneConsumableBonusManager* levelBonuses =
      required(TorvaneConsumableBonusManager::Instance(), "TorvaneConsumableBonusManager");
  if (!required.Complete()) return false;
  uiManager = ui;
  ranks = rank;
  bonuses = levelBonuses;
  return true;
}

float UIRankScroller::PlayerRank() const { return ranks->CurrentRank(); }

// Places a throwaway plain cell, reads the world width of its bar and removes the cell again.
// Whenever something is missing or the width is not positive, the earlier spacing stays, so levels
// never collapse onto one x. A bar 2 units wide gives a spacing of 1.97.
void UIRankScroller::MeasureLevelWidth() {
  if (!baseElementRef) return;
  engine::Node* cell = GetWorld().Instantiate(*baseElementRef);
  if (!cell) return;
  engine::Node* bar = cell->FindChild("grid/horizontal_bar");
  engine::SpriteRenderer* sprite = bar ? bar->Get<engine::SpriteRenderer>() : nullptr;
  const float width = sprite ? sprite->WorldBounds().Size().x : 0;
  GetWorld().DestroyNow(cell);
  if (width <= 0) return;
  // Made at the root, the cell measures in the units it has under the scroller. The cells are the scroller's
  // children and shrink with the track on a narrow screen, so the spacing needs no correction for the track's
  // scale or the screen's shape: either would open gaps between the bars.
  deltaXPosition = width * kLevelWidthShare;
}

// Linear in the rank: with a start level of 4 and a spacing of 1.97, rank 4.5 lies 0.985 right of
// the track's start and rank 6 lies 3.94 right. It needs the spacing and `startLevel` of the
// current build, so both must be set before any cell is placed.
float UIRankScroller::RankX(float rank) const {
  return initXPosition + (rank - static_cast<float>(startLevel)) * deltaXPosition;
}

bool UIRankScroller::PlayerEffectPlaying() const { return playerElement && playerElement->IsPlaying(); }

// The one way a cell gets onto the track. It returns null when the prefab, the scroller or the new
// node is missing, and callers have to check for that. Callers open the scroller's batch with
// BeginAddElements before and close it with EndAddElements after.
engine::Node* UIRankScroller::AddItem(const std::shared_ptr<engine::Prefab>& prefab, float x, float y) {
  UIScroller* list = scroller.Get();
  if (!prefab || !list) return nullptr;
  engine::Node* item = GetWorld().Instantiate(*prefab, list->GetNode());
  if (!item) return nullptr;
  item->SetLocalPosition(engine::Vec3(x, y, 0));
  // In the rank popup the cells must draw on the popup's layer, over its frame.
  UIDrawOrder::ApplyToNewChild(item);
  list->AddElement(item);
  // This list decides which nodes the next build destroys and which ones the window check hides; a
  // cell left out of it would survive a rebuild.
  scrollerItems.emplace_back(item);
  return item;
}

float UIRankScroller::CurrentRankValue() const {
  if (isPopup) return PlayerRank();
  // On the reward page the marker rides the level bar's fill while the run's experience flies in.
  const UIRoot* root = UIRoot::Instance();
  const UILevelBar* bar = root ? root->LevelBar() : nullptr;
  if (!bar) return PlayerRank();
  // The profile holds the run's experience already: the marker follows the level and fill the bar shows.
  return bar->ShownRank();
}

// Needs `uiManager` to be set, which both tap handlers check first. With no interface camera the
// screen point comes back unchanged.
engine::Vec2 UIRankScroller::CameraLocalPoint(const engine::Vec2& screen) const {
  const engine::Camera* camera = uiManager->UICamera();
  return camera ? CameraLocal(camera->ScreenToWorldPoint(engine::Vec3(screen, 0))) : screen;
}

// Press, release and the track's position all go through this one space, so they can be subtracted
// from each other. Depth is dropped.
engine::Vec2 UIRankScroller::CameraLocal(const engine::Vec3& world) const {
  const engine::Camera* camera = uiManager->UICamera();
  return engine::Vec2(camera ? camera->GetNode()->InverseTransformPoint(world) : world);
}

// The order matters: old cells go first, the scroller is reset, then the spacing and the level
// range are set, and only then are cells placed, because every x depends on those values.
void UIRankScroller::InitRankScroller(bool popup) {
  if (!FindCollaborators()) return;
  isPopup = popup;
  // The items are weak in use: a node that is already gone reads as null and is skipped.
  for (engine::Ref<engine::Node>& item : scrollerItems) {
    if (engine::Node* node = item.Get()) GetWorld().DestroyNow(node);
  }
  scrollerItems.clear();
  playerElement = nullptr;
  playerBar = nullptr;
  UIScroller* list = scroller.Get();
  if (!list) return;
  // Offset and speed are both cleared, otherwise the new track would open at the old scroll
  // position or go on sliding from the last drag.
  list->Offset(engine::Vec2(0));
  list->OffsetVelocity(engine::Vec2(0));
  list->UpdateScroller(0, false);
  MeasureLevelWidth();

  const float rank = PlayerRank();
  startLevel = std::max(0, static_cast<int>(std::floor(rank)));
  // `endLevel` is exclusive. At rank 4.6 with a maximum of 35 the start level is 4, the end is 36
  // and 31 plain cells carry the labels 5 to 35. With a negative maximum the same start gives an
  // end of 40 and 35 cells, labelled 5 to 39.
  endLevel = maxLevel < 0 ? startLevel + 36 : maxLevel + 1;
  const int plainCells = maxLevel < 0 ? 35 : std::max(0, maxLevel - startLevel);

  // Levels that hold an unlockable or a pack. It has to be filled before the plain cells are made,
  // since they hide their number and diamonds by it. A level with both is held once, though both
  // cells are placed at the same x.
  std::set<int> alreadyUsedIndex;
  list->BeginAddElements();
  {
    // Held by reference, because the clear at the end of the block must empty the manager's own
    // list and not a copy.
    std::vector<torvane::Unlockable>& items = ranks->UnlockableItems();
    for (const torvane::Unlockable& item : items) {
      // A level the player has already reached is left out as well, since the track shows what is
      // still ahead.
      if (item.rankLevel <= startLevel || item.rankLevel >= endLevel) continue;
      engine::Node* cell = AddItem(unlockableElementRef, RankX(static_cast<float>(item.rankLevel)), 0);
      if (UIRankUnlockable* unlockable = cell ? cell->Get<UIRankUnlockable>() : nullptr) {
        // The cell measures its distance from this node to switch its fireworks, and does nothing
        // per frame until it is set.
        unlockable->track = GetNode();
        unlockable->Initialize(item.rankLevel, LoadSprite(GetWorld(), item.sprite));
      }
      alreadyUsedIndex.insert(item.rankLevel);
    }
    // The manager appends afresh on each request: the track leaves the list empty.
    items.clear();
  }
  if (const std::vector<torvane::ConsumableBonus>* packs = bonuses->GetConsumableBonusList()) {
    for (const torvane::ConsumableBonus& bonus : *packs) {
      if (!ShownOnTrack(bonus.type) || bonus.level <= startLevel || bonus.level >= endLevel) continue;
      engine::Node* cell = AddItem(bonusConsumableRef, RankX(static_cast<float>(bonus.level)), 0);
      if (UIRankBonus* pack = cell ? cell->Get<UIRankBonus>() : nullptr) {
        pack->Initialize(bonus.level,
                         LoadSprite(GetWorld(), TorvaneConsumableBonusManager::GetConsumableSprite(bonus.type)),
                         bonus.quantity);
      }
      alreadyUsedIndex.insert(bonus.level);
    }
  }
  if (engine::Node* marker = AddItem(playerElementRef, RankX(rank), 0)) {
    playerElement = marker->Get<UIRankPlayer>();
    playerBar = marker->FindChild("Bar");
    if (playerElement) {
      playerElement->Initialize(nullptr, LocaleText("rank_bar_player"));
      // Only the reward page starts the effect at once; in the popup the marker stands at the
      // profile's rank and has nothing to ride.
      if (!isPopup) playerElement->StartFX();
    }
  }
  for (int i = 0; i < plainCells; ++i) {
    const int label = startLevel + 1 + i;
    // A plain cell starts one level-width before the level it is labelled with: with a start level
    // of 4, the cell for 5 has its origin at the track's start and its end at the x of rank 5.
    // Taken levels still get their cell, because its bar is part of the continuous track.
    engine::Node* cell = AddItem(baseElementRef, initXPosition + static_cast<float>(i) * deltaXPosition, 0);
    if (UIRankElement* element = cell ? cell->Get<UIRankElement>() : nullptr) {
      element->Initialize(label, bonuses ? bonuses->GetDiamondsForLevelUp(label) : 0, alreadyUsedIndex.contains(label));
    }
  }
  // A temporary last element that is there while the batch is closed. It is not put among the
  // track's items, so the window check never touches it.
  engine::Node* end = GetWorld().CreateNode("End");
  list->AddElement(end);
  list->EndAddElements();
  GetWorld().Destroy(end);
  // The frame step compares with this x, so a marker that has not moved since the build does not
  // count as moving.
  lastXPos = RankX(rank);
  // A wait left from an earlier build would add its friends to this track too, and they would
  // stand there twice. It is stopped even when the player is no longer logged in.
  StopRoutine(engine::Name("WaitForFriendsReady"));
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (social && social->IsLoggedIn()) StartRoutine(WaitForFriendsReady(), engine::Name("WaitForFriendsReady"));
}

engine::Routine UIRankScroller::WaitForFriendsReady() {
  PlSocialApiManager* api = PlSocialApiManager::Instance();
  if (!api) co_return;
  // The friends' levels and pictures are asked for here when no request has brought them in yet.
  if (!api->FriendsRequestForRankBarReady() || !api->FriendsPicturesForRankBarReady()) {
    api->GetFriendsLevelsForRankBar();
  }
  while (!api->FriendsRequestForRankBarReady() || !api->FriendsPicturesForRankBarReady()) {
    co_await engine::EndOfFrame();
    // Looked up again after each frame, because the object may have gone while the routine was
    // suspended.
    api = PlSocialApiManager::Instance();
    if (!api) co_return;
  }
  if (UIScroller* list = scroller.Get()) {
    list->BeginAddElements();
    AddFriends(*api);
    list->EndAddElements();
  }
}

void UIRankScroller::AddFriends(const PlSocialApiManager& api) {
  // This local hides the member of the same name: here `ranks` maps a friend's id to that friend's
  // rank and is not the rank manager.
  const auto& ranks = api.LastFriendsExperienceData();
  const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance();
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (!ranks || !api.Friends()) return;
  const std::shared_ptr<engine::Sprite> defaultPicture = data ? data->defaultUserPicture : nullptr;
  int sortingOffset = 0;
  float previousRank = -1;
  for (const PlSocialApiUtils::FriendData& entry : *api.Friends()) {
    const auto found = ranks->find(entry.Id());
    // A friend without a known rank gets -1, which the range check below drops because the start
    // level is never negative.
    const float friendRank = found == ranks->end() ? -1.0f : found->second;
    // Only the social network has pictures of its users: a friend of another log-in gets the default one, never
    // the picture of the friend before.
    std::shared_ptr<engine::Sprite> picture = defaultPicture;
    if (entry.Type() == PlSocialApiUtils::LoginType::Facebook && social) {
      picture = social->GetUsersPicture(entry.LoginTypeId());
    }
    if (friendRank <= static_cast<float>(startLevel) || friendRank >= static_cast<float>(endLevel)) continue;
    // Friends close together stack, each drawn over the one before.
    AddFriendPicture(friendRank, previousRank > 0 && friendRank - previousRank < kStackedFriendsRanks, sortingOffset,
                     picture);
    // Only friends that were placed are remembered, so one outside the range has no effect on the
    // stacking of the next.
    previousRank = friendRank;
  }
}

// `sortingOffset` belongs to the caller and carries the depth of the current stack from one call
// to the next. An unstacked picture sets it to 1, the next stacked one is raised by 2 and the one
// after by 4.
void UIRankScroller::AddFriendPicture(float rank, bool increaseLayer, int& sortingOffset,
                                      const std::shared_ptr<engine::Sprite>& picture) {
  engine::Node* cell = AddItem(friendElementRef, RankX(rank), kFriendY);
  if (!cell) return;
  if (increaseLayer) {
    std::vector<engine::SpriteRenderer*> sprites;
    cell->GetAllInChildren(sprites, true);
    // Added to the existing order and not assigned, so the sprites within one picture keep their
    // order among themselves.
    for (engine::SpriteRenderer* sprite : sprites) sprite->sortingOrder += sortingOffset * 2;
    ++sortingOffset;
  } else {
    sortingOffset = 1;
  }
  if (UIRankPlayer* element = cell->Get<UIRankPlayer>()) {
    // Null and an empty text leave the prefab's picture and tag alone; the call is made to switch
    // the effect off. The avatar is set separately below, and only when there is one.
    element->Initialize(nullptr, "");
    if (engine::SpriteRenderer* avatar = element->picture.Get(); avatar && picture) {
      social::ShowAvatar(*avatar, picture);
    }
  }
}

void UIRankScroller::AddFakeFriendsListElements() {
  // Four made-up friends just past the player's level, two of them close enough to stack, to look at the pictures
  // without a social network.
  const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance();
  const std::shared_ptr<engine::Sprite> picture = data ? data->defaultUserPicture : nullptr;
  UIScroller* list = scroller.Get();
  if (list) list->BeginAddElements();
  int sortingOffset = 0;
  float previousRank = -1;
  // With a start level of 4 the ranks are 5, 5.13, 5.5 and 5.65. The gaps of 0.13 and 0.15 stack
  // the second and fourth picture, while the gap of 0.37 starts a new stack at the third.
  for (const float step : {1.0f, 1.13f, 1.5f, 1.65f}) {
    const float rank = static_cast<float>(startLevel) + step;
    AddFriendPicture(rank, previousRank > 0 && rank - previousRank < kStackedFriendsRanks, sortingOffset, picture);
    previousRank = rank;
  }
  if (list) list->EndAddElements();
}

// Without a button the release counts as being at the last press point, so the distance moved is
// zero and the call is treated as a tap.
void UIRankScroller::HideRank() { Signal_OnTapScrollBar(nullptr); }

void UIRankScroller::OnFrame() {
  if (!ranks) return;
  // The marker moves first, so the window check in the same frame already sees its new position.
  UpdatePlayerElement();
  HideOutsideWindow();
}

void UIRankScroller::HideOutsideWindow() {
  const UIScroller* list = scroller.Get();
  if (!list) return;
  // The track does not clip: what has scrolled out of the window hides instead.
  const UIRect& area = list->ScrollArea();
  const float offset = list->Offset().x;
  for (engine::Ref<engine::Node>& item : scrollerItems) {
    engine::Node* node = item.Get();
    if (!node) continue;
    // A plain level's cell ends where its level stands, one level-width past its origin; the other cells stand
    // centred on their level.
    const float end = node->Get<UIRankElement>() ? deltaXPosition : 0.0f;
    // With a window from -3 to 3, an offset of -4 and a spacing of 1.97, a plain cell at 0 is
    // tested at -2.03 and stays, while a pack at 0.5 is tested at -3.5 and hides.
    const float x = node->LocalPosition().x + offset + end;
    const bool inside = x >= area.xMin - kCellMargin && x <= area.xMax + kCellMargin;
    // This check owns the active state of every item on the track: a cell switched off elsewhere
    // is switched on again as soon as it is inside the window.
    if (node->ActiveSelf() != inside) node->SetActive(inside);
  }
}

void UIRankScroller::UpdatePlayerElement() {
  UIRankPlayer* marker = playerElement.Get();
  UIScroller* list = scroller.Get();
  if (!marker || !list) return;
  const float x = RankX(CurrentRankValue());
  // The comparison is exact on purpose of the effect: it runs while the x differs from the frame
  // before and stops in the first frame that repeats it.
  x != lastXPos ? marker->StartFX() : marker->StopFX();
  lastXPos = x;
  engine::Node* node = marker->GetNode();
  const engine::Vec3 at = node->LocalPosition();
  node->SetLocalPosition(engine::Vec3(x, at.y, at.z));
  if (engine::Node* bar = playerBar.Get()) {
    const float k = isPopup ? kPopupBarScale : kRewardBarScale;
    const engine::Vec3 scale = bar->LocalScale();
    // The bar's length follows the marker's x and is zero at the track's start. At x = 2 its scale
    // is -24 in the popup and -18.7 on the reward page.
    bar->SetLocalScale(engine::Vec3(-x * k, scale.y, scale.z));
  }
}

// Turns the clock off, so a start time from this showing is not carried into the next.
void UIRankScroller::OnDisable() { tapTimer = -1; }

void UIRankScroller::ResetRankScroller() {
  UIScroller* list = scroller.Get();
  if (engine::Node* content = list ? list->OffsetNode() : nullptr) content->SetLocalScale(engine::Vec3(1));
}

void UIRankScroller::GoToSecondStep() {
  UIRewardBar* bar = UIRewardBar::Find();
  // The reward bar is shown before the animation step is broadcast to it further down. Without the
  // shell its node is simply switched on.
  if (UIRoot* root = UIRoot::Instance()) {
    root->ShowRewardBar(true, true);
  } else if (bar) {
    bar->GetNode()->SetActive(true);
  }
  // The page and the reward bar get the same step number, so their animations belong to the same
  // step.
  if (UIPage* page = uiManager ? uiManager->ActivePage() : nullptr) {
    page->GetNode()->Send(Name("SetRankPanelVisibility"));
    page->GetNode()->Broadcast(Name("StartEnterExitAnimation"), kNextPageStepEnter);
  }
  if (bar) bar->GetNode()->Broadcast(Name("StartEnterExitAnimation"), kNextPageStepEnter);
  // Static, so it is shared with the reward page itself and outlives this track.
  UIRewardPage::firstStep = false;
  tapTimer = -1;
}

// The stored point is the reference for the next release, and also stands in for the release point
// when there is no button.
void UIRankScroller::Signal_OnTapPress(UIButton* button) {
  if (button && uiManager) pressPoint = CameraLocalPoint(button->mouseOrTouchPosition);
}

void UIRankScroller::Signal_OnTapScrollBar(UIButton* button) {
  UIManager* ui = uiManager.Get();
  if (!ui) return;
  // On the reward page any release moves on, with no test of where it happened or how far the
  // finger went.
  if (ui->ActivePageName() == kRewardPage) {
    GoToSecondStep();
    return;
  }
  // A popup lying over the rank popup keeps the release from closing anything.
  if (ui->FrontPopupName() != kRankBarPopup) return;
  const UIScroller* list = scroller.Get();
  // The track's own position is subtracted next, because the scroll area is given relative to the
  // track.
  const engine::Vec2 releasePoint = button ? CameraLocalPoint(button->mouseOrTouchPosition) : pressPoint;
  const bool inside = list && list->ScrollArea().Contains(releasePoint - CameraLocal(list->GetNode()->Position()));
  const engine::Vec2 moved = releasePoint - pressPoint;
  // Inside the track only a tap closes, since a drag scrolls; outside, anything but a release of a fast slide.
  const bool tap = glm::dot(moved, moved) < std::numeric_limits<float>::min();
  const bool sliding = list && std::abs(list->OffsetVelocity().x) >= kSlidingSpeed;
  // A drag from 1.0 to 1.2 inside the track keeps the popup open, and so does a release outside
  // while the track moves at 5 units a second or more, in either direction.
  if (inside ? !tap : sliding) return;
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->ClosePopup();
  } else {
    ui->PopPopup();
  }
}

// ---- cells ----

void UIRankElement::Describe(engine::TypeInfo<UIRankElement>& type) {
  type.Field("levelText", &UIRankElement::levelText).Field("diamondsText", &UIRankElement::diamondsText);
}

// It only ever hides and never shows again, which is enough because each build makes new cells.
void UIRankElement::Initialize(int level, int diamonds, bool levelTaken) {
  ShowText(levelText.Get(), std::to_string(level));
  ShowText(diamondsText.Get(), std::to_string(diamonds));
  if (levelTaken) {
    // The parent of the label is hidden, so whatever else sits under that parent disappears with
    // the number.
    if (levelText && levelText->GetNode()->Parent()) levelText->GetNode()->Parent()->SetActive(false);
    if (engine::Node* diamond = GetNode()->FindChild("diamond")) diamond->SetActive(false);
  }
}

void UIRankPlayer::Describe(engine::TypeInfo<UIRankPlayer>& type) {
  type.Field("picture", &UIRankPlayer::picture).Field("tag", &UIRankPlayer::tag).Field("effect", &UIRankPlayer::effect);
}

void UIRankPlayer::Initialize(const std::shared_ptr<engine::Sprite>& icon, const std::string& text) {
  if (tag && !text.empty()) ShowText(tag.Get(), text);
  if (icon && picture) picture->sprite = icon;
  if (engine::Node* fx = effect.Get()) fx->SetActive(false);
}

void UIRankPlayer::StartFX() {
  engine::Node* fx = effect.Get();
  // The frame step calls this in every frame the marker moves; without the flag the particles
  // would be started anew each time.
  if (!fx || playing) return;
  playing = true;
  fx->SetActive(true);
  if (engine::ParticleSystem* particles = fx->Get<engine::ParticleSystem>()) particles->Play();
}

// The effect's node stays active and only its particle system is stopped; Initialize is what
// switches the node off.
void UIRankPlayer::StopFX() {
  if (!playing) return;
  playing = false;
  if (engine::Node* fx = effect.Get()) {
    if (engine::ParticleSystem* particles = fx->Get<engine::ParticleSystem>()) particles->Stop();
  }
}

void UIRankUnlockable::Describe(engine::TypeInfo<UIRankUnlockable>& type) {
  type.Field("levelText", &UIRankUnlockable::levelText)
      .Field("icon", &UIRankUnlockable::icon)
      .Field("fireworks", &UIRankUnlockable::fireworks);
}

void UIRankUnlockable::Initialize(int level, const std::shared_ptr<engine::Sprite>& sprite) {
  ShowText(levelText.Get(), std::to_string(level));
  if (sprite && icon) icon->sprite = sprite;
}

void UIRankUnlockable::OnFrame() {
  engine::Node* fx = fireworks.Get();
  engine::Node* owner = track.Get();
  if (!fx || !owner) return;
  // Measured in the track's local units, so scaling the track does not change the reach: an
  // unlockable at 3.0 on either side has its fireworks on, one at 3.5 has them off.
  const float x = owner->InverseTransformPoint(GetNode()->Position()).x;
  fx->SetActive(std::abs(x) < kFireworksReach);
}

void UIRankBonus::Describe(engine::TypeInfo<UIRankBonus>& type) {
  type.Field("levelText", &UIRankBonus::levelText)
      .Field("quantityText", &UIRankBonus::quantityText)
      .Field("icon", &UIRankBonus::icon);
}

// The number and quantity are written in any case; without a sprite the icon keeps the prefab's
// picture.
void UIRankBonus::Initialize(int level, const std::shared_ptr<engine::Sprite>& sprite, int quantity) {
  ShowText(levelText.Get(), std::to_string(level));
  ShowText(quantityText.Get(), std::to_string(quantity));
  if (sprite && icon) icon->sprite = sprite;
}
