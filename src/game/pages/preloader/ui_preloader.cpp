/*
 * Loads two scenes one after the other while a loader clip serves as the progress bar, then opens
 * a page. OnFrame starts the LoadLevel routine on the first frame after enabling; the routine
 * reports through SetProgress, which moves the clip by hand. The page opens only after both loads
 * have ended and PreloaderSessionBegin has set its flag, whichever comes last.
 */
#include "game/pages/preloader/ui_preloader.h"

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/collaborators.h"
#include "game/core/time_manager.h"
#include "game/online/pl_social_api_manager.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/ui/manager/ui_manager.h"

TORVANE_REGISTER(UIPreloader);

void UIPreloader::Describe(engine::TypeInfo<UIPreloader>& type) {
  type.Field("sceneToLoad", &UIPreloader::sceneToLoad)
      .Field("sceneryToLoad", &UIPreloader::sceneryToLoad)
      .Field("pageToLoad", &UIPreloader::pageToLoad)
      .Field("loader", &UIPreloader::loader)
      .Field("canProcede", &UIPreloader::canProcede)
      .Handler("PreloaderSessionBegin", &UIPreloader::PreloaderSessionBegin);
}

void UIPreloader::OnCreate() {
  // The main scene replaces the start-up scene while the routine still runs.
  GetNode()->SetPersistent(true);
  if (engine::Animation* animation = loader.Get()) {
    for (const auto& state : animation->States()) {
      // Only the first clip is used. With none, the name stays empty and SetProgress just records
      // its value.
      loaderClip = state->GetName();
      break;
    }
  }
  if (TimeManager* time = KVX::Core::Require(*this, TimeManager::Instance(), "TimeManager in the start-up scene")) {
    time->GetNode()->SetPersistent(true);
  }
}

void UIPreloader::OnEnable() {
  // Neither log-in is awaited: the publisher's guest log-in, and the social network's start.
  KVX::Core::Requirements required(*this);
  PlSocialApiManager* api = required(PlSocialApiManager::Instance(), "PlSocialApiManager in the start-up scene");
  TorvaneFacebookManager* network =
      required(TorvaneFacebookManager::Instance(), "TorvaneFacebookManager in the start-up scene");
  // One missing manager holds back both log-ins, not just its own.
  if (required.Complete()) {
    if (!api->IsLoggedIn()) api->LoginAsGuest();
    network->InitFacebook();
  }
  // Arms OnFrame again, so turning the object off and on would run the whole load once more.
  firstFrame = true;
}

void UIPreloader::OnFrame() {
  if (!firstFrame) return;
  firstFrame = false;
  StartRoutine(LoadLevel(), "LoadLevel");
}

void UIPreloader::PreloaderSessionBegin() { sessionHasBegun = true; }

void UIPreloader::SetProgress(float value) {
  progress = value;
  engine::Animation* animation = loader.Get();
  if (!animation || loaderClip.empty()) return;
  if (engine::AnimationState* state = animation->State(loaderClip)) {
    state->SetNormalizedTime(value);
    animation->Sample(loaderClip);
  }
}

engine::Routine UIPreloader::LoadLevel() {
  if (engine::Animation* animation = loader.Get(); animation && !loaderClip.empty()) {
    animation->Play(loaderClip);
    // Speed 0 keeps the clip from running by itself, so SetProgress alone decides where the bar
    // stands.
    if (engine::AnimationState* state = animation->State(loaderClip)) state->SetSpeed(0);
  }
  SetProgress(0);
  engine::World& world = GetWorld();
  auto load = world.LoadScene(sceneToLoad, engine::LoadMode::Single);
  while (!load->Done()) {
    // The first scene fills the lower half: a load progress of 0.6 gives 0.3. The scenery then
    // starts at 0.5, and its 0.6 gives 0.8.
    SetProgress(load->Progress() * 0.5f);
    co_await engine::EndOfFrame();
  }
  // A failed load is logged and the routine goes on, so the later steps still run.
  if (load->Failed()) engine::Log::Error("the main scene did not load: {}", load->Error());
  engine::Log::Info("***** SCENE LOADED!!!! ");

  // Additive keeps the main scene, where the managers looked up below live; Single would replace
  // it.
  auto scenery = world.LoadScene(sceneryToLoad, engine::LoadMode::Additive);
  while (!scenery->Done()) {
    SetProgress(0.5f + scenery->Progress() * 0.5f);
    co_await engine::EndOfFrame();
  }
  if (scenery->Failed()) engine::Log::Error("the scenery did not load: {}", scenery->Error());
  if (engine::Node* managers = world.FindWithTag(engine::Name("GameplayManagers"))) {
    if (TorvaneGameplay* gameplay = managers->Get<TorvaneGameplay>()) {
      gameplay->GetNode()->Send(engine::Name("LoadNewLevel"), engine::ArgOf(true));
    }
  }
  SetProgress(1);
  while (!sessionHasBegun) co_await engine::EndOfFrame();
  // The UI manager comes with the main scene loaded above.
  if (UIManager* ui = KVX::Core::Require(*this, UIManager::Instance(), "UIManager in the main scene")) {
    ui->GoToPage(pageToLoad);
  }
  // Must come before the node is switched off, as that ends the routine.
  finished = true;
  // The loader has done its work: it no longer draws over the title page. The routine ends here with it.
  GetNode()->SetActive(false);
}
