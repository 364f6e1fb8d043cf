#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class VehicleTrackData;

/// Puts a racing car that has fallen behind its best place on this lap (or whose driver pressed R) back on the
/// circuit at that place, a little right of the centre line, launched at 80 km/h, behind a screen fade.
///
/// The legacy screen UIManager_OLD is optional, asked for where used: with its fade overlay the car is placed behind
/// the fade, without it at once.
class VehicleRespawner : public engine::Component {
  TORVANE_COMPONENT(VehicleRespawner, engine::Component)

 public:
  static void Describe(engine::TypeInfo<VehicleRespawner>& type);

  void OnCreate();
  void OnEnable() { OnEnabled(); }
  void OnLateFrame();

  void StartRespawn();
  /// The fade-out's end: places the car, then fades back in.
  void OnFadeCompleted();
  void EndRespawn();
  void OnEnabled();
  bool InRespawn() const { return inRespawn; }

  float maxDeltaTrackPos = 15;
  float fadeOutTime = 1;
  float fadeInTime = 1;

 private:
  engine::Ref<VehicleTrackData> trackData;
  float prevTrackPos = 0;
  float maxTrackPos = 0;
  bool inRespawn = false;
};
