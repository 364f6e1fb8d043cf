/*
 * Flies copies of the currency icons from a start object to the icons in the bars and counts the
 * shown numbers up as they land. A start call stores the amount, start object and delay for its
 * kind; OnFrame then moves the active copies each frame and, at a slower beat, spawns one more for
 * each kind whose count is not full. Each landing raises the count by a step and lets Land update
 * the text, icon animation and sound. OnEnable has to run first, since it finds the icons and
 * fills the pools that Spawn draws from. Both timers and the delay are shared by all kinds, so a
 * start of one kind can hold back the others.
 */
#include "game/ui/shell/ui_exp_animation.h"

#include "engine/animation/animation.h"
#include "engine/input/input_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/pages/currency/ui_currency_bar_item.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cmath>

TORVANE_REGISTER(UIExpAnimation);

using Kind = UIExpAnimation::Kind;

namespace {
/// The target icon of each kind, by path under the UI root; the coin has a second place it may sit.
constexpr std::array<const char*, 5> kTargets{
    "CurrencyBar/CoinsItem/GreenButtonSquare/Normal/coin", "CurrencyBar/FuelItem/FuelNormal/fuel",
    "TopLeftObjects/LevelBar/star_fb_user", "TopLeftObjects/LevelBar/star_fb_user",
    "CurrencyBar/DiamondsItem/GreenButtonSquare/Normal/diamond"};
constexpr const char* kCoinTargetFallback = "CurrencyBar/CoinsItem/coin";
constexpr int kDiamondSortingOrder = 25;

// Turns the direction along the arc between the two vectors and blends their lengths linearly.
// Halfway from (1,0,0) to (0,2,0) the direction is (0.71,0.71,0) and the length 1.5, giving about
// (1.06,1.06,0).
engine::Vec3 SlerpVectors(const engine::Vec3& from, const engine::Vec3& to, float t) {
  t = engine::Clamp01(t);
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  // A vector of almost no length has no direction to normalize, so a straight blend is used.
  if (fromLength < 1e-6f || toLength < 1e-6f) return engine::Lerp(from, to, t);
  const engine::Vec3 a = from / fromLength;
  const engine::Vec3 b = to / toLength;
  // Rounding can push the dot product slightly past 1, for which `acos` gives NaN; hence the
  // clamp.
  const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  engine::Vec3 direction = b;
  // For nearly parallel vectors the sine below would be close to 0, so the division is skipped and
  // the target's direction used.
  if (angle > 1e-5f) {
    direction = (std::sin((1 - t) * angle) * a + std::sin(t * angle) * b) / std::sin(angle);
  }
  return direction * (fromLength + (toLength - fromLength) * t);
}

// Moves by a fixed distance and never overshoots: with a step of 3, a point 10 away comes 3
// closer, and a point 2 away lands exactly on the target.
engine::Vec3 MoveTowards(const engine::Vec3& from, const engine::Vec3& to, float step) {
  const engine::Vec3 delta = to - from;
  const float distance = glm::length(delta);
  if (distance <= step || distance < 1e-6f) return to;
  return from + delta / distance * step;
}
}  // namespace

void UIExpAnimation::Describe(engine::TypeInfo<UIExpAnimation>& type) {
  type.Field("FloatingObjectsUpdateType", &UIExpAnimation::FloatingObjectsUpdateType)
      .Field("UPDATE_TIMEOUT", &UIExpAnimation::UPDATE_TIMEOUT)
      .Field("FLOATING_FUELS_SPEED", &UIExpAnimation::FLOATING_FUELS_SPEED)
      .Field("FLOATING_COINS_SPEED", &UIExpAnimation::FLOATING_COINS_SPEED)
      .Field("FLOATING_STARS_SPEED", &UIExpAnimation::FLOATING_STARS_SPEED)
      .Field("SPAWN_OFFSET", &UIExpAnimation::SPAWN_OFFSET)
      .Field("FUELS_ALPHA", &UIExpAnimation::FUELS_ALPHA)
      .Field("COINS_ALPHA", &UIExpAnimation::COINS_ALPHA)
      .Field("STARS_ALPHA", &UIExpAnimation::STARS_ALPHA)
      .Field("CoinEffect", &UIExpAnimation::CoinEffect);
}

// Uses the master time source when there is one, else the component's own time. OnFrame picks its
// frame time by the same rule, so timers and movement run on one clock.
double UIExpAnimation::Now() const {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->TotalTime() : Time().Time();
}

void UIExpAnimation::SetText(UITextField* field, int value) const {
  if (field) ShowText(field, m_pUIRoot ? m_pUIRoot->FormatTextNumber(value) : std::to_string(value));
}

// The order matters: CreatePools clones the targets that FindReferences finds. The pools are made
// once, while the references are looked at again on every enable.
void UIExpAnimation::OnEnable() {
  FindReferences();
  ShowText(m_pCoinsCollectedText.Get(), "0");
  if (updateTextfield) ShowText(m_pMetersText.Get(), "0");
  if (!poolsCreated) CreatePools();
}

void UIExpAnimation::FindReferences() {
  if (!interfaceSounds) interfaceSounds = TorvaneInterfaceSounds::Instance();
  if (!m_pUIRoot) m_pUIRoot = KVX::Core::Require(*this, Get<UIRoot>(), "UIRoot beside it on the object \"UI\"");
  engine::Node* root = GetNode();
  for (int i = 0; i < kKinds; ++i) {
    KindState& state = kinds[static_cast<size_t>(i)];
    // Lookups run only for references that are still empty, so a later enable retries what was not
    // found and keeps the rest.
    if (state.target) continue;
    state.target = root->FindChild(kTargets[static_cast<size_t>(i)]);
    if (!state.target && i == static_cast<int>(Kind::Coin)) state.target = root->FindChild(kCoinTargetFallback);
    if (state.target) state.targetAnim = state.target->Get<engine::Animation>();
  }
  auto field = [](engine::Node* node) { return node ? node->Get<UITextField>() : nullptr; };
  if (!m_pCoinsText) m_pCoinsText = field(root->FindChild("CurrencyBar/CoinsItem/ValueTextField"));
  if (!m_pDiamondsText) m_pDiamondsText = field(root->FindChild("CurrencyBar/DiamondsItem/ValueTextField"));
  if (engine::Node* reward = root->FindChild(kRewardPage)) {
    if (!m_pMetersText) m_pMetersText = field(reward->FindChild("CenterScreenAnchor/AnimAnchor/Meters/ValueTextField"));
    if (!m_pCoinsCollectedText) {
      m_pCoinsCollectedText = field(reward->FindChild("CenterScreenAnchor/AnimAnchor/Coins/ValueTextField"));
    }
  }
}

void UIExpAnimation::CreatePools() {
  for (int i = 0; i < kKinds; ++i) {
    KindState& state = kinds[static_cast<size_t>(i)];
    // A kind without a target gets no pool, and Spawn then finds no item for it.
    if (!state.target) continue;
    state.pool.clear();
    for (int n = 0; n < POOL_SIZE; ++n) {
      engine::Node* item = GetWorld().Clone(*state.target);
      item->SetPersistent();
      // Being inactive is what marks an item as free: Spawn takes inactive items, MoveAndLand
      // moves active ones and switches them off on landing.
      item->SetActive(false);
      if (i == static_cast<int>(Kind::Diamond)) {
        if (auto* sprite = item->Get<engine::SpriteRenderer>()) sprite->sortingOrder = kDiamondSortingOrder;
      }
      state.pool.emplace_back(item);
    }
  }
  poolsCreated = true;
}

int UIExpAnimation::ActiveItems(Kind kind) const {
  return static_cast<int>(
      std::count_if(State(kind).pool.begin(), State(kind).pool.end(),
                    [](const engine::Ref<engine::Node>& item) { return item && item->ActiveSelf(); }));
}
int UIExpAnimation::Collected(Kind kind) const { return State(kind).collected; }
int UIExpAnimation::ToCollect(Kind kind) const { return State(kind).toCollect; }

// Diamonds and both star kinds share the star speed, although diamonds take their alpha from the
// coins.
float UIExpAnimation::Speed(Kind kind) const {
  switch (kind) {
    case Kind::Coin: return FLOATING_COINS_SPEED;
    case Kind::Fuel: return FLOATING_FUELS_SPEED;
    default: return FLOATING_STARS_SPEED;
  }
}

float UIExpAnimation::Alpha(Kind kind) const {
  switch (kind) {
    case Kind::Fuel: return FUELS_ALPHA;
    case Kind::Coin:
    case Kind::Diamond: return COINS_ALPHA;
    default: return STARS_ALPHA;
  }
}

// ---- starts ----

void UIExpAnimation::Restart(Kind kind, engine::Node* start, int amount, float delay) {
  // One delay serves all kinds, so the latest start sets the wait for everything.
  Delay = delay;
  KindState& state = State(kind);
  state.start = start;
  // Items still in the air from an earlier start are not called back; when they land they count
  // towards the new amount.
  state.collected = 0;
  state.toCollect = amount;
}

void UIExpAnimation::StartCoinsAnimation(int coinsToAdd, engine::Node* startPositionObj, float coinsCoeff,
                                         float delay) {
  COINS_COEFF = coinsCoeff;
  // Both timers start now, so the first item appears only once both the delay and UPDATE_TIMEOUT
  // have passed.
  m_fUpdateTimer = m_fGeneralTimer = Now();
  // The coins are in the profile already, credited and saved by whoever pays them: the bar counts up to them.
  const PlayerPersistentData* profile = PlayerPersistentData::Instance();
  // With 1500 coins in the profile and 200 of them new, the base is 1300 and the bar counts from
  // there to 1500.
  m_iOldPlayerCoins = profile ? static_cast<int>(profile->Coins()) - coinsToAdd : 0;
  Restart(Kind::Coin, startPositionObj, coinsToAdd, delay);
}

void UIExpAnimation::StartFuelsAnimation(int fuelsToAdd, engine::Node* startPositionObj, float fuelsCoeff,
                                         float delay) {
  FUELS_COEFF = fuelsCoeff;
  m_fUpdateTimer = m_fGeneralTimer = Now();
  // No old value is kept for fuel, because Land asks the bar item to refresh its own figure.
  Restart(Kind::Fuel, startPositionObj, fuelsToAdd, delay);
}

// Two amounts take part: `expToAdd` drives the experience bar, while `valueToDisplay` is what the
// flying stars count up to.
void UIExpAnimation::StartExpAnimation(int expToAdd, int valueToDisplay, engine::Node* startPositionObj, float expCoeff,
                                       float delay, bool updateText, bool isMetersAnim) {
  EXP_COEFF = expCoeff;
  m_fUpdateTimer = m_fGeneralTimer = Now();
  // The diamond base stays: diamonds still in the air would otherwise be counted twice in the bar.
  Restart(Kind::Star, startPositionObj, valueToDisplay, delay);
  // Arms the new-record message again, which Land sends at most once per start.
  metersAnimationEnded = false;
  updateTextfield = updateText;
  meterAnim = isMetersAnim;
  if (m_pUIRoot && expCoeff != 0) {
    // For 800 experience and a coefficient of 0.5 this is 800 / (10 * 8000) = 0.01. The test above
    // keeps a zero coefficient out of the division.
    const float speed = static_cast<float>(expToAdd) / ((5.0f / expCoeff) * 8000.0f);
    m_pUIRoot->UpdateExperienceBarAnimated(delay, expToAdd, speed);
  }
}

void UIExpAnimation::StartExpAnimationFake(int starsToDisplay, engine::Node* startPositionObj, float /*expCoeff*/,
                                           float delay) {
  // Leaves both timers alone, so its delay is measured from the latest start of another kind.
  // These stars only fly: Land does nothing for them.
  Restart(Kind::FakeStar, startPositionObj, starsToDisplay, delay);
}

void UIExpAnimation::StartDiamondsAnimation(int diamondsToAdd, engine::Node* startPositionObj, float diamondsCoeff,
                                            float delay, bool alreadyCredited) {
  // Shared with the stars: whichever of the two kinds started last sets the coefficient for both.
  EXP_COEFF = diamondsCoeff;
  m_fUpdateTimer = m_fGeneralTimer = Now();
  const PlayerPersistentData* profile = PlayerPersistentData::Instance();
  // With 50 diamonds in the profile and 5 to add, the base is 45 if they are already credited, so
  // the bar ends at 50; otherwise it is 50 and the bar ends at 55.
  m_iOldPlayerDiamonds = profile ? profile->Diamonds() - (alreadyCredited ? diamondsToAdd : 0) : 0;
  Restart(Kind::Diamond, startPositionObj, diamondsToAdd, delay);
}

// ---- the frame ----

void UIExpAnimation::OnFrame() {
  const engine::InputSystem* input = GetWorld().Input();
  const double now = Now();
  if (input && input->GetKeyDown(engine::Key::Q)) {
    m_fUpdateTimer = now;
    // With the counts back at zero, each of these kinds that still has an amount flies again.
    // Diamonds keep their count.
    for (Kind kind : {Kind::Star, Kind::Coin, Kind::Fuel, Kind::FakeStar}) State(kind).collected = 0;
  }
  // A diamond start of exactly one gets past the pause, and the frame then runs for the other
  // kinds as well.
  if (pauseAnimations && State(Kind::Diamond).toCollect != 1) return;
  if (now - m_fGeneralTimer < Delay) return;
  const TimeManager* time = TimeManager::Instance();
  const float dt = time && time->MasterSource() ? time->MasterSource()->DeltaTime() : Time().Delta();
  // Movement runs every frame; the check below limits only the spawning and the text updates after
  // it.
  for (Kind kind : {Kind::Fuel, Kind::Coin, Kind::Star, Kind::Diamond, Kind::FakeStar}) MoveAndLand(kind, dt);
  if (now - m_fUpdateTimer < UPDATE_TIMEOUT) return;
  m_fUpdateTimer = now;
  auto pending = [this](Kind kind) {
    return State(kind).toCollect > 0 && State(kind).collected < State(kind).toCollect;
  };
  if (pending(Kind::FakeStar)) Spawn(Kind::FakeStar);
  if (pending(Kind::Star)) {
    if (updateTextfield) SetText(m_pMetersText.Get(), State(Kind::Star).collected);
    Spawn(Kind::Star);
  }
  if (pending(Kind::Fuel)) Spawn(Kind::Fuel);
  if (State(Kind::Coin).toCollect > 0) {
    KindState& coins = State(Kind::Coin);
    if (coins.collected < coins.toCollect) {
      SetText(m_pCoinsCollectedText.Get(), coins.collected);
      Spawn(Kind::Coin);
    } else {
      // The amount stays set after the last landing, so the full figure is written on each beat
      // until the counts are cleared.
      SetText(m_pCoinsCollectedText.Get(), coins.toCollect);
    }
  }
  if (pending(Kind::Diamond)) {
    KindState& diamonds = State(Kind::Diamond);
    // A single diamond is marked collected as it takes off, so the next beat does not send a
    // second one. Its landing is capped at the amount and leaves the count at 1.
    if (diamonds.toCollect == 1) diamonds.collected = 1;
    Spawn(Kind::Diamond);
  }
}

// Launches one item per call. Calls go on until landings, not launches, fill the count, so more
// items may fly than are needed; MoveAndLand caps what the surplus adds.
void UIExpAnimation::Spawn(Kind kind) {
  KindState& state = State(kind);
  if (!state.start) return;
  auto free = std::find_if(state.pool.begin(), state.pool.end(),
                           [](const engine::Ref<engine::Node>& item) { return item && !item->ActiveSelf(); });
  // With all items in the air this beat launches nothing, and a later one tries again.
  if (free == state.pool.end()) return;
  engine::Node* item = free->Get();
  item->SetActive(true);
  item->SetPosition(state.start->Position());
  engine::Random& random = GetWorld().GetRandom();
  const bool withLeft = kind != Kind::Fuel;
  // Each direction is drawn on its own, so up and down can both come up and cancel out. Fuel is
  // never shifted to the left.
  for (const engine::Vec3 direction : {engine::Vec3(0, 1, 0), engine::Vec3(0, -1, 0), engine::Vec3(1, 0, 0)}) {
    if (random.Range(0, 2) == 0) item->Translate(direction * SPAWN_OFFSET, true);
  }
  if (withLeft && random.Range(0, 2) == 0) item->Translate(engine::Vec3(-1, 0, 0) * SPAWN_OFFSET, true);
  // Starts almost invisible; MoveAndLand grows the item to the target's scale on the way.
  item->SetLocalScale(engine::Vec3(0.01f, 0.01f, 1));
  if (auto* sprite = item->Get<engine::SpriteRenderer>()) sprite->color = engine::Color(1, 1, 1, Alpha(kind));
}

void UIExpAnimation::MoveAndLand(Kind kind, float dt) {
  KindState& state = State(kind);
  if (!state.target) return;
  const engine::Vec3 targetPosition = state.target->Position();
  const engine::Vec3 targetScale = state.target->LocalScale();
  // Read in two ways: with a frame time of 0.02 and a speed of 5 it is 0.1, which is a tenth of
  // the remaining way for LERP and SLERP but a distance of 0.1 for MOVE_TOWARDS.
  const float t = dt * Speed(kind);
  for (const engine::Ref<engine::Node>& ref : state.pool) {
    engine::Node* item = ref.Get();
    if (!item || !item->ActiveSelf()) continue;
    // A blend by fractions closes in on the target without quite reaching it, so coming near
    // enough counts as landing.
    if (glm::distance(item->Position(), targetPosition) < kLandingDistance) {
      item->SetActive(false);
      const float amount = static_cast<float>(state.toCollect);
      float increment = 0;
      if (kind == Kind::Coin) {
        // The coefficient is the share of the amount that each landing adds: 100 coins at 0.1
        // count up by 10.
        increment = amount * COINS_COEFF;
      } else if (kind == Kind::Fuel) {
        increment = amount * FUELS_COEFF;
      } else {
        increment = dt * EXP_COEFF * amount;
      }
      // At least 1 per landing, so small amounts still finish: 3 coins at 0.1 give 0.3, cut to 0
      // and raised to 1. The inner `max` keeps the upper bound from falling below the lower one,
      // which `clamp` does not allow.
      const int step = std::clamp(static_cast<int>(increment), 1, std::max(1, state.toCollect));
      // Stops at the amount: 95 of 100 plus a step of 10 gives 100.
      state.collected = std::max(0, std::min(state.collected + step, state.toCollect));
      Land(kind);
      continue;
    }
    switch (FloatingObjectsUpdateType) {
      case FloatingObjectsUpdateTypes::LERP:
        item->SetPosition(engine::Lerp(item->Position(), targetPosition, t));
        item->SetLocalScale(engine::Lerp(item->LocalScale(), targetScale, t));
        break;
      case FloatingObjectsUpdateTypes::SLERP:
        item->SetPosition(SlerpVectors(item->Position(), targetPosition, t));
        item->SetLocalScale(SlerpVectors(item->LocalScale(), targetScale, t));
        break;
      case FloatingObjectsUpdateTypes::MOVE_TOWARDS:
        item->SetPosition(MoveTowards(item->Position(), targetPosition, t));
        item->SetLocalScale(MoveTowards(item->LocalScale(), targetScale, t));
        break;
    }
  }
}

void UIExpAnimation::Land(Kind kind) {
  KindState& state = State(kind);
  switch (kind) {
    case Kind::Coin:
      SetText(m_pCoinsText.Get(), m_iOldPlayerCoins + state.collected);
      ReplayTargetAnim(kind);
      if (CoinEffect && state.target) {
        engine::Node* effect = GetWorld().Clone(*CoinEffect, state.target->Position(), engine::Quat(1, 0, 0, 0));
        effect->SetActive(true);
        GetWorld().Destroy(effect, 1);
      }
      if (interfaceSounds) interfaceSounds->CounterCoin();
      break;
    case Kind::Fuel:
      if (engine::Node* bar = GetNode()->FindChild("CurrencyBar")) {
        if (UICurrencyBarItem* item = bar->Get<UICurrencyBarItem>()) item->SetFuelValue();
      }
      ReplayTargetAnim(kind);
      if (interfaceSounds) interfaceSounds->CounterCoin();
      break;
    case Kind::Star: {
      if (updateTextfield) SetText(m_pMetersText.Get(), state.collected);
      UIManager* ui = UIManager::Instance();
      // Surplus stars can land after the count is full and meet the same condition again; the flag
      // lets only the first one through.
      if (ui && ui->ActivePageName() == kRewardPage && state.collected == state.toCollect && !metersAnimationEnded &&
          updateTextfield) {
        metersAnimationEnded = true;
        if (meterAnim && ui->ActivePage()) ui->ActivePage()->GetNode()->Send(engine::Name("StartNewRecordAnimation"));
      }
      ReplayTargetAnim(kind);
      if (interfaceSounds) interfaceSounds->CounterStar();
      break;
    }
    case Kind::Diamond:
      SetText(m_pDiamondsText.Get(), m_iOldPlayerDiamonds + state.collected);
      ReplayTargetAnim(kind);
      if (interfaceSounds) interfaceSounds->CounterStar();
      break;
    default: break;
  }
}

void UIExpAnimation::ReplayTargetAnim(Kind kind) {
  if (engine::Animation* animation = State(kind).targetAnim.Get()) {
    // Rewinding first makes the icon's animation start over when landings follow each other faster
    // than it plays.
    animation->Rewind();
    animation->Play();
  }
}

void UIExpAnimation::StopTargetAnim(Kind kind) {
  if (engine::Animation* animation = State(kind).targetAnim.Get()) {
    animation->Rewind();
    animation->Stop();
  }
}

void UIExpAnimation::DisableFloatingStuff() {
  // Amounts are not cleared when a count fills up, so this still does its work after the last item
  // has landed. Fuel and diamonds are not looked at here: a flight of only those goes on.
  if (State(Kind::Star).toCollect <= 0 && State(Kind::Coin).toCollect <= 0 && State(Kind::FakeStar).toCollect <= 0) {
    return;
  }
  // Diamonds are left out, so those in the air finish their flight and their count.
  for (Kind kind : {Kind::Star, Kind::FakeStar, Kind::Coin, Kind::Fuel}) {
    KindState& state = State(kind);
    state.collected = 0;
    state.toCollect = 0;
    for (const engine::Ref<engine::Node>& item : state.pool) {
      if (item) item->SetActive(false);
    }
    StopTargetAnim(kind);
  }
  // The coins are in the profile already; without this the bar would keep a part-counted figure.
  if (m_pUIRoot) m_pUIRoot->UpdateCurrenciesItem();
}
