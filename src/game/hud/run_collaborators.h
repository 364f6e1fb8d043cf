#pragma once

#include <optional>

namespace engine {
class Component;
}
class TorvaneGameplay;
class UIManager;
class UISharedData;

namespace hud {

/// What the run's pages and popups work with: the UI manager, the run's manager on the object tagged
/// "GameplayManagers" and the run's shared data on the object "UI".
struct RunCollaborators {
  UIManager* ui = nullptr;
  TorvaneGameplay* run = nullptr;
  UISharedData* shared = nullptr;
};

/// All three for `owner`, or none, with each missing one reported in `owner`'s name (docs/architecture.md,
/// "Collaborators").
std::optional<RunCollaborators> FindRunCollaborators(const engine::Component& owner);

}  // namespace hud
