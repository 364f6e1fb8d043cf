/*
 * Checks which materials a locked model's parts receive, a choice that LockedBehaviour makes by
 * the part's name. One call hands over two materials and four parts, and the test then compares
 * material pointers slot by slot.
 */
#include "game/pages/trucks/locked_behaviour.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/node.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <memory>

namespace pagesb_testing {
namespace {

TEST(LockedBehaviour, DressesEachPartByItsNameAndSparesThePropellers) {
  engine::testing::TestWorld world;
  engine::Node* model = world->CreateNode("pl_model");
  auto* locked = model->Add<LockedBehaviour>();
  // Three separate objects, so comparing pointers tells which material sits in a slot.
  auto own = std::make_shared<engine::Material>();
  auto first = std::make_shared<engine::Material>();
  auto second = std::make_shared<engine::Material>();
  auto part = [&](const char* name, engine::Node* parent) {
    auto* renderer = world->CreateNode(name, parent)->Add<engine::MeshRenderer>();
    // Two slots with the same material, so a part that changes one slot can be told from a part
    // that changes both.
    renderer->materials = {own, own};
    return renderer;
  };
  engine::MeshRenderer* body = part("pl_tank_body", model);
  engine::MeshRenderer* propellers = part("baron_propellers", model);
  engine::MeshRenderer* saucer = part("pl_ufo_dome", model);
  engine::MeshRenderer* biplane = part("pl_biplane_wings", model);
  // A child of the biplane that is not in the list passed below, so it can be dressed only through
  // its parent.
  engine::MeshRenderer* struts = part("struts", biplane->GetNode());

  locked->OnObjectLocked({first, second}, {body, propellers, saucer, biplane});

  EXPECT_EQ(body->materials[0], first);
  EXPECT_EQ(body->materials[1], own) << "a plain part changes its first material only";
  EXPECT_EQ(propellers->materials[0], own) << "named parts keep their own";
  EXPECT_EQ(saucer->materials, (std::vector<std::shared_ptr<engine::Material>>{first, second}));
  EXPECT_EQ(biplane->materials[0], first);
  EXPECT_EQ(struts->materials[0], second) << "the biplane's first child takes the second material";
  EXPECT_TRUE(world.errors.empty());
}

}  // namespace
}  // namespace pagesb_testing
