/*
 * Carries a run from scene start to time-out as a chain of named messages. OnBegin resolves the
 * two managers, takes the run manager through its states and hands over to StartReadyGoSequence;
 * after that, a flyer's end or another object's message calls the next step by name.
 * PlaySimpleFlyer links one step to the next. Apart from OnCheckpointEnded, the handlers return
 * early while a UIRoot exists.
 */
#include "game/run/gameplay/run_quick_start.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/collaborators.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/ui/flyers/ui_flyer.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(RunQuickStart);

namespace {
using torvane::GameplayStates;
}  // namespace

// `method` must be one of the handler names registered in Describe, as the flyer's end finds it by
// that string. With no flyer, nothing is attached and the chain stops here.
void RunQuickStart::PlaySimpleFlyer(const std::string& text, std::string_view method) {
  UIFlyer* flyer = ui->PlayFlyer(std::string("SimpleFlyer"), engine::Vec3(0));
  if (!flyer) {
    engine::Log::Error("RunQuickStart: no \"SimpleFlyer\" to play");
    return;
  }
  ShowTextUnder(flyer->GetNode(), text);
  flyer->onEnd.AddTarget(GetWorld().Find("UI"), engine::Name(method));
}

void RunQuickStart::Describe(engine::TypeInfo<RunQuickStart>& type) {
  type.Field("startDelay", &RunQuickStart::startDelay)
      .Field("carIndex", &RunQuickStart::carIndex)
      .Field("simpleFlyer", &RunQuickStart::simpleFlyer)
      .Handler("OnReadyEnded", &RunQuickStart::OnReadyEnded)
      .Handler("OnGoEnded", &RunQuickStart::OnGoEnded)
      .Handler("OnCheckpointEnter", &RunQuickStart::OnCheckpointEnter)
      .Handler("OnCheckpointEnded", &RunQuickStart::OnCheckpointEnded)
      .Handler("LaunchTimeOutFlyer", &RunQuickStart::LaunchTimeOutFlyer)
      .Handler("OnTimeOutEnded", &RunQuickStart::OnTimeOutEnded);
}

// Both references are set together or not at all, so a handler that tests just `ui` or just
// `gameplay` knows that the other was resolved too.
engine::Routine RunQuickStart::OnBegin() {
  KVX::Core::Requirements required(*this);
  UIManager* foundUi = required(UIManager::Instance(), "UIManager");
  TorvaneGameplay* foundRun = required(TorvaneGameplay::Instance(), "TorvaneGameplay");
  if (!required.Complete()) co_return;
  ui = foundUi;
  gameplay = foundRun;
  // A "SimpleFlyer" the UI already knows is kept; this component's prefab only fills the gap.
  if (simpleFlyer && ui->GetFlyerID(std::string("SimpleFlyer")) == UIFlyer::FlyerCollection::kNoID) {
    ui->RegisterFlyerPrefab(simpleFlyer.Get());
  }
  co_await engine::Seconds(startDelay);
  // Scenery that is already loaded is reused. Otherwise the routine waits for it, since the Start
  // step below broadcasts to its root.
  if (!gameplay->EnvironmentSceneGo()) {
    gameplay->LoadNewLevel(false);
    co_await engine::Until([this] { return gameplay->EnvironmentSceneGo() != nullptr; });
  }
  // As the garage's immediate start: the in-run page, the road restarted, the car made, and straight to ready-go.
  ui->GoToPage(kIngamePage);
  // The in-run page starts the clock and the shared data on its entry; a bare page leaves it to this component.
  if (!UIIngamePage::Active()) {
    // To the gameplay object, as the in-run page sends it, so that the missions there count too.
    gameplay->GetNode()->Send(engine::Name("OnInitGameplayTime"), {}, true);
    if (UISharedData* shared = GetWorld().FindFirst<UISharedData>()) shared->OnRestartRace();
  }
  // ChangeState ignores a request for the current state, and the manager is created in Start:
  // asking for Start directly would skip its broadcasts. Going Start, Racing, Start makes that
  // step run.
  gameplay->ChangeState(GameplayStates::Racing);
  gameplay->ChangeState(GameplayStates::Start);
  // The car must exist before ReadyToRace, which joins its draws with the scenery's. Racing must
  // then follow directly, as "RestartEnemiesManager" is broadcast only when coming from
  // ReadyToRace.
  gameplay->CreatePlayerCar(carIndex);
  gameplay->ChangeState(GameplayStates::ReadyToRace);
  gameplay->ChangeState(GameplayStates::Racing);
  gameplay->StartReadyGoSequence();
}

void RunQuickStart::OnFrame() {
  if (UIIngamePage::Active()) return;
  if (UISharedData* shared = Get<UISharedData>()) shared->UpdateSharedData();
}

bool RunQuickStart::RootPlaysItsPart() const { return UIRoot::Instance() != nullptr; }

void RunQuickStart::OnReadyEnded(UIFlyer* flyer) {
  if (!ui || RootPlaysItsPart()) return;
  // Detached by the same node and name it was attached with, so that the same flyer, played again
  // for another sign, does not repeat this step.
  if (flyer) flyer->onEnd.RemoveTarget(GetNode(), engine::Name("OnReadyEnded"));
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Go);
  }
  PlaySimpleFlyer(LocaleText("go"), "OnGoEnded");
}

void RunQuickStart::OnGoEnded(UIFlyer* flyer) {
  if (!gameplay || RootPlaysItsPart()) return;
  if (flyer) flyer->onEnd.RemoveTarget(GetNode(), engine::Name("OnGoEnded"));
  if (PlayerKinematics* car = gameplay->Player()) car->GetNode()->Send(engine::Name("RaceStarted"));
  gameplay->GetNode()->Send(engine::Name("RaceStarted"));
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlaySpeech(TorvaneSounds::Speech::Initial);
}

void RunQuickStart::OnCheckpointEnter() {
  if (!gameplay || RootPlaysItsPart()) return;
  if (UISharedData* shared = Get<UISharedData>()) shared->IncCheckpointDistance();
  // The spawn manager beside the run's manager answers it.
  gameplay->GetNode()->Send(engine::Name("OnChangeVehicleSpawnData"));
  gameplay->OnUpdateGameplayTime(false);
  if (PlayerKinematics* car = gameplay->Player()) car->GetNode()->Send(engine::Name("OnCheckpointEnter"));
  // The counter is read after OnUpdateGameplayTime, and the sign shows one less: a counter of 3
  // reads as checkpoint 2.
  PlaySimpleFlyer(
      LocaleText("checkpoint") + " " + std::to_string(gameplay->CheckpointCounter() - 1) + " " + LocaleText("reached"),
      "OnCheckpointEnded");
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlaySpeech(TorvaneSounds::Speech::Checkpoint);
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) {
    sounds->PlayCheckpointSound();
    sounds->GetNode()->Send(engine::Name("StopEndingTimeSound"));
  }
}

// Nothing follows the checkpoint sign; this step exists only to detach itself from the flyer.
void RunQuickStart::OnCheckpointEnded(UIFlyer* flyer) {
  if (flyer) flyer->onEnd.RemoveTarget(GetNode(), engine::Name("OnCheckpointEnded"));
}

void RunQuickStart::LaunchTimeOutFlyer() {
  if (!ui || RootPlaysItsPart()) return;
  PlaySimpleFlyer(LocaleText("timeout"), "OnTimeOutEnded");
}

void RunQuickStart::OnTimeOutEnded(UIFlyer* flyer) {
  if (!gameplay || RootPlaysItsPart()) return;
  if (flyer) flyer->onEnd.RemoveTarget(GetNode(), engine::Name("OnTimeOutEnded"));
  // Without the UI root there is no save-me offer: this is its "no thanks".
  gameplay->ChangeState(GameplayStates::Offgame);
  // Set after the switch to Offgame, which has by then broadcast "OnGameover" and deactivated the
  // car, so Ended() reports a run already put away.
  ended = true;
}
