#include "engine/render/font.h"
#include "engine/render/model_loader.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_residency.h"
#include "render_fixture.h"

#include <gmock/gmock.h>
#include <tiny_gltf.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

class Assets : public RenderFixture {
 protected:
  std::vector<uint8_t> Png(int width, int height, const Color& color) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image.SetPixel(x, y, color);
    return image.EncodePng();
  }

  /// An unlit material that draws the texture read from `path`.
  std::shared_ptr<Material> FileMaterial(const char* path) {
    auto made = std::make_shared<Material>();
    made->shader = ShaderKind::Unlit;
    made->texture = world->Assets().Load<Texture>(path);
    return made;
  }

  /// A .glb of two triangles with red vertex colours and two materials (or one they share): the part "fixed", and
  /// the part "moved", moved 1 along +x.
  std::string TwoTriangleGlb(int materials = 2) {
    const float positions[] = {0, 0, 0, 0, 1, 0, 1, 0, 0};
    const float colors[] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
    const uint16_t indices[] = {0, 1, 2};
    tinygltf::Model model;
    tinygltf::Buffer buffer;
    auto append = [&](const void* data, size_t size) {
      const size_t offset = buffer.data.size();
      buffer.data.resize(offset + size);
      std::memcpy(buffer.data.data() + offset, data, size);
      tinygltf::BufferView view;
      view.buffer = 0;
      view.byteOffset = offset;
      view.byteLength = size;
      model.bufferViews.push_back(view);
      return static_cast<int>(model.bufferViews.size() - 1);
    };
    auto accessor = [&](int view, int componentType, int type, size_t count) {
      tinygltf::Accessor a;
      a.bufferView = view;
      a.componentType = componentType;
      a.type = type;
      a.count = count;
      model.accessors.push_back(a);
      return static_cast<int>(model.accessors.size() - 1);
    };
    const int p = accessor(append(positions, sizeof positions), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3);
    model.accessors[p].minValues = {0, 0, 0};
    model.accessors[p].maxValues = {1, 1, 0};
    const int c = accessor(append(colors, sizeof colors), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 3);
    const int i =
        accessor(append(indices, sizeof indices), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, 3);
    model.buffers.push_back(buffer);
    model.materials.resize(static_cast<size_t>(materials));
    for (int m = 0; m < 2; ++m) {
      tinygltf::Primitive primitive;
      primitive.attributes = {{"POSITION", p}, {"COLOR_0", c}};
      primitive.indices = i;
      primitive.material = m % materials;
      primitive.mode = TINYGLTF_MODE_TRIANGLES;
      tinygltf::Mesh mesh;
      mesh.primitives.push_back(primitive);
      model.meshes.push_back(mesh);
      tinygltf::Node node;
      node.name = m == 0 ? "fixed" : "moved";
      node.mesh = m;
      if (m == 1) node.translation = {1, 0, 0};
      model.nodes.push_back(node);
    }
    tinygltf::Scene scene;
    scene.nodes = {0, 1};
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    std::ostringstream out;
    tinygltf::TinyGLTF().WriteGltfSceneToStream(&model, out, false, true);
    return out.str();
  }
};

TEST_F(Assets, AModelReadsIntoSubMeshesPerMaterialMirroredIntoOurSpace) {
  WriteFile("models/two.glb", TwoTriangleGlb());
  auto mesh = world->Assets().Load<Mesh>("models/two.glb");
  ASSERT_TRUE(mesh) << (world.errors.empty() ? "" : world.errors[0]);
  EXPECT_EQ(mesh->SubMeshCount(), 2);
  EXPECT_EQ(mesh->TriangleCount(), 2);
  ASSERT_TRUE(mesh->Readable());
  EXPECT_EQ(mesh->vertices[0].color[0], 255);
  EXPECT_EQ(mesh->vertices[0].color[1], 0);
  // x is mirrored: the moved copy lies at x in [-2, -1].
  EXPECT_NEAR(mesh->LocalBounds().min.x, -2, 1e-5);
  EXPECT_NEAR(mesh->LocalBounds().max.x, 0, 1e-5);
  // The triangle faces glTF's -z, which is ours too: its normal, made from the triangles, and its winding say so.
  EXPECT_NEAR(mesh->vertices[0].normal.z, -1, 1e-4);
  const Vec3 a = mesh->vertices[mesh->indices[0]].position, b = mesh->vertices[mesh->indices[1]].position,
             c = mesh->vertices[mesh->indices[2]].position;
  EXPECT_LT(glm::cross(b - a, c - a).z, 0);
}

// A wheel is drawn by an object of its own that turns it: its path names the part, which comes without the
// place it had in the model.
TEST_F(Assets, APartOfAModelReadsAloneInItsOwnFrame) {
  WriteFile("models/two.glb", TwoTriangleGlb());
  auto whole = world->Assets().Load<Mesh>("models/two.glb");
  auto moved = world->Assets().Load<Mesh>("models/two.glb#moved");
  ASSERT_TRUE(whole && moved) << (world.errors.empty() ? "" : world.errors[0]);
  EXPECT_NE(whole, moved);
  EXPECT_EQ(moved->TriangleCount(), 1);
  EXPECT_NEAR(moved->LocalBounds().min.x, -1, 1e-5);
  EXPECT_NEAR(moved->LocalBounds().max.x, 0, 1e-5);
  EXPECT_EQ(whole->TriangleCount(), 2) << "the whole model is unchanged by a part read from it";

  const auto missing = world->Assets().TryLoad("models/two.glb#spoiler", KeyOf<Mesh>());
  ASSERT_FALSE(missing);
  EXPECT_THAT(missing.Error(), HasSubstr("models/two.glb#spoiler: the model has no part \"spoiler\""));
}

// A model holds its arrays only while it goes to the GPU: a scene may load many that it draws much later, or never.
TEST_F(Assets, AModelKeepsItsArraysOnlyWhereABatchReadsThemAndReadsThemBackWhenAsked) {
  WriteFile("models/two.glb", TwoTriangleGlb(1));
  AddCamera(Vec3(0, 0.5f, -3));
  // Batches are built from the arrays: a blended draw keeps them while drawn alone, a lone opaque one does not.
  auto litMaterial = Flat(Color(1, 1, 1, 1), ShaderKind::Lit);
  auto blended = Flat(Color(1, 1, 1, 0.5f));
  blended->blend = BlendMode::Alpha;
  struct Case {
    std::string path;
    std::shared_ptr<Material> material;
    bool keeps;
  };
  const Case cases[] = {{"models/lit.glb", litMaterial, false}, {"models/blended.glb", blended, true}};
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (const Case& drawn : cases) {
    WriteFile(drawn.path, TwoTriangleGlb(1));
    auto mesh = world->Assets().Load<Mesh>(drawn.path);
    ASSERT_TRUE(mesh);
    MeshRenderer* renderer = world->CreateNode(drawn.path)->Add<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->materials = {drawn.material};
    EXPECT_FALSE(mesh->HoldsArrays()) << "held before it is drawn";
    EXPECT_EQ(mesh->TriangleCount(), 2);
    meshes.push_back(mesh);
  }
  const Image first = Frame();
  const Image second = Frame();
  EXPECT_EQ(first.rgba, second.rgba);
  EXPECT_GT(render->LastFrame().triangles, 0);

  const auto fresh = world->Assets().Load<Mesh>("models/two.glb");
  ASSERT_TRUE(fresh && fresh->Readable());
  for (size_t i = 0; i < meshes.size(); ++i) {
    Mesh& mesh = *meshes[i];
    SCOPED_TRACE(cases[i].path);
    EXPECT_EQ(mesh.HoldsArrays(), cases[i].keeps);
    // What the draws and the culling read stays.
    EXPECT_EQ(mesh.TriangleCount(), 2);
    EXPECT_EQ(mesh.VertexCount(), static_cast<int>(fresh->vertices.size()));
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount, 6u);
    EXPECT_NEAR(mesh.LocalBounds().min.x, -2, 1e-5);
    ASSERT_TRUE(mesh.Readable());
    ASSERT_EQ(mesh.vertices.size(), fresh->vertices.size());
    EXPECT_EQ(0, std::memcmp(mesh.vertices.data(), fresh->vertices.data(), fresh->vertices.size() * sizeof(Vertex)));
    EXPECT_EQ(mesh.indices, fresh->indices);
  }
  // Once asked for, the arrays stay through later draws.
  Frame();
  EXPECT_TRUE(meshes[0]->HoldsArrays());
  EXPECT_TRUE(world.errors.empty()) << world.errors[0];
}

TEST_F(Assets, ModelsPreparedOutOfSightAreDrawnLaterWithoutReadingTheirFilesAgain) {
  AddCamera(Vec3(0, 0.5f, -3));
  Node* pool = world->CreateNode("pool");
  pool->SetActive(false);
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (const char* path : {"models/pooled_a.glb", "models/pooled_b.glb"}) {
    WriteFile(path, TwoTriangleGlb(1));
    MeshRenderer* renderer = world->CreateNode(path, pool)->Add<MeshRenderer>();
    renderer->mesh = world->Assets().Load<Mesh>(path);
    renderer->materials = {Flat(Color(1, 1, 1, 1), ShaderKind::Lit)};
    ASSERT_TRUE(renderer->mesh);
    meshes.push_back(renderer->mesh);
  }
  const Image empty = Frame();
  MeshRenderer::PrepareMeshesUnder(*pool);
  for (const auto& mesh : meshes) EXPECT_FALSE(mesh->HoldsArrays()) << "kept its arrays once sent";
  // With the files gone, a mesh that still had to read its arrays would log an error and draw nothing.
  std::filesystem::remove_all(Folder() / "models");
  pool->SetActive(true);
  const Image drawn = Frame();
  EXPECT_NE(drawn.rgba, empty.rgba);
  EXPECT_EQ(render->LastFrame().triangles, 4);
  EXPECT_TRUE(world.errors.empty()) << world.errors[0];
}

// As a run ends: the road's models leave the GPU once the pages have drawn their first frames without them, and
// come back from their files, whole, as the next run gets them ready.
TEST_F(Assets, OnRequestTheModelsNotDrawnForSomeFramesLeaveTheGpuAndComeBackWhole) {
  AddCamera(Vec3(0, 0.5f, -3));
  auto material = Flat(Color(1, 1, 1, 1), ShaderKind::Lit);
  Node* road = world->CreateNode("road");
  std::vector<std::shared_ptr<Mesh>> models;
  for (const char* path : {"models/road.glb", "models/car.glb"}) {
    WriteFile(path, TwoTriangleGlb(1));
    MeshRenderer* renderer =
        world->CreateNode(path, std::string_view(path) == "models/road.glb" ? road : nullptr)->Add<MeshRenderer>();
    renderer->mesh = world->Assets().Load<Mesh>(path);
    renderer->materials = {material};
    ASSERT_TRUE(renderer->mesh);
    models.push_back(renderer->mesh);
  }
  Mesh& roadModel = *models[0];
  Mesh& carModel = *models[1];
  // Built in code: its arrays are the only copy there is besides the GPU's.
  MeshRenderer* box = AddBox("built", Vec3(0, 0, 10), Vec3(1), material);
  Mesh& built = *box->mesh;
  const Image before = Frame();
  ASSERT_TRUE(roadModel.OnGpu() && carModel.OnGpu() && built.OnGpu());

  constexpr uint64_t kFrames = 4;
  road->SetActive(false);
  box->GetNode()->SetActive(false);
  LetGoOfUnusedModelsAfter(kFrames);
  for (uint64_t frame = 0; frame < kFrames; ++frame) world.Step();
  EXPECT_TRUE(roadModel.OnGpu()) << "gone before the frames asked for were drawn";
  world.Step();
  EXPECT_FALSE(roadModel.OnGpu());
  EXPECT_TRUE(carModel.OnGpu()) << "drawn in the frames asked for";
  EXPECT_TRUE(built.OnGpu()) << "not drawn, but it has no file to come back from";
  EXPECT_EQ(roadModel.TriangleCount(), 2) << "what culling and the stats read stays";

  // Sent back as it is prepared, before it is drawn, and drawn as it was.
  MeshRenderer::PrepareMeshesUnder(*road);
  EXPECT_TRUE(roadModel.OnGpu());
  EXPECT_FALSE(roadModel.HoldsArrays());
  road->SetActive(true);
  box->GetNode()->SetActive(true);
  EXPECT_EQ(Frame().rgba, before.rgba);

  // Carried out once: hidden afterwards, it stays.
  road->SetActive(false);
  for (uint64_t frame = 0; frame < 2 * kFrames; ++frame) world.Step();
  EXPECT_TRUE(roadModel.OnGpu());
  EXPECT_TRUE(world.errors.empty()) << world.errors[0];
}

TEST_F(Assets, ModelsBatchedWhileTheyStandStillKeepNoArraysAndLookAsTheyDidApart) {
  // Each model drawn twice; the file of "gone" leaves once it is on the GPU: tried once, named in one error, and
  // drawn apart from then on while the other's two draws join.
  AddCamera(Vec3(0, 0.5f, -6));
  auto material = Flat(Color(1, 0.9f, 0.8f, 1), ShaderKind::Lit);
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (const char* path : {"models/stays.glb", "models/gone.glb"}) {
    WriteFile(path, TwoTriangleGlb(1));
    auto mesh = world->Assets().Load<Mesh>(path);
    ASSERT_TRUE(mesh);
    const float y = meshes.empty() ? 1.5f : -1.5f;
    for (float x : {-1.0f, 1.5f}) {
      Node* node = world->CreateNode(path);
      node->SetPosition(Vec3(x, y, 0));
      MeshRenderer* renderer = node->Add<MeshRenderer>();
      renderer->mesh = mesh;
      renderer->materials = {material};
    }
    meshes.push_back(mesh);
  }
  const Image apart = Frame();
  EXPECT_EQ(render->LastFrame().drawCalls, 4);
  std::filesystem::remove(Folder() / "models/gone.glb");
  Image batched;
  for (int frame = 0; frame < 40; ++frame) batched = Frame();
  EXPECT_EQ(render->LastFrame().drawCalls, 3);
  for (const auto& mesh : meshes) EXPECT_FALSE(mesh->HoldsArrays());
  int differing = 0;
  for (size_t i = 0; i < apart.rgba.size(); ++i) differing += std::abs(apart.rgba[i] - batched.rgba[i]) > 2 ? 1 : 0;
  EXPECT_EQ(differing, 0);
  ASSERT_EQ(world.errors.size(), 1u);
  EXPECT_THAT(world.errors[0], HasSubstr("models/gone.glb"));
}

TEST_F(Assets, ModelsUnderAJoinOfMovingDrawsAreReadOnceThoughTheyRestBetweenTheirMoves) {
  // A hull and a turret that swings, then rests long enough to join a kept batch, then swings on: as a vehicle
  // on a page of them. The files leave once both are read: one read again would log an error and draw apart.
  AddCamera(Vec3(0, 0.5f, -6));
  auto material = Flat(Color(1, 0.9f, 0.8f, 1), ShaderKind::Lit);
  Node* root = world->CreateNode("vehicle");
  std::vector<std::shared_ptr<Mesh>> meshes;
  std::vector<Node*> parts;
  for (const char* path : {"models/hull.glb", "models/turret.glb"}) {
    WriteFile(path, TwoTriangleGlb(1));
    Node* node = world->CreateNode(path, root);
    node->SetLocalPosition(Vec3(meshes.empty() ? -1.5f : 1.5f, 0, 0));
    MeshRenderer* renderer = node->Add<MeshRenderer>();
    renderer->mesh = world->Assets().Load<Mesh>(path);
    renderer->materials = {material};
    ASSERT_TRUE(renderer->mesh);
    meshes.push_back(renderer->mesh);
    parts.push_back(node);
  }
  render->JoinMovingDrawsUnder({root});
  auto swing = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      parts[1]->SetLocalRotation(glm::angleAxis(glm::radians(5.0f * static_cast<float>(frame)), Vec3(0, 1, 0)));
      Frame();
      EXPECT_LE(render->LastFrame().drawCalls, 2) << "frame " << frame;
    }
  };
  swing(5);
  for (int frame = 0; frame < 40; ++frame) Frame();
  EXPECT_EQ(render->LastFrame().drawCalls, 1) << "the two at rest in a kept batch";
  std::filesystem::remove_all(Folder() / "models");
  swing(5);
  for (const auto& mesh : meshes) EXPECT_TRUE(mesh->HoldsArrays());
  EXPECT_TRUE(world.errors.empty()) << world.errors[0];
  // The join over, they let go of their arrays.
  render->JoinMovingDrawsUnder({});
  for (const auto& mesh : meshes) EXPECT_FALSE(mesh->HoldsArrays());
}

/// The baked models of the build, by content path.
std::vector<std::string> BakedModels(const std::filesystem::path& content) {
  std::vector<std::string> out;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(content / "models", error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->path().extension() == ".glb") out.push_back(std::filesystem::relative(it->path(), content).string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(Assets, BakedModelsFaceOutwardAndLookTheSameWithBackFacesCulled) {
  const char* content = std::getenv("TORVANE_CONTENT");
  if (!content) GTEST_SKIP() << "TORVANE_CONTENT names no baked content";
  const std::vector<std::string> models = BakedModels(content);
  ASSERT_FALSE(models.empty());
  for (const std::string& path : models) {
    std::ifstream file(std::filesystem::path(content) / path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    WriteFile(path, bytes);
    auto mesh = ReadGlb(bytes, path);
    ASSERT_TRUE(mesh) << mesh.Error();
    // Our front faces: (b - a) x (c - a) points out, along the baked normals, and the solids enclose volume.
    int inward = 0;
    double volume = 0;
    const auto& v = mesh.Value()->vertices;
    const auto& index = mesh.Value()->indices;
    for (size_t i = 0; i + 2 < index.size(); i += 3) {
      const Vertex &a = v[index[i]], &b = v[index[i + 1]], &c = v[index[i + 2]];
      const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::dot(face, a.normal + b.normal + c.normal) < 0) ++inward;
      volume += glm::dot(a.position, glm::cross(b.position, c.position)) / 6.0;
    }
    EXPECT_EQ(inward, 0) << path << ": triangles wound against their normals";
    // Scenery is seen from the road only and keeps no face the run's camera cannot see, so it encloses nothing.
    if (!path.starts_with("models/scenery/")) {
      EXPECT_GT(volume, 0) << path << ": inside out";
    }
  }

  // Culling back faces must change nothing on screen: each pixel shows the nearest face, and it faces the camera
  // (but for a few pixels where parts touch and their faces tie in depth).
  AddCamera(Vec3(0, 1.2f, -4.5f))->GetNode()->SetRotation(LookRotation(Vec3(0, -0.15f, 1)));
  Node* sun = world->CreateNode("Sun");
  sun->SetRotation(LookRotation(Vec3(0.4f, -1, 0.6f)));
  sun->Add<Light>()->color = Color(1, 1, 1);
  Node* car = world->CreateNode("Car");
  car->SetRotation(Quat(glm::radians(Vec3(0, 150, 0))));
  auto* renderer = car->Add<MeshRenderer>();
  auto mesh = world->Assets().Load<Mesh>("models/test/traffic_hatch.glb");
  ASSERT_TRUE(mesh);
  renderer->mesh = mesh;
  auto both = Flat(Color(1, 1, 1), ShaderKind::Lit);
  both->cull = false;
  renderer->materials.assign(mesh->SubMeshCount(), both);
  const Image open = Frame();
  auto culled = Flat(Color(1, 1, 1), ShaderKind::Lit);
  renderer->materials.assign(mesh->SubMeshCount(), culled);
  const Image shut = Frame();
  Keep(shut, "culled_car.png");
  int covered = 0, different = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Color a = open.Pixel(x, y), b = shut.Pixel(x, y);
      if (a.r + a.g + a.b > 0) ++covered;
      if (!Near(a, b, 0.02f)) ++different;
    }
  }
  EXPECT_GT(covered, kWidth * kHeight / 8) << "the car is not in view";
  EXPECT_LE(different, covered / 50) << "faces seen with culling off vanish with it on";
}

TEST_F(Assets, MissingAndBrokenFilesGiveOneErrorNamingTheFile) {
  WriteFile("models/broken.glb", std::string("glTF this is not"));
  WriteFile("textures/broken.png", std::string("\x89PNG nonsense"));
  WriteFile("materials/odd.xml", std::string("<material shader=\"lit\"\n glow=\"3\"/>"));
  WriteFile("materials/unclosed.xml", std::string("<material shader=\"lit\">"));
  WriteFile("fonts/broken.ttf", std::string("\0\1\0\0 truncated", 14));
  struct Case {
    const char* path;
    TypeKey type;
    const char* cause;
  };
  const Case cases[] = {
      {"models/none.glb", KeyOf<Mesh>(), "No such file"},
      {"models/broken.glb", KeyOf<Mesh>(), "glTF"},
      {"textures/broken.png", KeyOf<Texture>(), "not a readable picture"},
      {"materials/odd.xml", KeyOf<Material>(), "materials/odd.xml:1: unknown material attribute \"glow\""},
      {"materials/unclosed.xml", KeyOf<Material>(), "materials/unclosed.xml"},
      {"fonts/none.ttf", KeyOf<Font>(), "No such file"},
      {"fonts/broken.ttf", KeyOf<Font>(), "not a font file"},
  };
  for (const Case& c : cases) {
    auto loaded = world->Assets().TryLoad(c.path, c.type);
    ASSERT_FALSE(loaded) << c.path;
    EXPECT_THAT(loaded.Error(), HasSubstr(c.path));
    EXPECT_THAT(loaded.Error(), HasSubstr(c.cause));
  }
  EXPECT_FALSE(world->Assets().Load<Texture>("textures/none.png"));
  EXPECT_FALSE(world->Assets().Load<Texture>("textures/none.png"));
  EXPECT_EQ(world.errors.size(), 1u);
  // A picture whose data chunk claims two gigabytes, as a damaged download might.
  std::vector<uint8_t> overlong = Image(4, 4).EncodePng();
  const std::string_view chunk = "IDAT";
  const auto data = std::search(overlong.begin(), overlong.end(), chunk.begin(), chunk.end());
  ASSERT_NE(data, overlong.end());
  const uint8_t claimed[] = {0x7e, 0, 0, 0x22};
  std::copy(std::begin(claimed), std::end(claimed), data - 4);
  // Refused before decoding: the decoder would first reserve room for all that the chunk claims.
  const auto refused = Image::DecodePng(overlong, "overlong.png");
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.Error(),
              HasSubstr("overlong.png: not a readable picture (a chunk runs past the end of the file)"));
  EXPECT_TRUE(Image::DecodePng(Image(4, 4).EncodePng(), "whole.png"));
}

TEST_F(Assets, APictureFromOutsideLargerThanAnyTheGameShowsIsRefusedBeforeDecoding) {
  const std::vector<uint8_t> good = Png(4, 4, Color{1, 0, 0, 1});
  ASSERT_TRUE(Image::DecodePng(good, "good"));
  // A header of 8,000 x 8,000 pixels: 256 MB to reserve.
  std::vector<uint8_t> huge = good;
  for (size_t at : {16u, 20u}) {
    huge[at] = 0;
    huge[at + 1] = 0;
    huge[at + 2] = 0x1f;
    huge[at + 3] = 0x40;
  }
  auto decoded = Image::DecodePng(huge, "from outside");
  ASSERT_FALSE(decoded);
  EXPECT_THAT(decoded.Error(), HasSubstr("from outside: not a readable picture (8000 x 8000 pixels is larger"));
}

TEST_F(Assets, MaterialsReadTheirTextureAndPropertiesFromXml) {
  WriteFile("textures/road.png", Png(4, 4, Color(0.5f, 0.5f, 0.5f)));
  WriteFile("materials/road.xml", std::string(R"(<material shader="unlit" color="#ff8000" texture="textures/road.png"
      scale="1 8" offset="0 0.25" clockScroll="0 0.5" wrap="clamp" blend="alpha">
    <float name="_EnvTimer" value="0.5"/>
    <color name="_Glow" value="#00ff00"/>
  </material>)"));
  auto material = world->Assets().Load<Material>("materials/road.xml");
  ASSERT_TRUE(material);
  EXPECT_EQ(material->shader, ShaderKind::Unlit);
  EXPECT_EQ(material->color, Color(1, 128 / 255.0f, 0));
  ASSERT_TRUE(material->texture);
  EXPECT_EQ(material->texture->Width(), 4);
  EXPECT_EQ(material->texture->Wrap(), TextureWrap::Clamp);
  EXPECT_EQ(material->textureScale, Vec2(1, 8));
  EXPECT_EQ(material->renderQueue, kQueueTransparent);  // blended materials sort with the transparent ones
  EXPECT_FLOAT_EQ(material->GetFloat("_EnvTimer"), 0.5f);
  EXPECT_EQ(material->DrawnOffset(), Vec2(0, 0.5f)) << "the offset plus half a repeat per unit of the clock";
  EXPECT_EQ(material->GetColor("_Glow"), Color(0, 1, 0));

  // Drawn: a quad of the texture, tinted by the material's colour.
  AddCamera(Vec3(0, 0, -10));
  material->blend = BlendMode::Opaque;
  material->renderQueue = kQueueOpaque;
  AddBox("road", Vec3(0), Vec3(4, 4, 1), material);
  EXPECT_TRUE(Near(Frame().Pixel(kWidth / 2, kHeight / 2), Color(0.5f, 0.25f, 0)));
}

TEST_F(Assets, AFileTextureHoldsItsPixelsOnlyWhileItUploadsAndReadsThemBackWhenItMustUploadAgain) {
  WriteFile("textures/sky.png", Png(8, 8, Color(0, 0, 1)));
  WriteFile("textures/grass.png", Png(8, 8, Color(0, 1, 0)));
  auto sky = std::make_shared<Material>();
  sky->shader = ShaderKind::Unlit;
  sky->texture = world->Assets().Load<Texture>("textures/sky.png");
  ASSERT_TRUE(sky->texture);
  EXPECT_FALSE(sky->texture->HoldsPixels()) << "decoded only as it goes to the GPU";
  EXPECT_EQ(sky->texture->Width(), 8);
  AddCamera(Vec3(0, 0, -10));
  AddBox("sky", Vec3(0), Vec3(4, 4, 1), sky);
  EXPECT_TRUE(Near(Frame().Pixel(kWidth / 2, kHeight / 2), Color(0, 0, 1)));
  EXPECT_FALSE(sky->texture->HoldsPixels());

  // A texture sent between frames leaves the one bound for drawing alone.
  auto grass = world->Assets().Load<Texture>("textures/grass.png");
  ASSERT_TRUE(grass);
  grass->UploadOutsideDrawing();
  EXPECT_FALSE(grass->HoldsPixels());
  EXPECT_TRUE(Near(Frame().Pixel(kWidth / 2, kHeight / 2), Color(0, 0, 1)));

  // Mipmaps wanted again: the pixels come back from the file for the upload and go again after it.
  sky->texture->SetFilter(TextureFilter::Nearest);
  sky->texture->SetFilter(TextureFilter::Trilinear);
  EXPECT_TRUE(Near(Frame().Pixel(kWidth / 2, kHeight / 2), Color(0, 0, 1)));
  EXPECT_FALSE(sky->texture->HoldsPixels());
  EXPECT_TRUE(world.errors.empty());

  // Pictures made in code keep theirs.
  Texture made(Image(2, 2));
  made.UploadOutsideDrawing();
  EXPECT_TRUE(made.HoldsPixels());
}

TEST_F(Assets, AnIdleFileTextureLeavesTheGpuAndIsBackBeforeTheFirstFrameOfItsObject) {
  WriteFile("textures/sky.png", Png(8, 8, Color(0, 0, 1)));
  auto sky = std::make_shared<Material>();
  sky->shader = ShaderKind::Unlit;
  sky->texture = world->Assets().Load<Texture>("textures/sky.png");
  ASSERT_TRUE(sky->texture);
  auto made = std::make_shared<Material>();
  made->shader = ShaderKind::Unlit;
  Image red(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) red.SetPixel(x, y, Color(1, 0, 0));
  made->texture = std::make_shared<Texture>(std::move(red));
  AddCamera(Vec3(0, 0, -10));
  Node* box = AddBox("sky", Vec3(-2, 0, 0), Vec3(2, 2, 1), sky)->GetNode();
  Node* madeBox = AddBox("made", Vec3(2, 0, 0), Vec3(2, 2, 1), made)->GetNode();
  const auto left = [&](const Image& frame) { return frame.Pixel(kWidth / 2 - 14, kHeight / 2); };
  const auto right = [&](const Image& frame) { return frame.Pixel(kWidth / 2 + 14, kHeight / 2); };
  ASSERT_TRUE(Near(left(Frame()), Color(0, 0, 1)));

  // Hidden for a while: the picture from a file leaves the GPU, the one made in code does not.
  box->SetActive(false);
  madeBox->SetActive(false);
  for (uint64_t frame = 0; frame < Texture::kIdleFramesOnGpu; ++frame) world.Step();
  EXPECT_TRUE(sky->texture->OnGpu()) << "idle for exactly the limit";
  world.Step();
  EXPECT_FALSE(sky->texture->OnGpu());
  EXPECT_TRUE(made->texture->OnGpu());

  // Shown again: decoded and sent as the object is enabled, before any frame is drawn.
  box->SetActive(true);
  madeBox->SetActive(true);
  EXPECT_TRUE(sky->texture->OnGpu());
  EXPECT_FALSE(sky->texture->HoldsPixels());
  const Image frame = Frame();
  EXPECT_TRUE(Near(left(frame), Color(0, 0, 1)));
  EXPECT_TRUE(Near(right(frame), Color(1, 0, 0)));
  EXPECT_TRUE(world.errors.empty());
}

TEST_F(Assets, AFileTextureSentButNeverDrawnLeavesTheGpuWithinSecondsAndOneDrawnStaysTheMinute) {
  WriteFile("textures/sky.png", Png(8, 8, Color(0, 0, 1)));
  WriteFile("textures/grass.png", Png(8, 8, Color(0, 1, 0)));
  auto sky = FileMaterial("textures/sky.png"), grass = FileMaterial("textures/grass.png");
  AddCamera(Vec3(0, 0, -10));
  AddBox("sky", Vec3(0), Vec3(4, 4, 1), sky);
  // Behind the camera: sent as it is enabled, never drawn.
  Node* field = AddBox("grass", Vec3(0, 0, -30), Vec3(4, 4, 1), grass)->GetNode();
  field->SetActive(false);
  field->SetActive(true);
  ASSERT_TRUE(grass->texture->OnGpu());
  for (uint64_t frame = 0; frame <= Texture::kUndrawnFramesOnGpu; ++frame) world.Step();
  EXPECT_FALSE(grass->texture->OnGpu());
  EXPECT_TRUE(sky->texture->OnGpu());

  // Once drawn, it keeps its place on the GPU for the longer limit after it goes out of sight.
  field->SetPosition(Vec3(0, 0, 5));
  EXPECT_TRUE(Near(Frame().Pixel(kWidth / 2, kHeight / 2), Color(0, 0, 1)));
  field->SetPosition(Vec3(0, 0, -30));
  for (uint64_t frame = 0; frame <= Texture::kUndrawnFramesOnGpu; ++frame) world.Step();
  EXPECT_TRUE(grass->texture->OnGpu());
  EXPECT_TRUE(world.errors.empty());
}

TEST_F(Assets, OnRequestTheFileTexturesNotUsedForSomeFramesLeaveAndComeBackWholeWhenShown) {
  WriteFile("textures/sky.png", Png(8, 8, Color(0, 0, 1)));
  WriteFile("textures/grass.png", Png(8, 8, Color(0, 1, 0)));
  auto sky = FileMaterial("textures/sky.png"), grass = FileMaterial("textures/grass.png");
  AddCamera(Vec3(0, 0, -10));
  AddBox("sky", Vec3(-2, 0, 0), Vec3(2, 2, 1), sky);
  Node* field = AddBox("grass", Vec3(2, 0, 0), Vec3(2, 2, 1), grass)->GetNode();
  const auto left = [&](const Image& frame) { return frame.Pixel(kWidth / 2 - 14, kHeight / 2); };
  const auto right = [&](const Image& frame) { return frame.Pixel(kWidth / 2 + 14, kHeight / 2); };
  ASSERT_TRUE(Near(right(Frame()), Color(0, 1, 0)));

  // The field is hidden as the request is made: it leaves once the frames asked for have been drawn, well inside
  // the minute, while the sky drawn in them stays.
  constexpr uint64_t kFrames = 5;
  field->SetActive(false);
  LetGoOfUnusedTexturesAfter(kFrames);
  for (uint64_t frame = 0; frame < kFrames; ++frame) world.Step();
  EXPECT_TRUE(grass->texture->OnGpu()) << "gone before the frames asked for were drawn";
  world.Step();
  EXPECT_FALSE(grass->texture->OnGpu());
  EXPECT_TRUE(sky->texture->OnGpu());

  // Carried out once: a texture hidden afterwards keeps the usual minute.
  field->SetActive(true);
  EXPECT_TRUE(grass->texture->OnGpu());
  const Image back = Frame();
  EXPECT_TRUE(Near(left(back), Color(0, 0, 1)));
  EXPECT_TRUE(Near(right(back), Color(0, 1, 0)));
  field->SetActive(false);
  for (uint64_t frame = 0; frame < 2 * kFrames; ++frame) world.Step();
  EXPECT_TRUE(grass->texture->OnGpu());

  // An object enabled inside the window keeps its picture though it was not drawn there yet.
  LetGoOfUnusedTexturesAfter(kFrames);
  world.Step();
  field->SetActive(true);
  field->SetPosition(Vec3(2, 0, -30));  // behind the camera
  for (uint64_t frame = 0; frame < kFrames; ++frame) world.Step();
  EXPECT_TRUE(grass->texture->OnGpu());

  // One already unused for as many frames as the request looks over leaves as it is made, not after them.
  field->SetActive(false);
  for (uint64_t frame = 0; frame <= kFrames; ++frame) world.Step();
  ASSERT_TRUE(grass->texture->OnGpu());
  LetGoOfUnusedTexturesAfter(kFrames);
  EXPECT_FALSE(grass->texture->OnGpu());
  EXPECT_TRUE(sky->texture->OnGpu());
  EXPECT_TRUE(world.errors.empty());
}

// As the next frame starts, what no enabled object draws with leaves at once, though the last frame drew it: the
// page just left, before what comes next sends its own. What is enabled stays, drawn or out of sight.
TEST_F(Assets, OnRequestTheFileTexturesNothingEnabledDrawsWithLeaveAsTheNextFrameStarts) {
  WriteFile("textures/sky.png", Png(8, 8, Color(0, 0, 1)));
  WriteFile("textures/grass.png", Png(8, 8, Color(0, 1, 0)));
  WriteFile("textures/sand.png", Png(8, 8, Color(1, 1, 0)));
  auto sky = FileMaterial("textures/sky.png"), grass = FileMaterial("textures/grass.png");
  auto sand = FileMaterial("textures/sand.png");
  AddCamera(Vec3(0, 0, -10));
  AddBox("sky", Vec3(-2, 0, 0), Vec3(2, 2, 1), sky);
  Node* field = AddBox("grass", Vec3(2, 0, 0), Vec3(2, 2, 1), grass)->GetNode();
  Node* beach = AddBox("sand", Vec3(0, 3, 0), Vec3(2, 1, 1), sand)->GetNode();
  const auto right = [&](const Image& frame) { return frame.Pixel(kWidth / 2 + 14, kHeight / 2); };
  ASSERT_TRUE(Near(right(Frame()), Color(0, 1, 0)));
  beach->SetPosition(Vec3(0, 0, -30));  // behind the camera
  world.Step();
  ASSERT_TRUE(sand->texture->OnGpu());

  field->SetActive(false);
  LetGoOfTexturesNothingEnabledDrawsWith();
  EXPECT_TRUE(grass->texture->OnGpu()) << "gone before the next frame";
  world.Step();
  EXPECT_FALSE(grass->texture->OnGpu());
  EXPECT_TRUE(sky->texture->OnGpu());
  EXPECT_TRUE(sand->texture->OnGpu()) << "enabled out of sight";

  // Carried out once; what leaves comes back whole as its object is enabled again.
  field->SetActive(true);
  EXPECT_TRUE(Near(right(Frame()), Color(0, 1, 0)));
  beach->SetActive(false);
  world.Step();
  EXPECT_TRUE(sand->texture->OnGpu());
  EXPECT_TRUE(world.errors.empty());
}

TEST_F(Assets, OnASmallScreenAnAtlasGoesToTheGpuHalvedWithClearTexelsLeftOutOfTheMean) {
  struct Restore {
    ~Restore() { Texture::HalveOnUpload(false); }
  } restore;
  // Columns: two red, one clear black, one green. Halved: red, and green at half alpha (a plain mean would darken it).
  Image image(4, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x)
      image.SetPixel(x, y, x < 2 ? Color(1, 0, 0, 1) : x == 2 ? Color(0, 0, 0, 0) : Color(0, 1, 0, 1));
  }
  const auto atlas = [](const char* picture, const char* extra) {
    return fmt::format(R"({{"image": "{}", "pixelsPerUnit": 1{}, "sprites": [
        {{"name": "all", "x": 0, "y": 0, "width": 4, "height": 2}}]}})",
                       picture, extra);
  };
  WriteFile("sprites/half.png", image.EncodePng());
  WriteFile("sprites/half.json", atlas("half.png", ""));
  WriteFile("sprites/whole.png", image.EncodePng());
  WriteFile("sprites/whole.json", atlas("whole.png", R"(, "halvable": false)"));
  WriteFile("sprites/bad.json", atlas("whole.png", R"(, "halvable": "yes")"));
  const auto bad = world->Assets().TryLoad("sprites/bad.json#all", KeyOf<Sprite>());
  ASSERT_FALSE(bad);
  EXPECT_THAT(bad.Error(), HasSubstr("\"halvable\" is neither true nor false"));
  Camera* camera = AddCamera(Vec3(0, 0, -1));
  camera->orthographic = true;
  camera->size = kHeight / 2.0f;  // a unit a pixel
  auto* drawn = world->CreateNode("drawn")->Add<SpriteRenderer>();
  drawn->sprite = world->Assets().Load<Sprite>("sprites/half.json#all");
  ASSERT_TRUE(drawn->sprite);
  drawn->GetNode()->SetLocalScale(Vec3(kWidth / 4.0f, kHeight / 2.0f, 1));  // the sprite fills the screen
  const auto whole = world->Assets().Load<Sprite>("sprites/whole.json#all");
  ASSERT_TRUE(whole);
  const auto near = [](const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
  };

  Texture::HalveOnUpload(true);
  Image frame = Frame();
  EXPECT_EQ(drawn->sprite->texture->GpuSize(), IVec2(2, 1));
  EXPECT_EQ(drawn->sprite->texture->Width(), 4) << "its size and coordinates stay the file's";
  EXPECT_TRUE(near(frame.Pixel(kWidth / 4, kHeight / 2), Color(1, 0, 0, 1)));
  EXPECT_TRUE(near(frame.Pixel(kWidth * 3 / 4, kHeight / 2), Color(0, 0.5f, 0, 1)))
      << frame.Pixel(kWidth * 3 / 4, kHeight / 2).g;
  EXPECT_EQ(whole->texture->GpuSize(), IVec2(4, 2));

  // Back on a large screen, the atlas goes again whole at its next draw.
  Texture::HalveOnUpload(false);
  frame = Frame();
  EXPECT_EQ(drawn->sprite->texture->GpuSize(), IVec2(4, 2));
  EXPECT_TRUE(near(frame.Pixel(kWidth * 7 / 8, kHeight / 2), Color(0, 1, 0, 1)));
  EXPECT_TRUE(world.errors.empty()) << world.errors[0];
}

TEST_F(Assets, SpritesComeFromAnAtlasByName) {
  WriteFile("sprites/ui.png", Png(64, 32, Color(1, 1, 1)));
  WriteFile("sprites/ui.json", std::string(R"({"image": "ui.png", "pixelsPerUnit": 2, "sprites": [
      {"name": "button", "x": 0, "y": 0, "width": 40, "height": 20, "border": [8, 8, 8, 8]},
      {"name": "dot", "x": 48, "y": 0, "width": 8, "height": 8, "pivot": [0, 1], "pixelsPerUnit": 8}]})"));
  auto button = world->Assets().Load<Sprite>("sprites/ui.json#button");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->Size(), Vec2(20, 10));
  EXPECT_EQ(button->border, Vec4(8, 8, 8, 8));
  auto dot = world->Assets().Load<Sprite>("sprites/ui.json#dot");
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->Size(), Vec2(1, 1));
  EXPECT_EQ(dot->pivot, Vec2(0, 1));
  EXPECT_EQ(dot->texture, button->texture);
  EXPECT_FALSE(button->texture->HoldsPixels()) << "an atlas goes to the GPU as it is read";
  auto missing = world->Assets().TryLoad("sprites/ui.json#nothing", KeyOf<Sprite>());
  ASSERT_FALSE(missing);
  EXPECT_THAT(missing.Error(), HasSubstr("no sprite \"nothing\""));
}

// A sprite kept in pieces, as the atlas baker cuts a large ring: a piece of its pixels packed apart with its true
// neighbours round it, one of one colour drawn from a patch of it, and a clear one left out. Turned and scaled at odd
// angles over a page, it draws the same pixels as the sprite kept whole.
TEST_F(Assets, ASpriteKeptInPiecesDrawsWhatItDrawsWhole) {
  // 32 x 8: a shaded part to x 6, one colour to 18, clear after, the edge repeated two pixels round it.
  const auto texel = [](int x, int y) {
    x = std::clamp(x, 0, 31), y = std::clamp(y, 0, 7);
    if (x < 6) return Color(0.1f + 0.1f * x, 0.8f - 0.07f * y, 0.3f, 0.4f + 0.1f * x);
    return x < 18 ? Color(0.2f, 0.3f, 0.6f, 0.35f) : Color(0, 0, 0, 0);
  };
  Image whole(64, 16), pieces(64, 16);
  for (int y = -2; y < 10; ++y)
    for (int x = -2; x < 34; ++x) whole.SetPixel(2 + x, 2 + y, texel(x, y));
  // The pieces of columns 0 to 8 and 16 to 24 at (10, 4) and (30, 4), and a patch of the one colour at (50, 4).
  for (int y = -2; y < 10; ++y) {
    for (int x = -2; x < 10; ++x) {
      pieces.SetPixel(10 + x, 4 + y, texel(x, y));
      pieces.SetPixel(30 + x, 4 + y, texel(16 + x, y));
    }
  }
  for (int y = 2; y < 10; ++y)
    for (int x = 48; x < 56; ++x) pieces.SetPixel(x, y, texel(10, 0));
  WriteFile("sprites/whole.png", whole.EncodePng());
  WriteFile("sprites/pieces.png", pieces.EncodePng());
  WriteFile("sprites/ring.json", std::string(R"({"image": "whole.png", "pixelsPerUnit": 1, "sprites": {
      "whole": {"x": 2, "y": 2, "w": 32, "h": 8, "pivot": [0.4, 0.6]},
      "cut": {"x": 0, "y": 0, "w": 32, "h": 8, "pivot": [0.4, 0.6], "image": "pieces.png",
              "pieces": [[0, 0, 8, 8, 10, 4], [16, 0, 8, 8, 30, 4]], "fills": [[8, 0, 8, 8, 52, 6]]}}})"));
  Camera* camera = AddCamera(Vec3(0, 0, 0));
  camera->orthographic = true;
  camera->size = kHeight / 2.0f;
  camera->background = Color(0.8f, 0.6f, 0.1f, 1);
  Node* node = world->CreateNode("ring");
  auto* renderer = node->Add<SpriteRenderer>();
  for (const float angle : {0.0f, 17.0f, -71.5f}) {
    for (const bool flip : {false, true}) {
      SCOPED_TRACE(angle + (flip ? 1000 : 0));
      node->SetLocalEulerAngles(Vec3(0, 0, angle));
      node->SetLocalScale(Vec3(3.3f, 2.7f, 1));
      renderer->flipX = flip;
      renderer->sprite = world->Assets().Load<Sprite>("sprites/ring.json#whole");
      const Image drawnWhole = Frame();
      renderer->sprite = world->Assets().Load<Sprite>("sprites/ring.json#cut");
      const Image drawnInPieces = Frame();
      Keep(drawnInPieces, "pieces.png");
      int most = 0, differ = 0;
      for (size_t i = 0; i < drawnWhole.rgba.size(); ++i) {
        const int difference = std::abs(drawnWhole.rgba[i] - drawnInPieces.rgba[i]);
        most = std::max(most, difference);
        differ += difference > 0;
      }
      EXPECT_LE(most, 2);
      EXPECT_LT(differ, 40) << "the same pixels but for the rounding of a few";
      EXPECT_EQ(render->LastFrame().triangles, 6) << "the clear piece is left out";
    }
  }
  // Pieces that do not lie in the sprite, or are not six numbers, are refused, naming it.
  for (const char* piece : {"[28, 0, 8, 8, 10, 4]", "[0, 0, 8, 8, 10]"}) {
    SCOPED_TRACE(piece);
    WriteFile("sprites/bad.json", fmt::format(R"({{"image": "whole.png", "sprites": {{
        "cut": {{"x": 0, "y": 0, "w": 32, "h": 8, "pieces": [{}]}}}}}})",
                                              piece));
    auto bad = world->Assets().TryLoad("sprites/bad.json#cut", KeyOf<Sprite>());
    ASSERT_FALSE(bad);
    EXPECT_THAT(bad.Error(), HasSubstr("\"cut\""));
  }
}

}  // namespace
}  // namespace engine::testing
