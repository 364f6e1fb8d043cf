/*
 * Scrolls content by moving a holder child, offsetNode, against a fixed window. The content is
 * measured into mTotalArea, and ComputeOffsetRect compares that with mScrollArea to get the
 * offset's resting range and a wider one for overscroll. UpdateScroller applies the velocity,
 * places the holder and lets springs pull toward the range or a snap point; the setters leave the
 * holder where it is until then. Elements are added between BeginAddElements and EndAddElements.
 * Two parallel lists hold the buttons and their own layers, so a drag can lower the layers and a
 * release restore them.
 */
#include "game/ui/scroller/ui_scroller.h"

#include "engine/physics/physics_2d.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/nine_slice/ui_nine_slice.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

constexpr float kEpsilon = 0.00001f;
constexpr float kSnapReach = 0.01f;
// Compared with a squared speed, so a coasting list stops at 0.4 units per second.
constexpr float kRestSpeedSquared = 0.16f;

/// A critically damped step of `value` toward `target` (a spring that neither overshoots nor lags behind).
float SmoothDamp(float value, float target, float& velocity, float smoothTime, float maxSpeed, float step) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * step;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float limit = maxSpeed * smoothTime;
  // Limits how far ahead the step looks, and with it the speed.
  const float d = std::clamp(value - target, -limit, limit);
  const float t = (velocity + omega * d) * step;
  velocity = (velocity - omega * t) * decay;
  float result = (value - d) + (d + t) * decay;
  // Never past the target.
  if ((target - value > 0) == (result > target)) {
    result = target;
    velocity = 0;
  }
  return result;
}

float InverseLerp(float a, float b, float value) {
  // Equal ends would divide by zero; this is the case when the content fits the window and the
  // offset's range is a single point. The ends may also come in falling order, as the scroll bar
  // methods pass them.
  if (a == b) return 0;
  return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void UIScroller::Describe(engine::TypeInfo<UIScroller>& type) {
  type.Field("inputLayer", &UIScroller::inputLayer)
      .Field("mSpringK", &UIScroller::mSpringK)
      .Field("mSpringBounce", &UIScroller::mSpringBounce)
      .Field("mSpringRebound", &UIScroller::mSpringRebound)
      .Field("mDamping", &UIScroller::mDamping)
      .Field("xDragSets", &UIScroller::xDragSets)
      .Field("yDragSets", &UIScroller::yDragSets)
      .Field("snapStartXInterval", &UIScroller::snapStartXInterval)
      .Field("snapEndXInterval", &UIScroller::snapEndXInterval)
      .Field("snapStartYInterval", &UIScroller::snapStartYInterval)
      .Field("snapEndYInterval", &UIScroller::snapEndYInterval)
      .Field("dampTime", &UIScroller::dampTime)
      .Field("maxSpeed", &UIScroller::maxSpeed)
      .Field("inputVelMult", &UIScroller::inputVelMult)
      .Field("textfieldBoundsControl", &UIScroller::textfieldBoundsControl)
      .Field("onSnapDataChangedEvent", &UIScroller::onSnapDataChangedEvent)
      .Field("onClickEvent", &UIScroller::onClickEvent)
      .Field("scrollArea", &UIScroller::mScrollArea)
      .Field("snapSpace", &UIScroller::mSnapSpace);
}

UIRect UIScroller::EmptyArea() {
  // The largest float as x and y with minus it as width and height: the right and top edges are at 0, so the
  // content always reaches the origin on those sides.
  constexpr float kLargest = std::numeric_limits<float>::max();
  // Content from x -3 to -1 gives xMin -3 and xMax 0, so a width of 3. With nothing added the
  // width is hugely negative, which is how RebuildContentArea and EndAddElements recognise no
  // content.
  return {kLargest, kLargest, 0, 0};
}

void UIScroller::OnCreate() {
  // Has to be taken before CollectButtons, which adds it to the layer of the buttons it finds.
  startInputLayer = inputLayer;
  damping = mDamping;
  mActiveSpringK = mSpringK;
  mActiveSpringBounce = mSpringBounce;
  mActiveSpringRebound = mSpringRebound;
  mActiveSpringKVel = mActiveSpringBounceVel = mActiveSpringReboundVel = 0;
  EnsureOffsetNode();
  CollectButtons();
  engine::Node* node = GetNode();
  engine::Node* holder = offsetNode.Get();
  // Going from the back keeps the indices still to be visited valid while children leave the node.
  for (int i = node->ChildCount() - 1; i >= 0; --i) {
    engine::Node* child = node->Child(i);
    if (child != holder) child->SetParent(holder, true);
  }
  // Kept in their order: the loop above took them from the back.
  for (int i = 0, count = holder->ChildCount(); i < count / 2; ++i) holder->Child(count - 1 - i)->SetSiblingIndex(i);
  holder->SetLocalPosition(engine::Vec3(0));
  RebuildContentArea();
  elementCount = holder->ChildCount();
  box = node->Get<engine::BoxCollider2D>();
  SyncBox();
  // A window set before creation was ranged against no content: the offset starts from the origin.
  offset = engine::Vec2(0);
  ComputeOffsetRect(true);
}

void UIScroller::EnsureOffsetNode() {
  if (offsetNode) return;
  engine::Node* node = GetNode();
  engine::Node* holder = node->FindChild("offsetNode");
  if (!holder) {
    holder = GetWorld().CreateNode("offsetNode", node);
    holder->SetLayer(node->Layer());
    // With no rotation and a scale of 1, the holder's local position is the scroll offset in the
    // scroller's own units.
    holder->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    holder->SetLocalScale(engine::Vec3(1));
    holder->SetLocalPosition(engine::Vec3(0));
  }
  offsetNode = holder;
}

void UIScroller::OnEnable() {
  if (engine::Node* holder = offsetNode.Get()) {
    holder->SetActive(true);
    RecountIfChanged();
  }
  if (UIManager* manager = UIManager::Instance()) manager->AddScroller(this);
}

void UIScroller::OnDisable() {
  if (engine::Node* holder = offsetNode.Get()) {
    // Children added or removed since the last update are counted before the holder is hidden.
    RecountIfChanged();
    holder->SetActive(false);
  }
  if (UIManager* manager = UIManager::Instance()) manager->RemoveScroller(this);
}

void UIScroller::RecountIfChanged() {
  engine::Node* holder = offsetNode.Get();
  // The child count is the sign of a change, so a pass with the same count costs almost nothing.
  if (!holder || holder->ChildCount() == elementCount) return;
  elementCount = holder->ChildCount();
  CollectButtons();
  // Bounds are measured in the scroller's space, so content scrolled by 3 would be recorded 3
  // units off. UpdateScroller puts the holder back at the offset.
  holder->SetLocalPosition(engine::Vec3(0));
  RebuildContentArea();
}

void UIScroller::AdoptButton(UIButton* button, bool raise) {
  // A button already known keeps the layer recorded when it was first met: its current one is raised, or -1 while
  // a drag holds it, and recording that would drift the layers with every refill.
  int own = button->inputLayer;
  for (size_t i = 0; i < previousButtons.size(); ++i) {
    if (previousButtons[i].Get() == button) {
      own = previousLayers[i];
      break;
    }
  }
  // The two lists share their indices, so an entry has to go into both or the release of a drag
  // would give buttons the wrong layers.
  scrButtonsList.emplace_back(button);
  scrButtonsInputLayers.push_back(own);
  if (isDragging) {
    button->inputLayer = -1;
  } else if (raise) {
    // A button authored on layer 1 in a scroller on layer 10 ends on 11. Recording that 11 as its
    // own would make it 21 at the next refill.
    button->inputLayer = own + startInputLayer;
  }
}

void UIScroller::CollectButtons() {
  // The old lists are kept aside while the new ones fill, because AdoptButton looks up the
  // recorded layers in them.
  previousButtons.swap(scrButtonsList);
  previousLayers.swap(scrButtonsInputLayers);
  scrButtonsList.clear();
  scrButtonsInputLayers.clear();
  foundButtons.clear();
  GetNode()->GetAllInChildren(foundButtons, true);
  for (UIButton* button : foundButtons) AdoptButton(button, true);
  previousButtons.clear();
  previousLayers.clear();
}

void UIScroller::Encapsulate(const engine::Bounds& world) {
  if (world.Empty()) return;
  const engine::Node* node = GetNode();
  const float z = world.min.z;
  for (const engine::Vec3 corner :
       {engine::Vec3(world.min.x, world.min.y, z), engine::Vec3(world.max.x, world.min.y, z),
        engine::Vec3(world.min.x, world.max.y, z), engine::Vec3(world.max.x, world.max.y, z)}) {
    // Turned into the scroller's space corner by corner, so the area also holds when the scroller
    // is rotated or scaled.
    const engine::Vec3 local = node->InverseTransformPoint(corner);
    mTotalArea.xMin = std::min(mTotalArea.xMin, local.x);
    mTotalArea.yMin = std::min(mTotalArea.yMin, local.y);
    mTotalArea.xMax = std::max(mTotalArea.xMax, local.x);
    mTotalArea.yMax = std::max(mTotalArea.yMax, local.y);
  }
}

void UIScroller::AddToContentArea(const engine::Node* element) {
  std::vector<UINineSlice*> slices;
  element->GetAllInChildren(slices, true);
  // Panels are asked for their own bounds, which they have even without a sprite and so without a
  // renderer.
  for (const UINineSlice* slice : slices) Encapsulate(slice->GetBounds());
  std::vector<UITextField*> fields;
  element->GetAllInChildren(fields, true);
  if (textfieldBoundsControl) {
    for (const UITextField* field : fields) {
      if (field->Enabled()) Encapsulate(field->GetRendererBounds());
    }
  }
  std::vector<engine::Renderer*> renderers;
  element->GetAllInChildren(renderers, true);
  for (engine::Renderer* renderer : renderers) {
    // A field's own text counts only when asked for, above.
    const engine::Node* parent = renderer->GetNode()->Parent();
    const UITextField* owner = parent ? parent->Get<UITextField>() : nullptr;
    if (owner && owner->TextObject() == renderer->GetNode()) continue;
    Encapsulate(renderer->WorldBounds());
  }
}

void UIScroller::RebuildContentArea() {
  mTotalArea = EmptyArea();
  if (const engine::Node* holder = offsetNode.Get()) {
    for (const engine::Node* child : holder->Children()) AddToContentArea(child);
  }
  // With no content the area becomes the window itself, so the resting range shrinks to the single
  // offset 0.
  if (mTotalArea.Width() < 0 || mTotalArea.Height() < 0) mTotalArea = mScrollArea;
  ComputeOffsetRect(true);
}

void UIScroller::ComputeOffsetRect(bool clampOffset) {
  scrollX = xDragSets != DragActions::Locked;
  scrollY = yDragSets != DragActions::Locked;
  const UIRect& s = mScrollArea;
  const UIRect& t = mTotalArea;
  UIRect range;
  if (scrollX) {
    // For a window from 0 to 4 and content from 0 to 10, the range is 4 - 10 = -6 up to 0: at 0
    // the content's left edge meets the window's, at -6 the right edges meet.
    range.xMin = s.xMax - t.xMax;
    range.xMax = s.xMin - t.xMin;
    // Content narrower than the window rests against its left edge. Content from 0 to 2 in a
    // window from 0 to 4 gives 2 and 0, and both become 0.
    if (range.xMax < range.xMin) range.xMin = range.xMax;
  }
  if (scrollY) {
    range.yMin = s.yMax - t.yMax;
    range.yMax = s.yMin - t.yMin;
    // Short content rests against the top instead: the same numbers give 2 and 0, and both become
    // 2.
    if (range.yMax < range.yMin) range.yMax = range.yMin;
  }
  mOffsetRect = range;
  // Overscroll goes at most one window or one content length past the range, whichever is less: -6
  // to 0 with a window of 4 becomes -10 to 4. A locked axis keeps 0 to 0.
  const float w = scrollX ? std::max(0.0f, std::min(t.Width(), s.Width())) : 0;
  const float h = scrollY ? std::max(0.0f, std::min(t.Height(), s.Height())) : 0;
  mOffsetRectExtra = {range.xMin - w, range.yMin - h, range.xMax + w, range.yMax + h};
  if (clampOffset) {
    if (scrollX) offset.x = std::clamp(offset.x, mOffsetRectExtra.xMin, mOffsetRectExtra.xMax);
    if (scrollY) offset.y = std::clamp(offset.y, mOffsetRectExtra.yMin, mOffsetRectExtra.yMax);
  }
}

void UIScroller::SyncBox() {
  if (!box) box = GetNode()->Get<engine::BoxCollider2D>();
  if (engine::BoxCollider2D* collider = box.Get()) {
    collider->SetOffset(mScrollArea.Center());
    collider->SetSize(engine::Vec2(mScrollArea.Width(), mScrollArea.Height()));
  }
}

void UIScroller::ScrollArea(const UIRect& area) {
  mScrollArea = area;
  SyncBox();
  ComputeOffsetRect(true);
  UpdateSnapData();
}

void UIScroller::TotalArea(const UIRect& area) {
  mTotalArea = area;
  ComputeOffsetRect(true);
  UpdateSnapData();
}

void UIScroller::Offset(const engine::Vec2& value) {
  offset.x = std::clamp(value.x, mOffsetRectExtra.xMin, mOffsetRectExtra.xMax);
  offset.y = std::clamp(value.y, mOffsetRectExtra.yMin, mOffsetRectExtra.yMax);
  // A position set directly cancels a running ease, which lets UpdateSnapData choose the snap
  // point nearest to the new offset.
  mIsEasingOnX = mIsEasingOnY = false;
  UpdateSnapData();
}

void UIScroller::OffsetVelocity(const engine::Vec2& value) {
  // The cap holds for x and y separately, so a diagonal may be faster than maxSpeed overall.
  offsetVelocity = glm::clamp(value, engine::Vec2(-maxSpeed), engine::Vec2(maxSpeed));
}

void UIScroller::Damping(float value) { damping = std::clamp(value, 0.0f, 1.0f); }

void UIScroller::IsDragging(bool dragging) {
  // Without this return, a repeated true would reset the springs and the buttons' states on every
  // move of the finger.
  if (dragging == isDragging) return;
  isDragging = dragging;
  if (dragging) {
    // The springs grow back over `dampTime` after the release, which softens the settle after a fling.
    mActiveSpringK = mActiveSpringKVel = 0;
    mActiveSpringBounce = mActiveSpringBounceVel = 0;
    mActiveSpringRebound = mActiveSpringReboundVel = 0;
    for (const engine::Ref<UIButton>& each : scrButtonsList) {
      if (UIButton* button = each.Get()) {
        button->inputLayer = -1;
        if (button->State() != UIButton::StateType::Disabled) button->State(UIButton::StateType::Normal);
      }
    }
  } else {
    for (size_t i = 0; i < scrButtonsList.size(); ++i) {
      // Also raises buttons that UpdateScroller adopted without raising them.
      if (UIButton* button = scrButtonsList[i].Get()) button->inputLayer = scrButtonsInputLayers[i] + startInputLayer;
    }
  }
}

void UIScroller::snapX(int index) {
  // The inner max keeps the bounds in the order std::clamp requires; an end below the start leaves
  // the start as the sole index.
  index = std::clamp(index, snapStartXInterval, std::max(snapStartXInterval, snapEndXInterval));
  mSnapIndices.first = index;
  mSnapTargets.x = static_cast<float>(index) * mSnapSpace.x;
  mIsEasingOnX = false;
  offset.x = mSnapTargets.x;
}

void UIScroller::snapY(int index) {
  index = std::clamp(index, snapStartYInterval, std::max(snapStartYInterval, snapEndYInterval));
  mSnapIndices.second = index;
  mSnapTargets.y = static_cast<float>(index) * mSnapSpace.y;
  mIsEasingOnY = false;
  offset.y = mSnapTargets.y;
}

void UIScroller::easeToSnapX(int index) {
  if (xDragSets != DragActions::Snap) return;
  index = std::clamp(index, snapStartXInterval, std::max(snapStartXInterval, snapEndXInterval));
  mSnapIndices.first = index;
  mSnapTargets.x = static_cast<float>(index) * mSnapSpace.x;
  // The flag holds the target against UpdateSnapData. At offset 0 with a spacing of 2, easing to
  // index 3 aims at 6; without the flag the next update would choose index 0 again. Arrival within
  // kSnapReach or a call to Offset clears it.
  mIsEasingOnX = true;
}

void UIScroller::easeToSnapY(int index) {
  if (yDragSets != DragActions::Snap) return;
  index = std::clamp(index, snapStartYInterval, std::max(snapStartYInterval, snapEndYInterval));
  mSnapIndices.second = index;
  mSnapTargets.y = static_cast<float>(index) * mSnapSpace.y;
  mIsEasingOnY = true;
}

void UIScroller::UpdateSnapData() {
  const std::pair<int, int> before = mSnapIndices;
  const auto snap = [](float value, float step, int low, int high, int& index, float& target) {
    const float f = value / step;
    const float whole = std::floor(f);
    // An exact half rounds down.
    int found = static_cast<int>(whole) + (f - whole > 0.5f ? 1 : 0);
    found = std::clamp(found, low, std::max(low, high));
    index = found;
    target = static_cast<float>(found) * step;
  };
  if (xDragSets == DragActions::Snap && !mIsEasingOnX && mSnapSpace.x > 0) {
    snap(offset.x, mSnapSpace.x, snapStartXInterval, snapEndXInterval, mSnapIndices.first, mSnapTargets.x);
  }
  if (yDragSets == DragActions::Snap && !mIsEasingOnY && mSnapSpace.y > 0) {
    snap(offset.y, mSnapSpace.y, snapStartYInterval, snapEndYInterval, mSnapIndices.second, mSnapTargets.y);
  }
  // The axes report separately, so a change on both fires the event twice.
  if (mSnapIndices.first != before.first) onSnapDataChangedEvent.Invoke(this);
  if (mSnapIndices.second != before.second) onSnapDataChangedEvent.Invoke(this);
}

void UIScroller::BeginAddElements() {
  assert(!isAddingElements && "BeginAddElements twice");
  isAddingElements = true;
  if (!offsetNode) {
    EnsureOffsetNode();
    elementCount = 0;
    mTotalArea = EmptyArea();
    scrButtonsList.clear();
    scrButtonsInputLayers.clear();
    return;
  }
  // Measured from the origin, as in RecountIfChanged, so that existing and new elements share one
  // frame.
  offsetNode->SetLocalPosition(engine::Vec3(0));
  elementCount = offsetNode->ChildCount();
  CollectButtons();
  mTotalArea = EmptyArea();
  for (const engine::Node* child : offsetNode->Children()) AddToContentArea(child);
}

void UIScroller::AddElement(engine::Node* element) {
  engine::Node* holder = offsetNode.Get();
  if (!element || !holder) return;
  // Attached before its scale is read, so the value passed on is relative to the holder and the
  // other overload leaves it unchanged.
  element->SetParent(holder, true);
  AddElement(element, element->LocalScale());
}

void UIScroller::AddElement(engine::Node* element, const engine::Vec3& elementLocalScale) {
  assert(isAddingElements && "AddElement outside BeginAddElements and EndAddElements");
  engine::Node* holder = offsetNode.Get();
  assert(holder);
  if (!element || !holder) return;
  if (elementCount == 0) mTotalArea = EmptyArea();
  ++elementCount;
  if (element->Parent() != holder) element->SetParent(holder, true);
  element->SetLocalScale(elementLocalScale);
  AddToContentArea(element);
  foundButtons.clear();
  element->GetAllInChildren(foundButtons, true);
  for (UIButton* button : foundButtons) {
    bool known = false;
    // Begin has already collected the buttons under the scroller, and a second entry would record
    // a raised layer as the button's own.
    for (const engine::Ref<UIButton>& each : scrButtonsList) known = known || each.Get() == button;
    if (!known) AdoptButton(button, true);
  }
}

void UIScroller::EndAddElements() {
  if (mTotalArea.Width() < 0 || mTotalArea.Height() < 0) mTotalArea = mScrollArea;
  // The range waits until here, so a batch of elements costs one computation, after the empty case
  // above is settled.
  ComputeOffsetRect(true);
  UpdateSnapData();
  isAddingElements = false;
}

void UIScroller::UpdateScroller(float dt, bool isMovingUnderMouse) {
  engine::Node* node = GetNode();
  engine::Node* holder = offsetNode.Get();
  if (!node || !holder) return;
  // A long frame moves the list by at most 0.04 s worth: after a 0.5 s stall it does not leap.
  const float step = std::min(dt, 0.04f);

  // Children placed directly under the scroller join the content.
  if (node->ChildCount() > 1) {
    holder->SetLocalPosition(engine::Vec3(0));
    // The index stands still after a child leaves, since the next one slides into its place; it
    // advances past the holder alone.
    for (int i = 0; i < node->ChildCount();) {
      engine::Node* child = node->Child(i);
      if (child == holder) {
        ++i;
        continue;
      }
      AddToContentArea(child);
      child->SetParent(holder, true);
      foundButtons.clear();
      child->GetAllInChildren(foundButtons, true);
      // Their layers are recorded and left as they are until a drag ends.
      for (UIButton* button : foundButtons) AdoptButton(button, false);
    }
    elementCount = holder->ChildCount();
    if (mTotalArea.Width() < 0 || mTotalArea.Height() < 0) mTotalArea = mScrollArea;
    ComputeOffsetRect(false);
  }
  RecountIfChanged();
  // The offset is left alone here because it is clamped below, after the velocity has been added.
  ComputeOffsetRect(false);

  offset += offsetVelocity * step;
  // Damping is the share of speed lost per second, whatever the frame rate: at 0.9 a step of 0.02
  // keeps about 0.955 of it, and a full second keeps 0.1.
  offsetVelocity *= std::pow(1.0f - damping, step);
  if (glm::dot(offsetVelocity, offsetVelocity) <= kRestSpeedSquared) offsetVelocity = engine::Vec2(0);
  offset.x = std::clamp(offset.x, mOffsetRectExtra.xMin, mOffsetRectExtra.xMax);
  offset.y = std::clamp(offset.y, mOffsetRectExtra.yMin, mOffsetRectExtra.yMax);
  const engine::Vec3 placed(offset, 0);
  if (holder->LocalPosition() != placed) holder->SetLocalPosition(placed);
  UpdateSnapData();

  // The holder is already placed, so a held, empty or paused list still shows its offset; only the
  // springs are skipped.
  if (elementCount == 0 || isMovingUnderMouse || step < kEpsilon || step <= 0) return;
  const DragActions sets[2] = {xDragSets, yDragSets};
  const float ranges[2][2] = {{mOffsetRect.xMin, mOffsetRect.xMax}, {mOffsetRect.yMin, mOffsetRect.yMax}};
  bool* easing[2] = {&mIsEasingOnX, &mIsEasingOnY};
  // Short passes keep the springs steady on long frames: if fixedDt were 0.01, a step of 0.025
  // would run as 0.01, 0.01 and 0.005. They change the velocity, which moves the offset at the
  // next update, except for the final jump onto a snap point.
  for (float remaining = step; remaining > 0; remaining -= fixedDt) {
    const float pass = std::min(fixedDt, remaining);
    const float safeTime = std::max(dampTime, 0.0001f);
    // The speed limit times the damp time equals the full spring value, so growth from 0 is not
    // held back by the clamp in SmoothDamp.
    mActiveSpringK = SmoothDamp(mActiveSpringK, mSpringK, mActiveSpringKVel, dampTime, mSpringK / safeTime, pass);
    mActiveSpringBounce = SmoothDamp(mActiveSpringBounce, mSpringBounce, mActiveSpringBounceVel, dampTime,
                                     mSpringBounce / safeTime, pass);
    mActiveSpringRebound = SmoothDamp(mActiveSpringRebound, mSpringRebound, mActiveSpringReboundVel, dampTime,
                                      mSpringRebound / safeTime, pass);
    engine::Vec2 force(0);
    for (int axis = 0; axis < 2; ++axis) {
      const float v = offsetVelocity[axis];
      if (sets[axis] == DragActions::Snap) {
        const float d = mSnapTargets[axis] - offset[axis];
        if (std::abs(d) <= kSnapReach) {
          offset[axis] = mSnapTargets[axis];
          *easing[axis] = false;
        } else {
          // A negative product means the list is moving away from its target and takes the bounce
          // damping; moving toward it takes the rebound damping.
          const float c = d * v < 0 ? mActiveSpringBounce : mActiveSpringRebound;
          force[axis] = d * mActiveSpringK - v * c;
        }
      } else if (offset[axis] < ranges[axis][0]) {
        const float c = v < 0 ? mActiveSpringBounce : mActiveSpringRebound;
        // At offset -7 with a range starting at -6, the pull is 1 * mSpringK toward the range,
        // less the damping.
        force[axis] = (ranges[axis][0] - offset[axis]) * mSpringK - v * c;
      } else if (offset[axis] > ranges[axis][1]) {
        const float c = v > 0 ? mActiveSpringBounce : mActiveSpringRebound;
        force[axis] = -(offset[axis] - ranges[axis][1]) * mSpringK - v * c;
      }
    }
    // Goes through the setter so that a strong spring cannot push the speed past maxSpeed.
    OffsetVelocity(offsetVelocity + force * pass);
    prevSpringForce = force;
  }
}

engine::Vec2 UIScroller::ScrollBarEnds() const {
  const UIRect& s = mScrollArea;
  const UIRect& t = mTotalArea;
  // With no content width (or height) there is nothing to scroll: the bar's end rests on the window's edge.
  const float a = t.Width() > 0 ? s.xMin + ((t.Width() - s.Width()) / t.Width()) * s.Width() : s.xMin;
  const float b = t.Height() > 0 ? s.yMin + ((t.Height() - s.Height()) / t.Height()) * s.Height() : s.yMin;
  return {a, b};
}

engine::Vec2 UIScroller::GetScrollerX() const {
  const float a = ScrollBarEnds().x;
  // The bar moves against the offset: with the range -6 to 0, offset -6 gives 2.4 and offset 0
  // gives the window's left edge. Overscroll is clamped, so the bar rests at its end meanwhile.
  const float x = Lerp(a, mScrollArea.xMin, InverseLerp(mOffsetRect.xMin, mOffsetRect.xMax, offset.x));
  return engine::Vec2(GetNode()->TransformPoint(engine::Vec3(x, mScrollArea.yMin, 0)));
}

engine::Vec2 UIScroller::GetScrollerY() const {
  const float b = ScrollBarEnds().y;
  // Runs from the highest place of the bar's lower end at yMin of the range down to the window's
  // bottom edge at yMax.
  const float y = Lerp(b, mScrollArea.yMin, InverseLerp(mOffsetRect.yMin, mOffsetRect.yMax, offset.y));
  return engine::Vec2(GetNode()->TransformPoint(engine::Vec3(mScrollArea.xMax, y, 0)));
}

float UIScroller::GetOffsetXFromPosition(const engine::Vec3& worldPos) const {
  const engine::Vec3 local = GetNode()->InverseTransformPoint(worldPos);
  // The inverse of GetScrollerX: with ends 2.4 and 0, a local x of 1.2 is halfway and gives -3 in
  // the range -6 to 0. Positions past the ends give the ends of the resting range, so a bar drag
  // cannot overscroll.
  return Lerp(mOffsetRect.xMin, mOffsetRect.xMax, InverseLerp(ScrollBarEnds().x, mScrollArea.xMin, local.x));
}

float UIScroller::GetOffsetYFromPosition(const engine::Vec3& worldPos) const {
  const engine::Vec3 local = GetNode()->InverseTransformPoint(worldPos);
  return Lerp(mOffsetRect.yMin, mOffsetRect.yMax, InverseLerp(ScrollBarEnds().y, mScrollArea.yMin, local.y));
}

TORVANE_REGISTER(UIScroller);
