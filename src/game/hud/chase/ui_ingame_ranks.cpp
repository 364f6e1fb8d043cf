/*
 * Draws the two rank slots of the chase and animates the change between them. OnCreate finds each
 * slot's parts and the setters write to them. PlayTransitionAnimation starts the clip, OnFrame
 * fades Focus out and Enter in along with it, and OnRankSwapFinished puts the slots back and hands
 * control to TorvaneIngameHiScoreCheck, which fills Focus for the next stretch or starts another
 * swap.
 */
#include "game/hud/chase/ui_ingame_ranks.h"

#include "engine/animation/animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/hud/chase/torvane_ingame_hi_score_check.h"
#include "game/hud/hud_text.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/social/types/social_types.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UIIngameRanks);

namespace {
constexpr int kMaxNameChars = 17;
constexpr const char* kSwapClip = "RankSwap";
// Read by slot index in OnCreate, so the order here decides which object each slot gets, and slots
// may hold no more than two entries.
constexpr std::array<const char*, 2> kSlotNames{"focus_rank", "new_rank"};

std::string MetersText(int meters) { return hud::FormatNumber(meters) + " " + LocaleText("meters_short"); }
}  // namespace

void UIIngameRanks::Describe(engine::TypeInfo<UIIngameRanks>& type) {
  type.Handler("OnRankSwapFinished", &UIIngameRanks::OnRankSwapFinished);
}

void UIIngameRanks::OnCreate() {
  animation = GetNode()->Get<engine::Animation>();
  for (size_t i = 0; i < slots.size(); ++i) {
    Slot& slot = slots[i];
    engine::Node* object = GetNode()->FindChild(kSlotNames[i]);
    // The slot's references stay empty; ShowRank, ShowMeters, FadeRank and ResetPositions skip
    // what is missing.
    if (!object) continue;
    slot.object = object;
    // Taken before a swap can play, as the place ResetPositions returns to.
    slot.startPosition = object->LocalPosition();
    const auto text = [object](std::string_view path) -> UITextField* {
      engine::Node* node = object->FindChild(path);
      return node ? node->Get<UITextField>() : nullptr;
    };
    const auto sprite = [object](std::string_view path) -> engine::SpriteRenderer* {
      engine::Node* node = object->FindChild(path);
      return node ? node->Get<engine::SpriteRenderer>() : nullptr;
    };
    slot.rank = text("tfRank");
    slot.name = text("tfName");
    slot.meters = text("tfMeters");
    slot.picture = sprite("fb_user");
    slot.frame = sprite("frame_avatar_facebook");
  }
}

void UIIngameRanks::SetRank(Position position, int64_t rank, const std::string& name, int meters,
                            const std::shared_ptr<engine::Sprite>& picture) {
  Slot& slot = SlotAt(position);
  ShowText(slot.rank.Get(), std::to_string(rank));
  // Translated first and cut afterwards, so the limit applies to the text shown.
  ShowText(slot.name.Get(), TorvanePlSocialApiData::TrimStringAtMaxChars(LocaleText(name), kMaxNameChars));
  ShowText(slot.meters.Get(), MetersText(meters));
  if (engine::SpriteRenderer* avatar = slot.picture.Get()) social::ShowAvatar(*avatar, picture);
}

void UIIngameRanks::UpdateMeters(Position position, int meters) {
  ShowText(SlotAt(position).meters.Get(), MetersText(meters));
}

void UIIngameRanks::ShowMeters(Position position, bool show) {
  if (UITextField* meters = SlotAt(position).meters.Get()) meters->GetNode()->SetActive(show);
}

void UIIngameRanks::ShowRank(Position position, bool show) {
  if (engine::Node* object = SlotAt(position).object.Get()) object->SetActive(show);
}

void UIIngameRanks::PlayTransitionAnimation() {
  // Set before the clip starts, so Enter does not flash at full opacity.
  FadeRank(Position::Focus, 1);
  FadeRank(Position::Enter, 0);
  isPlayingAnimation = true;
  // Once the clip plays, its end comes in through the handler registered in Describe; OnFrame only
  // fades.
  if (engine::Animation* clip = animation.Get(); clip && clip->Play(kSwapClip)) return;
  // Without the clip there is nothing to wait for.
  OnRankSwapFinished();
}

void UIIngameRanks::OnFrame() {
  if (!isPlayingAnimation) return;
  engine::Animation* clip = animation.Get();
  engine::AnimationState* state = clip ? clip->State(kSwapClip) : nullptr;
  if (!state) return;
  // A quarter of the way through, t is 0.25: Focus has alpha 0.75 and Enter 0.25. The clamp keeps
  // both within 0 to 1 should the time run over.
  const float t = std::clamp(state->NormalizedTime(), 0.0f, 1.0f);
  FadeRank(Position::Focus, 1 - t);
  FadeRank(Position::Enter, t);
}

void UIIngameRanks::FadeRank(Position position, float alpha) {
  Slot& slot = SlotAt(position);
  for (UITextField* field : {slot.rank.Get(), slot.name.Get(), slot.meters.Get()}) {
    if (!field) continue;
    field->color.a = alpha;
    field->outlineColor.a = alpha;
    field->ApplyParameters();
  }
  for (engine::SpriteRenderer* sprite : {slot.picture.Get(), slot.frame.Get()}) {
    if (sprite) sprite->color.a = alpha;
  }
}

void UIIngameRanks::OnRankSwapFinished() {
  isPlayingAnimation = false;
  if (engine::Animation* clip = animation.Get()) clip->Stop();
  ResetPositions();
  FadeRank(Position::Focus, 1);
  FadeRank(Position::Enter, 1);
  // Comes last because the chase may start the next swap from this call, and the resets above
  // would then undo its starting alphas and flag.
  if (TorvaneIngameHiScoreCheck* chase = TorvaneIngameHiScoreCheck::Instance()) chase->OnSwapAnimationFinished();
}

void UIIngameRanks::ResetPositions() {
  for (Slot& slot : slots) {
    // Restores the place and nothing else: fade and visibility stay with FadeRank and ShowRank.
    if (engine::Node* object = slot.object.Get()) object->SetLocalPosition(slot.startPosition);
  }
}
