/*
 * Keeps a cached pair of message counts in step with the native side. Creation claims the instance
 * slot and registers three event handlers; two of them end in CountsChanged, which refreshes the
 * cache first and only then messages the start page, so the counts are already new when the
 * message goes out. Until the first refresh both counts are 0, not -1.
 */
#include "game/social/torvane_news_integration.h"

#include "engine/scene/node.h"
#include "game/core/asserts.h"
#include "game/core/native/native_bindings.h"
#include "game/core/native/native_dispatcher.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/shell/page_names.h"

void TorvaneNewsIntegration::Describe(engine::TypeInfo<TorvaneNewsIntegration>&) {}

void TorvaneNewsIntegration::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second news counter");
  instance = this;
  GetNode()->SetPersistent(true);
  RegisterDispatcherEvents();
}

void TorvaneNewsIntegration::OnDestroy() {
  KVX::Core::Asserts::Assert(instance.Get() == this, "the news counter was not registered");
  // Where the asserts do not stop the program, a newer component may already hold the slot; the
  // older one must not clear it.
  if (instance.Get() == this) instance = nullptr;
}

void TorvaneNewsIntegration::RegisterDispatcherEvents() {
  ObjCDispatcher* dispatcher = ObjCDispatcher::Instance();
  // Without a dispatcher at this moment no event is routed, and the counts change only through
  // direct calls to UpdateMessagesCount unless registration is run again.
  if (!dispatcher) return;
  engine::Ref<TorvaneNewsIntegration> self(this);
  // Each callback looks its Ref up when the event arrives, so one that outlives the component does
  // nothing instead of calling into a destroyed object.
  auto route = [self](void (TorvaneNewsIntegration::*handler)(const std::optional<std::string>&)) {
    return [self, handler](const std::optional<std::string>& payload) {
      if (TorvaneNewsIntegration* alive = self.Get()) (alive->*handler)(payload);
    };
  };
  dispatcher->RegisterEvent("PLUtilsAvailabilityChanged", route(&TorvaneNewsIntegration::onAvailabilityChanged));
  dispatcher->RegisterEvent("PLUtilsNewMessages", route(&TorvaneNewsIntegration::onNewMessagesChanged));
  dispatcher->RegisterEvent("PLUtilsNewAppAvailable", route(&TorvaneNewsIntegration::onNewApplicationVersionAvailable));
}

void TorvaneNewsIntegration::onAvailabilityChanged(const std::optional<std::string>&) { CountsChanged(); }
void TorvaneNewsIntegration::onNewMessagesChanged(const std::optional<std::string>&) { CountsChanged(); }
void TorvaneNewsIntegration::onNewApplicationVersionAvailable(const std::optional<std::string>&) {}

void TorvaneNewsIntegration::UpdateMessagesCount() {
  int unread = -1;
  int total = -1;
  // Without a native side the counts read -1: the news button stays disabled.
  (void)KVX::Pellora::PLUtilsBindings::GetMessagesCount(unread, total);
  unreadNews = unread;
  totalNews = total;
}

void TorvaneNewsIntegration::CountsChanged() {
  UpdateMessagesCount();
  UIManager* ui = UIManager::Instance();
  // On other pages just the cached counts change.
  if (ui && ui->ActivePageName() == kStartPage && ui->ActivePage()) {
    ui->ActivePage()->GetNode()->Send(engine::Name("UpdateNewsfeedButton"));
  }
}

TORVANE_REGISTER(TorvaneNewsIntegration);
