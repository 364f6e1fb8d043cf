#include "game/run/gameplay/run_quick_start.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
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

std::string Translate(std::string_view key) {
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  return loader ? loader->GetLocaleString(key) : std::string(key);
}

/// Plays a "SimpleFlyer" that says `text` and calls `method` on the object "UI" at its end.
void PlaySimpleFlyer(engine::World& world, const std::string& text, std::string_view method) {
  UIManager* ui = UIManager::Instance();
  UIFlyer* flyer = ui ? ui->PlayFlyer(std::string("SimpleFlyer"), engine::Vec3(0)) : nullptr;
  if (!flyer) {
    engine::Log::Error("RunQuickStart: no \"SimpleFlyer\" to play");
    return;
  }
  if (UITextField* field = flyer->GetNode()->GetInChildren<UITextField>(true)) {
    field->text = text;
    field->ApplyParameters();
  }
  flyer->onEnd.AddTarget(world.Find("UI"), engine::Name(method));
}
}  // namespace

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

engine::Routine RunQuickStart::OnBegin() {
  UIManager* ui = UIManager::Instance();
  if (ui && simpleFlyer && ui->GetFlyerID(std::string("SimpleFlyer")) == UIFlyer::FlyerCollection::kNoID) {
    ui->RegisterFlyerPrefab(simpleFlyer.Get());
  }
  co_await engine::Seconds(startDelay);
  TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
  if (!gameplay) {
    engine::Log::Error("RunQuickStart: no TorvaneGameplay in the scene");
    co_return;
  }
  if (!gameplay->EnvironmentSceneGo()) {
    gameplay->LoadNewLevel(false);
    co_await engine::Until([gameplay] { return gameplay->EnvironmentSceneGo() != nullptr; });
  }
  // As the garage's immediate start: the in-run page, the road restarted, the car made, and straight to ready-go.
  if (ui) ui->GoToPage(kIngamePage);
  // The in-run page starts the clock and the shared data on its entry; a bare page leaves it to this component.
  if (!UIIngamePage::Active()) {
    // To the gameplay object, as the in-run page sends it, so that the missions there count too.
    gameplay->GetNode()->Send(engine::Name("OnInitGameplayTime"), {}, true);
    if (UISharedData* shared = GetWorld().FindFirst<UISharedData>()) shared->OnRestartRace();
  }
  gameplay->ChangeState(GameplayStates::Racing);
  gameplay->ChangeState(GameplayStates::Start);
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
  if (RootPlaysItsPart()) return;
  if (flyer) flyer->onEnd.RemoveTarget(GetNode(), engine::Name("OnReadyEnded"));
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Go);
  }
  PlaySimpleFlyer(GetWorld(), Translate("go"), "OnGoEnded");
}

void RunQuickStart::OnGoEnded(UIFlyer* flyer) {
  if (RootPlaysItsPart()) return;
  if (flyer) flyer->onEnd.RemoveTarget(GetNode(), engine::Name("OnGoEnded"));
  TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
  if (!gameplay) return;
  if (PlayerKinematics* car = gameplay->Player()) car->GetNode()->Send(engine::Name("RaceStarted"));
  gameplay->GetNode()->Send(engine::Name("RaceStarted"));
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlaySpeech(TorvaneSounds::Speech::Initial);
}

void RunQuickStart::OnCheckpointEnter() {
  if (RootPlaysItsPart()) return;
  TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
  if (!gameplay) return;
  if (UISharedData* shared = Get<UISharedData>()) shared->IncCheckpointDistance();
  // The spawn manager beside the run's manager answers it.
  gameplay->GetNode()->Send(engine::Name("OnChangeVehicleSpawnData"));
  gameplay->OnUpdateGameplayTime(false);
  if (PlayerKinematics* car = gameplay->Player()) car->GetNode()->Send(engine::Name("OnCheckpointEnter"));
  PlaySimpleFlyer(
      GetWorld(),
      Translate("checkpoint") + " " + std::to_string(gameplay->CheckpointCounter() - 1) + " " + Translate("reached"),
      "OnCheckpointEnded");
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlaySpeech(TorvaneSounds::Speech::Checkpoint);
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) {
    sounds->PlayCheckpointSound();
    sounds->GetNode()->Send(engine::Name("StopEndingTimeSound"));
  }
}

void RunQuickStart::OnCheckpointEnded(UIFlyer* flyer) {
  if (flyer) flyer->onEnd.RemoveTarget(GetNode(), engine::Name("OnCheckpointEnded"));
}

void RunQuickStart::LaunchTimeOutFlyer() {
  if (RootPlaysItsPart()) return;
  PlaySimpleFlyer(GetWorld(), Translate("timeout"), "OnTimeOutEnded");
}

void RunQuickStart::OnTimeOutEnded(UIFlyer* flyer) {
  if (RootPlaysItsPart()) return;
  if (flyer) flyer->onEnd.RemoveTarget(GetNode(), engine::Name("OnTimeOutEnded"));
  // Without the UI root there is no save-me offer: this is its "no thanks".
  if (TorvaneGameplay* gameplay = TorvaneGameplay::Instance()) {
    gameplay->ChangeState(GameplayStates::Offgame);
    ended = true;
  }
}
