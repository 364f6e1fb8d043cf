/*
 * Loads fixture scenes from the content folder and checks the objects, fields, references and
 * errors that result. Most tests run through the Loader fixture, which pairs a TestWorld with a
 * cleared Journal; gauges write their creation and scene-loaded steps there, so order can be
 * compared exactly. Loads are run both at once, with LoadSceneNow, and over frames, with LoadScene
 * followed by world.Step. The last test covers the layer table, whose names are shared state and
 * must be reset.
 */
#include "engine/scene/scene_loader.h"
#include "loader_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class Loader : public ::testing::Test {
 protected:
  // The Journal is shared between tests, so entries left by an earlier one would break the exact
  // comparisons.
  void SetUp() override { Journal().clear(); }
  Node* Node_(std::string_view path) { return At(*world, path); }
  Gauge* G(std::string_view path, size_t index = 0) { return GaugeAt(*world, path, index); }
  TestWorld world{LoaderContent()};
};

TEST_F(Loader, CreatesInFileOrderOnlyOnceEveryObjectOfTheFileCanBeFound) {
  ASSERT_TRUE(world->LoadSceneNow("loader_basic")) << ::testing::PrintToString(world.errors);
  // Button is inactive, so its gauge waits; World's gauge is disabled but still created.
  EXPECT_THAT(Journal(), ElementsAre("UI:create", "Camera:create", "World:create", "UI:loaded", "Camera:loaded"));
  // UI, Camera and World make three. Button's gauge is inactive, so FindAll leaves it out.
  EXPECT_EQ(G("UI")->gaugesFoundAtCreate, 3) << "the first creation step already finds the last gauge";
  // Button is inactive and comes no nearer to being created here, yet the reference to it is
  // already set.
  EXPECT_EQ(G("UI")->targetAtCreate, Node_("UI/Panel/Button")) << "references are set before creation steps";
  EXPECT_EQ(world->FindWithTag("Menu"), Node_("UI"));
  EXPECT_EQ(Node_("UI")->SceneName(), "loader_basic");
  EXPECT_EQ(Node_("UI/Panel/Button")->SceneName(), "loader_basic");
}

TEST_F(Loader, ReadsNodeAttributesAndFieldsOfEachKind) {
  ASSERT_TRUE(world->LoadSceneNow("loader_basic")) << ::testing::PrintToString(world.errors);
  Node* ui = Node_("UI");
  Node* panel = Node_("UI/Panel");
  EXPECT_EQ(ui->Layer(), 5);
  EXPECT_EQ(Node_("UI/Camera")->Layer(), 3);
  EXPECT_EQ(ui->Tag(), Name("Menu"));
  EXPECT_FALSE(Node_("UI/Panel/Button")->ActiveSelf());
  EXPECT_EQ(panel->LocalPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(panel->LocalScale(), Vec3(2, 2, 2));
  EXPECT_EQ(Node_("UI/Camera")->LocalScale(), Vec3(1, 2, 3));
  EXPECT_NEAR(panel->LocalEulerAngles().y, 90, 1e-3);
  EXPECT_FALSE(G("World")->Enabled());

  const Gauge& gauge = *G("UI");
  EXPECT_EQ(gauge.count, 3);
  EXPECT_FLOAT_EQ(gauge.speed, 2.5f);
  EXPECT_EQ(gauge.label, "hello");
  EXPECT_TRUE(gauge.flag);
  EXPECT_EQ(gauge.offset, Vec3(0, 1.5f, -2));
  EXPECT_FLOAT_EQ(gauge.tint.r, 1);
  // Colour channels are scaled from 0..255 to 0..1, so an alpha of 128 reads as about 0.502.
  EXPECT_FLOAT_EQ(gauge.tint.a, 128 / 255.0f);
  EXPECT_EQ(gauge.lane, Lane::Right);
  EXPECT_THAT(gauge.lanes, ElementsAre(-0.74f, -0.37f, 0.0f));
}

TEST_F(Loader, ResolvesReferencesOfEverySyntax) {
  ASSERT_TRUE(world->LoadSceneNow("loader_basic")) << ::testing::PrintToString(world.errors);
  Node* ui = Node_("UI");
  Node* button = Node_("UI/Panel/Button");
  Node* camera = Node_("UI/Camera");
  const Gauge& top = *G("UI");
  // Button is inactive, but its fields are filled all the same; GaugeAt goes by path, so it
  // reaches inactive objects.
  const Gauge& inner = *G("UI/Panel/Button");
  EXPECT_EQ(top.target, button) << "a path below the node";
  EXPECT_EQ(top.partner, G("UI/Panel/Button")) << "a component reference names the object that carries it";
  EXPECT_EQ(inner.target, camera) << "../ climbs";
  EXPECT_EQ(inner.partner, G("World")) << "/ starts at the top of the file";
  EXPECT_EQ(G("UI/Camera")->target, camera) << ". is the node itself";
  EXPECT_EQ(G("World")->target, camera);
  EXPECT_EQ(inner.onPress.node, Node_("World"));
  EXPECT_EQ(inner.onPress.method, "Press");
  ASSERT_EQ(inner.links.size(), 2u);
  EXPECT_EQ(inner.links[0].node, ui) << "#id";
  EXPECT_EQ(inner.links[0].method, "Open");
  EXPECT_FLOAT_EQ(inner.links[0].weight, 0.5f);
  EXPECT_EQ(inner.links[1].node, Node_("UI/Panel"));
  EXPECT_EQ(inner.main.node, Node_("UI/Panel")) << "a record written as an element";
  EXPECT_EQ(inner.main.method, "Main");
}

TEST_F(Loader, SingleLoadsKeepPersistentObjectsAndAdditiveLoadsKeepEverything) {
  ASSERT_TRUE(world->LoadSceneNow("loader_basic"));
  // World is a top object and Camera sits below UI, so the two cover both a persistent root and a
  // persistent child whose root goes away.
  Node_("World")->SetPersistent();
  Node* camera = Node_("UI/Camera");
  camera->SetPersistent();
  // Taken before the load, because Camera loses its parent and its world position must survive
  // that.
  const Vec3 cameraPosition = camera->Position();
  // An object made in code belongs to no file, but a single load removes it too: it is missing
  // from the roots below.
  Node* made = world->CreateNode("MadeInCode");
  made->Add<Gauge>();
  Journal().clear();

  // A full path works as well as a bare name, and the scene's name is still the bare
  // "loader_second".
  ASSERT_TRUE(world->LoadSceneNow("scenes/loader_second.xml", LoadMode::Single));
  std::vector<std::string> roots;
  for (Node* root : world->Roots()) roots.push_back(root->GetName());
  EXPECT_THAT(roots, ElementsAre("World", "Camera", "Second"));
  EXPECT_EQ(camera->Parent(), nullptr) << "a persistent object under an unloaded root moves to the top";
  EXPECT_EQ(camera->Position(), cameraPosition);
  // World survives as well, but its gauge is disabled and so does not hear of the load.
  EXPECT_EQ(Node_("Second")->SceneName(), "loader_second");
  // The old scene's destruction comes before the new one's creation; live survivors hear of the load.
  EXPECT_THAT(Journal(), ElementsAre("Second:create", "Camera:loaded", "Second:loaded"));

  ASSERT_TRUE(world->LoadSceneNow("loader_prefabs", LoadMode::Additive));
  EXPECT_NE(Node_("Second"), nullptr);
  EXPECT_NE(Node_("Menu"), nullptr);
  // The frame step after unloading comes before the check, so this only asks that the objects are
  // gone once a frame has passed.
  world->UnloadScene("loader_prefabs");
  world.Step();
  EXPECT_EQ(Node_("Menu"), nullptr);
  EXPECT_NE(Node_("Second"), nullptr);
}

TEST_F(Loader, LoadsOverFramesWithProgressAndTellsLiveComponentsAtTheEnd) {
  world->CreateNode("Before")->Add<Gauge>();
  Journal().clear();
  // No mode is given, and the check on Before shows that the default is a single load.
  auto load = world->LoadScene("loader_prefabs");
  EXPECT_FLOAT_EQ(load->Progress(), 0);
  std::vector<float> progress;
  // The limit of ten frames turns a load that never finishes into a failed ASSERT instead of an
  // endless loop.
  while (!load->Done() && progress.size() < 10) {
    EXPECT_EQ(Node_("Menu"), nullptr) << "nothing of the scene exists before the load is done";
    world.Step();
    progress.push_back(load->Progress());
  }
  ASSERT_TRUE(load->Done());
  EXPECT_FALSE(load->Failed()) << load->Error();
  // Sorted means progress never falls from one frame to the next. At least two steps are needed,
  // so the work cannot all land in a single frame.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GE(progress.size(), 2u);
  EXPECT_FLOAT_EQ(progress.back(), 1);
  EXPECT_NE(Node_("Menu"), nullptr);
  EXPECT_EQ(Node_("Before"), nullptr) << "a single load replaces what was there";
  const auto loaded = std::count_if(Journal().begin(), Journal().end(),
                                    [](const std::string& line) { return line.ends_with(":loaded"); });
  EXPECT_EQ(loaded, 4) << "the live gauges of Plain; Changed is inactive";
}

TEST_F(Loader, AFailedLoadReportsAndLeavesTheWorldAsItWas) {
  world->CreateNode("Kept");
  auto missing = world->LoadScene("no_such_scene");
  // The load reports its failure through the handle once frames have run. Kept survives although a
  // successful single load would have removed it.
  world.Step(3);
  EXPECT_TRUE(missing->Done());
  EXPECT_TRUE(missing->Failed());
  EXPECT_THAT(missing->Error(), HasSubstr("scenes/no_such_scene.xml"));
  EXPECT_NE(Node_("Kept"), nullptr);

  // The first failure may have logged its own error, which would upset the count of one below.
  world.errors.clear();
  EXPECT_FALSE(world->LoadSceneNow("loader_broken"));
  ASSERT_EQ(world.errors.size(), 1u);
  EXPECT_THAT(world.errors[0], HasSubstr("scenes/loader_broken.xml:4:"));
  EXPECT_NE(Node_("Kept"), nullptr);
}

// Each kind of error, at the line that causes it; the load goes on to report them all.
TEST_F(Loader, ReportsEveryErrorWithItsFileAndLine) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"scenes/loader_errors.xml:3:", "unknown component 'Nonexistent'"},
      {"scenes/loader_errors.xml:4:", "cannot read 'fast' as Gauge.speed"},
      {"scenes/loader_errors.xml:5:", "Gauge has no field 'colour'"},
      {"scenes/loader_errors.xml:6:", "no object at 'Missing/Child'"},
      {"scenes/loader_errors.xml:7:", "missing asset: scenes/prefabs/none.xml"},
      {"scenes/loader_errors.xml:10:", "Link has no field 'bogus'"},
      {"scenes/loader_errors.xml:13:", "handles 'Nothing'"},
      {"scenes/loader_errors.xml:14:", "has no Gauge"},
      {"scenes/loader_errors.xml:15:", "Shape cannot be added"},
      {"scenes/loader_errors.xml:17:", "unknown layer 'NoSuchLayer'"},
      {"scenes/loader_errors.xml:17:", "no attribute 'spin'"},
      {"scenes/loader_errors.xml:18:", "missing prefab: scenes/prefabs/missing.xml"},
      {"scenes/prefabs/loop.xml:3:", "contains itself"},
      {"scenes/prefabs/broken_field.xml:3:", "cannot read 'many' as Gauge.count"},
      {"scenes/loader_errors.xml:22:", "no Gauge number 5 to change"},
      {"scenes/loader_errors.xml:23:", "no object at 'Nowhere' to change"},
  };
  auto load = world->LoadScene("loader_errors");
  world.Step(5);
  ASSERT_TRUE(load->Done());
  // Failed does not mean that nothing was built. Unlike the broken file above, this load keeps the
  // objects it could make, as the last two checks show.
  EXPECT_TRUE(load->Failed());
  // The count catches extra messages and the loop catches absent ones. The order of the messages
  // is left open.
  EXPECT_EQ(world.errors.size(), expected.size()) << ::testing::PrintToString(world.errors);
  for (const auto& [where, cause] : expected) {
    const bool found = std::any_of(world.errors.begin(), world.errors.end(), [&](const std::string& error) {
      return error.starts_with(where) && error.find(cause) != std::string::npos;
    });
    EXPECT_TRUE(found) << where << " " << cause;
  }
  EXPECT_NE(Node_("A"), nullptr) << "what could be built is there";
  EXPECT_NE(Node_("F/Title"), nullptr);
}

TEST_F(Loader, ChecksAFileWithoutKeepingOrRunningAnything) {
  const size_t nodes = world->NodeCount();
  const auto errors = world->CheckFile("scenes/loader_errors.xml");
  // The same 16 findings that a real load of this file logs, listed in the test above. A new error
  // in that fixture changes both tests.
  EXPECT_EQ(errors.size(), 16u) << ::testing::PrintToString(errors);
  EXPECT_TRUE(world.errors.empty()) << "a check returns its findings rather than logging them";
  EXPECT_TRUE(world->CheckFile("scenes/prefabs/panel.xml").empty());
  EXPECT_TRUE(world->CheckFile("scenes/loader_basic.xml").empty());
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(world->NodeCount(), nodes);
}

TEST(LayerTable, NamesLayersAndReadsMasks) {
  // The names are static, so the test starts from the built-in set and puts it back at the end;
  // otherwise "Cars" would stay known to later tests.
  LayerTable::Reset();
  EXPECT_EQ(LayerTable::Index("UI"), 5);
  EXPECT_EQ(LayerTable::Index("Ignore Raycast"), 2);
  EXPECT_EQ(LayerTable::Index("Cars"), -1);
  LayerTable::SetName(8, "Cars");
  int layer = -1;
  EXPECT_TRUE(LayerTable::Parse("Cars", layer));
  EXPECT_EQ(layer, 8);
  // A layer may also be given by number. 31 is the last one, since a mask has 32 bits, one for
  // each layer.
  EXPECT_TRUE(LayerTable::Parse("31", layer));
  EXPECT_FALSE(LayerTable::Parse("32", layer));
  uint32_t mask = 0;
  EXPECT_TRUE(LayerTable::ParseMask("Default, UI, Cars", mask));
  // Bits 0, 5 and 8 give 1 + 32 + 256 = 289.
  EXPECT_EQ(mask, (1u << 0) | (1u << 5) | (1u << 8));
  EXPECT_TRUE(LayerTable::ParseMask("Everything", mask));
  EXPECT_EQ(mask, ~0u);
  // One unknown name fails the whole mask, even though "UI" is known.
  EXPECT_FALSE(LayerTable::ParseMask("UI, Nowhere", mask));
  LayerTable::Reset();
  EXPECT_EQ(LayerTable::Index("Cars"), -1);
}

}  // namespace
}  // namespace engine::testing
