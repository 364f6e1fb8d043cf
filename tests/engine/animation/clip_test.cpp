/*
 * Plays animation clips on a small tree of nodes and checks the poses they set, the events they
 * send and the times at which they stop, loop or queue. Clips come from files or are built in
 * code; an Animation on the root node plays them, and the world must be stepped before playback
 * shows in a pose. Handlers on ClipSwatch write down each message, so a test reads positions and
 * the heard list after stepping. Many tests use the same ramp, whose x is ten times the clip time.
 */
#include "clip_fixture.h"
#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace engine::testing {

// Binds the names that clips use to the members. A curve finds "glow" or "offset.y" and an event
// finds "OnMark" through these strings, so renaming one here breaks the clips that mention it.
void ClipSwatch::Describe(TypeInfo<ClipSwatch>& type) {
  type.Field("color", &ClipSwatch::color)
      .Field("lit", &ClipSwatch::lit)
      .Field("glow", &ClipSwatch::glow)
      .Field("offset", &ClipSwatch::offset)
      .Handler("OnHalfway", &ClipSwatch::OnHalfway)
      .Handler("OnBeat", &ClipSwatch::OnBeat)
      .Handler("OnMark", &ClipSwatch::OnMark);
}
TORVANE_REGISTER(ClipSwatch);

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A clip that does not parse is recorded as a failure and comes back as null, so the caller goes
// on with an empty pointer.
std::shared_ptr<AnimationClip> LoadClip(const std::string& file) {
  std::ifstream in(AnimatedWorld::SourceFolder() + "/tests/data/clips/" + file);
  std::stringstream text;
  text << in.rdbuf();
  auto clip = AnimationClip::Parse(text.str(), "clips/" + file);
  EXPECT_TRUE(clip) << clip.Error();
  return clip ? clip.Value() : nullptr;
}

// A ramp of `x` from 0 to 10 over one second, with events at 0.5 and at the end.
std::shared_ptr<AnimationClip> Ramp(std::string name, WrapMode wrap) {
  auto clip = std::make_shared<AnimationClip>(std::move(name), 1.0f, wrap);
  // The empty path addresses the node that carries the Animation. The line makes results easy to
  // foresee: 0.25 seconds in, x is 2.5.
  EXPECT_TRUE(clip->AddCurve("", "position.x", Curve::Linear(0, 0, 1, 10)));
  clip->AddEvent({.time = 0.5f, .message = Name("OnMark")});
  return clip;
}

// Builds Page, Panel and Icon as a chain, with a swatch at both ends: the one on Page hears the
// events, the one on Icon shows that a clip reaches down to a grandchild.
class Clips : public ::testing::Test {
 protected:
  Clips() {
    root = world->CreateNode("Page");
    swatch = root->Add<ClipSwatch>();
    Node* panel = world->CreateNode("Panel", root);
    icon = world->CreateNode("Icon", panel)->Add<ClipSwatch>();
  }
  // Puts an Animation with the given clips on Page. Automatic play is off unless asked for, so
  // most tests decide themselves when a clip starts.
  Animation* Animate(std::initializer_list<std::shared_ptr<AnimationClip>> clips, bool automatically = false) {
    Animation* animation = root->Add<Animation>();
    animation->playAutomatically = automatically;
    for (const auto& clip : clips) animation->AddClip(clip);
    return animation;
  }
  float X() const { return root->LocalPosition().x; }

  AnimatedWorld world;
  Node* root = nullptr;
  ClipSwatch* swatch = nullptr;
  ClipSwatch* icon = nullptr;
};

TEST_F(Clips, AFileClipPosesTransformsAColourAndABoolOfAChildAndSaysWhenHalfway) {
  Animation* animation = Animate({LoadClip("panel_show.xml")});
  ASSERT_TRUE(animation->Play("panel_show"));
  world.Seconds(0.25);
  EXPECT_NEAR(X(), -7.5f, 1e-3f);
  EXPECT_NEAR(root->LocalEulerAngles().z, 67.5f, 1e-2f);
  EXPECT_NEAR(icon->color.a, 0.25f, 1e-4f);
  EXPECT_FALSE(icon->lit) << "stepped: off until the key at 0.5";
  EXPECT_EQ(icon->color.r, 1) << "channels without a curve keep their value";
  // This brings the clip to 0.75, past the key and the event in the middle; x has risen by 5 in
  // half a second.
  world.Seconds(0.5);
  EXPECT_NEAR(X(), -2.5f, 1e-3f);
  EXPECT_TRUE(icon->lit);
  EXPECT_THAT(swatch->heard, ElementsAre("OnHalfway panel"));
  EXPECT_TRUE(world.errors.empty());
}

TEST_F(Clips, AClampedClipHoldsItsLastFrameWhileItsNormalisedTimeGrowsPastOne) {
  Animation* animation = Animate({Ramp("slide", WrapMode::Clamp)});
  animation->Play("slide");
  world.Seconds(1.5);
  EXPECT_TRUE(animation->IsPlaying("slide"));
  EXPECT_NEAR(animation->State("slide")->NormalizedTime(), 1.5f, 1e-3f);
  EXPECT_NEAR(X(), 10, 1e-4f);
  EXPECT_THAT(swatch->heard, ElementsAre("OnMark")) << "once per pass";
  // Had the clip gone on from 1.5 instead, x would still be 10 after the next quarter second.
  animation->Play("slide");
  world.Seconds(0.25);
  EXPECT_NEAR(X(), 2.5f, 1e-3f) << "playing a clamped clip that reached its end starts it over";
}

TEST_F(Clips, AOnceClipStopsAtItsEndAndTheQueuedOneFollows) {
  Animation* animation = Animate({Ramp("in", WrapMode::Once), Ramp("out", WrapMode::Once)});
  animation->Play("in");
  animation->PlayQueued("out");
  // Fifteen frames leave the first clip short of its end at 1, so the queued one has to wait.
  world.Seconds(0.75);
  EXPECT_TRUE(animation->IsPlaying("in"));
  EXPECT_FALSE(animation->IsPlaying("out"));
  world.Seconds(0.5);
  EXPECT_FALSE(animation->IsPlaying("in"));
  EXPECT_TRUE(animation->IsPlaying("out"));
  // After 1.25 seconds in all, the first clip has used 1 and the second has 0.25. The tolerance
  // leaves room for one frame of 0.05 at the handover.
  EXPECT_NEAR(animation->State("out")->Time(), 0.25f, 0.051f);
  world.Seconds(1);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_NEAR(X(), 10, 1e-4f) << "posed at its last frame";
  EXPECT_EQ(animation->State("out")->NormalizedTime(), 0) << "and rewound";
  EXPECT_THAT(swatch->heard, ElementsAre("OnMark", "OnMark"));
}

TEST_F(Clips, AtSpeedZeroAClipIsPosedByItsNormalisedTime) {
  Animation* animation = Animate({Ramp("gauge", WrapMode::Clamp)});
  AnimationState* gauge = animation->State("gauge");
  // With no speed, only SetNormalizedTime moves the clip, so a whole second of frames leaves x at
  // 0.25 * 10 = 2.5.
  gauge->SetSpeed(0);
  gauge->SetNormalizedTime(0.25f);
  animation->Play("gauge");
  world.Seconds(1);
  EXPECT_NEAR(X(), 2.5f, 1e-4f);
  gauge->SetNormalizedTime(0.75f);
  // The new time shows only once the world has stepped, as the pose is set during the step.
  world.Step();
  EXPECT_NEAR(X(), 7.5f, 1e-4f);
  EXPECT_TRUE(swatch->heard.empty()) << "no time passes, so no event is passed";
}

TEST_F(Clips, SamplingPosesAtOnceAndAStoppedClipCanBeSampledAtItsLastFrame) {
  Animation* animation = Animate({Ramp("slide", WrapMode::Clamp)});
  animation->Play("slide");
  world.Seconds(0.5);
  animation->Stop();
  EXPECT_FALSE(animation->IsPlaying());
  animation->State("slide")->SetNormalizedTime(1);
  // No step lies between setting the time and reading x: Sample applies the pose itself, even
  // though the clip is stopped.
  EXPECT_TRUE(animation->Sample("slide"));
  EXPECT_NEAR(X(), 10, 1e-4f);
  animation->Rewind("slide");
  animation->Sample("slide");
  EXPECT_EQ(X(), 0);
}

TEST_F(Clips, LoopingClipsFireTheirEventsOncePerPass) {
  Animation* animation = Animate({LoadClip("pulse.xml")});
  animation->Play("Pulse");
  world.Seconds(1.1);  // passes start at 0, 0.5 and 1.0
  EXPECT_THAT(swatch->heard, ElementsAre("OnBeat 1", "OnBeat 1", "OnBeat 1"));
  EXPECT_NEAR(root->LocalScale().x, 1.08f, 0.02f);

  auto swing = Ramp("swing", WrapMode::PingPong);
  swing->AddEvent({.time = 1.0f, .message = Name("OnMark")});
  animation->AddClip(swing);
  // Drops the beats heard so far, so that the list below holds only what the swing sends.
  swatch->heard.clear();
  animation->Play("swing");
  world.Seconds(1.9);  // out past 0.5, the turn at 1, and back past 0.5
  EXPECT_THAT(swatch->heard, ElementsAre("OnMark", "OnMark", "OnMark"));
  // On the way back, 1.9 seconds fold to 2 - 1.9 = 0.1, and ten times that is 1.
  EXPECT_NEAR(X(), 1, 1e-3f);
}

TEST_F(Clips, ClipsRunOnScaledTime) {
  Animation* animation = Animate({Ramp("slide", WrapMode::Clamp)});
  root->Send("Play", "slide");  // as a signal would
  EXPECT_TRUE(animation->IsPlaying("slide"));
  // Frames still pass at scale 0 but bring the clip no time, so x must not move at all.
  world->Time().SetTimeScale(0);
  world.Seconds(1);
  EXPECT_EQ(X(), 0);
  world->Time().SetTimeScale(0.5f);
  // One second at half scale is 0.5 of clip time, hence x = 5.
  world.Seconds(1);
  EXPECT_NEAR(X(), 5, 1e-3f);
}

// A clip that turns two of the three angles (a flag that sways), held still as the game pauses at times through
// it: its node stands to the bit from frame to frame, so that a picture kept of the paused world stays valid.
TEST_F(Clips, AHeldClipOfTwoAnglesLeavesItsNodeExactlyWhereItStands) {
  auto sway = AnimationClip::Parse(R"(<clip name="sway" length="2.4" wrap="loop">
      <curve property="rotation.y" keys="0 -10, 0.7 14, 1.3 -4, 1.8 9, 2.4 -10"/>
      <curve property="rotation.x" keys="0 0, 0.6 3, 1.2 -2, 1.8 2, 2.4 0"/>
    </clip>)",
                                   "clips/sway.xml");
  ASSERT_TRUE(sway) << sway.Error();
  Animation* animation = Animate({sway.Value()});
  animation->Play("sway");
  // Eight stretches of 0.35 add up to 2.8 seconds, so the pauses also reach into the second pass
  // of the 2.4 second loop.
  for (int pause = 0; pause < 8; ++pause) {
    SCOPED_TRACE(pause);
    world->Time().SetTimeScale(1);
    world.Seconds(0.35);
    world->Time().SetTimeScale(0);
    // One paused frame goes by before the rotation is noted; the twenty after it must match it
    // exactly, so the check allows no tolerance.
    world.Step();
    const Quat held = root->LocalRotation();
    world.Seconds(1);
    EXPECT_EQ(root->LocalRotation(), held);
  }
}

TEST_F(Clips, ShowingAnObjectAgainRestartsItsAutomaticClip) {
  Animation* animation = Animate({Ramp("slide", WrapMode::Clamp)}, true);
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_TRUE(animation->IsPlaying("slide"));
  world.Seconds(0.75);
  root->SetActive(false);
  root->SetActive(true);
  // The restart takes effect on activation, before any step. Without it, 0.75 plus the 0.25 below
  // would put x at 10 and not at 2.5.
  EXPECT_EQ(animation->State("slide")->Time(), 0);
  world.Seconds(0.25);
  EXPECT_NEAR(X(), 2.5f, 1e-3f);
}

TEST_F(Clips, AnEventHandlerMayStopTheClipOrDestroyItsObject) {
  auto twice = std::make_shared<AnimationClip>("twice", 1.0f, WrapMode::Loop);
  ASSERT_TRUE(twice->AddCurve("", "position.x", Curve::Linear(0, 0, 1, 10)));
  twice->AddEvent({.time = 0.1f, .message = Name("OnMark")});
  twice->AddEvent({.time = 0.2f, .message = Name("OnMark")});

  Animation* animation = Animate({twice});
  // The handler stops the very clip whose event is being sent, so playback has to cope with its
  // state changing in the middle of a step.
  swatch->onMark = [&] { animation->Stop(); };
  animation->Play("twice");
  world.Seconds(0.5);
  EXPECT_THAT(swatch->heard, ElementsAre("OnMark")) << "the stop ends the step: the second event waits";
  EXPECT_FALSE(animation->IsPlaying());

  // Both events fall in one frame; the first destroys the object at once.
  Node* doomed = world->CreateNode("Doomed");
  auto* listener = doomed->Add<ClipSwatch>();
  Animation* dying = doomed->Add<Animation>();
  dying->AddClip(twice);
  int marks = 0;
  listener->onMark = [&] {
    ++marks;
    world->DestroyNow(doomed);
  };
  // This handle turns false once its object is destroyed, whereas the plain pointer would dangle
  // and must not be used after the step.
  const Ref<Animation> dyingRef = dying;
  dying->Play("twice");
  // Raises the limit on a frame's length so that one step of 0.25 covers the events at 0.1 and 0.2
  // together.
  world->Time().SetMaxDelta(1);
  world.Step(1, 0.25);
  EXPECT_FALSE(dyingRef);
  // A count of 2 would mean that the second event was still sent after its object was gone.
  EXPECT_EQ(marks, 1);
}

TEST_F(Clips, TheStoreLoadsClipsAndABrokenClipNamesItsFileLineAndCause) {
  auto clip = world->Assets().Load<AnimationClip>("clips/pulse.xml");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->GetName(), "Pulse");
  EXPECT_EQ(clip->Wrap(), WrapMode::Loop);
  EXPECT_EQ(clip->Tracks().size(), 1u) << "scale.x and scale.y drive one track";

  // TryLoad hands back the error as a value, so the test can read its text: the file, the line and
  // the missing field.
  auto broken = world->Assets().TryLoad("clips/broken_field.xml", KeyOf<AnimationClip>());
  ASSERT_FALSE(broken);
  EXPECT_THAT(broken.Error(), HasSubstr("broken_field.xml:3"));
  EXPECT_THAT(broken.Error(), HasSubstr("ClipSwatch has no field missing"));

  AnimationClip code("code");
  // A curve drives a single number, so a position needs a channel such as position.x.
  EXPECT_FALSE(code.AddCurve("", "position", Curve::Constant(1)));
  EXPECT_FALSE(code.AddCurve("", "offset.a", Curve::Constant(1), "ClipSwatch")) << "a Vec3 has no alpha";
  EXPECT_FALSE(code.AddCurve("", "glow.x", Curve::Constant(1), "ClipSwatch")) << "a float has no channels";
  EXPECT_TRUE(code.AddCurve("", "offset.y", Curve::Linear(0, 0, 2, 1), "ClipSwatch"));
  EXPECT_EQ(code.Length(), 2) << "the last key sets the length when none is given";
}

}  // namespace
}  // namespace engine::testing
