#pragma once

#include "app/settings.h"

#include <memory>
#include <string>

namespace engine {
class HttpClient;
class Preferences;
class World;
}  // namespace engine

namespace platform {
class Device;
class LocalNativeHelpers;
}  // namespace platform

namespace app {

/// The layers that the game's objects and casts name, beside the engine's own ("Ignore Raycast" is 2).
inline constexpr int kPlayerLayer = 8;
inline constexpr int kBonusLayer = 9;
inline constexpr int kBlocksLayer = 10;

/// Names the game's layers in the engine's layer table; GameServices does it once at start.
void NameGameLayers();

/// The game's outside services: made here, handed to the game's core and configuration before the first scene
/// loads, and taken back when they go. Each is a local implementation; an empty address leaves its service unused.
/// It also wires the start-up component to the profile and the configuration, names the game's layers and adds the
/// game's driver fields.
class GameServices {
 public:
  GameServices(engine::World& world, engine::Preferences& preferences, platform::Device& device,
               const OnlineSettings& online, const std::string& dataFolder);
  ~GameServices();
  GameServices(const GameServices&) = delete;

  engine::HttpClient& Http() { return *http_; }

 private:
  std::unique_ptr<engine::HttpClient> http_;
  std::unique_ptr<platform::LocalNativeHelpers> native_;
};

}  // namespace app
