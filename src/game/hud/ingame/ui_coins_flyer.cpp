/*
 * Flies a text across the HUD and pays its reward on landing. The four launch handlers share
 * Begin, which resets the flight and looks up whoever takes the reward, and then place start and
 * goal in their own units. OnFrame picks the clock, and Step advances the flash, the growing,
 * waiting and flying states, and the fade, until Land pays. Begin has to come first in a launch,
 * since it switches off the flash that Initialize may then set.
 */
#include "game/hud/ingame/ui_coins_flyer.h"

#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/collaborators.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>

TORVANE_REGISTER(UICoinsFlyer);

namespace {
constexpr float kStartScale = 0.1f;
constexpr float kArrivalDistance = 0.2f;
// Per second: the flash reaches its full colour in 1/16 s, or 0.0625 s.
constexpr float kFlashRate = 16;
constexpr float kFlashGrowth = 0.25f;
constexpr float kRightEdgeOverhang = 0.9f;
}  // namespace

void UICoinsFlyer::Describe(engine::TypeInfo<UICoinsFlyer>& type) {
  type.Field("scale_speed", &UICoinsFlyer::scale_speed)
      .Field("move_speed", &UICoinsFlyer::move_speed)
      .Handler("Initialize", &UICoinsFlyer::Initialize)
      .Handler("InitializeWithPercentage", &UICoinsFlyer::InitializeWithPercentage)
      .Handler("InitializeWithPercentageY", &UICoinsFlyer::InitializeWithPercentageY)
      .Handler("InitializeWithPercentageY2", &UICoinsFlyer::InitializeWithPercentageY2);
}

void UICoinsFlyer::OnCreate() {
  if (engine::Node* text = GetNode()->FindChild("Text")) {
    flyierTextfield = text->Get<UITextField>();
    if (engine::Node* stroke = text->FindChild("stroke")) flyierStroke = stroke->Get<UITextField>();
  }
  if (const UITextField* field = flyierTextfield.Get()) authoredColor = field->color;
}

// The product of the two values is the half width, which callers work out themselves: the fallback
// of 1 and 1.5 gives a half width of 1.5.
engine::Vec2 UICoinsFlyer::HalfScreen() {
  const UIManager* ui = UIManager::Instance();
  if (!ui) return engine::Vec2(1, 1.5f);
  const float h = static_cast<float>(ui->baseScreenHeight) * 0.5f / ui->pixelsPerUnit;
  const float aspect = ui->UICamera() ? ui->UICamera()->Aspect() : 1.5f;
  return engine::Vec2(h, aspect);
}

void UICoinsFlyer::Begin(const CoinsFlyerData& data) {
  coinsgained = data.coinsGained;
  scoreGained = data.scoreGained;
  KVX::Core::Requirements required(*this);
  // Coins win over points: a flyer carrying both looks up, and later pays, the coins alone.
  if (coinsgained >= 1) {
    engine::Node* managers = GetWorld().FindWithTag(engine::Name("GameplayManagers"));
    gameplayManager = required(managers ? managers->Get<TorvaneGameplay>() : nullptr,
                               "TorvaneGameplay on the object tagged \"GameplayManagers\", to take its coins");
  } else if (scoreGained > 0) {
    engine::Node* root = GetWorld().Find("UI");
    UISharedData* shared = root ? root->Get<UISharedData>() : nullptr;
    uiSharedData = required(shared ? shared : GetWorld().FindFirst<UISharedData>(),
                            "UISharedData on the object \"UI\", to take its points");
  }
  // Land tests these same two amounts before it uses the receiver, so clearing both also keeps it
  // from following a null reference.
  if (!required.Complete()) coinsgained = scoreGained = 0;  // it flies, and credits nothing
  // A flyer launched again may have landed in the middle of a flash.
  flashing = false;
  flashLerp = 0;
  timeToFlash = -1;
  currentFlashTimer = -1;
  if (UITextField* field = flyierTextfield.Get()) field->color = authoredColor;
  for (UITextField* field : {flyierTextfield.Get(), flyierStroke.Get()}) ShowText(field, data.text);
  state = FlyerState::SCALING;
  // From 0.1, a scaleSpeed of 2.5 reaches full size in 0.9 / 2.5 = 0.36 s. The speed must be above
  // zero for the scale to grow.
  GetNode()->SetLocalScale(engine::Vec3(kStartScale));
  scale_speed = data.scaleSpeed;
  timeInIdle = data.timeInIdle;
  timeToExit = data.timeToExit;
  currentAlpha = 1;
  SetTextAlpha(1);
  currentAlphaTimer = data.fadeAfter;
  currentAlphaSpeed = data.fadeSpeed;
  landed = false;
}

void UICoinsFlyer::Initialize(const CoinsFlyerData& data) {
  Begin(data);
  GetNode()->SetPosition(data.initPosition);
  goalPosition = data.goalPosition;
  flashColor = data.flashColor;
  timeToFlash = data.flashAfter;
  currentFlashTimer = data.flashTime;
}

void UICoinsFlyer::InitializeWithPercentage(const CoinsFlyerData& data) {
  Begin(data);
  const engine::Vec2 screen = HalfScreen();
  const float hx = screen.x * screen.y;
  // With a half height of 1 and an aspect of 1.5, the fractions (0.5, 0.5) land at x 0.75 and y
  // 0.5.
  GetNode()->SetPosition(engine::Vec3(hx * data.initPosition.x, screen.x * data.initPosition.y, 0));
  goalPosition = engine::Vec3(hx * data.goalPosition.x, screen.x * data.goalPosition.y, 0);
}

void UICoinsFlyer::InitializeWithPercentageY(const CoinsFlyerData& data) {
  Begin(data);
  const engine::Vec2 screen = HalfScreen();
  const float hx = screen.x * screen.y;
  GetNode()->SetPosition(engine::Vec3(-(hx - data.flyerWidth), screen.x * data.initPosition.y, 0));
  goalPosition = engine::Vec3(screen.y * data.goalPosition.x, screen.x * data.goalPosition.y, 0);
}

void UICoinsFlyer::InitializeWithPercentageY2(const CoinsFlyerData& data) {
  Begin(data);
  const engine::Vec2 screen = HalfScreen();
  const float hx = screen.x * screen.y;
  // For a half width of 1.5 and a flyerWidth of 0.5 the start is 1.5 - 0.5 + 0.9 = 1.9, outside
  // the edge.
  GetNode()->SetPosition(engine::Vec3(hx - data.flyerWidth + kRightEdgeOverhang, screen.x * data.initPosition.y, 0));
  goalPosition = engine::Vec3(-(screen.y * data.goalPosition.x), screen.x * data.goalPosition.y, 0);
}

void UICoinsFlyer::OnFrame() {
  const TimeManager* time = TimeManager::Instance();
  const float dt = time && time->MasterSource() ? time->MasterSource()->DeltaTime() : Time().Delta();
  Step(dt);
}

bool UICoinsFlyer::Step(float dt) {
  // Keeps a landed flyer from being paid twice if another step comes before it is launched again
  // or gone.
  if (landed) return false;
  engine::Node* node = GetNode();
  if (timeToFlash >= 0 && !flashing) {
    timeToFlash -= dt;
    if (timeToFlash <= 0) {
      flashing = true;
      flashLerp = 0;
      baseColor = flyierTextfield ? flyierTextfield->color : engine::Color(1, 1, 1, 1);
    }
  }
  // The flash comes before the state switch on purpose of order: it sets a scale of 1 or more, so
  // a flash begun during SCALING ends the growth in the same step, and a running fade writes its
  // alpha over the flash's.
  if (flashing) {
    currentFlashTimer -= dt;
    if (currentFlashTimer > 0) {
      // With steps of 0.02 s the blend goes 0.32, 0.64, 0.96, 1 and holds until the timer runs
      // out, then falls at the same rate.
      flashLerp = std::min(flashLerp + kFlashRate * dt, 1.0f);
    } else {
      flashLerp -= kFlashRate * dt;
      if (flashLerp <= 0) {
        flashLerp = 0;
        flashing = false;
      }
    }
    // The pass that ends the flash still comes here with 0, which restores the base colour and a
    // scale of 1.
    SetTextColor(engine::Lerp(baseColor, flashColor, flashLerp));
    node->SetLocalScale(engine::Vec3(1 + kFlashGrowth * flashLerp));
  }

  switch (state) {
    case FlyerState::SCALING: {
      const engine::Vec3 scale = node->LocalScale() + engine::Vec3(dt * scale_speed);
      if (scale.x >= 1) {
        node->SetLocalScale(engine::Vec3(1));
        state = FlyerState::IDLE;
        timeToMove = timeInIdle;
      } else {
        node->SetLocalScale(scale);
      }
      break;
    }
    case FlyerState::IDLE:
      timeToMove -= dt;
      if (timeToMove < 0) state = FlyerState::MOVING;
      break;
    case FlyerState::MOVING: {
      const engine::Vec3 d = goalPosition - node->Position();
      if (glm::length(d) > kArrivalDistance) {
        // A share of the remaining distance: with a move_speed of 4, a timeToExit of 1 and steps
        // of 0.02 s it is 0.08, so 5 units shrink to 0.2 in about 0.8 s. timeToExit must not be 0.
        const float rate = dt * move_speed / timeToExit;
        node->SetPosition(node->Position() + engine::Vec3(d.x * rate, d.y * rate, 0));
      } else {
        Land();
        return false;
      }
      if (currentAlphaSpeed > 0) {
        currentAlphaTimer -= dt;
        if (currentAlphaTimer < 0) {
          currentAlpha -= dt * currentAlphaSpeed;
          SetTextAlpha(currentAlpha);
        }
      }
      break;
    }
  }
  return true;
}

void UICoinsFlyer::Land() {
  landed = true;
  if (coinsgained >= 1) {
    gameplayManager->CoinsCollected(gameplayManager->CoinsCollected() + coinsgained);
    if (TorvaneAchievements* achievements = TorvaneAchievements::Instance()) {
      achievements->AchievementEvent(torvane::AchievementType::COINS_MEDIUM, static_cast<float>(coinsgained));
      achievements->AchievementEvent(torvane::AchievementType::COINS_HARD, static_cast<float>(coinsgained));
    }
  } else if (scoreGained > 0) {
    uiSharedData->AddScore(scoreGained);
  }
  if (reusable) {
    GetNode()->SetActive(false);
  } else {
    GetWorld().Destroy(GetNode());
  }
}

void UICoinsFlyer::SetTextAlpha(float alpha) {
  for (UITextField* field : {flyierTextfield.Get(), flyierStroke.Get()}) {
    if (!field) continue;
    field->color.a = alpha;
    field->outlineColor.a = alpha;
    field->ApplyParameters();
  }
}

// Unlike the alpha, the colour goes to the text only; the stroke keeps its own during a flash.
void UICoinsFlyer::SetTextColor(const engine::Color& color) {
  if (UITextField* field = flyierTextfield.Get()) {
    field->color = color;
    field->ApplyParameters();
  }
}
