/*
 * Simulates short-lived particles in a fixed store and turns them into one mesh of camera-facing
 * quads. Play sizes the store and starts the cycle clock, OnFrame passes scaled time to Simulate,
 * which emits, ages and moves particles, and Collect hands the quads to a camera's draw list. The
 * live particles are packed at the front of particles_, counted by alive_. Whatever moves, adds or
 * clears particles must reset laid_.valid, or Collect goes on drawing the old quads.
 */
#include "engine/render/particle_system.h"

#include "engine/render/builtin_materials.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <cmath>

namespace engine {

TORVANE_REGISTER(ParticleSystem);

void ParticleSystem::Describe(TypeInfo<ParticleSystem>& type) {
  type.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration)
      .Field("startDelay", &ParticleSystem::startDelay)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("burstTime", &ParticleSystem::burstTime)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startColor2", &ParticleSystem::startColor2)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("drag", &ParticleSystem::drag)
      .Field("spreadAngle", &ParticleSystem::spreadAngle)
      .Field("radius", &ParticleSystem::radius)
      .Field("worldSpace", &ParticleSystem::worldSpace)
      .Field("stretch", &ParticleSystem::stretch)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("material", &ParticleSystem::material)
      .Handler("Play", &ParticleSystem::Play)
      .Handler("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::OnCreate() {
  // Each system has its own numbers, so that drawing or not never changes the game's random sequence.
  random_.Seed(0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(Id().slot) << 20) ^ Id().generation);
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) Play();
}

void ParticleSystem::ForEachTexture(void (*each)(Texture&)) {
  if (material && material->texture) each(*material->texture);
}

void ParticleSystem::OnFrame() {
  // A stopped system keeps simulating until its last particle has died.
  if (playing_ || alive_ > 0) Simulate(Time().Delta());
}

void ParticleSystem::Play() {
  if (particles_.size() != static_cast<size_t>(std::max(0, maxParticles))) {
    SizeForMaxParticles();
    // A smaller store drops the particles past its end: with 80 alive and a new maximum of 50, the
    // last 30 go.
    alive_ = std::min(alive_, maxParticles);
  }
  if (!playing_) {
    cycleTime_ = 0;
    delayLeft_ = std::max(0.0f, startDelay);
    emitDebt_ = 0;
    burstDone_ = false;
  }
  playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
  alive_ = 0;
  laid_.valid = false;
}

void ParticleSystem::Emit(int count) {
  if (particles_.size() != static_cast<size_t>(std::max(0, maxParticles))) SizeForMaxParticles();
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::SizeForMaxParticles() {
  const size_t most = static_cast<size_t>(std::max(0, maxParticles));
  particles_.resize(most);
  // The quads of the most particles at once, so that a burst bigger than any before draws without allocating.
  quads_.vertices.reserve(most * 4);
  quads_.indices.reserve(most * 6);
}

void ParticleSystem::EmitOne() {
  // A full store drops the new particle rather than replacing an old one: Emit(500) into an empty
  // store of 200 leaves 200.
  if (alive_ >= static_cast<int>(particles_.size())) return;
  // Laid compares the particle count but not the particles, so one death and one birth would look
  // unchanged without this.
  laid_.valid = false;
  Particle& p = particles_[alive_++];
  // A direction in the cone around +z.
  const float cosSpread = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kDegToRad);
  // A uniform z spreads directions evenly over the cone's cap of the sphere; 180 degrees gives -1
  // to 1, the whole sphere. The ring is the matching sine: z 0.6 gives 0.8.
  const float z = random_.Range(cosSpread, 1.0f);
  const float turn = random_.Range(0.0f, 6.2831853f);
  const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
  Vec3 direction(ring * std::cos(turn), ring * std::sin(turn), z);
  Vec3 start = radius > 0 ? random_.InsideUnitSphere() * radius : Vec3(0);
  const float speed = random_.Range(startSpeed.x, startSpeed.y);
  if (worldSpace) {
    const Node& node = *GetNode();
    start = node.TransformPoint(start);
    direction = node.TransformDirection(direction);
    const float length = glm::length(direction);
    // Back to unit length, so that the speed drawn above holds in world units; a zero vector
    // cannot be normalised and stays zero.
    if (length > 0) direction /= length;
  }
  p.position = start;
  p.velocity = direction * speed;
  p.color = startColor2.a >= 0 ? Lerp(startColor, startColor2, random_.Value()) : startColor;
  p.size = random_.Range(startSize.x, startSize.y);
  p.age = 0;
  // The floor keeps life above zero, as LayQuads divides by it.
  p.life = std::max(0.01f, random_.Range(lifetime.x, lifetime.y));
}

void ParticleSystem::Simulate(float seconds) {
  // A paused game steps by zero and leaves here, before the laid quads are marked stale.
  if (seconds <= 0) return;
  laid_.valid = false;
  // The part of this step that falls after the start delay; particles already out age by the whole step.
  float emitting = seconds;
  if (playing_ && delayLeft_ > 0) {
    // With 0.1 s of delay left and a step of 0.25 s, emission gets the remaining 0.15 s.
    const float waited = std::min(delayLeft_, emitting);
    delayLeft_ -= waited;
    emitting -= waited;
  }
  if (playing_ && emitting > 0) {
    cycleTime_ += emitting;
    if (burstCount > 0 && !burstDone_ && cycleTime_ >= burstTime) {
      Emit(burstCount);
      burstDone_ = true;
    }
    // Fractions carry over between steps: 10 per second at 0.016 s adds 0.16 each time, so the
    // seventh step reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += emissionRate * emitting;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
    if (cycleTime_ >= duration) {
      if (looping) {
        // The overshoot counts towards the next cycle: 1.05 s of a 1 s cycle restarts at 0.05. The
        // floor keeps a zero duration from making fmod return NaN.
        cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
        burstDone_ = false;
      } else {
        playing_ = false;
      }
    }
  }
  const Vec3 fall(0, -gravity * seconds, 0);
  // Drag 2 over 0.1 s keeps 0.8 of the velocity; the clamp stops a long step from reversing it.
  const float keep = drag > 0 ? std::max(0.0f, 1 - drag * seconds) : 1.0f;
  bounds_ = Bounds::None();
  for (int i = 0; i < alive_;) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.life) {
      p = particles_[--alive_];  // the last one takes its place
      // The index stays put, because the particle moved into this slot has not been stepped yet.
      continue;
    }
    p.velocity = (p.velocity + fall) * keep;
    p.position += p.velocity * seconds;
    bounds_.Encapsulate(p.position);
    ++i;
  }
  if (!bounds_.Empty()) {
    // The box so far holds only centres. Size 0.5, endSize 2, stretch 0.1 and top speed 4 pad it
    // by 1.4.
    const float pad = std::max(startSize.x, startSize.y) * std::max(1.0f, endSize) + stretch * startSpeed.y;
    bounds_.min -= Vec3(pad);
    bounds_.max += Vec3(pad);
  }
}

Bounds ParticleSystem::WorldBounds() {
  if (alive_ == 0) return Bounds::None();
  // bounds_ is in the space the particles are simulated in, so local ones still need the node's
  // transform.
  return worldSpace ? bounds_ : bounds_.Transformed(GetNode()->LocalToWorld());
}

void ParticleSystem::Collect(DrawList& list, const ViewInfo& view) {
  if (alive_ == 0) return;
  const Mat4 toWorld = worldSpace ? Mat4(1) : GetNode()->LocalToWorld();
  const Laid now{true, alive_, toWorld, view.right, view.up, view.forward, endColor, endSize, stretch};
  // An invalid laid_ never equals now, whose valid flag is true, so any simulated step forces a
  // new layout. A second camera with another view does too.
  if (now != laid_) LayQuads(view, toWorld);
  laid_ = now;
  DrawItem item;
  item.mesh = &quads_;
  item.material = material ? material.get() : DefaultParticleMaterial().get();
  // A particle is a soft spot whatever its material: one without a texture of its own takes the default's.
  if (!item.material->texture) item.texture = DefaultParticleMaterial()->texture.get();
  // The corners are already in world space; the node's transform here would apply twice.
  item.model = Mat4(1);
  item.tint = color;
  item.sortingLayer = sortingLayer;
  item.sortingOrder = sortingOrder;
  item.sortPoint = GetNode()->Position();
  list.Add(item);
}

void ParticleSystem::LayQuads(const ViewInfo& view, const Mat4& toWorld) {
  quads_.SetDynamic(true);
  quads_.vertices.resize(static_cast<size_t>(alive_) * 4);
  quads_.indices.resize(static_cast<size_t>(alive_) * 6);
  for (int i = 0; i < alive_; ++i) {
    const Particle& p = particles_[i];
    const float t = p.age / p.life;
    // Size 0.5 with endSize 3 is doubled at half its life, giving a half-width of 0.5.
    const float half = p.size * (1 + (endSize - 1) * t) * 0.5f;
    // endColor multiplies the particle's own colour instead of replacing it: a start alpha of 0.8
    // fading to 0 is 0.4 at half life.
    Color c =
        Lerp(p.color,
             Color(p.color.r * endColor.r, p.color.g * endColor.g, p.color.b * endColor.b, p.color.a * endColor.a), t);
    const Vec3 center = TransformPoint(toWorld, p.position);
    Vec3 right = view.right * half, up = view.up * half;
    if (stretch > 0) {
      // Along the velocity as seen on screen, as long as the way it travels in `stretch` seconds.
      const Vec3 velocity = TransformVector(toWorld, p.velocity);
      const Vec3 along = velocity - view.forward * glm::dot(velocity, view.forward);
      const float length = glm::length(along);
      // Motion straight at or away from the camera leaves no direction on screen to normalise, so
      // the plain billboard stays.
      if (length > 1e-4f) {
        // Turned as the billboard is (up × forward is right), so a streak winds like a billboard and a material
        // that culls back faces keeps it.
        up = along / length * (half + length * stretch * 0.5f);
        right = glm::normalize(glm::cross(along, view.forward)) * half;
      }
    }
    Vertex* v = &quads_.vertices[static_cast<size_t>(i) * 4];
    // Bottom left, top left, top right, bottom right: clockwise on screen, matching the front
    // faces RenderSystem sets.
    const Vec3 corners[4] = {center - right - up, center - right + up, center + right + up, center + right - up};
    const Vec2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
      v[k].position = corners[k];
      v[k].normal = -view.forward;
      v[k].uv = uvs[k];
      v[k].SetColor(c);
    }
    uint32_t* index = &quads_.indices[static_cast<size_t>(i) * 6];
    // Each quad owns four vertices: particle 3 starts at 12 and uses 12, 13, 14, 12, 14, 15.
    const auto base = static_cast<uint32_t>(i * 4);
    const uint32_t pattern[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) index[k] = base + pattern[k];
  }
  quads_.Changed();
}

}  // namespace engine
