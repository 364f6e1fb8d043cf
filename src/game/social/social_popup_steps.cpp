/*
 * Carries the social popups' requests to the interface, the social network and the social API. A
 * log-in passes through the network manager first, its token then goes to the social API, and a
 * successful bind there starts the gift fetch. The callbacks look the singletons up again when
 * they run instead of keeping pointers, since an answer may arrive after the object that was
 * present at the request has gone.
 */
#include "game/social/social_popup_steps.h"

#include "engine/base/log.h"
#include "engine/physics/physics_2d.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/core/collaborators.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/torvane_notification_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"

#include <memory>

namespace social {

TorvaneInterfaceSounds* FindInterfaceSounds() {
  engine::World* world = engine::World::Current();
  engine::Node* sounds = world ? world->FindWithTag(engine::Name("Sounds")) : nullptr;
  return sounds ? sounds->Get<TorvaneInterfaceSounds>() : nullptr;
}

void PlayClick(TorvaneInterfaceSounds* sounds) {
  if (sounds) {
    sounds->GetNode()->Send(engine::Name("PlayGeneralInterfaceSound"),
                            TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
}

void PlaceIconOverButton(engine::Node* icon, engine::Node* button) {
  if (!icon || !button) return;
  float width = 0;
  // The box size is local, so the button's world scale turns it into a world width: a box 200 wide
  // at scale 0.5 counts as 100, and the icon lands 40 to the left of the button's x. Without a box
  // the width stays 0 and the icon sits at the button's x. Its y and z are kept in both cases.
  if (const auto* box = button->Get<engine::BoxCollider2D>()) width = box->Size().x * button->LossyScale().x;
  engine::Vec3 position = icon->Position();
  position.x = button->Position().x - 0.4f * width;
  icon->SetPosition(position);
}

void PressButton(engine::Node* root, std::string_view path) {
  engine::Node* node = root ? root->FindChild(path) : nullptr;
  // Invokes the event directly, with no touch involved; a missing root, child or button makes the
  // call do nothing.
  if (UIButton* button = node ? node->Get<UIButton>() : nullptr) button->onReleaseEvent.Invoke(button);
}

void HandLoginToActivePage(UIManager& ui, UIButton* button) {
  ui.PopPopup();
  if (UIPage* page = ui.ActivePage()) page->GetNode()->Send(engine::Name("Signal_OnFBLoginRelease"), button);
}

void HandOffToSocialApi(BoolCallback bound) {
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  PlSocialApiManager* api = PlSocialApiManager::Instance();
  if (!social || !api) {
    if (bound) bound(false);
    return;
  }
  // Comes before the bind and does not depend on its outcome, so a failed bind does not undo the
  // picture notice.
  if (TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance()) data->OnFacebookPictureAvailable();
  // The social API's record stays the guest's, so its own log-in never asks for the mailbox: once the cloud bind
  // holds, the gifts and invites waiting for the player are fetched here.
  api->LoginWithFacebook(social->Token(), [bound](bool success) {
    // A failed bind leaves this null and skips the fetch, but `bound` is still told.
    TorvaneNotificationManager* gifts = success ? TorvaneNotificationManager::Instance() : nullptr;
    if (gifts) gifts->OnLoginSuccessuful();
    if (bound) bound(success);
  });
}

void LogInAndHandOff(BoolCallback done) {
  TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (!social) {
    if (done) done(false);
    return;
  }
  // The watchdog's error may come before a late success: answer the first only.
  auto answered = std::make_shared<bool>(false);
  // This lambda is copied into three callbacks, so the flag is shared through a pointer; a bool
  // captured by value would give each copy its own. The exchange returns the old value: the first
  // call reads false and goes on, later ones read true and stop.
  auto answer = [answered, done](bool success) {
    if (std::exchange(*answered, true)) return;
    if (done) done(success);
  };
  social->Login(
      [answer] {
        // Runs on every success, even one that comes after the watchdog's error has already been
        // answered with false. `done` reports the log-in alone and does not wait for the bind.
        HandOffToSocialApi();
        answer(true);
      },
      [answer] { answer(false); }, [answer] { answer(false); });
}

void ShareOnFeed(const std::string& message, BoolCallback posted) {
  // Captures copies, because after a log-in sequence this runs when the caller's `message`
  // reference may no longer be valid.
  auto post = [message, posted] {
    TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
    if (!social) return;
    engine::Log::Info("SHARE ON FACEBOOK PRESSED - {}", message);
    social->Feed(message, posted);
  };
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (social && social->IsLoggedIn()) {
    post();
    return;
  }
  if (UIRoot* root = UIRoot::Instance()) {
    root->ShowFBLoginSequence([post](bool success) {
      // The loading popup goes on both outcomes, and before the post starts.
      if (UIRoot* shell = UIRoot::Instance()) shell->HideLoadingPopup();
      if (success) post();
    });
  }
}

}  // namespace social
