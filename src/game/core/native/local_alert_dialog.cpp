#include "game/core/native/local_alert_dialog.h"

#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/native/native_dispatcher.h"

#include <fmt/format.h>

void LocalAlertDialog::Present(const platform::AlertRequest& request) {
  LocalAlertDialog* dialog = Instance();
  if (!dialog) return;
  dialog->shown = request;
  // TODO: draw the dialog (title, message, one button per choice, calling Choose) once the UI framework exists.
}

LocalAlertDialog* LocalAlertDialog::Instance() {
  if (instance) return instance;
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  engine::Node* node = world->CreateNode(kObjectName);
  node->SetPersistent(true);
  node->Add<LocalAlertDialog>();
  return instance;
}

void LocalAlertDialog::OnCreate() { instance = this; }

void LocalAlertDialog::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LocalAlertDialog::Choose(std::string_view button) {
  if (!shown) return;
  shown.reset();
  answer = std::string(button);
  answerFrame = Time().FrameCount();
}

void LocalAlertDialog::OnFrame() {
  if (!answer || Time().FrameCount() <= answerFrame) return;
  const std::string text = fmt::format("{}|{}", kEvent, *answer);
  answer.reset();
  if (NativeDispatcher* dispatcher = NativeDispatcher::Instance()) dispatcher->GetNode()->Send("dispatch", text);
}

TORVANE_REGISTER(LocalAlertDialog);
