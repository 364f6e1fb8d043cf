#pragma once

#include "engine/base/name.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class TorvaneInterfaceSounds;
class UIButton;

namespace com::pellora {

class PelloraAPI;
class EmbedVariablesEventArgs;
class EventArgs;

/// The game's side of the portal, on the hub's object: whether the game runs in the portal's page, the embed
/// variables asked for at start, the four store addresses taken from them, and the portal's highscore tables.
///
/// Collaborators: required, from its first frame, the hub `PelloraAPI` on the object "PelloraAPI"; without it the
/// manager stands down. May be missing: the UI manager, which comes with the main scene, while the embed variables
/// may come during the start-up scene (then no loader page is told it may go on).
class PelloraAPIManager : public engine::Component {
  TORVANE_COMPONENT(PelloraAPIManager, engine::Component)

 public:
  /// One of the portal's highscore tables: 1 to 4 for the location tiers, 0 for the default one.
  struct HighscoreData {
    HighscoreData(uint32_t tableLevel, std::string name) : level(tableLevel), levelName(std::move(name)) {}
    uint32_t level;
    std::string levelName;
  };

  static void Describe(engine::TypeInfo<PelloraAPIManager>& type);

  void OnBegin();

  /// A page that is neither the developer's nor the test host, not a local file, and not the editor.
  bool IsOnPellora() const;
  static bool IsPortalAddress(std::string_view address, std::string_view developerHost, std::string_view testHost);
  void GetParameters();
  void ShowHighscores(const HighscoreData& hd);
  void SaveHighscore(int32_t score);
  void SaveHighscore(int32_t score, uint32_t level);
  void SaveHighscore(int32_t score, uint32_t level, std::string_view levelName);
  void OnHighscoreClose(PelloraAPI& sender, const EventArgs& args);
  void OnEmbedVariablesReceived(PelloraAPI& sender, const EmbedVariablesEventArgs& args);

  const std::string& Url_store_IOS() const { return url_store_IOS; }
  const std::string& Url_store_Google() const { return url_store_Google; }
  const std::string& Url_store_Windows() const { return url_store_Windows; }
  const std::string& Url_store_Amazon() const { return url_store_Amazon; }

  PelloraAPI* pelloraAPI = nullptr;
  // Settings of the scene: the built-in store addresses, the hosts that are not the portal, the UI camera's tag.
  std::string url_store_IOS;
  std::string url_store_Google;
  std::string url_store_Windows;
  std::string url_store_Amazon;
  std::string developerHost;
  std::string testHost;
  std::string uiCameraTag = "UICamera";

 private:
  void BroadcastToUICamera(std::string_view message) const;
};

/// A text as a script string literal that is safe to evaluate in the page: escaped, with "</" broken up.
std::string ScriptString(std::string_view text);
/// Only web addresses may be opened from the game.
bool IsWebAddress(std::string_view address);
/// The script that opens a web address in a new window of the page; none for anything but an http(s) address.
std::optional<std::string> OpenWindowScript(std::string_view address);

}  // namespace com::pellora

/// A bar of store buttons, each opening its store's address in a new window of the page.
class UILinksBar : public engine::Component {
  TORVANE_COMPONENT(UILinksBar, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UILinksBar>& type);

  void OnDownloadVersionRelease(UIButton* button);

  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
};
