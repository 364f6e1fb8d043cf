/*
 * Scales its object by the two factors, then moves it along the camera's axes, remembering the
 * placement from before. `doReset` marks that such a change is on the object, and each update
 * undoes it first, so repeated calls start from the same placement.
 */
#include "game/ui/layout/ui_layout_and_scaling.h"

#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "game/ui/manager/ui_manager.h"

#include <algorithm>

void UILayoutAndScaling::Describe(engine::TypeInfo<UILayoutAndScaling>& type) {
  type.Field("xLayout", &UILayoutAndScaling::xLayout)
      .Field("yLayout", &UILayoutAndScaling::yLayout)
      .Field("scalingType", &UILayoutAndScaling::scalingType);
}

void UILayoutAndScaling::OnEnable() {
  // Comes before the placement is read, or an adjusted one would become the reference.
  ResetLayoutAndScaling();
  initialPivot = GetNode()->LocalPosition();
  initialScale = GetNode()->LocalScale();
  if (UIManager* manager = UIManager::Instance()) manager->AddLayout(this);
}

void UILayoutAndScaling::OnDisable() {
  if (UIManager* manager = UIManager::Instance()) manager->RemoveLayout(this);
}

void UILayoutAndScaling::ResetLayoutAndScaling() {
  if (!doReset) return;
  GetNode()->SetLocalPosition(initialPivot);
  GetNode()->SetLocalScale(initialScale);
  doReset = false;
}

void UILayoutAndScaling::UpdateLayoutAndScaling(float h, float a) {
  ResetLayoutAndScaling();
  doReset = true;
  engine::Node* node = GetNode();

  initialScale = node->LocalScale();
  switch (scalingType) {
    case ScalingType::KeepPixelSize: node->SetLocalScale({h, h, 1}); break;
    case ScalingType::KeepScreenSize: node->SetLocalScale({a, a, 1}); break;
    case ScalingType::Scale: node->SetLocalScale({a, 1, 1}); break;
    case ScalingType::KeepScreenSizeMin: {
      const float m = std::min(a, 1.0f);
      node->SetLocalScale({m, m, 1});
      break;
    }
    case ScalingType::None: break;
  }
  // Stored ahead of the early returns: `doReset` is already set, and a reset writes the position
  // back too.
  initialPivot = node->LocalPosition();
  if (xLayout == LayoutType::None && yLayout == LayoutType::None) return;

  UIManager* manager = UIManager::Instance();
  engine::Camera* camera = manager ? manager->UICamera() : nullptr;
  if (!camera) return;
  // In the camera's axes, as a direction from the world origin: with the manager at the origin, from the screen's
  // centre.
  const engine::Quat cameraRotation = camera->GetNode()->Rotation();
  engine::Vec3 p = glm::inverse(cameraRotation) * node->Position();
  const float halfHeight = camera->size;
  const float halfWidth = halfHeight * camera->Aspect();

  if (xLayout == LayoutType::Inner) {
    p.x *= a;
  } else if (xLayout == LayoutType::Outer) {
    const float designHalfWidth = halfWidth / a;
    // With `halfWidth` 6 and `a` 1.5 the design half width is 4: x = 3 lies 1 from the edge and
    // moves to 5, again 1 from the edge; x = -3 moves to -5.
    p.x = p.x >= 0 ? halfWidth - (designHalfWidth - p.x) : (p.x + designHalfWidth) - halfWidth;
  }
  if (yLayout == LayoutType::Inner) {
    p.y /= h;
  } else if (yLayout == LayoutType::Outer) {
    // Here `halfHeight` is the design extent and `g` the one laid out to: with 8 and `h` 2, `g` is
    // 4, and y = 7 moves to 3.
    const float g = halfHeight / h;
    p.y = p.y >= 0 ? g - (g * h - p.y) : (p.y + g * h) - g;
  }
  node->SetPosition(cameraRotation * p);
}

TORVANE_REGISTER(UILayoutAndScaling);
