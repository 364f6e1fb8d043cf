#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

/// A button that a touch would reach now, as a player sees it on screen.
struct ReachableButton {
  /// The object's path from the top of the scene ("/UI/StartPage/PlayButton").
  std::string path;
  /// The text written on it, or "" for a picture button.
  std::string label;
  /// Its rectangle in pixels, from the top left of the screen.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// What the driver's `tap NAME` and `buttons` ask of the user interface. The UI implements it and the app publishes
/// that implementation with `Publish`; until one is published, no button is reachable.
class ReachableButtons {
 public:
  virtual ~ReachableButtons() = default;
  /// Appends every button that a touch would reach now (active, enabled, not covered by a popup), front first.
  virtual void List(engine::World& world, std::vector<ReachableButton>& out) const = 0;

  /// Makes `source` the one that the driver asks; null withdraws it.
  static void Publish(std::unique_ptr<ReachableButtons> source);
  /// Every reachable button now, from the published source; none when there is no source.
  static std::vector<ReachableButton> Now(engine::World& world);
};

}  // namespace app
