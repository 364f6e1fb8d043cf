#pragma once

#include "engine/scene/component.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Material;
}

namespace RIGA {

/// The in-game advertising client of one material: asks the ad tag server for a tag, takes the picture and the
/// tracking pixel's addresses out of it, downloads the picture, reports the impression and then shows the picture
/// on the material. Once at its first frame, or every `PollTime` seconds with `EnablePolling`. A fetch never holds a
/// frame and never throws: each failure sets `ErrorWasThrown` and `ErrorMessage` and the material keeps its picture.
class AdTagManager : public engine::Component {
  TORVANE_COMPONENT(AdTagManager, engine::Component)

 public:
  static void Describe(engine::TypeInfo<AdTagManager>& type);

  void OnBegin();
  void OnFrame();

  /// One fetch, as a routine of its own.
  engine::Routine GetAdImage();
  /// Finds the picture's address (up to the first ".jpg") and the tracking pixel's (the first "img src=\'" after
  /// it). On failure both are empty and `ErrorMessage` says why; on success it is left as it was.
  void ExtractImageUrl(std::string_view tagContent, std::string& imageUrl, std::string& trackingUrl);

  float DownloadProgress() const { return downloadProgress_; }
  bool ErrorWasThrown() const { return errorWasThrown_; }
  const std::string& ErrorMessage() const { return errorMessage_; }
  /// Fetches started so far.
  int Fetches() const { return fetches_; }

  /// The first part of the tag request; by default the ad tag server of the settings.
  std::string BaseUrl;
  int ZoneId = 0;
  /// Sent as "loc"; by default the location of the settings.
  std::string Location;
  float PollTime = 120;
  float FirstPoll = 0;
  bool EnablePolling = false;
  std::shared_ptr<engine::Material> AdMaterial;

 private:
  void Fail(std::string message);

  float downloadProgress_ = 0;
  bool errorWasThrown_ = false;
  std::string errorMessage_;
  float _pollTimer = 0;
  float _pollTime = 0;
  int fetches_ = 0;
};

/// Keeps the object that holds the ad tag clients alive across scene loads.
class AdvRootBehaviour : public engine::Component {
  TORVANE_COMPONENT(AdvRootBehaviour, engine::Component)

 public:
  static void Describe(engine::TypeInfo<AdvRootBehaviour>& type);
  void OnCreate();
};

/// Whether an address may be requested by the ad tag client: only "http://" and "https://" ones, so that an
/// address taken from a server's answer can never name a local file.
bool IsWebAddress(std::string_view address);

}  // namespace RIGA
