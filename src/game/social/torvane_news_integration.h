#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_info.h"

#include <cstdint>
#include <optional>
#include <string>

/// The counts of the publisher's news board. The native side announces changes as events on "__objcdispatcher";
/// each reads both counts again and has the title page, when it is shown, refresh its news button.
class TorvaneNewsIntegration : public engine::Component {
  TORVANE_COMPONENT(TorvaneNewsIntegration, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TorvaneNewsIntegration>& type);
  static TorvaneNewsIntegration* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();

  int32_t UnreadNews() const { return unreadNews; }
  int32_t TotalNews() const { return totalNews; }

  void RegisterDispatcherEvents();
  void onAvailabilityChanged(const std::optional<std::string>& param);
  void onNewMessagesChanged(const std::optional<std::string>& param);
  void onNewApplicationVersionAvailable(const std::optional<std::string>& param);
  /// Reads both counts without refreshing any page.
  void UpdateMessagesCount();

 private:
  void CountsChanged();

  inline static engine::Ref<TorvaneNewsIntegration> instance;
  int32_t unreadNews = 0;
  int32_t totalNews = 0;
};
