#pragma once

#include "engine/base/bounds.h"
#include "engine/base/math.h"

#include <array>
#include <cstdint>
#include <limits>
#include <span>

namespace engine {

class Collider;
class Node;
class Rigidbody;

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();
/// A mask of the 32 object layers; bit n is layer n.
inline constexpr uint32_t kAllLayers = 0xffffffffu;

/// How AddForce and AddTorque read their amount.
enum class ForceMode {
  Force,           // mass x acceleration, spread over the step
  Acceleration,    // ignores mass, spread over the step
  Impulse,         // mass x velocity change, at once
  VelocityChange,  // ignores mass, at once
};

/// Whether a query sees trigger colliders.
enum class TriggerQuery { Collide, Ignore };

/// The nearest surface a ray or sweep met.
struct RaycastHit {
  Collider* collider = nullptr;
  /// The body the collider belongs to, or null for a static collider.
  Rigidbody* rigidbody = nullptr;
  Vec3 point{0, 0, 0};
  /// The surface normal at the point, facing the ray.
  Vec3 normal{0, 0, 0};
  float distance = 0;

  Node* GetNode() const;
};

struct ContactPoint {
  Vec3 point{0, 0, 0};
  /// From the other collider into the receiving one.
  Vec3 normal{0, 0, 0};
  /// Negative while the shapes overlap.
  float separation = 0;
};

/// A touch between two solid colliders, as the receiving side sees it.
struct Contact {
  static constexpr int kMaxPoints = 8;

  /// The receiver's own collider, and the one it touches.
  Collider* thisCollider = nullptr;
  Collider* collider = nullptr;
  /// The other collider's body, or null when it is static.
  Rigidbody* rigidbody = nullptr;
  /// The mean of the point normals: from the other body into the receiver.
  Vec3 normal{0, 0, 0};
  /// The receiver's velocity minus the other's, before the solver met them: how fast they came together.
  Vec3 relativeVelocity{0, 0, 0};
  std::array<ContactPoint, kMaxPoints> points{};
  int pointCount = 0;

  std::span<const ContactPoint> Points() const { return {points.data(), static_cast<size_t>(pointCount)}; }
  Node* GetNode() const;
};

}  // namespace engine
