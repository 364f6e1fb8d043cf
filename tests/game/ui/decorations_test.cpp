/*
 * Checks small components that follow a button, a label or an animation clip: label colours, text
 * outlines, animations that stop with their button, and clip events that shake the camera and hide
 * an object. Each test builds its nodes in code, sets the references the component needs, steps
 * the world and reads the result back from the label, the node's scale or a recorder. Clips are
 * parsed from XML written in the test, so their keys and event times can be matched against the
 * number of steps.
 */
#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "game/track/camera/follow_character.h"
#include "game/ui/effects/text_stroke.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/input/ui_button_text_color.h"
#include "game/ui/shell/ui_button_decorations.h"
#include "game/ui/shell/ui_enter_exit_animations.h"
#include "game/ui/text/ui_text_field.h"
#include "ui_fixture.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace ui_testing {
namespace {

using engine::Color;

const Color kWhite(1, 1, 1, 1), kGold(1, 0.8f, 0.2f, 1), kGreen(0, 1, 0, 1), kGrey(0.5f, 0.5f, 0.5f, 1);

// A clip that fails to parse is reported as a test failure and comes back as null; EXPECT does not
// stop the calling test.
std::shared_ptr<engine::AnimationClip> Clip(const std::string& text) {
  auto clip = engine::AnimationClip::Parse(text, "clip.xml");
  EXPECT_TRUE(clip.Ok()) << clip.Error();
  return clip.Ok() ? std::move(clip).Value() : nullptr;
}

TEST_F(UITest, ALabelTakesTheColourOfEachButtonStateFromRealTouches) {
  UIButton* button = AddButton("Options", Vec2(480, 320));
  UITextField* label = world->CreateNode("tfLabel", button->GetNode())->Add<UITextField>();
  // The label starts grey, unlike the normal colour, so finding it white below shows that the
  // component painted it.
  label->color = kGrey;
  auto* colours = button->GetNode()->Add<UIButtonTextColor>();
  colours->normal = kWhite;
  colours->onPressed = kGold;
  colours->onHover = kGreen;
  colours->disabled = kGrey;
  colours->RefreshTextFields();
  // The button is already normal after it is added, so it goes through Disabled first to make a
  // real change back to Normal.
  button->State(UIButton::StateType::Disabled);
  button->State(UIButton::StateType::Normal);
  EXPECT_EQ(label->color, kWhite);

  input->PressTouch(0, Vec2(480, 320));
  world.Step();
  EXPECT_EQ(label->color, kGold) << "held down";
  input->ReleaseTouch(0, Vec2(700, 600));
  world.Step();
  EXPECT_EQ(label->color, kWhite) << "let go outside";
  Tap(Vec2(480, 320));
  EXPECT_EQ(label->color, kWhite) << "a tap ends over, then out, in one frame";
  button->State(UIButton::StateType::Disabled);
  EXPECT_EQ(label->color, kGrey);

  // A button without a label has nothing to paint: the component switches itself off.
  UIButton* bare = AddButton("Bare", Vec2(100, 100));
  EXPECT_FALSE(bare->GetNode()->Add<UIButtonTextColor>()->Enabled());
}

TEST_F(UITest, AnOutlineFollowsItsLabelAndATransparentOneStopsCopyingTheText) {
  struct Case {
    Color strokeColor;
    bool alwaysApply;
    float labelAlpha;
    std::string textAfterChange;
    float sizeAfterChange;
  };
  // A label that applies on change lends its text only; one applied every frame lends its size and alpha too, and
  // a transparent outline (here kept so by a transparent label) no longer copies the text.
  for (const Case& c :
       {Case{Color(0, 0, 0, 1), false, 1, "LEVEL 7", 20}, Case{Color(0, 0, 0, 0), true, 0, "LEVEL 6", 26}}) {
    engine::Node* node = world->CreateNode("player_level");
    node->SetActive(false);
    auto* real = node->Add<UITextField>();
    real->text = "LEVEL 6";
    real->size = 20;
    real->color = Color(1, 1, 1, c.labelAlpha);
    real->ApplyParametersType =
        c.alwaysApply ? UITextField::ApplyTypes::ALWAYS_APPLY : UITextField::ApplyTypes::APPLY_ON_CHANGE;
    auto* stroke = world->CreateNode("stroke", node)->Add<UITextField>();
    stroke->text = "old";
    stroke->size = 20;
    stroke->color = Color(0.1f, 0.1f, 0.1f, 1);
    auto* outline = node->Add<TextStroke>();
    outline->RealText = real;
    outline->Stroke = stroke;
    outline->StrokeColor = c.strokeColor;
    // Both text fields and the outline's references are set while the node is off, so the outline
    // finds them complete when it starts.
    node->SetActive(true);
    world.Step();
    EXPECT_TRUE(outline->Initialized());
    EXPECT_EQ(stroke->text, "LEVEL 6") << "the first frame copies the text";

    real->text = "LEVEL 7";
    real->size = 26;
    world.Step(2);
    // The opaque outline applied on change takes the text LEVEL 7 but keeps its size of 20. The
    // transparent one applied every frame keeps LEVEL 6 from the first frame, yet takes the size
    // 26 and the label's alpha of 0.
    EXPECT_EQ(stroke->text, c.textAfterChange) << "always " << c.alwaysApply;
    EXPECT_EQ(stroke->size, c.sizeAfterChange);
    EXPECT_FLOAT_EQ(stroke->color.a, c.alwaysApply ? c.labelAlpha : 1.0f);
    node->SetActive(false);
    EXPECT_EQ(stroke->text, "") << "a hidden outline is empty";
    world->DestroyNow(node);
  }

  // Without its references it warns every frame and does nothing.
  auto* lonely = world->CreateNode("Lonely")->Add<TextStroke>();
  world.Step();
  EXPECT_FALSE(lonely->Initialized());
}

TEST_F(UITest, AButtonsAnimationRestsAtItsFirstFrameWhileTheButtonIsDisabled) {
  const auto pulse = Clip(R"(<clip name="Pulse" length="1" wrap="loop">
      <curve property="scale.x" keys="0 1, 1 2"/></clip>)");
  for (const bool rewind : {true, false}) {
    UIButton* button = AddButton("FreeBooster", Vec2(480, 320));
    engine::Node* node = button->GetNode();
    auto* animation = node->Add<engine::Animation>();
    animation->AddClip(pulse);
    animation->Play("Pulse");
    auto* stopper = node->Add<StopAnimOnButtonDisable>();
    stopper->Button = button;
    stopper->Animations = {animation};
    stopper->RewindOnStop = rewind;
    // Thirty steps are half a second at 60 steps a second, which brings scale.x to about 1.5, well
    // past the 1.3 required below.
    world.Step(30);
    const float midway = node->LocalScale().x;
    ASSERT_GT(midway, 1.3f);

    button->State(UIButton::StateType::Disabled);
    EXPECT_FALSE(animation->IsPlaying());
    world.Step(10);
    EXPECT_FLOAT_EQ(node->LocalScale().x, rewind ? 1.0f : midway) << "rewind " << rewind;
    button->State(UIButton::StateType::Normal);
    EXPECT_TRUE(animation->IsPlaying());
    // Six steps are a tenth of a second, so a fresh start gives 1.1 with or without rewind;
    // playing on from the frozen frame would give about 1.6.
    world.Step(6);
    EXPECT_NEAR(node->LocalScale().x, 1.1f, 0.03f) << "it plays again from its start";
    world->DestroyNow(node);
  }

  // With no Button set, the component reports an error to the world, which is looked for by part
  // of its text.
  auto* orphan = world->CreateNode("Orphan")->Add<StopAnimOnButtonDisable>();
  world.Step();
  EXPECT_THAT(world.errors, ::testing::Contains(::testing::HasSubstr("Missing button reference!")));
  (void)orphan;
}

/// Stands for the follow camera: notes the shakes it is asked for.
class ShakeRecorder final : public engine::Component {
  TORVANE_COMPONENT(ShakeRecorder, engine::Component)

 public:
  // The shake request arrives as a message, found by this name and carrying a ShakeData, so the
  // recorder needs no link to the sender.
  static void Describe(engine::TypeInfo<ShakeRecorder>& type) {
    type.Handler("StartShakeCamera", &ShakeRecorder::StartShakeCamera);
  }
  void StartShakeCamera(FollowCharacter::ShakeData data) { shakes.push_back(data); }
  std::vector<FollowCharacter::ShakeData> shakes;
};

TEST_F(UITest, AClipsEventsShakeTheViewAndThenHideTheirObject) {
  engine::Node* camera = world->CreateNode("Main Camera");
  camera->SetTag(engine::Name("MainCamera"));
  auto* recorder = camera->Add<ShakeRecorder>();
  engine::Node* unlock = world->CreateNode("Unlock");
  unlock->Add<UIGenericEvents>();
  unlock->Add<UIAnims>();
  auto* animation = unlock->Add<engine::Animation>();
  // At 60 steps a second the events fall near steps 45, 48 and 87, and the clip ends near step 90.
  // The checks below come after 40, 50 and 95 steps: before the first event, after the second, and
  // after the last event and the end.
  const auto clip = Clip(R"(<clip name="Unlock" length="1.5" wrap="once">
      <curve property="scale.x" keys="0 1, 1.5 0.5"/>
      <event time="0.75" message="UnlockAndShakeCam"/>
      <event time="0.8" message="PlayNewMissionSound"/>
      <event time="1.45" message="OnDeactivateMe"/></clip>)");
  animation->AddClip(clip);
  animation->Play("Unlock");

  world.Step(40);
  EXPECT_TRUE(recorder->shakes.empty());
  world.Step(10);
  ASSERT_EQ(recorder->shakes.size(), 1u);
  EXPECT_FLOAT_EQ(recorder->shakes[0].duration, 0.2f);
  EXPECT_FLOAT_EQ(recorder->shakes[0].noise, 0.4f);
  EXPECT_FLOAT_EQ(recorder->shakes[0].smoothTime, 0.5f);
  EXPECT_TRUE(unlock->ActiveSelf());
  world.Step(45);
  EXPECT_FALSE(unlock->ActiveSelf()) << "it hid itself at the end";
  // Still one shake after the whole clip, so the event fired once and not again on later frames.
  EXPECT_EQ(recorder->shakes.size(), 1u);
  EXPECT_THAT(world.errors, ::testing::IsEmpty()) << "no run: the mission sound has nothing to play on";
}

}  // namespace
}  // namespace ui_testing
