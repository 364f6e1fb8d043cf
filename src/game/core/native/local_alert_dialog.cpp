/*
 * Draws an alert from prefabs, takes the player's choice and passes it on as a message. Present
 * stores the request and draws it; a button release reaches OnChoice, which finds the text and
 * calls Choose. Choose closes the view and keeps the answer, and OnFrame sends it in a later
 * frame. The request and the view are separate state, so an alert can be up without being drawn.
 */
#include "game/core/native/local_alert_dialog.h"

#include "engine/render/text_mesh.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/native/native_dispatcher.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/text/ui_text_field.h"

#include <fmt/format.h>

#include <algorithm>

namespace {
// Over every other popup's blocker and buttons.
constexpr int kButtonInputLayer = 42;
// Two buttons fit at full spacing. Three share the row: 5.6 / 3 is about 1.87, which gives a scale
// of about 0.72.
constexpr float kButtonSpacing = 2.6f;
constexpr float kRowWidth = 5.6f;
}  // namespace

void LocalAlertDialog::Describe(engine::TypeInfo<LocalAlertDialog>& type) {
  // The name must match the one given to onReleaseEvent in Draw.
  type.Handler("OnChoice", &LocalAlertDialog::OnChoice);
}

void LocalAlertDialog::Present(const platform::AlertRequest& request) {
  LocalAlertDialog* dialog = Instance();
  if (!dialog) return;
  // Stored before drawing, so the alert counts as shown even if there is no UI. A replaced alert
  // sends no answer.
  dialog->shown = request;
  dialog->Draw(request);
}

void LocalAlertDialog::Draw(const platform::AlertRequest& request) {
  CloseView();
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  engine::World& world = GetWorld();
  engine::Node* root = world.Instantiate(kPrefab, ui->GetNode());
  if (!root) return;
  view = root;
  if (engine::Node* title = root->FindChild("Title")) {
    if (auto* mesh = title->Get<engine::TextMesh>()) mesh->SetText(request.title);
  }
  ShowTextOn(root->FindChild("Message"), request.message);
  std::vector<std::string> labels{request.button};
  labels.insert(labels.end(), request.otherButtons.begin(), request.otherButtons.end());
  engine::Node* row = root->FindChild("Buttons");
  // labels holds at least the main button, so the divisor is never 0.
  const float spacing = std::min(kButtonSpacing, kRowWidth / static_cast<float>(labels.size()));
  const float scale = std::min(1.0f, spacing / kButtonSpacing);
  for (size_t i = 0; i < labels.size(); ++i) {
    engine::Node* button = world.Instantiate(kButtonPrefab, row ? row : root);
    if (!button) continue;
    // Centres the row on 0: three buttons stand at -1.87, 0 and 1.87.
    const float offset = (static_cast<float>(i) - static_cast<float>(labels.size() - 1) / 2) * spacing;
    button->SetName(labels[i]);
    button->SetLocalPosition(engine::Vec3(offset, 0, 0));
    button->SetLocalScale(engine::Vec3(scale));
    if (engine::Node* label = button->FindChild("Label")) {
      if (auto* mesh = label->Get<engine::TextMesh>()) mesh->SetText(labels[i]);
    }
    if (auto* press = button->Get<UIButton>()) {
      press->inputLayer = kButtonInputLayer;
      press->onReleaseEvent.AddTarget(GetNode(), engine::Name("OnChoice"));
    }
    choices.emplace_back(button, labels[i]);
  }
  if (auto* popup = root->Get<UIPopup>()) {
    popup->pausesGame = request.pausesGame;
    ui->PushPopup(popup, false);
  }
}

// Can be called with nothing drawn. The popup leaves the manager's stack before its node is
// destroyed, so the stack is not left with a popup that is going away.
void LocalAlertDialog::CloseView() {
  choices.clear();
  engine::Node* root = view.Get();
  view = nullptr;
  if (!root) return;
  if (UIManager* ui = UIManager::Instance()) {
    if (auto* popup = root->Get<UIPopup>()) ui->RemovePopup(popup);
  }
  GetWorld().Destroy(root);
}

void LocalAlertDialog::OnChoice(engine::Component* sender) {
  if (!sender) return;
  for (const auto& [button, text] : choices) {
    // Compares nodes, not texts, so two buttons may carry the same label.
    if (button.Get() == sender->GetNode()) {
      const std::string chosen = text;  // Choose clears the list
      Choose(chosen);
      return;
    }
  }
}

LocalAlertDialog* LocalAlertDialog::Instance() {
  if (instance) return instance;
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  engine::Node* node = world->CreateNode(kObjectName);
  node->SetPersistent(true);
  // Adding the component is expected to run OnCreate, which sets the instance returned below.
  node->Add<LocalAlertDialog>();
  return instance;
}

void LocalAlertDialog::OnCreate() { instance = this; }

void LocalAlertDialog::OnDestroy() {
  // Only the current instance clears the pointer, so destroying another one leaves it usable.
  if (instance == this) instance = nullptr;
}

// Does nothing when no alert is up, so a second press has no effect. The view passed in must not
// point into the stored request or the choice list, as both are cleared before the text is copied.
void LocalAlertDialog::Choose(std::string_view button) {
  if (!shown) return;
  shown.reset();
  CloseView();
  answer = std::string(button);
  answerFrame = Time().FrameCount();
}

void LocalAlertDialog::OnFrame() {
  if (!answer || Time().FrameCount() <= answerFrame) return;
  const std::string text = fmt::format("{}|{}", kEvent, *answer);
  // Cleared before sending, so that an answer given while the message is handled isn't wiped
  // afterwards.
  answer.reset();
  NativeDispatcher::Instance()->GetNode()->Send("dispatch", text);
}

TORVANE_REGISTER(LocalAlertDialog);
