/*
 * Keeps one process-wide button source and asks it afresh on each query.
 */
#include "app/reachable_buttons.h"

namespace app {
namespace {

std::unique_ptr<ReachableButtons>& Published() {
  static std::unique_ptr<ReachableButtons> source;
  return source;
}

}  // namespace

// Takes ownership and destroys the previous source, so pointers to that one dangle.
void ReachableButtons::Publish(std::unique_ptr<ReachableButtons> source) { Published() = std::move(source); }

std::vector<ReachableButton> ReachableButtons::Now(engine::World& world) {
  std::vector<ReachableButton> buttons;
  if (Published()) Published()->List(world, buttons);
  return buttons;
}

}  // namespace app
