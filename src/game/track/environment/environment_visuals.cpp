// The small scenery components: each runs by itself from what the scene sets.
#include "engine/base/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/asserts.h"
#include "game/core/math/kvx_math.h"
#include "game/core/time_manager.h"
#include "game/track/environment/ptf_point.h"
#include "game/track/environment/racing_block.h"
#include "game/track/environment/rotate.h"
#include "game/track/environment/set_scroll_speed.h"
#include "game/track/environment/tex_shift_manager.h"
#include "game/track/environment/torvane_sky_manager.h"
#include "game/track/road/token.h"

#include <cmath>

using KVX::Math::KVXMath;

TORVANE_REGISTER(TorvaneSkyManager);
TORVANE_REGISTER(TexShiftManager);
TORVANE_REGISTER(Rotate);
TORVANE_REGISTER(SetScrollSpeed);
TORVANE_REGISTER(PTFPoint);
TORVANE_REGISTER(RacingBlock);

// ---- sky ----

void TorvaneSkyManager::Describe(engine::TypeInfo<TorvaneSkyManager>& type) {
  type.Field("controller", &TorvaneSkyManager::controller).Field("startOffset", &TorvaneSkyManager::startOffset);
}

void TorvaneSkyManager::OnFixedStep() {
  // Without a controller the sky stays where it is. The offset is added in world axes, so the
  // controller's rotation does not swing the sky around it.
  if (controller) GetNode()->SetPosition(controller->Position() + startOffset);
}

// ---- scrolling textures ----

void TexShiftManager::TexShiftDesc::Describe(engine::TypeInfo<TexShiftDesc>& type) {
  type.Field("material", &TexShiftDesc::material)
      .Field("dt", &TexShiftDesc::dt)
      .Field("shift", &TexShiftDesc::shift)
      .Field("smooth", &TexShiftDesc::smooth);
}

void TexShiftManager::Describe(engine::TypeInfo<TexShiftManager>& type) {
  type.Field("texShiftDescs", &TexShiftManager::texShiftDescs);
}

void TexShiftManager::Reindex() {
  texShiftDict.clear();
  // emplace keeps the first entry for a key, so of two records for one material the first stays
  // indexed. Records without a material share the null key, so two of them count as a duplicate
  // too.
  for (size_t i = 0; i < texShiftDescs.size(); ++i) {
    const bool added = texShiftDict.emplace(texShiftDescs[i].material.get(), i).second;
    KVX::Core::Asserts::Assert(added, "TexShiftManager: a material listed twice");
  }
}

void TexShiftManager::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second TexShiftManager");
  instance = this;
  // The scene fills the records but not the lookup. Without this step AddMaterial would append a
  // second record for a material the scene already lists.
  Reindex();
}

void TexShiftManager::OnDestroy() {
  // The materials are shared and can outlive this component, so the offsets go back to zero rather
  // than stay at the last scroll position.
  for (const TexShiftDesc& desc : texShiftDescs) {
    if (desc.material) desc.material->textureOffset = engine::Vec2(0, 0);
  }
  KVX::Core::Asserts::Assert(instance == this, "TexShiftManager: destroying one that is not registered");
  if (instance == this) instance = nullptr;
}

void TexShiftManager::AddMaterial(const std::shared_ptr<engine::Material>& material, float dt, engine::Vec2 shift,
                                  bool smooth) {
  if (auto found = texShiftDict.find(material.get()); found != texShiftDict.end()) {
    texShiftDescs[found->second] = TexShiftDesc{material, dt, shift, smooth};
    return;
  }
  // Appending moves no earlier record, so one new entry keeps the lookup right and no reindexing
  // is needed.
  texShiftDescs.push_back(TexShiftDesc{material, dt, shift, smooth});
  texShiftDict.emplace(material.get(), texShiftDescs.size() - 1);
}

void TexShiftManager::RemoveMaterial(const std::shared_ptr<engine::Material>& material) {
  auto found = texShiftDict.find(material.get());
  if (found == texShiftDict.end()) return;
  texShiftDescs.erase(texShiftDescs.begin() + static_cast<std::ptrdiff_t>(found->second));
  // Erasing shifts the later records down by one: with A, B, C at 0, 1, 2, removing A leaves B at
  // 0 and C at 1, so the stored indices must be rebuilt.
  Reindex();
  if (material) material->textureOffset = engine::Vec2(0, 0);
}

void TexShiftManager::OnFrame() {
  const TimeManager* time = TimeManager::Instance();
  // The master source's total time drives the scroll; the engine clock stands in while there is no
  // time manager or no master source.
  const float t = time && time->MasterSource() ? time->MasterSource()->TotalTime() : static_cast<float>(Time().Time());
  for (const TexShiftDesc& desc : texShiftDescs) {
    if (!desc.material) continue;
    // The offset is worked out from total time and not accumulated, so it does not depend on frame
    // rate, and a record added late joins in phase. With dt 0.5, shift.x 0.25 and t 1.3 there are
    // 2.6 steps: smooth gives 0.65, stepped takes 2 steps and gives 0.5.
    const float steps = desc.smooth ? t / desc.dt : std::floor(t / desc.dt);
    const engine::Vec2 s = desc.shift * steps;
    const engine::Vec2 scale = desc.material->textureScale;
    // Only the fraction is kept, as whole repeats of a tiled texture look alike. An axis whose
    // scale is zero or negative is held at 0.
    desc.material->textureOffset =
        engine::Vec2(scale.x > 0 ? KVXMath::Frac(s.x) : 0, scale.y > 0 ? KVXMath::Frac(s.y) : 0);
  }
}

// ---- spinning props ----

void Rotate::Describe(engine::TypeInfo<Rotate>& type) { type.Field("speed", &Rotate::speed); }

namespace {
/// The props' start angles come from a generator of their own: a prop first shown draws nothing the game's run draws.
engine::Random& PropRandom() {
  // One generator with a fixed seed serves all props and lives as long as the program, so a prop's
  // start angle depends on how many props began before it.
  static engine::Random random(0x5eedf00d);
  return random;
}
}  // namespace

// A single draw scales all three components, so the start turn keeps the proportions of the spin,
// and a prop with zero speed keeps its placed rotation.
void Rotate::OnBegin() { GetNode()->Rotate(speed * PropRandom().Value()); }

void Rotate::OnFrame() { GetNode()->Rotate(speed * Time().Delta()); }

// ---- shader clock ----

void SetScrollSpeed::Describe(engine::TypeInfo<SetScrollSpeed>& type) {
  type.Field("flipDirection", &SetScrollSpeed::flipDirection).Field("speed", &SetScrollSpeed::speed);
}

void SetScrollSpeed::OnFrame() {
  // The direction is applied to each increment, not to the total, so flipping it mid-run makes the
  // timer run back from its present value instead of jumping. The timer also advances while there
  // is no renderer or material to receive it.
  timer += Time().Delta() * (flipDirection ? -speed : speed);
  auto* renderer = GetNode()->Get<engine::MeshRenderer>();
  if (engine::Material* own = renderer ? renderer->GetMaterial(0) : nullptr) {
    own->SetFloat(engine::Name("_EnvTimer"), timer);
  }
}

// ---- markers ----

void PTFPoint::OnCreate() {
  // This is a snapshot: moving the object later does not change it, and a reader that comes before
  // creation gets the default pose.
  position = GetNode()->Position();
  rotation = GetNode()->Rotation();
}

void RacingBlock::Describe(engine::TypeInfo<RacingBlock>& type) {
  type.Field("firstToken", &RacingBlock::firstToken).Field("lastToken", &RacingBlock::lastToken);
}
