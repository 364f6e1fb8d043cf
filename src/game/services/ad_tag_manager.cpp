/*
 * Runs an ad fetch as a chain of routines: it requests the tag, has ReadAdTag pull two addresses
 * out of the answer, downloads and decodes the picture, requests the tracking address and last of
 * all swaps the material's texture. OnBegin fills in unset fields and starts the single fetch, or
 * leaves the starts to OnFrame's countdown when polling is on. A step that fails records the error
 * state and ends the routine, so the material is touched only after all three requests have
 * succeeded.
 */
#include "game/services/ad_tag_manager.h"

#include "engine/base/log.h"
#include "engine/io/http_client.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/app/app_services.h"
#include "game/services/ad_services.h"
#include "game/services/ad_tag_text.h"

#include <fmt/format.h>

#include <algorithm>

namespace RIGA {
namespace {

// The search resumes behind the inserted text, so a replacement is not scanned again: "&amp;amp;"
// becomes "&amp;", not "&". `from` must not be empty, since an empty string is found at every
// position.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

/// Requests `address` and waits for it, a frame at a time, with `progress` following the request's every frame;
/// fills `request` (empty when the address may not be requested at all).
engine::Routine Request(std::string address, engine::HttpHandle& request, float& progress) {
  // On this early exit `request` stays empty, which callers test before they ask whether it
  // succeeded. Both `request` and `progress` are references held across frames, so what they refer
  // to must outlive this routine; `address` is taken by value for the same reason.
  engine::HttpClient* http = GetAppServices().http;
  if (!http || !IsWebAddress(address)) co_return;
  request = http->Get(std::move(address));
  const engine::HttpRequest* pending = request.get();
  progress = pending->Progress();
  while (!pending->Done()) {
    co_await engine::NextFrame();
    progress = pending->Progress();
  }
}

/// Why a request came to nothing.
std::string ErrorOf(const engine::HttpHandle& request, std::string_view address) {
  // An empty handle means Request gave up before sending. The address check is repeated here to
  // tell its two causes apart.
  if (!request) {
    return IsWebAddress(address) ? std::string("no HTTP client") : fmt::format("not a web address: {}", address);
  }
  return request->Error();
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  auto startsWith = [&](std::string_view prefix) {
    return address.size() > prefix.size() && FindIgnoringCase(address.substr(0, prefix.size()), prefix) == 0;
  };
  return startsWith("http://") || startsWith("https://");
}

void AdTagManager::Describe(engine::TypeInfo<AdTagManager>& type) {
  type.Field("BaseUrl", &AdTagManager::BaseUrl)
      .Field("ZoneId", &AdTagManager::ZoneId)
      .Field("Location", &AdTagManager::Location)
      .Field("PollTime", &AdTagManager::PollTime)
      .Field("FirstPoll", &AdTagManager::FirstPoll)
      .Field("EnablePolling", &AdTagManager::EnablePolling)
      .Field("AdMaterial", &AdTagManager::AdMaterial)
      .Handler("GetAdImage", &AdTagManager::GetAdImage);
}

void AdTagManager::OnBegin() {
  const AdServiceSettings& settings = GetAdServiceSettings();
  // Values set on the component win; the shared settings only fill the empty ones.
  if (BaseUrl.empty()) BaseUrl = settings.adTagServerAddress;
  if (Location.empty()) Location = settings.adTagLocation;
  _pollTimer = PollTime;
  // The first wait is FirstPoll and later ones are PollTime. With the defaults 0 and 120, polling
  // fetches on the first frame and then about every 120 seconds.
  _pollTime = FirstPoll;
  if (!AdMaterial) {
    // The material of the renderer here, else of the nearest ancestor with one.
    for (engine::Node* node = GetNode(); node && !AdMaterial; node = node->Parent()) {
      if (engine::MeshRenderer* renderer = node->Get<engine::MeshRenderer>(); renderer && !renderer->materials.empty())
        AdMaterial = renderer->materials.front();
    }
  }
  // With polling on, nothing starts here, as OnFrame would otherwise add a second fetch at once.
  if (!EnablePolling) StartRoutine(GetAdImage());
}

void AdTagManager::OnFrame() {
  if (!EnablePolling) return;
  _pollTime -= Time().Delta();
  if (_pollTime <= 0) {
    // Re-armed before the fetch starts, so the interval runs from start to start and does not
    // include the download time.
    _pollTime = _pollTimer;
    StartRoutine(GetAdImage());
  }
}

void AdTagManager::Fail(std::string message) {
  errorWasThrown_ = true;
  errorMessage_ = std::move(message);
  engine::Log::Warning("{}", errorMessage_);
}

engine::Routine AdTagManager::GetAdImage() {
  ++fetches_;
  // The error state describes the latest fetch, so what an earlier one left is cleared first.
  errorWasThrown_ = false;
  errorMessage_.clear();
  // A number that varies the address from one request to the next. The product is taken in double
  // because a float cannot hold 2147483647 exactly. A random value of 0.5 gives 1073741823, and a
  // value of 1 would give 2147483647, which the remainder turns into 0.
  const auto cb =
      static_cast<int64_t>(static_cast<double>(GetWorld().GetRandom().Value()) * 2147483647.0) % int64_t{2147483647};
  const std::string tagAddress =
      fmt::format("{}?zoneid={}&cb={}&charset=windows-1252&loc={}", BaseUrl, ZoneId, cb, Location);
  engine::Log::Info("GetAdImage: {}", tagAddress);

  engine::HttpHandle tag;
  co_await Request(tagAddress, tag, downloadProgress_);
  if (!tag || !tag->Succeeded()) {
    Fail(fmt::format("GetAdImage: Error getting image for zone {}.{}", ZoneId, ErrorOf(tag, tagAddress)));
    co_return;
  }
  if (tag->Text().empty()) {
    Fail("GetAdImage: Invalid response from server.");
    co_return;
  }
  engine::Log::Info("GetAdImage: {}", tag->Text());
  std::string imageUrl;
  std::string trackingUrl;
  ExtractImageUrl(tag->Text(), imageUrl, trackingUrl);
  if (imageUrl.empty() || trackingUrl.empty()) {
    // When the tag cannot be read, ExtractImageUrl has already stored the reason, so only the flag
    // is set here; Fail would overwrite the message.
    errorWasThrown_ = true;
    engine::Log::Warning("{}", errorMessage_);
    co_return;
  }

  engine::HttpHandle picture;
  co_await Request(imageUrl, picture, downloadProgress_);
  if (!picture || !picture->Succeeded()) {
    Fail("GetAdImage: Error getting Image.\n" + ErrorOf(picture, imageUrl));
    co_return;
  }
  auto image = engine::Image::DecodePng(picture->Bytes(), imageUrl);
  if (!image) {
    Fail("GetAdImage: Error getting Image.\n" + image.Error());
    co_return;
  }

  // The address was cut out of HTML, where "&" is written "&amp;". It has to be turned back, or
  // the server would see wrong parameter names.
  trackingUrl = ReplaceAll(std::move(trackingUrl), "&amp;", "&");
  engine::Log::Info("GetAdImage: {}", trackingUrl);
  engine::HttpHandle tracking;
  // The impression is reported once the picture has decoded but before it is shown, so a failed
  // report also leaves the old picture in place.
  co_await Request(trackingUrl, tracking, downloadProgress_);
  if (!tracking || !tracking->Succeeded()) {
    Fail("GetAdImage: Error tracking impression.\n" + ErrorOf(tracking, trackingUrl));
    co_return;
  }
  engine::Log::Info("GetAdImage: {}", tracking->Text());

  if (AdMaterial) {
    AdMaterial->texture = std::make_shared<engine::Texture>(std::move(image.Value()));
    // A picture of its own fills the whole face, whatever part of an atlas the material showed before.
    AdMaterial->textureOffset = {0, 0};
    AdMaterial->textureScale = {1, 1};
  }
}

void AdTagManager::ExtractImageUrl(std::string_view tagContent, std::string& imageUrl, std::string& trackingUrl) {
  // Cleared first, so a failure cannot leave a caller with addresses from an earlier tag.
  imageUrl.clear();
  trackingUrl.clear();
  engine::Result<AdTagAddresses> addresses = ReadAdTag(tagContent);
  if (!addresses) {
    errorMessage_ = addresses.Error();
    return;
  }
  imageUrl = std::move(addresses->image);
  trackingUrl = std::move(addresses->tracking);
}

void AdvRootBehaviour::Describe(engine::TypeInfo<AdvRootBehaviour>&) {}

void AdvRootBehaviour::OnCreate() { GetNode()->SetPersistent(true); }

}  // namespace RIGA

TORVANE_REGISTER(RIGA::AdTagManager);
TORVANE_REGISTER(RIGA::AdvRootBehaviour);
