#include "engine/render/render_cache.h"
#include "engine/render/texture.h"
#include "engine/render/texture_residency.h"
#include "render_fixture.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace engine::testing {
namespace {

// The address sanitizer's allocator holds freed blocks back for a while to catch their use after free, so under it
// the process's memory does not fall as they go; what the renderer hands back is checked all the same.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreedBlocksLeaveAtOnce = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFreedBlocksLeaveAtOnce = false;
#else
constexpr bool kFreedBlocksLeaveAtOnce = true;
#endif
#else
constexpr bool kFreedBlocksLeaveAtOnce = true;
#endif

/// The process's own resident memory (not its libraries'), in MiB.
double AnonymousMiB() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "RssAnon:", 8) == 0) kib = std::atol(line + 8);
  }
  std::fclose(status);
  return static_cast<double>(kib) / 1024.0;
}

/// A target the size of a small screen, so that the renderer's threads are still busy with one batch of work as
/// the next ones are flushed, as they are in the game.
class DeletedStorage : public RenderFixture {
 protected:
  static constexpr int kScreenWidth = 1280, kScreenHeight = 720;

  void SetUp() override {
    RenderFixture::SetUp();
    render->Context().Resize(kScreenWidth, kScreenHeight);
    AddCamera(Vec3(0, 0, -10));
  }

  /// The bytes handed back over the next `frames` frames: on a busy machine the renderer may finish the work that
  /// hands them back too soon, and the next frame tries again.
  size_t FramesHandingBack(int frames) {
    size_t bytes = 0;
    for (int frame = 0; frame < frames; ++frame) {
      Frame();
      bytes += render->LastFrame().bytesHandedBack;
    }
    return bytes;
  }

  /// A popup whose half-black shade over the whole view keeps a copy of what lies beneath it, drawn for ten frames.
  Node* OpenPopupWithACopy() {
    Node* popup = world->CreateNode("popup");
    MeshRenderer* shade = AddBox("shade", Vec3(0, 0, 1), Vec3(40, 30, 0.01f), Flat(Color(0, 0, 0)));
    shade->color = Color(1, 1, 1, 0.5f);
    shade->GetNode()->SetParent(popup);
    shade->GetNode()->Add<RenderCache>()->withEarlier = true;
    for (int frame = 0; frame < 10; ++frame) Frame();
    return popup;
  }

  /// Blended boxes over the whole view, enough for several flushes a frame, all drawn from `material`.
  std::vector<MeshRenderer*> Cover(const std::shared_ptr<Material>& material, int count) {
    std::vector<MeshRenderer*> layers;
    for (int layer = 0; layer < count; ++layer) {
      MeshRenderer* box =
          AddBox("layer", Vec3(0, 0, 2.0f + 0.01f * static_cast<float>(layer)), Vec3(40, 30, 0.01f), material);
      box->color = Color(1, 1, 1, 0.5f);
      layers.push_back(box);
    }
    return layers;
  }
};

// A texture of 16 MiB drawn in frames of several flushes, then let go: the frame that deletes it hands its storage
// back (or the next, when the machine is busy), and the process's memory falls by the texture twice (its pixels, kept
// for a picture made in code, and the renderer's copy), where the renderer's copy stayed for good before.
TEST_F(DeletedStorage, ADeletedTexturesStorageLeavesTheProcessWithinAFrameOrTwo) {
  constexpr int kSide = 2048;
  constexpr double kTextureMiB = kSide * kSide * 4 / 1048576.0;
  Image pixels(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) pixels.SetPixel(x, y, Color((x % 7) / 7.0f, (y % 5) / 5.0f, 0.5f, 1));
  auto material = Flat(Color(1, 1, 1));
  material->texture = std::make_shared<Texture>(std::move(pixels), TextureWrap::Clamp, TextureFilter::Bilinear);
  const std::vector<MeshRenderer*> layers = Cover(material, 40);
  for (int frame = 0; frame < 6; ++frame) Frame();
  EXPECT_EQ(render->LastFrame().bytesHandedBack, 0u);
  const double drawn = AnonymousMiB();

  // The frames after it flush less: the renderer's later batches are not taken for work again.
  for (MeshRenderer* layer : layers) {
    layer->materials = {Flat(Color(1, 1, 1))};
    layer->GetNode()->SetActive(false);
  }
  material.reset();
  const size_t handedBack = FramesHandingBack(4);
  EXPECT_GE(handedBack, static_cast<size_t>(kSide) * kSide * 4);
  EXPECT_LT(handedBack, static_cast<size_t>(kSide) * kSide * 8) << "handed back once";
  if (kFreedBlocksLeaveAtOnce) {
    EXPECT_GT(drawn - AnonymousMiB(), 1.75 * kTextureMiB);
  }
}

// A popup's kept copy of the view beneath its shade leaves as it closes, within a frame or two.
TEST_F(DeletedStorage, AClosedPopupsPicturesLeaveTheProcessAsItCloses) {
  const std::vector<MeshRenderer*> page = Cover(Flat(Color(0.2f, 0.5f, 0.3f)), 20);
  Node* popup = OpenPopupWithACopy();
  ASSERT_GT(render->LastFrame().cachedDraws, 0) << "the copy stands in for the page";
  const double open = AnonymousMiB();

  popup->SetActive(false);
  const size_t handedBack = FramesHandingBack(4);
  const size_t copy = static_cast<size_t>(kScreenWidth) * kScreenHeight * 4;
  EXPECT_GE(handedBack, copy / 2);
  if (kFreedBlocksLeaveAtOnce) {
    EXPECT_GT(open - AnonymousMiB(), 0.75 * static_cast<double>(handedBack) / 1048576.0);
  }
}

// A popup's copy of the view over a page drawn in depth takes the depth buffer's place: the buffer goes before the
// copy's pixels are written, so that the two are never held at once, and comes back cleared as the popup closes.
TEST_F(DeletedStorage, ACopyOfTheViewTakesTheDepthBuffersPlace) {
  AddBox("far", Vec3(0, 0, 4), Vec3(40, 30, 0.5f), Flat(Color(0, 0, 1)));
  MeshRenderer* near = AddBox("near", Vec3(0, 0, 3), Vec3(4, 4, 0.5f), Flat(Color(1, 0, 0)));
  const auto middle = [&] { return Frame().Pixel(kScreenWidth / 2, kScreenHeight / 2); };
  for (int frame = 0; frame < 4; ++frame) Frame();
  ASSERT_TRUE(render->Context().HoldsDepth());
  const double page = AnonymousMiB();

  Node* popup = OpenPopupWithACopy();
  ASSERT_GT(render->LastFrame().cachedDraws, 0) << "the copy stands in for the page";
  EXPECT_FALSE(render->Context().HoldsDepth());
  const double copyMiB = kScreenWidth * kScreenHeight * 4 / 1048576.0;
  if (kFreedBlocksLeaveAtOnce) {
    EXPECT_LT(AnonymousMiB() - page, 0.25 * copyMiB) << "the copy came beside the depth buffer";
  }

  popup->SetActive(false);
  EXPECT_TRUE(Near(middle(), Color(1, 0, 0)));
  near->GetNode()->SetPosition(Vec3(0, 0, 6));
  EXPECT_TRUE(Near(middle(), Color(0, 0, 1)));
}

// Asked to, the depth buffer goes as the next frame starts, though the frame before drew in depth.
TEST_F(DeletedStorage, OnRequestTheDepthBufferGoesAsTheNextFrameStarts) {
  MeshRenderer* box = AddBox("box", Vec3(0, 0, 4), Vec3(4, 4, 0.5f), Flat(Color(0, 0, 1)));
  Frame();
  ASSERT_TRUE(render->Context().HoldsDepth());
  box->GetNode()->SetActive(false);
  LetGoOfDepthAsTheNextFrameStarts();
  Frame();
  EXPECT_FALSE(render->Context().HoldsDepth());
  // Its storage leaves in that frame, or in the next ones when the machine is busy.
  const size_t handedBack = render->LastFrame().bytesHandedBack + FramesHandingBack(3);
  EXPECT_GE(handedBack, static_cast<size_t>(kScreenWidth) * kScreenHeight * 4);
  box->GetNode()->SetActive(true);
  EXPECT_TRUE(Near(Frame().Pixel(kScreenWidth / 2, kScreenHeight / 2), Color(0, 0, 1)));
  EXPECT_TRUE(render->Context().HoldsDepth());
}

// Two seconds of frames that draw nothing needing depth (a menu page) let go of the target's depth buffer; a draw that
// needs it again gets it back, cleared, and nearer boxes hide farther ones as before, whichever is drawn first.
TEST_F(DeletedStorage, TheDepthBufferGoesWhileNothingNeedsItAndComesBackClear) {
  MeshRenderer* far = AddBox("far", Vec3(0, 0, 4), Vec3(4, 4, 0.5f), Flat(Color(0, 0, 1)));
  MeshRenderer* near = AddBox("near", Vec3(0, 0, 2), Vec3(4, 4, 0.5f), Flat(Color(1, 0, 0)));
  const auto middle = [&] { return Frame().Pixel(kScreenWidth / 2, kScreenHeight / 2); };
  EXPECT_TRUE(Near(middle(), Color(1, 0, 0)));
  far->GetNode()->SetActive(false);
  near->GetNode()->SetActive(false);
  size_t handedBack = 0;
  for (int frame = 0; frame < 130; ++frame) {
    Frame();
    handedBack += render->LastFrame().bytesHandedBack;
  }
  EXPECT_GE(handedBack, static_cast<size_t>(kScreenWidth) * kScreenHeight * 4) << "the depth buffer went";
  // Whichever of the two is drawn first, the nearer hides the farther.
  far->GetNode()->SetActive(true);
  near->GetNode()->SetActive(true);
  EXPECT_TRUE(Near(middle(), Color(1, 0, 0)));
  near->GetNode()->SetPosition(Vec3(0, 0, 6));
  EXPECT_TRUE(Near(middle(), Color(0, 0, 1)));
}

}  // namespace
}  // namespace engine::testing
