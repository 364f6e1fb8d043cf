#pragma once

#include "engine/scene/ref.h"
#include "game/social/types/social_types.h"
#include "game/ui/shell/shell_collaborators.h"

#include <string_view>

namespace engine {
class Component;
class Node;
}  // namespace engine
class TorvaneInterfaceSounds;
class TorvaneUITransitionManager;
class UIButton;
class UIManager;
class UIRoot;

/// Steps that the social popups share.
namespace social {

/// The shell's pieces a menu popup works with: it resolves them when it is shown, all or none; until they are
/// resolved it stands down.
using PopupShell = ShellCollaborators;

/// The interface sound player on the object tagged "Sounds", or null.
TorvaneInterfaceSounds* FindInterfaceSounds();
void PlayClick(TorvaneInterfaceSounds* sounds);
/// Moves `icon` over the left part of `button`: to the button's x plus -0.4 times its touch box's width.
void PlaceIconOverButton(engine::Node* icon, engine::Node* button);
/// Raises the release signal of the button at `path` under `root`, as a press would.
void PressButton(engine::Node* root, std::string_view path);
/// Pops the front popup at once and sends "Signal_OnFBLoginRelease" with `button` to the active page, whose own
/// log-in answers it.
void HandLoginToActivePage(UIManager& ui, UIButton* button);
/// These steps reach the start-up scene's social services (the social network's front, the social API and its
/// data, the gifts), which a scene without it lacks: then a log-in or a hand-off answers false and nothing is
/// posted.
///
/// After a social log-in: the user's picture becomes the player's social picture, and the network's token logs in
/// to the social API, which binds the account on the cloud backend; once bound, the waiting gifts are fetched.
/// `bound` hears the bind's outcome, once.
void HandOffToSocialApi(BoolCallback bound = {});
/// Logs in to the social network and, on success, hands the account on to the social API; `done` runs once with
/// the outcome, after a failure, an error or the log-in's time-out alike.
void LogInAndHandOff(BoolCallback done);
/// Posts `message` to the player's feed; when nobody is logged in, first runs the UI root's log-in sequence (whose
/// loading popup it removes) and posts only when that succeeds. `posted` hears the post's outcome; it does not run
/// when the log-in fails.
void ShareOnFeed(const std::string& message, BoolCallback posted);

}  // namespace social
