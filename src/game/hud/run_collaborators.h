#pragma once

#include "engine/scene/ref.h"

namespace engine {
class Component;
}
class TorvaneGameplay;
class UIManager;
class UISharedData;

namespace hud {

/// Resolves what the run's pages and popups work with, all or none (docs/architecture.md, "Collaborators"): the UI
/// manager, the run's manager on the object tagged "GameplayManagers" and the run's shared data on the object "UI".
/// False, with each missing one reported in `owner`'s name and the references left as they were, when one is missing.
bool FindRunCollaborators(const engine::Component& owner, engine::Ref<UIManager>& ui, engine::Ref<TorvaneGameplay>& run,
                          engine::Ref<UISharedData>& shared);

}  // namespace hud
