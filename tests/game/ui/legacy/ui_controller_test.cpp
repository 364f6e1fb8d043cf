#include "game/ui/legacy/ui_controller.h"

#include "legacy_fixture.h"

#include <string>
#include <vector>

namespace legacy_testing {
namespace {

class Controller : public LegacyTest {};

// The legacy manager steps its controller after every frame: the state's own step, then its interface step. A
// state without an interface step drops the one of the state before it.
TEST_F(Controller, TheManagerStepsTheStateAndItsInterfaceAfterEveryFrameAndAStateWithoutOneDrawsNothing) {
  auto controller = std::make_shared<KVX::UI::UIController>();
  std::vector<std::string> log;
  auto note = [&](std::string what) { return [&log, what](KVX::UI::UIController&, float) { log.push_back(what); }; };
  auto gui = [&](std::string what) { return [&log, what](KVX::UI::UIController&) { log.push_back(what); }; };
  controller->AddState(1, note("enter menu"), note("menu"), gui("draw menu"), note("exit menu"));
  controller->AddState(2, note("enter quiet"), note("quiet"), nullptr, nullptr);
  Manager()->Controller(controller);
  ASSERT_EQ(Manager()->Controller(), controller.get());

  controller->State(1);
  world.Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"enter menu", "menu", "draw menu", "menu", "draw menu"}));
  log.clear();
  controller->State(2);
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"exit menu", "enter quiet", "quiet"}));
  EXPECT_EQ(controller->State(), 2);
}

}  // namespace
}  // namespace legacy_testing
