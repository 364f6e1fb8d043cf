/*
 * Runs the queue of award pictures that slide in from off screen, rest in a slot and slide out
 * again. Portal messages enter through PelloraAwards, which hands layouts and awards to
 * AwardsViewController. The controller pairs waiting awards with idle notifications, and
 * notifications that asked for a place with free slots, then advances them all by one frame time.
 * A notification's state machine moves it and requests its slot through an event. Awards that
 * arrive before a layout stay queued.
 */
#include "game/portal/award_notifications.h"

#include "engine/base/log.h"
#include "engine/io/json.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/portal/js_caller.h"
#include "game/portal/notice_id.h"
#include "game/portal/pellora_utils.h"
#include "game/ui/manager/ui_manager.h"

#include <algorithm>
#include <charconv>

namespace com::pellora::awards {
namespace {

// DrawPicture multiplies depth by 1000, so these offsets become 0.1 and 0.2 in the z it passes to
// the camera, which keeps arriving, resting and departing pictures at separate depths.
constexpr float kInDepth = 0.0001f;
constexpr float kOutDepth = 0.0002f;

/// A notification's state: the machine of that notification, and the way to a destination.
class AwardNotificationState : public State {
 public:
  AwardNotificationState(std::string_view id, AwardNotification& award)
      : State(std::string(id), award.StateMachine()), _award(award) {}

 protected:
  void Aim(engine::Vec3 destination) { motion.Aim(destination, _award.position); }
  bool Travel() { return motion.Step(_award.position, _speed, _award.frameDelta); }

  // The state refers to the notification whose machine holds it, so a notification must stay at
  // one address; the controller keeps them behind unique_ptr.
  AwardNotification& _award;
  float _speed = 0;
  AwardMotion motion;
};

class WaitingForSlot final : public AwardNotificationState {
 public:
  explicit WaitingForSlot(AwardNotification& award) : AwardNotificationState(AwardStateId::WAITING_FOR_SLOT, award) {}
  void Enter() override { _award.SlotRequested.Raise(_award); }
  void Update() override {
    if (_award.AllocatedSlot()) _stateMachine.ChangeState(AwardStateId::MOVING_IN);
  }
};

class MovingIn final : public AwardNotificationState {
 public:
  explicit MovingIn(AwardNotification& award) : AwardNotificationState(AwardStateId::MOVING_IN, award) {
    // Copied at construction, so a new speed reaches only notifications built after it was set.
    _speed = AwardNotification::Speed;
  }
  void Enter() override {
    _award.depth = AwardNotification::ZDepth - kInDepth;
    // A slot is set before this state is entered; without one the notification holds where it is.
    Aim(_award.AllocatedSlot() ? _award.AllocatedSlot()->Position() : _award.position);
  }
  void Update() override {
    if (!Travel()) return;
    _award.depth = AwardNotification::ZDepth - kInDepth;
    _stateMachine.ChangeState(AwardStateId::DISPLAYING);
  }
};

class Displaying final : public AwardNotificationState {
 public:
  explicit Displaying(AwardNotification& award)
      : AwardNotificationState(AwardStateId::DISPLAYING, award), _waitTime(AwardNotification::WaitTime) {}
  void Enter() override {
    _elapsedTime = 0;
    _award.depth = AwardNotification::ZDepth;
  }
  void Update() override {
    _elapsedTime += _award.frameDelta;
    // The comparison is strict: with a wait of 2 and frames of 0.5, the fourth update reaches 2.0
    // and stays, and the fifth reaches 2.5 and leaves.
    if (_elapsedTime > _waitTime) _stateMachine.ChangeState(AwardStateId::MOVING_OUT);
  }
  void Exit() override { _elapsedTime = 0; }

 private:
  float _elapsedTime = 0;
  float _waitTime;
};

class MovingOut final : public AwardNotificationState {
 public:
  explicit MovingOut(AwardNotification& award) : AwardNotificationState(AwardStateId::MOVING_OUT, award) {
    _speed = AwardNotification::Speed;
  }
  void Enter() override {
    // The slot is given up at the start of the way out, so the next notification can move in while
    // this one is still leaving.
    _award.VacantedSlot();
    _award.depth = AwardNotification::ZDepth - kOutDepth;
    Aim(_award.StartPos);
  }
  void Update() override {
    if (!Travel()) return;
    _award.depth = AwardNotification::ZDepth - kOutDepth;
    _stateMachine.ChangeState(AwardStateId::AVAILABLE);
  }
  void Exit() override {
    _award.position = _award.StartPos;
    _award.depth = AwardNotification::ZDepth - kInDepth;
  }
};

engine::Vec2 WorldScreen() {
  if (engine::World* world = engine::World::Current()) {
    if (engine::Node* node = world->FindWithTag(engine::Name("MainCamera"))) {
      if (const auto* camera = node->Get<engine::Camera>()) {
        const engine::IVec2 size = camera->ScreenSize();
        return {static_cast<float>(size.x), static_cast<float>(size.y)};
      }
    }
  }
  // Used when there is no world, tagged camera or camera component. The layout code divides by
  // both values, so the fallback has to be nonzero.
  return {960, 640};
}

float WorldFrameTime() {
  const engine::World* world = engine::World::Current();
  return world ? world->Time().Delta() : 0;
}

// The whole key must be a decimal number that fits 32 bits: "2" gives 2, while "2a", "-1" and an
// empty key give nothing.
std::optional<uint32_t> SlotIndex(std::string_view key) {
  uint32_t index = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
  if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return index;
}

}  // namespace

// ---- AwardNotification ----------------------------------------------------------------------------------------

AwardNotification::AwardNotification(std::string objectName, engine::Vec2 screenPixels)
    : name(std::move(objectName)), screen(screenPixels) {
  _stateMachine.AddState(std::make_unique<State>(std::string(AwardStateId::AVAILABLE), _stateMachine));
  _stateMachine.AddState(std::make_unique<WaitingForSlot>(*this));
  _stateMachine.AddState(std::make_unique<MovingIn>(*this));
  _stateMachine.AddState(std::make_unique<MovingOut>(*this));
  _stateMachine.AddState(std::make_unique<Displaying>(*this));
  _stateMachine.SetStartState(AwardStateId::AVAILABLE);
  StartPos = OffScreenPosition(StartScreenPos, kDefaultWidth, kDefaultHeight, screen);
  position = StartPos;
}

bool AwardNotification::IsAvailable() const {
  const IState* state = _stateMachine.CurrentState();
  return state && state->Id() == AwardStateId::AVAILABLE;
}

// Loads an award into an idle notification and starts its trip. An undecodable picture leaves the
// image empty, and DrawPicture then falls back to the sprite the object came with.
void AwardNotification::Show(awards::NotificationData data) {
  const int32_t width = data.Width();
  const int32_t height = data.Height();
  picture = engine::Image();
  // DrawPicture builds a sprite only while this is null, so without the reset the previous award's
  // picture would stay.
  _texture2D = nullptr;
  if (!data.BitmapData().empty()) {
    auto decoded = engine::Image::DecodePng(data.BitmapData(), name);
    if (decoded) {
      picture = std::move(*decoded);
    } else {
      engine::Log::Warning("-> AwardNotification - the award's picture did not decode: {}", decoded.Error());
    }
  }
  pixelInset = {static_cast<float>(-(width / 2)), static_cast<float>(-(height / 2)), static_cast<float>(width),
                static_cast<float>(height)};
  _notificationData = std::move(data);
  // This has to precede the state change: the trip in starts from position, and the trip out aims
  // at StartPos.
  StartPos = OffScreenPosition(StartScreenPos, width, height, screen);
  position = StartPos;
  _stateMachine.ChangeState(AwardStateId::WAITING_FOR_SLOT);
}

void AwardNotification::Update(float deltaTime) {
  // States read the frame time from here, so it is stored before the machine runs; drawing comes
  // last to show the position just computed.
  frameDelta = deltaTime;
  _stateMachine.Update();
  DrawPicture();
}

void AwardNotification::SetObject(engine::Node* object) {
  _object = object;
  _guiTexture = nullptr;
  _lookedForPicture = false;
}

AwardNotification::~AwardNotification() {
  if (engine::Node* object = _object.Get()) object->GetWorld().Destroy(object);
}

void AwardNotification::DrawPicture() {
  engine::Node* object = _object.Get();
  if (!object) return;
  if (!_lookedForPicture) {
    // The lookup happens once per object, and before the sprite is replaced below; looking later
    // would take an award's picture for the default one.
    _lookedForPicture = true;
    _guiTexture = object->Get<engine::SpriteRenderer>();
    if (_guiTexture) _defaultPicture = _guiTexture->sprite;
  }
  engine::SpriteRenderer* renderer = _guiTexture.Get();
  const UIManager* ui = UIManager::Instance();
  const engine::Camera* camera = ui ? ui->UICamera() : nullptr;
  const bool shown = active && !IsAvailable() && renderer && camera;
  if (object->ActiveSelf() != shown) object->SetActive(shown);
  if (!shown) return;
  // One pixel of the picture is one pixel of the screen, whatever the screen's size.
  const engine::IVec2 pixels = camera->ScreenSize();
  // The camera's size is half the view height in world units. With size 1 and 640 pixels, one
  // pixel is 2 / 640 = 0.003125 units.
  const float unitsPerPixel = pixels.y > 0 ? camera->size * 2 / static_cast<float>(pixels.y) : 0.01f;
  if (!picture.Empty() && !_texture2D) {
    auto texture =
        std::make_shared<engine::Texture>(picture, engine::TextureWrap::Clamp, engine::TextureFilter::Bilinear);
    _texture2D = std::make_shared<engine::Sprite>();
    _texture2D->texture = std::move(texture);
    _texture2D->name = name;
    _texture2D->rect = {0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)};
    _texture2D->pixelsPerUnit = 1;
  }
  const std::shared_ptr<engine::Sprite>& sprite = _texture2D ? _texture2D : _defaultPicture;
  if (renderer->sprite != sprite) renderer->sprite = sprite;
  const engine::Vec2 own = sprite ? engine::Vec2(sprite->rect.z, sprite->rect.w) : engine::Vec2(1, 1);
  const float width = pixelInset.z > 0 ? pixelInset.z : static_cast<float>(kDefaultWidth);
  const float height = pixelInset.w > 0 ? pixelInset.w : static_cast<float>(kDefaultHeight);
  const float ppu = sprite ? sprite->pixelsPerUnit : 1;
  // Dividing by the sprite's own size and multiplying by its pixels per unit cancels its natural
  // size. At 0.003125 units per pixel, a 32-pixel sprite with 100 pixels per unit drawn 64 wide
  // gets 64 / 32 * 100 * 0.003125 = 0.625; its natural 0.32 units become 0.2, which is 64 pixels.
  object->SetLocalScale(engine::Vec3(width / own.x * ppu * unitsPerPixel, height / own.y * ppu * unitsPerPixel, 1));
  // Nearer notifications (the one moving in) draw over the others.
  object->SetPositionAndRotation(camera->ViewportToWorldPoint({position.x, position.y, 1 - depth * 1000}),
                                 camera->GetNode()->Rotation());
}

void AwardNotification::VacantedSlot() {
  // Slot and notification refer to each other, so both links are cut together. A second call, or
  // one without a slot, changes nothing.
  if (_allocatedSlot) _allocatedSlot->UsedBy(nullptr);
  _allocatedSlot = nullptr;
}

// ---- AwardsViewController -------------------------------------------------------------------------------------

AwardsViewController::AwardsViewController(FrameTime frames, ScreenPixels screen)
    : frameTime(frames ? std::move(frames) : FrameTime(WorldFrameTime)),
      screenPixels(screen ? std::move(screen) : ScreenPixels(WorldScreen)) {
  Init();
}

void AwardsViewController::Init() {
  _awardNotificationsWaiting.clear();
  _notificationDataWaiting.clear();
}

// Takes over a layout from the page. Text that does not parse to an object leaves the current
// layout untouched, and a layout without slots updates only the shared speed, wait and start.
void AwardsViewController::ConfigureAwardNotifications(std::string_view json) {
  engine::Log::Info("-> AwardsViewController::ConfigureAwardNotifications()");
  auto parsed = engine::Json::Parse(json);
  if (!parsed || !parsed->IsObject()) {
    engine::Log::Warning("-> AwardsViewController::ConfigureAwardNotifications() - the layout is no JSON object");
    return;
  }
  const engine::Json& layout = *parsed;
  // These values are shared by all notifications and must be set before the new ones are built,
  // since the state constructors copy speed and wait. A value that cannot be read keeps its former
  // setting.
  if (auto speed = PelloraUtils::ToFloat(layout["speed"])) AwardNotification::Speed = static_cast<float>(*speed);
  if (auto wait = PelloraUtils::ToFloat(layout["wait"])) AwardNotification::WaitTime = static_cast<float>(*wait);
  if (const engine::Json* start = layout.Find("start")) {
    const auto axis = [start](std::string_view name) {
      return static_cast<float>(PelloraUtils::ToFloat((*start)[name]).value_or(0));
    };
    AwardNotification::StartScreenPos = {axis("x"), axis("y"), axis("z")};
  }
  const engine::Json* slots = layout.Find("slots");
  if (!slots) return;
  engine::Log::Info("-> AwardsViewController::ConfigureAwardNotifications() - found 'slots'!");
  if (!slots->IsObject()) {
    engine::Log::Warning("-> AwardsViewController::ConfigureAwardNotifications() - 'slots' is no object");
    return;
  }
  const engine::Vec2 screen = screenPixels();
  // Sets the notification count used below. Reassigning the slots can invalidate the slot pointers
  // of the old notifications, so nothing may update those before they are cleared.
  BuildAwardSlots(*slots, screen);
  // The earlier layout's notifications go, with every claim on them; awards still waiting are shown by the new ones.
  _awardNotificationsWaiting.clear();
  _awardNotifications.clear();
  for (int32_t i = 0; i < _numAwardNotifications; ++i) ConstructAwardNotification(i, screen);
  _objectsActivated = false;
  if (!_notificationDataWaiting.empty()) ChangeUpdatePool(UpdatePoolId::UPDATE);
}

void AwardsViewController::BuildAwardSlots(const engine::Json& slots, engine::Vec2 screen) {
  const auto count = static_cast<int32_t>(slots.Size());
  _maxAwardsDisplayed = count;
  // One more notification than there are slots lets one move in while another is still on its way
  // out.
  _numAwardNotifications = count + 1;
  _awardSlots.assign(static_cast<size_t>(count), AwardSlot());
  const engine::Vec3 start = AwardNotification::StartScreenPos;
  // Offsets carry over: a slot that gives no rel_pixel_x or rel_pixel_y takes the value last read,
  // in member order, even from a member whose key is rejected.
  float x = 0;
  float y = 0;
  for (const auto& [key, slot] : slots.GetMembers()) {
    if (auto px = PelloraUtils::ToFloat(slot["rel_pixel_x"])) x = static_cast<float>(*px);
    if (auto py = PelloraUtils::ToFloat(slot["rel_pixel_y"])) y = static_cast<float>(*py);
    const auto index = SlotIndex(key);
    // With three slots the keys "0" to "2" pass and "3" is skipped, as it would index past the
    // list.
    if (!index || *index >= static_cast<uint32_t>(count)) {
      engine::Log::Warning("-> AwardsViewController::BuildAwardSlots() - slot key '{}' is no index below {}", key,
                           count);
      continue;
    }
    // Pixel offsets become screen fractions from the start anchor: 96 pixels on a 960 wide screen
    // with a start of 0.5 give 0.1 + 0.5 = 0.6.
    _awardSlots[*index] = AwardSlot({x / screen.x + start.x, y / screen.y + start.y, 0});
  }
}

// Builds one notification and, when there is a world and a resource, its hidden scene object.
// Without an object it still runs through its states, but draws nothing.
void AwardsViewController::ConstructAwardNotification(int32_t index, engine::Vec2 screen) {
  const std::string objectName = "AwardNotification" + std::to_string(index);
  auto notification = std::make_unique<AwardNotification>(objectName, screen);
  if (engine::World* world = engine::World::Current(); world && !_notificationResource.empty()) {
    if (engine::Node* object = world->Instantiate(_notificationResource)) {
      object->SetName(objectName);
      object->SetPersistent();
      object->SetActive(false);
      notification->SetObject(object);
    }
  }
  // The handler captures this controller, so the controller must not move while its notifications
  // exist.
  notification->SlotRequested.Subscribe([this](AwardNotification& sender) { OnSlotRequested(sender); });
  _awardNotifications.push_back(std::move(notification));
}

void AwardsViewController::AddAwardData(NotificationData notificationData) {
  // Queued before the layout check, so an award that arrives early is kept until
  // ConfigureAwardNotifications starts the updates.
  _notificationDataWaiting.push_back(std::move(notificationData));
  if (_awardNotifications.empty()) {
    // No layout yet: the award waits for the page's "award_initialized".
    engine::Log::Warning("-> AwardsViewController::AddAwardData() - no layout yet, {} award(s) waiting",
                         _notificationDataWaiting.size());
    return;
  }
  if (!_objectsActivated) SetObjectActivation(true);
  ChangeUpdatePool(UpdatePoolId::UPDATE);
}

void AwardsViewController::SetObjectActivation(bool activated) {
  for (auto& notification : _awardNotifications) notification->active = activated;
  _objectsActivated = activated;
}

AwardNotification* AwardsViewController::LookForAvailableNotification() const {
  for (const auto& notification : _awardNotifications)
    if (notification->IsAvailable()) return notification.get();
  return nullptr;
}

AwardSlot* AwardsViewController::LookForAvailableSlot() {
  // A negative maximum is raised to 0 before the cast, where it would otherwise become a huge
  // count. The lowest free index wins.
  const auto shown = std::min(static_cast<size_t>(std::max(_maxAwardsDisplayed, 0)), _awardSlots.size());
  for (size_t i = 0; i < shown; ++i)
    if (_awardSlots[i].IsAvailable()) return &_awardSlots[i];
  return nullptr;
}

bool AwardsViewController::HaveAllNotificationsFinished() const {
  return std::ranges::all_of(_awardNotifications, [](const auto& n) { return n->IsAvailable(); });
}

void AwardsViewController::OnSlotRequested(AwardNotification& sender) {
  _awardNotificationsWaiting.push_back(&sender);
  engine::Log::Info("AwardsService::OnAwardSlotRequested(..) Notification Count: {}",
                    _awardNotificationsWaiting.size());
}

// A call starts at most one award and hands out at most one slot. With two slots and three awards,
// all three get a notification over successive updates, but the third waits until an earlier one
// starts moving out.
void AwardsViewController::Update() {
  if (!_notificationDataWaiting.empty()) {
    if (AwardNotification* notification = LookForAvailableNotification()) {
      if (!_objectsActivated) SetObjectActivation(true);
      NotificationData data = std::move(_notificationDataWaiting.front());
      _notificationDataWaiting.pop_front();
      notification->Show(std::move(data));
    }
  }
  if (!_awardNotificationsWaiting.empty()) {
    if (AwardSlot* slot = LookForAvailableSlot()) {
      AwardNotification* notification = _awardNotificationsWaiting.front();
      _awardNotificationsWaiting.pop_front();
      slot->UsedBy(notification);
      notification->AllocatedSlot(slot);
    }
  }
  const float delta = frameTime();
  for (auto& notification : _awardNotifications) notification->Update(delta);
  // Updates stop only when no award is queued, nothing waits for a slot and all notifications are
  // idle; AddAwardData starts them again.
  if (_notificationDataWaiting.empty() && _awardNotificationsWaiting.empty() && HaveAllNotificationsFinished()) {
    SetObjectActivation(false);
    ChangeUpdatePool(UpdatePoolId::NONE);
  }
}

// ---- PelloraAwards --------------------------------------------------------------------------------------------

PelloraAwards::PelloraAwards(AwardsViewController::FrameTime frameTime, AwardsViewController::ScreenPixels screen)
    : _awardsViewController(std::move(frameTime), std::move(screen)) {}

void PelloraAwards::ProcessData(std::string_view noticeID, const std::string& json) {
  if (noticeID == NoticeID::AWARD_INITIALIZED) {
    _awardsViewController.ConfigureAwardNotifications(json);
    if (Initialized.HasListeners()) Initialized.Raise(*this, EventArgs());
  } else if (noticeID == NoticeID::AWARD_GIVEN) {
    if (DebugMessage.HasListeners())
      DebugMessage.Raise(*this, MessageEventArgs("-> PelloraAwards::ProcessData() - NoticeID.AWARD_GIVEN"));
    auto data = BuildNotificationData(json);
    if (!data) return;
    // Copied before the move below empties the data, so listeners still get the id and texts.
    const AwardData award(data->Id(), data->Title(), data->Description());
    _awardsViewController.AddAwardData(std::move(*data));
    if (AwardGiven.HasListeners()) AwardGiven.Raise(*this, AwardDataEventArgs(award));
  } else if (noticeID == NoticeID::AWARD_FAILED) {
    if (AwardFailed.HasListeners())
      AwardFailed.Raise(*this, FailedEventArgs(PelloraUtils::ExtractCode(json), PelloraUtils::ExtractMessage(json)));
  } else if (noticeID == NoticeID::AWARD_SERVICE_ERROR) {
    if (AwardError.HasListeners()) AwardError.Raise(*this, MessageEventArgs(PelloraUtils::ExtractMessage(json)));
  }
}

void PelloraAwards::Init() {
  engine::Log::Info("-> PelloraAwards::Init()");
  Init(std::string(AwardsConfigID::BOTTOM_STACKED));
}

void PelloraAwards::Init(const std::string& awardConfigId) {
  engine::Log::Info("-> PelloraAwards::Init({})", awardConfigId);
  JSCaller::Call(AWARDS_INIT, AwardsAPI::ConfigIdText(awardConfigId));
}

void PelloraAwards::ShowAward(uint32_t awardId) {
  engine::Log::Info("-> PelloraAwards::ShowAward() - awardId: {}", awardId);
  // The id is unsigned, so 0 is the only value below one.
  if (awardId == 0) {
    engine::Log::Info("awardId can't be smaller than one!");
    return;
  }
  JSCaller::Call(AWARDS_SHOW_AWARD, AwardsAPI::AwardIdText(awardId));
}

}  // namespace com::pellora::awards
