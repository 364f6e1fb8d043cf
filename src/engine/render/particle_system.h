#pragma once

#include "engine/base/random.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

#include <memory>
#include <vector>

namespace engine {

/// Soft camera-facing billboards simulated on the CPU: sparks, smoke, dust, flames and speed streaks.
///
/// Particles leave the object's origin inside a cone around its +z (`spreadAngle` degrees from the axis; 180 for
/// every direction) from a sphere of `radius`, at a start speed, size and colour drawn between two values each, and
/// fall with `gravity` (units/s^2, down). Colour and size go from their start values to `endColor` and
/// `endSize` times the start over each particle's life. In world space they stay where they were emitted when the
/// object moves; in local space they move with it. `stretch` > 0 draws them as streaks along their velocity,
/// that many seconds of travel long. Streaks and billboards face the camera with the same winding, and a material
/// without a texture draws the default material's soft spot.
///
/// `startDelay` holds the first emission (and the cycle's clock) back that many seconds after `Play`; a stopped
/// system waits again when played again, and looping cycles repeat without it. Simulated on scaled time in the frame
/// step, drawn only when some camera sees them; the particle store is
/// allocated once, at `maxParticles`.
class ParticleSystem final : public Renderer {
  TORVANE_COMPONENT(ParticleSystem, engine::Renderer)

 public:
  static void Describe(TypeInfo<ParticleSystem>& type);

  bool playOnAwake = true;
  bool looping = true;
  /// Seconds of one emission cycle; bursts repeat each cycle when looping.
  float duration = 1;
  /// Seconds between `Play` and the first emission; the system counts as playing meanwhile.
  float startDelay = 0;
  float emissionRate = 10;  // per second
  /// `burstCount` particles at `burstTime` seconds into each cycle (none when 0).
  int burstCount = 0;
  float burstTime = 0;
  Vec2 lifetime{1, 1};
  Vec2 startSpeed{2, 2};
  Vec2 startSize{0.5f, 0.5f};
  Color startColor;
  Color startColor2{1, 1, 1, -1};  // a second colour to pick between; alpha < 0 means none
  Color endColor{1, 1, 1, 0};
  float endSize = 1;
  float gravity = 0;
  float drag = 0;  // fraction of speed lost per second
  float spreadAngle = 25;
  float radius = 0;
  bool worldSpace = true;
  float stretch = 0;
  int maxParticles = 200;
  std::shared_ptr<Material> material;

  void OnCreate();
  void OnEnable();
  void OnFrame();

  /// Starts emitting after `startDelay`; a system that is already playing carries on where it is.
  void Play();
  /// Stops emitting; live particles finish their lives. A delay not yet run out is dropped: the next `Play` waits
  /// it in full.
  void Stop();
  /// Removes every live particle.
  void Clear();
  /// Emits `count` particles now.
  void Emit(int count);
  bool IsPlaying() const { return playing_; }
  /// Playing, or still showing particles.
  bool IsAlive() const { return playing_ || alive_ > 0; }
  int ParticleCount() const { return alive_; }
  /// Advances the simulation by `seconds`, as a frame does.
  void Simulate(float seconds);

  Bounds WorldBounds() override;
  void Collect(DrawList& list, const ViewInfo& view) override;

  void ForEachTexture(void (*each)(Texture&)) override;

 private:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    Color color;
    float size;
    float age;
    float life;
  };
  void EmitOne();
  /// Lays out a quad facing the view for each live particle.
  void LayQuads(const ViewInfo& view, const Mat4& toWorld);
  /// Grows the particles, and the quads that draw them, to `maxParticles`.
  void SizeForMaxParticles();

  std::vector<Particle> particles_;  // the first alive_ are alive
  int alive_ = 0;
  bool playing_ = false;
  float cycleTime_ = 0;
  float delayLeft_ = 0;
  float emitDebt_ = 0;
  bool burstDone_ = false;
  Random random_{0x5eed};
  Bounds bounds_ = Bounds::None();
  Mesh quads_;
  // What the quads were last laid out for: while the particles, the view and the look hold (a paused game), the
  // quads stand as they are and the mesh keeps its version, so that a picture kept of them stays valid.
  struct Laid {
    bool valid = false;
    int alive = 0;
    Mat4 toWorld{1};
    Vec3 right{0}, up{0}, forward{0};
    Color endColor;
    float endSize = 0, stretch = 0;
    bool operator==(const Laid&) const = default;
  };
  Laid laid_;
};

}  // namespace engine
