/*
 * Turns a camera's settings and its node's pose into matrices, and converts points between world,
 * viewport and screen. Everything rests on PixelRect, which gives the aspect ratio and the pixel
 * offset. Screen conversions go through the viewport ones, and rays are built from points on the
 * near plane. Nothing is cached, so changes to the node, settings or target size show in the next
 * call.
 */
#include "engine/render/camera.h"

#include "engine/input/input_system.h"

#include "engine/render/render_system.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

TORVANE_REGISTER(Camera);

namespace {
constexpr IVec2 kDesignScreen{960, 640};
}

void Camera::Describe(TypeInfo<Camera>& type) {
  type.Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographic", &Camera::orthographic)
      .Field("size", &Camera::size)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("clear", &Camera::clear)
      .Field("background", &Camera::background)
      .Field("testsEarlierDepth", &Camera::testsEarlierDepth)
      .Field("viewport", &Camera::viewport);
}

IVec2 Camera::ScreenSize() const {
  // A renderer's target size wins over the input's size, which counts only if both its sides are
  // positive.
  if (RenderSystem* render = GetWorld().Render()) return render->TargetSize();
  // Without drawing, the screen is the size the input was given (the driver's --size), else the design size.
  if (const InputSystem* input = GetWorld().Input(); input && input->ScreenSize().x > 0 && input->ScreenSize().y > 0) {
    return input->ScreenSize();
  }
  return kDesignScreen;
}

Vec4 Camera::PixelRect() const {
  const Vec2 screen(ScreenSize());
  const float x0 = Clamp01(viewport.x), y0 = Clamp01(viewport.y);
  // The edges are clamped, not the width and height, so a rectangle hanging over the screen loses
  // just the part outside. With x = -0.25 and width 0.5 on 960 pixels, it covers 0 to 240.
  const float x1 = Clamp01(viewport.x + viewport.z), y1 = Clamp01(viewport.y + viewport.w);
  return {x0 * screen.x, y0 * screen.y, (x1 - x0) * screen.x, (y1 - y0) * screen.y};
}

float Camera::Aspect() const {
  const Vec4 rect = PixelRect();
  // An empty rectangle yields 1, which avoids a division by zero here.
  return rect.w > 0 ? rect.z / rect.w : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  const Node& node = *GetNode();
  // The scale is fixed at 1, so scaling the node or its parents does not stretch the view.
  return glm::inverse(Compose(node.Position(), node.Rotation(), Vec3(1)));
}

Vec2 Camera::DepthRange() const {
  // A near plane of 0.3 becomes -1, and one of -5 becomes -6.
  if (orthographic) return {std::min(nearClip, 0.0f) - 1.0f, farClip};
  return {nearClip, farClip};
}

Mat4 Camera::ProjectionMatrix() const {
  const Vec2 range = DepthRange();
  const float aspect = Aspect();
  // Left-handed, matching a camera that looks along +z, with depth mapped to -1..1. Size 5 at
  // aspect 1.5 shows x from -7.5 to 7.5.
  if (orthographic) return glm::orthoLH_NO(-size * aspect, size * aspect, -size, size, range.x, range.y);
  return glm::perspectiveLH_NO(fieldOfView * kDegToRad, aspect, range.x, range.y);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec3 view = TransformPoint(ViewMatrix(), world);
  const float aspect = Aspect();
  Vec2 ndc;
  if (orthographic) {
    ndc = Vec2(view.x / (size * aspect), view.y / size);
  } else {
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    // Keeps the division finite for a point in the camera's own plane. Behind the camera z is
    // negative and x and y come out mirrored, so callers must check the returned z, which is the
    // unaltered distance.
    const float z = std::abs(view.z) > 1e-6f ? view.z : 1e-6f;
    // With a 90 degree field of view, a point 5 up and 10 ahead gives 0.5 here and 0.75 in
    // viewport coordinates.
    ndc = Vec2(view.x / (z * tanHalf * aspect), view.y / (z * tanHalf));
  }
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& point) const {
  const Vec2 ndc(point.x * 2 - 1, point.y * 2 - 1);
  const float aspect = Aspect();
  Vec3 view;
  if (orthographic) {
    view = Vec3(ndc.x * size * aspect, ndc.y * size, point.z);
  } else {
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    // Undoes the perspective divide, so the offset grows with point.z: viewport y 0.75 at distance
    // 10 and 90 degrees is 5 units up. At distance 0 each point falls on the camera itself.
    view = Vec3(ndc.x * point.z * tanHalf * aspect, ndc.y * point.z * tanHalf, point.z);
  }
  const Node& node = *GetNode();
  return node.Position() + node.Rotation() * view;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec3 viewportPoint = WorldToViewportPoint(world);
  const Vec4 rect = PixelRect();
  // For a camera on the right half of a 960 x 640 screen, the viewport centre lands at (720, 320).
  // Points out of view are not clamped.
  return {rect.x + viewportPoint.x * rect.z, rect.y + viewportPoint.y * rect.w, viewportPoint.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Vec4 rect = PixelRect();
  // A rectangle without area divides by 1 instead of 0, so the result stays finite.
  const float w = rect.z > 0 ? rect.z : 1, h = rect.w > 0 ? rect.w : 1;
  return ViewportToWorldPoint({(screen.x - rect.x) / w, (screen.y - rect.y) / h, screen.z});
}

Ray Camera::ViewportPointToRay(const Vec2& point) const {
  if (orthographic) {
    const Vec3 origin = ViewportToWorldPoint({point.x, point.y, nearClip});
    // Orthographic rays are parallel: only the origin changes with the point.
    return {origin, GetNode()->Forward()};
  }
  const Vec3 origin = ViewportToWorldPoint({point.x, point.y, nearClip});
  // Perspective rays spread from the camera's position, so nearClip must not be 0: the origin
  // would coincide with that position and leave no direction to normalize.
  return {origin, glm::normalize(origin - GetNode()->Position())};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const Vec4 rect = PixelRect();
  const float w = rect.z > 0 ? rect.z : 1, h = rect.w > 0 ? rect.w : 1;
  return ViewportPointToRay({(screen.x - rect.x) / w, (screen.y - rect.y) / h});
}

}  // namespace engine
