/*
 * Builds a world that runs physics and gives tests short ways to fill it with boxes, step it and
 * hear what it reports. A test places boxes, puts a ReportProbe on those it listens to, sets
 * velocities and steps. The probes write to the one journal held here, so its order is the order
 * of delivery across objects.
 */
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

/// Writes what it hears into a shared journal as "object:step:other", and can act from inside a report.
class ReportProbe final : public Component {
  TORVANE_COMPONENT(ReportProbe, Component)

 public:
  // The line is written before the action runs, because an action may destroy the other object,
  // whose name Note reads.
  void OnContactEnter(const Contact& contact) { Hear("contact-enter", contact), Act(onContactEnter, contact); }
  void OnContactStay(const Contact& contact) { Hear("contact-stay", contact); }
  void OnContactExit(const Contact& contact) { Hear("contact-exit", contact); }
  void OnTriggerEnter(Collider& other) { Note("trigger-enter", other), Act(onTriggerEnter, other); }
  void OnTriggerStay(Collider& other) { Note("trigger-stay", other); }
  void OnTriggerExit(Collider& other) { Note("trigger-exit", other); }

  std::vector<std::string>* journal = nullptr;
  std::vector<Contact> contacts;  // every contact enter, as received
  std::function<void(const Contact&)> onContactEnter;
  std::function<void(Collider&)> onTriggerEnter;

 private:
  void Hear(const char* step, const Contact& contact) {
    if (std::string(step) == "contact-enter") contacts.push_back(contact);
    Note(step, *contact.collider);
  }
  void Note(const char* step, Collider& other) {
    if (journal) journal->push_back(GetNode()->GetName() + ":" + step + ":" + other.GetNode()->GetName());
  }
  template <class F, class A>
  void Act(F& action, A& arg) {
    if (action) action(arg);
  }
};

/// A world with 3D physics on a 0.02 s step, one fixed step per Step().
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    auto owned = std::make_unique<PhysicsWorld>(*world);
    // Taken while owned still holds the system, which is handed over on the next line; physics
    // refers to it and must not delete it.
    physics = owned.get();
    world->AddSystem(std::move(owned));
    world->SetPhysics(physics);
  }

  void Step(int steps = 1) { world.Step(steps, kStep); }

  // Size is the full edge length: a default box at z = 5 has its near face at 4.5. Without body
  // there is a collider but no Rigidbody.
  Node* Box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1), bool body = false) {
    Node* node = world->CreateNode(name);
    node->SetPosition(position);
    node->Add<BoxCollider>()->SetSize(size);
    if (body) {
      auto* rigidbody = node->Add<Rigidbody>();
      // Off so that a body keeps the velocity a test gives it; a test that needs weight turns it
      // on again.
      rigidbody->SetUseGravity(false);
    }
    return node;
  }
  Rigidbody* BodyBox(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1)) {
    return Box(name, position, size, true)->Get<Rigidbody>();
  }
  ReportProbe* Listen(Node* node) {
    auto* probe = node->Add<ReportProbe>();
    probe->journal = &journal;
    return probe;
  }

  static constexpr float kStep = 0.02f;
  TestWorld world;
  PhysicsWorld* physics = nullptr;
  std::vector<std::string> journal;
};

}  // namespace engine::testing
