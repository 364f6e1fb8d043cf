/*
 * Moves and fades menu objects by tween, following records looked up by animation type. A start
 * first puts the objects at the end state of the paired exit, if there is one, then begins one
 * tween per object and remembers its id, so that a later start of the same kind can replace it.
 * Counted exits raise a static counter shared by all components, and each tween's completion comes
 * back as an "OnTweenEnd" message that lowers it. Fades travel the same way, as "setAlpha"
 * messages to the faded object. UIGenericEvents, at the end, is separate and shares none of this
 * state.
 */
#include "game/ui/shell/ui_enter_exit_animations.h"

#include "engine/animation/tween_system.h"
#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/track/camera/follow_character.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/nine_slice/ui_nine_slice.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"

#include <vector>

TORVANE_REGISTER(UIEnterExitAnimations);
TORVANE_REGISTER(UIGenericEvents);

using AnimationType = UIEnterExitAnimations::AnimationType;

void UIEnterExitAnimations::AnimationData::Describe(engine::TypeInfo<AnimationData>& type) {
  type.Field("type", &AnimationData::type)
      .Field("endPoint", &AnimationData::endPoint)
      .Field("duration", &AnimationData::duration)
      .Field("coordinateToMove", &AnimationData::coordinateToMove)
      .Field("delay", &AnimationData::delay)
      .Field("easingType", &AnimationData::easingType);
}

// The handler names are the ones this code passes to `Send` ("OnTweenEnd", "setAlpha"), so a
// handler renamed here must be renamed in those calls too.
void UIEnterExitAnimations::Describe(engine::TypeInfo<UIEnterExitAnimations>& type) {
  type.Field("objectsToMove", &UIEnterExitAnimations::objectsToMove)
      .Field("animations", &UIEnterExitAnimations::animations)
      .Handler("StartEnterExitAnimation", &UIEnterExitAnimations::StartEnterExitAnimation)
      .Handler("ResetEnterExitAnimation", &UIEnterExitAnimations::ResetEnterExitAnimation)
      .Handler("ResetAnimationsCounter", &UIEnterExitAnimations::ResetAnimationsCounter)
      .Handler("OnTweenEnd", &UIEnterExitAnimations::OnTweenEnd)
      .Handler("setAlpha", &UIEnterExitAnimations::setAlpha);
}

// ExitRewardNavBar and NextPageStepExit are left out, so nothing that waits on the counter waits
// for them.
bool UIEnterExitAnimations::IsCountedExit(AnimationType type) {
  switch (type) {
    case AnimationType::ExitNavBar:
    case AnimationType::FadeOut:
    case AnimationType::ExitPage:
    case AnimationType::ExitPopup:
    case AnimationType::FadeOutPopup: return true;
    default: return false;
  }
}

// Only enters map to another type. An exit maps to itself, so it starts from where the object
// stands instead of jumping first. FadeIn maps to itself as well, unlike FadeInPopup, so no reset
// comes before it.
AnimationType UIEnterExitAnimations::OppositeOf(AnimationType type) {
  switch (type) {
    case AnimationType::EnterNavBar: return AnimationType::ExitNavBar;
    case AnimationType::EnterPage: return AnimationType::ExitPage;
    case AnimationType::EnterPopup: return AnimationType::ExitPopup;
    case AnimationType::FadeInPopup: return AnimationType::FadeOutPopup;
    case AnimationType::EnterRewardNavBar: return AnimationType::ExitRewardNavBar;
    case AnimationType::NextPageStepEnter: return AnimationType::NextPageStepExit;
    default: return type;
  }
}

namespace {
bool IsFadeIn(AnimationType type) { return type == AnimationType::FadeIn || type == AnimationType::FadeInPopup; }
bool IsFadeOut(AnimationType type) { return type == AnimationType::FadeOut || type == AnimationType::FadeOutPopup; }
}  // namespace

void UIEnterExitAnimations::OnCreate() { BuildDictionary(); }

void UIEnterExitAnimations::BuildDictionary() {
  // Built once, from OnCreate or from the first start or reset, whichever comes first. The records
  // are copied, so changes made to `animations` afterwards have no effect.
  if (dictionaryBuilt) return;
  dictionaryBuilt = true;
  for (const AnimationData& data : animations) {
    // `emplace` keeps the entry already there: of two records with the same type the first one
    // counts, and the second is only reported.
    if (!animationsDictionary.emplace(data.type, data).second) {
      engine::Log::Error("UIEnterExitAnimations on {}: two records of type {}", GetNode()->Path(),
                         static_cast<int>(data.type));
    }
  }
}

// Does not build the dictionary itself, so it returns null for every type until BuildDictionary
// has run. The pointer stays valid because the map is not changed after that.
const UIEnterExitAnimations::AnimationData* UIEnterExitAnimations::Find(AnimationType type) const {
  auto found = animationsDictionary.find(type);
  return found == animationsDictionary.end() ? nullptr : &found->second;
}

void UIEnterExitAnimations::StartEnterExitAnimationWithParameters(AnimationType animType, float delay) {
  // Kept in a field for the call below, which sets it back to 0 on each of its ways out, so the
  // delay never reaches a later start.
  additionalDelay = delay;
  StartEnterExitAnimation(animType);
}

void UIEnterExitAnimations::StartEnterExitAnimation(AnimationType animType) {
  BuildDictionary();
  const AnimationType opposite = OppositeOf(animType);
  // Must come before the tweens are made: a move reads the object's current position for the
  // coordinate it leaves alone, and starts from the place set here.
  if (opposite != animType) ResetEnterExitAnimation(opposite);
  const AnimationData* data = Find(animType);
  engine::TweenSystem* tweens = GetWorld().Tweens();
  if (!data || !tweens) {
    additionalDelay = 0;
    return;
  }
  lastPlaced = animType;
  // The three delays add up: a record with 0.1, an extra 0.2 and a factor of 0.05 make the tween
  // wait 0.35.
  const float delay = data->delay + additionalDelay + TorvaneUITransitionManager::delayFactor;
  // An easing name that cannot be parsed falls back to linear.
  const engine::Ease ease = engine::ParseEase(data->easingType).value_or(engine::Ease::Linear);
  const bool counted = IsCountedExit(animType);
  const bool fade = IsFadeIn(animType) || IsFadeOut(animType);
  // Entries are matched to `objectsToMove` by index. Resizing before the loop keeps the reference
  // `running` valid inside it, and existing entries keep their tween ids.
  runningMoves.resize(objectsToMove.size());
  runningFades.resize(objectsToMove.size());
  for (size_t i = 0; i < objectsToMove.size(); ++i) {
    engine::Node* node = objectsToMove[i].Get();
    if (!node) continue;
    // A bar that slides out while its slide in still runs would otherwise be carried back in by the older tween,
    // and stand on the page that follows (the garage's buttons over the special vehicles).
    Running& running = fade ? runningFades[i] : runningMoves[i];
    Replace(running, *tweens);
    // An exit on a hidden object is neither counted nor counted off: a hidden object's tween never ends for us.
    const bool countedHere = counted && node->ActiveInHierarchy();
    if (countedHere) ++activeAnimationsCounter;
    // The completion goes to the object's own enter/exit component, or else to its parent's.
    engine::Node* target = node->Get<UIEnterExitAnimations>() ? node : node->Parent();
    // The completion runs later, when the object may be gone, so it holds a Ref and checks it
    // before sending.
    engine::Ref<engine::Node> targetRef(target);
    std::function<void()> onComplete;
    if (countedHere) {
      onComplete = [targetRef] {
        if (engine::Node* to = targetRef.Get()) to->Send(engine::Name("OnTweenEnd"));
      };
    }
    engine::TweenOptions options{.ease = ease, .delay = delay, .onComplete = std::move(onComplete)};
    running.counted = countedHere;
    if (fade) {
      // With an end point of 0.6 and a non-empty coordinate, a fade in runs from 0 to 0.6 and a
      // fade out from 0.6 to 0.
      const float full = data->coordinateToMove.empty() ? 1.0f : data->endPoint;
      const float from = IsFadeIn(animType) ? 0.0f : full;
      const float to = IsFadeIn(animType) ? full : 0.0f;
      engine::Ref<engine::Node> faded(node);
      running.id = tweens->Value(
          from, to, data->duration,
          [faded](float alpha) {
            if (engine::Node* on = faded.Get()) on->Send(engine::Name("setAlpha"), alpha);
          },
          std::move(options));
    } else {
      // Starts from the current position, so the other coordinates stay put. A record naming
      // neither "x" nor "y" still runs a tween for its full duration, to the same place, and is
      // counted like any other exit.
      engine::Vec3 end = node->LocalPosition();
      if (data->coordinateToMove == "x") {
        end.x = data->endPoint;
      } else if (data->coordinateToMove == "y") {
        end.y = data->endPoint;
      }
      running.id = tweens->MoveLocal(*node, end, data->duration, std::move(options));
    }
  }
  additionalDelay = 0;
}

void UIEnterExitAnimations::Replace(Running& running, engine::TweenSystem& tweens) {
  // A tween that has already ended took care of its own count, so only one still running is
  // counted off here. The test above 0 keeps a counter that was reset in the meantime from going
  // negative.
  if (running.id != 0 && tweens.IsRunning(running.id)) {
    tweens.Cancel(running.id);
    if (running.counted && activeAnimationsCounter > 0) --activeAnimationsCounter;
  }
  running = {};
}

void UIEnterExitAnimations::ResetEnterExitAnimation(AnimationType animType) {
  BuildDictionary();
  const AnimationData* data = Find(animType);
  if (!data) return;
  // Set by resets too, so a start with an opposite passes through the exit's type before it ends
  // on its own.
  lastPlaced = animType;
  for (const engine::Ref<engine::Node>& object : objectsToMove) {
    engine::Node* node = object.Get();
    if (!node) continue;
    // A reset fade is full or empty at once, whatever its end point.
    if (IsFadeIn(animType)) {
      node->Send(engine::Name("setAlpha"), 1.0f);
    } else if (IsFadeOut(animType)) {
      node->Send(engine::Name("setAlpha"), 0.0f);
    } else {
      engine::Vec3 position = node->LocalPosition();
      if (data->coordinateToMove == "x") {
        position.x = data->endPoint;
      } else if (data->coordinateToMove == "y") {
        position.y = data->endPoint;
      } else {
        // A record without a usable coordinate has no place to put the object, so its position is
        // not written.
        continue;
      }
      node->SetLocalPosition(position);
    }
  }
}

void UIEnterExitAnimations::StopRunningAnimations() {
  if (engine::TweenSystem* tweens = GetWorld().Tweens()) {
    for (const engine::Ref<engine::Node>& object : objectsToMove) {
      if (object) tweens->Cancel(*object);
    }
  }
  // The counter is static: this clears the count for every component, not just for this one's
  // exits. It is cleared even when there is no tween system.
  ResetAnimationsCounter();
}

// Since the counter is shared, it makes no difference whether the object's own component or its
// parent's receives the message.
void UIEnterExitAnimations::OnTweenEnd() { --activeAnimationsCounter; }

void UIEnterExitAnimations::setAlpha(float newAlpha) {
  if (!SetNodeAlpha(*GetNode(), newAlpha)) {
    engine::Log::Error("UIEnterExitAnimations: {} fades but has neither a renderer nor a nine-slice panel",
                       GetNode()->Path());
  }
}

// Renderers win: when the node has at least one, all of them get the alpha and the nine-slice
// panel is not touched.
bool UIEnterExitAnimations::SetNodeAlpha(engine::Node& node, float alpha) {
  std::vector<engine::Renderer*> renderers;
  node.GetAll(renderers);
  if (!renderers.empty()) {
    for (engine::Renderer* renderer : renderers) renderer->SetAlpha(alpha);
    return true;
  }
  if (UINineSlice* slice = node.Get<UINineSlice>()) {
    slice->color.a = alpha;
    slice->ApplyParameters();
    return true;
  }
  return false;
}

engine::Routine UIEnterExitAnimations::EnablePlayerInput(float duration) {
  co_await engine::Seconds(duration);
  // Looked up after the wait, not before, so the manager that exists at that moment is the one
  // that gets its input back.
  if (UIManager* ui = UIManager::Instance()) ui->disableInputs = false;
}

// ---- UIGenericEvents ----

void UIGenericEvents::Describe(engine::TypeInfo<UIGenericEvents>& type) {
  type.Handler("UnlockAndShakeCam", &UIGenericEvents::UnlockAndShakeCam)
      .Handler("PlayNewMissionSound", &UIGenericEvents::PlayNewMissionSound);
}

void UIGenericEvents::UnlockAndShakeCam() {
  // The camera and the sound are independent: without a camera the unlock sound still plays.
  if (engine::Node* camera = GetWorld().FindWithTag(engine::Name("MainCamera"))) {
    const FollowCharacter::ShakeData shake{0.2f, 0.4f, 0.5f};
    camera->Send(engine::Name("StartShakeCamera"), engine::Arg::Of(shake));
  }
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) sounds->PlayUnlockSound();
}

void UIGenericEvents::PlayNewMissionSound() {
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) {
    sounds->PlayGeneralGameSound(TorvaneSounds::GeneralGameSounds::MissionCompleted);
  }
}
