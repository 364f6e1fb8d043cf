#pragma once

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/render/layer_mask.h"
#include "engine/scene/component.h"

#include <array>

namespace engine {

enum class ClearMode { Color, Depth, Nothing };
inline constexpr std::array<EnumEntry<ClearMode>, 3> kClearModeNames{
    {{ClearMode::Color, "Color"}, {ClearMode::Depth, "Depth"}, {ClearMode::Nothing, "Nothing"}}};
constexpr std::span<const EnumEntry<ClearMode>> EnumNamesOf(ClearMode) { return kClearModeNames; }

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
};

/// A view of the world. Cameras draw in order of depth (lowest first), each into its viewport rectangle, seeing
/// the objects whose layer is in its culling mask. It looks along its object's +z, with +y up.
///
/// Perspective cameras take a vertical field of view. Orthographic ones show `size` units from the centre to the
/// top edge, and also draw what lies on or just behind their own plane: interface objects at z = 0 in front of a
/// camera at z = 0 are drawn.
///
/// Viewport coordinates run 0..1 from the bottom left; screen coordinates are pixels from the bottom left.
class Camera final : public Component {
  TORVANE_COMPONENT(Camera, engine::Component)

 public:
  static void Describe(TypeInfo<Camera>& type);

  float fieldOfView = 60;  // vertical, degrees
  bool orthographic = false;
  float size = 5;  // orthographic half height, units
  float nearClip = 0.3f;
  float farClip = 1000;
  float depth = 0;
  LayerMask cullingMask;
  ClearMode clear = ClearMode::Color;
  Color background{0.19f, 0.3f, 0.47f, 1};
  /// x, y, width, height in viewport coordinates.
  Vec4 viewport{0, 0, 1, 1};
  /// False for a camera whose draws lie in front of all that earlier cameras left in the depth buffer, as an
  /// interface drawn over the world does: until one of its own draws writes depth, its draws skip the depth test,
  /// which saves a software renderer a read of the depth buffer at every pixel they cover. A camera that clears the
  /// depth buffer gets that saving whatever this says.
  bool testsEarlierDepth = true;

  /// The target's size in pixels (960 x 640 where nothing draws).
  IVec2 ScreenSize() const;
  /// This camera's share of the screen, in pixels.
  Vec4 PixelRect() const;
  float Aspect() const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  /// x, y in viewport coordinates of this camera, z the distance in front of it along its forward axis.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewportPoint) const;
  /// As above in pixels of the screen, from the bottom left.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Ray ViewportPointToRay(const Vec2& viewportPoint) const;
  Ray ScreenPointToRay(const Vec2& screen) const;

  /// The near and far planes as drawn: orthographic cameras reach one unit behind themselves.
  Vec2 DepthRange() const;
};

}  // namespace engine
