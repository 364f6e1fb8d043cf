/*
 * Keeps one set's scroller on screen with its cars as display models, and turns arrows, keys, side
 * buttons and drags into one selected index per set. ShowSet is the common path for changing set,
 * and the other methods build on the index it stores in currentSetIndex. The choice lives in
 * categorySelectedCar. The input handlers change it first and most of them then ease the scroller
 * to it, while UpdateScroller works the other way and turns the scroller's snap into a choice.
 */
#include "game/pages/garage/ui_garage_page.h"

// The garage page's carousel: which set of cars shows, choosing a car by arrow, button, key or drag, and each car's
// size by where it stands on the screen.

#include "engine/base/text_case.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/pages/common/page_services.h"
#include "game/pages/garage/ui_garage_page_internal.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_body_parts.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cmath>

using namespace garage_detail;

void UIGaragePage::SetTitle() {
  ShowText(titleField.Get(),
           engine::UpperCase(garageTitles[static_cast<size_t>(std::clamp(currentSetIndex, 0, kSetCount - 1))]));
}

// The clamp lets a currentSetIndex below zero stand for set 0. The loop visits every set, so
// exactly one scroller ends up active whichever was active before.
void UIGaragePage::SetupParkingLot() {
  const int set = std::clamp(currentSetIndex, 0, kSetCount - 1);
  if (UIRoot* root = UIRoot::Instance()) {
    if (UISharedData* shared = root->GetNode()->Get<UISharedData>()) shared->OnNewGarageLocationChosen(set);
  }
  for (int i = 0; i < kSetCount; ++i) {
    if (UIScroller* scroller = ScrollerOf(i)) {
      scroller->maxSpeed = 20;
      scroller->GetNode()->SetActive(i == set);
    }
  }
}

void UIGaragePage::ActivatePlayer(engine::Node* car, bool on) {
  if (!car) return;
  car->SetTag(engine::Name(on ? "Player" : "Untagged"));
  // Components are matched by type name, so one loop covers them all and a car that lacks one of
  // them is simply passed over.
  for (const auto& component : car->Components()) {
    const std::string_view name = component->Type().TypeName();
    if (name == "BoxCollider" || name == "PlayerInputs" || name == "NeverendingPlayer" || name == "PlayerSounds" ||
        name == "PlayerDraft") {
      component->SetEnabled(on);
    }
  }
  // A shown car's shadow stays under it rather than following a road.
  if (engine::Node* shadow = car->FindChild("PlayerCar/veh_shadow")) {
    if (auto* own = shadow->Get<PlayerShadow>()) {
      own->SetEnabled(on);
      engine::Vec3 position = shadow->LocalPosition();
      position.y = own->shadowVerticalOffset;
      shadow->SetLocalPosition(position);
    }
  }
}

void UIGaragePage::ShowCars() {
  for (const auto& car : CarsOf(currentSetIndex)) ActivatePlayer(car.Get(), false);
}

// The index is stored first because every later step reads it: title, parking lot, car list, info
// and ease all follow currentSetIndex.
void UIGaragePage::ShowSet(int set, bool setTitle) {
  currentSetIndex = std::clamp(set, 0, kSetCount - 1);
  if (setTitle) SetTitle();
  SetupParkingLot();
  pages::SetupBackground(currentSetIndex);
  ShowCars();
  FillCarInfo(false);
  EaseToSelected();
}

void UIGaragePage::OnLocationReleased(int location) {
  // Locations count from 1 and sets from 0, so location 1 is set 0, and location 0 gives -1 and is
  // refused.
  const int set = location - 1;
  if (set < 0 || set >= kSetCount || IsComingSoonActive(set)) return;
  if (set != currentSetIndex) {
    if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) sounds->ChangeLocation();
  }
  ShowSet(set, true);
  SaveSelection();
}

void UIGaragePage::OnLeftArrowReleased() {
  if (!uiManager || uiManager->ActivePageName() != kGaragePage) return;
  ShowSet(currentSetIndex <= 0 ? kSetCount - 1 : currentSetIndex - 1, true);
}

void UIGaragePage::OnRightArrowReleased() {
  if (!uiManager || uiManager->ActivePageName() != kGaragePage) return;
  ShowSet(currentSetIndex >= kSetCount - 1 ? 0 : currentSetIndex + 1, true);
}

void UIGaragePage::EaseToSelected() {
  // Snap positions run negative as the index grows: car 2 sits at snap -2, which is why
  // UpdateScroller takes the absolute value.
  if (UIScroller* scroller = ScrollerOf(currentSetIndex)) scroller->easeToSnapX(-SelectedCarIndex());
}

void UIGaragePage::SaveSelection() {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  profile->SetSelectedGarageCars(categorySelectedCar);
  profile->SaveGarageSelection(std::max(currentSetIndex, 0), categorySelectedCar);
}

// Wraps at the ends, so -1 becomes 4 and 5 becomes 0. It does not ease the scroller, since
// UpdateScroller calls it once the scroller has already reached the snap.
void UIGaragePage::SelectCar(int index) {
  if (index < 0) index = 4;
  if (index > 4) index = 0;
  categorySelectedCar[static_cast<size_t>(std::clamp(currentSetIndex, 0, kSetCount - 1))] = index;
  FillCarInfo(true);
  SaveSelection();
}

void UIGaragePage::MoveCar(int delta, bool wrap) {
  int index = SelectedCarIndex() + delta;
  if (wrap) {
    // Adding kCarsPerSet keeps the left side of % from going negative on a step back: with five
    // cars, 0 - 1 + 5 gives 4. This holds for any delta down to -kCarsPerSet.
    index = (index + kCarsPerSet) % kCarsPerSet;
  } else if (index < 0 || index >= kCarsPerSet) {
    return;
  }
  categorySelectedCar[static_cast<size_t>(std::clamp(currentSetIndex, 0, kSetCount - 1))] = index;
  FillCarInfo(false);
  SaveSelection();
}

void UIGaragePage::OnMoveSelectedCarLeft() {
  MoveCar(-1, true);
  EaseToSelected();
}

void UIGaragePage::OnMoveSelectedCarRight() {
  MoveCar(1, true);
  EaseToSelected();
}

void UIGaragePage::Signal_OnInvisibleButtonLeftRelease(UIButton*) {
  UIScroller* scroller = ScrollerOf(currentSetIndex);
  // The press counts only when the scroller is nearly still and the timer has run below zero. The
  // 0.3 set further down therefore holds off repeated presses from either side button.
  if (!scroller || std::abs(scroller->OffsetVelocity().x) >= 2.5f || invisibleButtonsTimer >= 0) return;
  if (SelectedCarIndex() <= 0) return;
  invisibleButtonsTimer = 0.3f;
  MoveCar(-1, false);
  EaseToSelected();
}

void UIGaragePage::Signal_OnInvisibleButtonRightRelease(UIButton*) {
  UIScroller* scroller = ScrollerOf(currentSetIndex);
  if (!scroller || std::abs(scroller->OffsetVelocity().x) >= 2.5f || invisibleButtonsTimer >= 0) return;
  // Index 4 is the last car, and unlike the arrow moves this side button stops there instead of
  // wrapping.
  if (SelectedCarIndex() > 3) return;
  invisibleButtonsTimer = 0.3f;
  MoveCar(1, false);
  EaseToSelected();
}

void UIGaragePage::SwapCarFromKeyboard(int direction) {
  // Keys go through the side buttons' handlers to share their speed, timer and end limits. Those
  // handlers ignore their argument, so null is fine. A direction of 0 counts as left.
  if (direction <= 0) {
    Signal_OnInvisibleButtonLeftRelease(nullptr);
  } else {
    Signal_OnInvisibleButtonRightRelease(nullptr);
  }
}

void UIGaragePage::Signal_OnCarSelectedChange(UIButton* button) {
  if (!button) return;
  pages::Click();
  const std::string& name = button->GetNode()->GetName();
  // The last character of the node's name picks the car: a name ending in '3' gives index 2. The
  // empty test must come first because back() needs at least one character.
  if (name.empty() || name.back() < '1' || name.back() > '5') return;
  categorySelectedCar[static_cast<size_t>(std::clamp(currentSetIndex, 0, kSetCount - 1))] = name.back() - '1';
  FillCarInfo(false);
  SaveSelection();
}

void UIGaragePage::UpdateCarScales() {
  TorvaneGameplay* run = gameplay.Get();
  engine::Camera* camera = run ? run->MainCamera() : nullptr;
  if (!camera) {
    if (engine::Node* object = cameraObject.Get()) camera = object->Get<engine::Camera>();
  }
  if (!camera) return;
  for (const auto& each : CarsOf(currentSetIndex)) {
    engine::Node* car = each.Get();
    if (!car) continue;
    const float viewportX = camera->WorldToViewportPoint(car->Position()).x;
    // Size falls by 1.2 for each unit of viewport distance from kScrollerOffset, so a car 0.25
    // away loses 0.3. The result is capped at 1 and never drops below kMinScale.
    const float scale =
        std::max(kMinScale, std::clamp(kMaxScale - 1.2f * std::abs(viewportX - kScrollerOffset), 0.0f, 1.0f));
    car->SetLocalScale(engine::Vec3(scale));
    if (engine::Node* parent = car->Parent()) {
      // The negative y turns the mirrored copy upside down and flattens it. At scale 0.5 it
      // becomes (0.5, -0.4, 0.5), so it shrinks along with its car.
      if (engine::Node* mirrored = parent->FindChild("Mirrored"))
        mirrored->SetLocalScale(engine::Vec3(1, -0.8f, 1) * scale);
    }
  }
}

void UIGaragePage::UpdateScroller() {
  if (pages::InTransition()) return;
  UIScroller* scroller = ScrollerOf(currentSetIndex);
  if (!scroller) return;
  if (uiManager->FrontPopup()) scroller->IsDragging(false);
  const int s = std::abs(scroller->snapX());
  const float w = scroller->snapSpace().x;
  if (scroller->IsDragging()) {
    // Taken only on the first call of a drag, so it keeps the snap the drag began from even when s
    // changes on the way.
    if (!dragging) currentSnapX = static_cast<float>(s) * w;
    dragging = true;
    // At rest the offset is -s * w and the difference is 0. With s = 2 and w = 100, dragging to
    // -195 gives 5, so nextSnapIndex becomes 1 and release selects car 1. Movements within a
    // thousandth of w are ignored.
    const float difference = scroller->Offset().x + static_cast<float>(s) * w;
    if (std::abs(difference) > 0.001f * w) nextSnapIndex = difference > 0 ? 1 : -1;
  } else {
    dragging = false;
    // A short drag still moves one car, but only if it began at the snap last handled. A drag that
    // crossed into another snap has already changed oldScrollIndex below, so it gets no extra
    // step. The exact comparison works because both sides are the same product of a whole index
    // and w.
    if (nextSnapIndex >= kNoSnap + 1 && currentSnapX == static_cast<float>(oldScrollIndex) * w) {
      const int index = std::clamp(SelectedCarIndex() - nextSnapIndex, 0, kCarsPerSet - 1);
      if (index != SelectedCarIndex()) {
        categorySelectedCar[static_cast<size_t>(std::clamp(currentSetIndex, 0, kSetCount - 1))] = index;
        FillCarInfo(true);
        SaveSelection();
      }
      scroller->easeToSnapX(-index);
    }
    nextSnapIndex = kNoSnap;
    currentSnapX = kNoSnap;
  }
  // Whatever moved the scroller, a new snap becomes the selection here. oldScrollIndex keeps
  // SelectCar, and the save inside it, from running again while the snap stays the same.
  if (s != oldScrollIndex) {
    SelectCar(s);
    oldScrollIndex = s;
  }
}
