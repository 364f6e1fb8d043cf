/*
 * Simulates bodies that turn in the x-y plane and finds the colliders under a point. Colliders and
 * bodies enter the lists of the world's Physics2D when enabled and leave them when disabled or
 * destroyed; the links are raw pointers both ways, so whichever side goes first has to clear them.
 * FixedStep cuts a step into parts, and in each it updates angular velocities, moves the nodes
 * through Turn, separates overlapping colliders through Push and applies joint limits last. Poses
 * live only in the nodes, so touch tests see what earlier turns have just moved. Velocities are
 * stored in degrees, and Push converts them to radians for its lever arithmetic.
 */
#include "engine/physics/physics_2d.h"

#include "engine/scene/node.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

TORVANE_REGISTER(BoxCollider2D);
TORVANE_REGISTER(CircleCollider2D);
TORVANE_REGISTER(Rigidbody2D);
TORVANE_REGISTER(HingeJoint2D);

namespace {

// Shared by all worlds, and atomic so that colliders made on different threads still get distinct
// numbers.
std::atomic<uint64_t> nextSerial2D{1};
// Pushes between bodies are resolved in this many passes a step.
constexpr int kPushPasses = 3;
// A step is cut into parts in which no body turns more than this many degrees, so that the pegs of a fast wheel
// cannot jump past what they push (or land beyond its middle and push it the wrong way); at most kMostParts.
constexpr float kMostTurnPerPart = 1.0f;
constexpr int kMostParts = 16;

Vec2 Flat(const Vec3& v) { return {v.x, v.y}; }
// The z part of the 3D cross product. With an arm from the pivot and a unit normal it gives the
// signed lever: how far the contact moves along the normal per radian of counter-clockwise turn.
float Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// Brings an angle into (-180, 180]. For 190, fmod(370, 360) is 10 and the result is -170. Both 180
// and -180 leave a remainder of 0, which is raised to 360 and so gives 180; the same branch
// handles the negative remainders fmod returns for angles below -180.
float Wrap180(float degrees) {
  float wrapped = std::fmod(degrees + 180.0f, 360.0f);
  if (wrapped <= 0) wrapped += 360.0f;
  return wrapped - 180.0f;
}

struct Touch {
  Vec2 normal;  // from the second collider into the first
  Vec2 point;
  float depth = 0;
};

// Circles that just meet do not count as touching, so depth is above zero on success. With radius
// 1 at (0, 0) against radius 1 at (1.5, 0), the normal is (-1, 0), the depth 0.5 and the point (1,
// 0), which is the spot of the first circle deepest in the second.
bool CircleAgainstCircle(const CircleCollider2D& a, const CircleCollider2D& b, Touch& touch) {
  const Vec2 d = a.WorldCenter() - b.WorldCenter();
  const float reach = a.WorldRadius() + b.WorldRadius();
  const float distance = glm::length(d);
  if (distance >= reach) return false;
  // Coinciding centres give no direction to divide out, so straight up is taken.
  touch.normal = distance > 1e-6f ? d / distance : Vec2(0, 1);
  touch.depth = reach - distance;
  touch.point = a.WorldCenter() - touch.normal * a.WorldRadius();
  return true;
}

// Works along the box's own axes but in world units, because the circle's radius is a world
// length; the box's size therefore has to be scaled here. The normal points from the box into the
// circle, so a caller whose box comes first must flip it.
bool CircleAgainstBox(const CircleCollider2D& circle, const BoxCollider2D& box, Touch& touch) {
  const Node& node = *box.GetNode();
  const Vec3 scale = node.LossyScale();
  const Vec2 half = glm::abs(box.Size() * Vec2(scale.x, scale.y)) * 0.5f;
  const Vec2 u = glm::normalize(Flat(node.Right()));
  const Vec2 v = glm::normalize(Flat(node.Up()));
  const Vec2 center = Flat(node.TransformPoint(Vec3(box.Offset(), 0)));
  const Vec2 d = circle.WorldCenter() - center;
  const Vec2 local(glm::dot(d, u), glm::dot(d, v));
  const Vec2 closest = glm::clamp(local, -half, half);
  const float radius = circle.WorldRadius();
  Vec2 normalLocal;
  // An exact comparison is enough: clamp returns its input unchanged when the centre is within the
  // box or on its edge. Going on to the other branch with a zero gap would divide by zero.
  if (closest == local) {
    // The centre is inside: leave by the nearest side.
    const Vec2 room = half - glm::abs(local);
    // With half size (1, 0.5) and the centre at (0.8, 0.1), the room is (0.2, 0.4), so the circle
    // leaves along +x. The depth is 0.2 plus the radius, as the whole circle has to clear that
    // side.
    normalLocal = room.x < room.y ? Vec2(local.x < 0 ? -1 : 1, 0) : Vec2(0, local.y < 0 ? -1 : 1);
    touch.depth = std::min(room.x, room.y) + radius;
  } else {
    const Vec2 gap = local - closest;
    const float distance = glm::length(gap);
    if (distance >= radius) return false;
    normalLocal = gap / distance;
    touch.depth = radius - distance;
  }
  touch.normal = normalLocal.x * u + normalLocal.y * v;
  touch.point = center + closest.x * u + closest.y * v;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Colliders

void Collider2D::Describe(TypeInfo<Collider2D>& type) { type.Field("offset", &Collider2D::offset_); }
Collider2D::Collider2D() : serial_(nextSerial2D.fetch_add(1)) {}

// Covers a collider destroyed while still registered; after OnDisable the pointer is null and
// nothing is left to erase.
Collider2D::~Collider2D() {
  if (physics_) std::erase(physics_->colliders_, this);
}

void Collider2D::OnEnable() {
  Physics2D* physics = GetWorld().GetPhysics2D();
  // The second test keeps a repeated enable from listing the collider twice. Without a Physics2D
  // on the world the collider stays unregistered.
  if (!physics || physics_ == physics) return;
  physics_ = physics;
  auto& list = physics->colliders_;
  // A collider that is enabled again may be older than those already listed, so it goes back to
  // its place by serial instead of to the end. OverlapPoint relies on this order to return the
  // earliest created match.
  list.insert(std::lower_bound(list.begin(), list.end(), this,
                               [](const Collider2D* x, const Collider2D* y) { return x->serial_ < y->serial_; }),
              this);
}

void Collider2D::OnDisable() {
  if (physics_) std::erase(physics_->colliders_, this);
  physics_ = nullptr;
}

Rigidbody2D* Collider2D::AttachedRigidbody() const { return GetNode()->GetInParent<Rigidbody2D>(); }

// Takes the object's own z for the point, so that it is transformed back from the plane the object
// lies in.
Vec2 Collider2D::ToLocal(const Vec2& worldPoint) const {
  const Node& node = *GetNode();
  return Flat(node.InverseTransformPoint(Vec3(worldPoint, node.Position().z)));
}

void BoxCollider2D::Describe(TypeInfo<BoxCollider2D>& type) { type.Field("size", &BoxCollider2D::size_); }

// The inverse transform has already removed the object's scale, so the unscaled size is compared
// here. Points on the edge count as inside, and a negative size acts like a positive one.
bool BoxCollider2D::OverlapPoint(const Vec2& worldPoint) const {
  const Vec2 d = glm::abs(ToLocal(worldPoint) - Offset());
  const Vec2 half = glm::abs(size_) * 0.5f;
  return d.x <= half.x && d.y <= half.y;
}

void CircleCollider2D::Describe(TypeInfo<CircleCollider2D>& type) { type.Field("radius", &CircleCollider2D::radius_); }

// A circle stays a circle under uneven scale: radius 0.5 with scale (2, -3) gives 0.5 * 3 = 1.5.
float CircleCollider2D::WorldRadius() const {
  const Vec3 scale = GetNode()->LossyScale();
  return std::abs(radius_) * std::max(std::abs(scale.x), std::abs(scale.y));
}

Vec2 CircleCollider2D::WorldCenter() const { return Flat(GetNode()->TransformPoint(Vec3(Offset(), 0))); }

bool CircleCollider2D::OverlapPoint(const Vec2& worldPoint) const {
  return glm::length(worldPoint - WorldCenter()) <= WorldRadius();
}

// ---------------------------------------------------------------------------------------------------------------
// Bodies and hinges

void Rigidbody2D::Describe(TypeInfo<Rigidbody2D>& type) {
  type.Field("isKinematic", &Rigidbody2D::isKinematic_)
      .Field("angularVelocity", &Rigidbody2D::angularVelocity_)
      .Field("inertia", &Rigidbody2D::inertia_)
      .Field("angularDrag", &Rigidbody2D::angularDrag_);
}

Rigidbody2D::~Rigidbody2D() {
  if (physics_) std::erase(physics_->bodies_, this);
}

void Rigidbody2D::OnEnable() {
  Physics2D* physics = GetWorld().GetPhysics2D();
  if (!physics || physics_ == physics) return;
  physics_ = physics;
  // Bodies are kept in the order they were enabled, unlike colliders, which are sorted by serial.
  physics->bodies_.push_back(this);
}

void Rigidbody2D::OnDisable() {
  if (physics_) std::erase(physics_->bodies_, this);
  physics_ = nullptr;
}

float Rigidbody2D::Rotation() const { return GetNode()->EulerAngles().z; }

// Sets the angle without regard to a hinge's anchor, unlike Physics2D::Turn, which swings the
// object about it.
void Rigidbody2D::SetRotation(float degrees) {
  const Vec3 euler = GetNode()->EulerAngles();
  GetNode()->SetEulerAngles(Vec3(euler.x, euler.y, degrees));
}

void HingeJoint2D::Describe(TypeInfo<HingeJoint2D>& type) {
  type.Field("anchor", &HingeJoint2D::anchor_)
      .Field("useMotor", &HingeJoint2D::useMotor_)
      .Field("motorSpeed", &HingeJoint2D::motorSpeed_)
      .Field("maxMotorTorque", &HingeJoint2D::maxMotorTorque_)
      .Field("useLimits", &HingeJoint2D::useLimits_)
      .Field("lowerAngle", &HingeJoint2D::lowerAngle_)
      .Field("upperAngle", &HingeJoint2D::upperAngle_)
      .Field("useSpring", &HingeJoint2D::useSpring_)
      .Field("springStiffness", &HingeJoint2D::springStiffness_)
      .Field("springDamping", &HingeJoint2D::springDamping_);
}

// The rest angle is taken on the first enable only. Disabling and enabling a joint that has turned
// must not move the zero of its limits and spring.
void HingeJoint2D::OnEnable() {
  if (rested_) return;
  rested_ = true;
  restAngle_ = GetNode()->LocalEulerAngles().z;
}

// Measured from the local angle, so turning a parent does not count as joint movement. The wrap
// keeps the spring pulling the short way round: a local angle of 350 with rest angle 10 gives -20,
// not 340.
float HingeJoint2D::JointAngle() const { return Wrap180(GetNode()->LocalEulerAngles().z - restAngle_); }

Vec2 HingeJoint2D::WorldAnchor() const { return Flat(GetNode()->TransformPoint(Vec3(anchor_, 0))); }

// ---------------------------------------------------------------------------------------------------------------
// The world

// Colliders and bodies join when they are enabled: set the system on the World before creating them.
Physics2D::Physics2D(World& world) : world_(world) {}

// Components may outlive this system, and their destructors and OnDisable would otherwise erase
// themselves from lists that are gone.
Physics2D::~Physics2D() {
  for (Collider2D* collider : colliders_) collider->physics_ = nullptr;
  for (Rigidbody2D* body : bodies_) body->physics_ = nullptr;
}

Collider2D* Physics2D::OverlapPoint(const Vec2& point, uint32_t layerMask) const {
  for (Collider2D* collider : colliders_) {
    // Masking with 31 keeps the shift within the 32 bits of the layer mask.
    if (((layerMask >> (collider->GetNode()->Layer() & 31)) & 1u) && collider->OverlapPoint(point)) return collider;
  }
  return nullptr;
}

int Physics2D::OverlapPointAll(const Vec2& point, std::vector<Collider2D*>& out, uint32_t layerMask) const {
  // Whatever the caller left in the vector is dropped, so one vector can be reused between calls.
  out.clear();
  for (Collider2D* collider : colliders_) {
    if (((layerMask >> (collider->GetNode()->Layer() & 31)) & 1u) && collider->OverlapPoint(point)) {
      out.push_back(collider);
    }
  }
  return static_cast<int>(out.size());
}

// Turns the node about its hinge anchor, or about its own position without a hinge, by moving the
// position around the pivot along with the rotation. Renormalising the quaternion keeps rounding
// errors from building up over many small turns.
void Physics2D::Turn(Rigidbody2D& body, float degrees) {
  if (degrees == 0) return;
  Node& node = *body.GetNode();
  const HingeJoint2D* hinge = node.Get<HingeJoint2D>();
  const Vec3 pivot = hinge ? Vec3(hinge->WorldAnchor(), node.Position().z) : node.Position();
  const Quat turn = AngleAxis(degrees, kForward);
  node.SetPositionAndRotation(pivot + turn * (node.Position() - pivot), glm::normalize(turn * node.Rotation()));
}

// Advances all bodies by one fixed step. The number of parts is chosen once, from an estimate of
// the fastest body, and is shared by all bodies so that they meet each other at matching times.
void Physics2D::FixedStep(float seconds) {
  float fastest = 0;
  for (const Rigidbody2D* body : bodies_) {
    // As fast as it may get within the step: what it has, what the torque and the spring add, what the motor asks.
    const HingeJoint2D* hinge = body->GetNode()->Get<HingeJoint2D>();
    float acceleration = std::abs(body->torque_) / body->inertia_;
    if (hinge && hinge->useSpring_) acceleration += hinge->springStiffness_ * std::abs(hinge->JointAngle());
    fastest = std::max(fastest, std::abs(body->angularVelocity_) + acceleration * seconds);
    if (hinge && hinge->useMotor_) fastest = std::max(fastest, std::abs(hinge->motorSpeed_));
  }
  // At 90 degrees per second a step of 0.02 s covers 1.8 degrees, which makes two parts. At 1000
  // it covers 20 degrees, and the cap then leaves 16 parts of 1.25 degrees each.
  const int parts = std::clamp(static_cast<int>(std::ceil(fastest * seconds / kMostTurnPerPart)), 1, kMostParts);
  const float part = seconds / static_cast<float>(parts);
  for (int step = 0; step < parts; ++step) {
    for (Rigidbody2D* body : bodies_) {
      HingeJoint2D* hinge = body->GetNode()->Get<HingeJoint2D>();
      if (!body->isKinematic_) {
        float acceleration = body->torque_ / body->inertia_;
        if (hinge && hinge->IsActiveAndEnabled() && hinge->useSpring_) {
          acceleration -=
              hinge->springStiffness_ * hinge->JointAngle() + hinge->springDamping_ * body->angularVelocity_;
        }
        // The velocity is updated before the turn that uses it; this order keeps a spring from
        // gaining energy the way it would if the old velocity were used.
        body->angularVelocity_ += acceleration * part;
        if (hinge && hinge->IsActiveAndEnabled() && hinge->useMotor_) {
          // Positive motor speed is clockwise, which is a falling angle.
          const float target = -hinge->motorSpeed_;
          // The motor closes the gap to its target only as far as its torque allows in this part.
          // With torque 10000, inertia 1 and a part of 0.01 s the most is 100, so a body at 50
          // with target -100 reaches -50.
          const float most = hinge->maxMotorTorque_ / body->inertia_ * part;
          body->angularVelocity_ += std::clamp(target - body->angularVelocity_, -most, most);
        }
        // Dividing, rather than multiplying by 1 - drag * part, means that even a very large drag
        // slows the body toward zero without reversing it.
        body->angularVelocity_ /= 1 + body->angularDrag_ * part;
      }
      // Kinematic bodies skip the velocity update but still turn here.
      Turn(*body, body->angularVelocity_ * part);
    }
    // Pushes come before limits, so a joint pushed beyond its range is brought back within the
    // same part.
    Push(part);
    for (Rigidbody2D* body : bodies_) {
      HingeJoint2D* hinge = body->GetNode()->Get<HingeJoint2D>();
      if (body->isKinematic_ || !hinge || !hinge->IsActiveAndEnabled() || !hinge->useLimits_) continue;
      const float angle = hinge->JointAngle();
      // The joint angle lies in (-180, 180], so a limit outside that range has no effect. The
      // lower limit must not exceed the upper, as std::clamp requires.
      const float limited = std::clamp(angle, hinge->lowerAngle_, hinge->upperAngle_);
      if (limited == angle) continue;
      Turn(*body, limited - angle);
      // Only a velocity leading further out is stopped; one already heading back into the range is
      // kept.
      if ((angle > limited && body->angularVelocity_ > 0) || (angle < limited && body->angularVelocity_ < 0)) {
        body->angularVelocity_ = 0;
      }
    }
  }
  // Cleared only after all parts, so a torque added before the step acts throughout it.
  for (Rigidbody2D* body : bodies_) body->torque_ = 0;
}

// Separates overlapping colliders of different bodies by turning the bodies, and removes the speed
// at which they approach. Pairs are handled one after another, and solving one can disturb
// another, hence the repeated passes.
void Physics2D::Push(float /*seconds*/) {
  struct Side {
    Rigidbody2D* body;
    float share;  // inverse inertia, 0 for what does not give way
    Vec2 pivot;
  };
  // The pivot is taken once for all passes, which works because a body's own turn leaves its pivot
  // in place. A collider whose body is missing or inactive gets a null body and is left out below.
  auto sideOf = [](const Collider2D& collider) {
    Rigidbody2D* body = collider.AttachedRigidbody();
    if (!body || !body->IsActiveAndEnabled()) return Side{nullptr, 0, Vec2(0)};
    const HingeJoint2D* hinge = body->GetNode()->Get<HingeJoint2D>();
    const Vec2 pivot = hinge ? hinge->WorldAnchor() : Flat(body->GetNode()->Position());
    return Side{body, body->isKinematic_ ? 0 : 1 / body->inertia_, pivot};
  };
  // Only bodies push each other: an area without one (a button, a blocker) lets them through.
  struct Pushing {
    Collider2D* collider;
    Side side;
  };
  // Kept between steps, so that a step allocates nothing.
  static thread_local std::vector<Pushing> pushing;
  pushing.clear();
  for (Collider2D* collider : colliders_) {
    if (Side side = sideOf(*collider); side.body) pushing.push_back({collider, side});
  }
  for (int pass = 0; pass < kPushPasses; ++pass) {
    for (size_t i = 0; i < pushing.size(); ++i) {
      for (size_t j = i + 1; j < pushing.size(); ++j) {
        Collider2D* first = pushing[i].collider;
        Collider2D* second = pushing[j].collider;
        const Side& a = pushing[i].side;
        const Side& b = pushing[j].side;
        // Colliders of one body move together and cannot be separated by turning it, and two
        // kinematic bodies both refuse to give way.
        if (a.body == b.body || (a.share == 0 && b.share == 0)) continue;
        Touch touch;
        auto* circleA = dynamic_cast<CircleCollider2D*>(first);
        auto* circleB = dynamic_cast<CircleCollider2D*>(second);
        auto* boxA = dynamic_cast<BoxCollider2D*>(first);
        auto* boxB = dynamic_cast<BoxCollider2D*>(second);
        bool touching = false;
        if (circleA && circleB) {
          touching = CircleAgainstCircle(*circleA, *circleB, touch);
        } else if (circleA && boxB) {
          touching = CircleAgainstBox(*circleA, *boxB, touch);
        } else if (boxA && circleB) {
          touching = CircleAgainstBox(*circleB, *boxA, touch);
          // The circle was passed first, so the normal points into it; flipping restores the
          // direction from second to first that the levers below expect. Two boxes match no branch
          // and do not push each other.
          touch.normal = -touch.normal;
        }
        if (!touching) continue;
        // Each hinged body gives way by turning; how much it takes of the push goes by its inverse inertia and its
        // lever about the pivot.
        const float leverA = a.body ? Cross(touch.point - a.pivot, touch.normal) : 0;
        const float leverB = b.body ? Cross(touch.point - b.pivot, touch.normal) : 0;
        const float kA = leverA * leverA * a.share;
        const float kB = leverB * leverB * b.share;
        // The push line runs through the pivots of whatever could give way, so no turn would
        // separate the pair, and the divisions below would be by almost nothing.
        if (kA + kB <= 1e-9f) continue;
        const float omegaA = a.body ? a.body->angularVelocity_ * kDegToRad : 0;
        const float omegaB = b.body ? b.body->angularVelocity_ * kDegToRad : 0;
        const float closing = omegaA * leverA - omegaB * leverB;  // along the normal; negative when closing
        if (closing < 0) {
          // Sized to bring the closing speed to exactly zero, with no bounce. With levers 2 and
          // -1, shares 1, and speeds -1 and 0 rad/s, closing is -2 and the impulse 2 / 5 = 0.4;
          // the speeds become -0.2 and 0.4, and closing is then -0.4 + 0.4 = 0.
          const float impulse = -closing / (kA + kB);
          if (a.share > 0) a.body->angularVelocity_ += impulse * leverA * a.share * kRadToDeg;
          if (b.share > 0) b.body->angularVelocity_ -= impulse * leverB * b.share * kRadToDeg;
        }
        // Shares out the overlap by the same weights, whether or not the bodies are closing. With
        // those levers and a depth of 0.05, the first turns 0.02 rad and the second 0.01, moving
        // the contact by 0.04 and 0.01, together the full depth to first order.
        if (a.share > 0) Turn(*a.body, touch.depth * leverA * a.share / (kA + kB) * kRadToDeg);
        if (b.share > 0) Turn(*b.body, -touch.depth * leverB * b.share / (kA + kB) * kRadToDeg);
      }
    }
  }
}

}  // namespace engine
