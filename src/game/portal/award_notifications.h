#pragma once

#include "engine/base/math.h"
#include "engine/render/image.h"
#include "engine/scene/ref.h"
#include "game/portal/award_motion.h"
#include "game/portal/awards.h"
#include "game/portal/event_args.h"
#include "game/portal/service_bases.h"
#include "game/portal/state_machine.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Json;
class Node;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace com::pellora::awards {

namespace AwardStateId {
inline constexpr std::string_view AVAILABLE = "available";
inline constexpr std::string_view WAITING_FOR_SLOT = "waiting_for_slot";
inline constexpr std::string_view MOVING_IN = "moving_in";
inline constexpr std::string_view DISPLAYING = "showing";
inline constexpr std::string_view MOVING_OUT = "moving_out";
inline constexpr std::string_view LOADING_ICON = "loading_icon";
}  // namespace AwardStateId

/// The layouts that the page knows for its award notifications.
namespace AwardsConfigID {
inline constexpr std::string_view BOTTOM_STACKED = "bottom_stacked";
inline constexpr std::string_view TOP_STACKED = "top_stacked";
}  // namespace AwardsConfigID

/// A layout of award notifications: where they come in from, how fast they move and the places they stop at.
class AwardsConfig {
 public:
  AwardsConfig(engine::Vec3 start, float speed, std::vector<engine::Vec3> slots)
      : _start(start), _speed(speed), _slots(std::move(slots)) {}
  const engine::Vec3& Start() const { return _start; }
  float Speed() const { return _speed; }
  const std::vector<engine::Vec3>& Slots() const { return _slots; }

 private:
  engine::Vec3 _start;
  float _speed;
  std::vector<engine::Vec3> _slots;
};

/// The argument of an event about a layout of award notifications.
class AwardsConfigEventArgs : public EventArgs {
 public:
  explicit AwardsConfigEventArgs(AwardsConfig awardConfig) : _awardConfig(std::move(awardConfig)) {}
  const AwardsConfig& AwardConfig() const { return _awardConfig; }

 private:
  AwardsConfig _awardConfig;
};

/// The argument of an event about one award notification.
class AwardNotificationEventArgs : public EventArgs {
 public:
  explicit AwardNotificationEventArgs(NotificationData awardNotification)
      : _awardNotification(std::move(awardNotification)) {}
  const NotificationData& AwardNotification() const { return _awardNotification; }

 private:
  NotificationData _awardNotification;
};

class AwardNotification;

/// A place on screen (screen-relative, 0 to 1 across each side) that one notification may hold.
class AwardSlot {
 public:
  AwardSlot() = default;
  explicit AwardSlot(engine::Vec3 position) : _position(position) {}
  engine::Vec3 Position() const { return _position; }
  AwardNotification* UsedBy() const { return _usedBy; }
  void UsedBy(AwardNotification* notification) { _usedBy = notification; }
  bool IsAvailable() const { return _usedBy == nullptr; }

 private:
  engine::Vec3 _position{0, 0, 0};
  AwardNotification* _usedBy = nullptr;
};

/// One on-screen award: it waits for a slot, slides in from its off-screen start, shows for a while and slides out.
class AwardNotification : public IStateable {
 public:
  static constexpr int32_t kDefaultWidth = 264;
  static constexpr int32_t kDefaultHeight = 60;
  inline static float Speed = 0.5f;
  inline static engine::Vec3 StartScreenPos{0, 0, 0};
  inline static float WaitTime = 1.5f;
  /// Depth at which notifications are shown.
  inline static float ZDepth = 0;

  AwardNotification(std::string name, engine::Vec2 screenPixels);
  AwardNotification(const AwardNotification&) = delete;
  AwardNotification& operator=(const AwardNotification&) = delete;
  /// Destroys its object.
  ~AwardNotification();

  /// Takes an award: makes its picture, moves to the start for that size and asks for a slot.
  void Show(NotificationData data);
  /// One frame of `deltaTime` seconds.
  void Update(float deltaTime);
  void VacantedSlot();
  /// Gives the notification its object, made from the award-notification resource; its screen picture is found at
  /// the first frame and follows the notification from then on.
  void SetObject(engine::Node* object);
  engine::Node* Object() const { return _object.Get(); }
  /// The screen picture that shows the award, or null before the first frame or without an object.
  engine::SpriteRenderer* GUITexture() const { return _guiTexture.Get(); }

  uint32_t AwardId() const { return _notificationData ? _notificationData->Id() : 0; }
  std::string Name() const { return _notificationData ? _notificationData->Title() : std::string(); }
  std::string Description() const { return _notificationData ? _notificationData->Description() : std::string(); }
  bool IsAvailable() const;
  com::pellora::StateMachine& StateMachine() override { return _stateMachine; }
  AwardSlot* AllocatedSlot() const { return _allocatedSlot; }
  void AllocatedSlot(AwardSlot* slot) { _allocatedSlot = slot; }
  const std::optional<awards::NotificationData>& NotificationData() const { return _notificationData; }
  const std::string& ObjectName() const { return name; }

  /// Where the picture is, in screen-relative units, its depth, and the picture's pixel rectangle around it.
  engine::Vec3 position{0, 0, 0};
  float depth = 0;
  engine::Vec4 pixelInset{0, 0, 0, 0};
  engine::Image picture;
  bool active = false;
  engine::Vec3 StartPos{0, 0, 0};
  float frameDelta = 0;

  Event<AwardNotification&> SlotRequested;

 private:
  /// Puts the screen picture where the notification is, with the award's picture, shown while it is out.
  void DrawPicture();

  engine::Ref<engine::Node> _object;
  engine::Ref<engine::SpriteRenderer> _guiTexture;
  bool _lookedForPicture = false;
  std::shared_ptr<engine::Sprite> _texture2D;
  std::shared_ptr<engine::Sprite> _defaultPicture;
  std::optional<awards::NotificationData> _notificationData;
  com::pellora::StateMachine _stateMachine;
  AwardSlot* _allocatedSlot = nullptr;
  std::string name;
  engine::Vec2 screen;
};

/// Hands granted awards to free notifications and free slots to waiting notifications, one of each a frame, and
/// leaves the hub's pools once everything has gone back off screen.
class AwardsViewController : public AbstractUpdateable {
 public:
  using FrameTime = std::function<float()>;
  using ScreenPixels = std::function<engine::Vec2()>;

  /// Without sources, the world's frame time and its main camera's screen are read.
  explicit AwardsViewController(FrameTime frameTime = {}, ScreenPixels screenPixels = {});

  void Init();
  /// Layout from an "award_initialized" payload: speed, wait, start and slots.
  void ConfigureAwardNotifications(std::string_view json);
  void AddAwardData(NotificationData notificationData);
  void Update() override;
  std::string Describe() const override { return "AwardsViewController"; }
  void SetObjectActivation(bool activated);
  using AbstractUpdateable::ChangeUpdatePool;

  AwardNotification* LookForAvailableNotification() const;
  AwardSlot* LookForAvailableSlot();
  bool HaveAllNotificationsFinished() const;
  void OnSlotRequested(AwardNotification& sender);

  size_t NotificationDataWaitingCount() const { return _notificationDataWaiting.size(); }
  size_t AwardNotificationsWaitingCount() const { return _awardNotificationsWaiting.size(); }
  const std::vector<std::unique_ptr<AwardNotification>>& Notifications() const { return _awardNotifications; }
  const std::vector<AwardSlot>& Slots() const { return _awardSlots; }

 private:
  void BuildAwardSlots(const engine::Json& slots, engine::Vec2 screenPixels);
  void ConstructAwardNotification(int32_t index, engine::Vec2 screenPixels);

  std::deque<AwardNotification*> _awardNotificationsWaiting;
  std::deque<NotificationData> _notificationDataWaiting;
  int32_t _maxAwardsDisplayed = 3;
  int32_t _numAwardNotifications = 4;
  std::vector<std::unique_ptr<AwardNotification>> _awardNotifications;
  std::vector<AwardSlot> _awardSlots;
  /// The notifications' objects, made from this resource when the world has one.
  std::string _notificationResource = "prefabs/portal/award_notification.xml";
  bool _objectsActivated = false;
  FrameTime frameTime;
  ScreenPixels screenPixels;
};

/// The awards service with on-screen notifications: it asks the page for a layout, and shows each granted award.
class PelloraAwards : public AbstractUpdateableService, public IAwardsAPI {
 public:
  static constexpr std::string_view AWARDS_INIT = "awards_Init";
  static constexpr std::string_view AWARDS_SHOW_AWARD = "awards_ShowAward";

  explicit PelloraAwards(AwardsViewController::FrameTime frameTime = {},
                         AwardsViewController::ScreenPixels screenPixels = {});

  void ProcessData(std::string_view noticeID, const std::string& json) override;
  AbstractUpdateable& Updateable() override { return _awardsViewController; }
  void Init() override;
  void Init(const std::string& awardConfigId) override;
  void ShowAward(uint32_t awardId) override;
  void GiveAward(uint32_t awardId) override { _api.GiveAward(awardId); }
  void HasAward(uint32_t awardId) override { _api.HasAward(awardId); }

  void Update() { _awardsViewController.Update(); }
  void ConfigureAwardNotifications(std::string_view json) { _awardsViewController.ConfigureAwardNotifications(json); }
  AwardsViewController& ViewController() { return _awardsViewController; }

  Event<PelloraAwards&, const AwardDataEventArgs&> AwardGiven;
  Event<PelloraAwards&, const FailedEventArgs&> AwardFailed;
  Event<PelloraAwards&, const MessageEventArgs&> AwardError;
  Event<PelloraAwards&, const MessageEventArgs&> DebugMessage;
  Event<PelloraAwards&, const EventArgs&> Initialized;

 private:
  AwardsViewController _awardsViewController;
  AwardsAPI _api;
};

}  // namespace com::pellora::awards
