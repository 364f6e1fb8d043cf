/*
 * Runs the ad tag client against a real HTTP server on loopback, and the sponsor texture manager
 * and the ad root keeper in small test worlds. In the client tests a tag is fetched, a picture
 * address and a tracking address are cut out of it, the impression is reported and the picture
 * replaces the material's texture. Server handlers run on other threads, so what they record is
 * read through locked copies, while the client advances only when the test polls and steps.
 * Services, settings and the data path outlive a world, so the tests that set them put them back.
 */
#include "engine/io/http_client.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "game/core/app/app_services.h"
#include "game/core/core_utils.h"
#include "game/services/ad_services.h"
#include "game/services/ad_tag_manager.h"
#include "game/services/external_textures_manager.h"
#include "support/loopback_server.h"
#include "support/test_world.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The red value marks the picture: a test that later finds it in the first byte of a texture's
// pixels knows that this picture was loaded, not merely one of the same size.
std::vector<uint8_t> PictureBytes(int width, int height, uint8_t red) {
  engine::Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = image.At(x, y);
      pixel[0] = red;
      pixel[3] = 255;
    }
  return image.EncodePng();
}

std::shared_ptr<engine::Material> MaterialOfSize(int width, int height) {
  auto material = std::make_shared<engine::Material>();
  material->texture = std::make_shared<engine::Texture>(engine::Image(width, height));
  return material;
}

/// An ad tag server on loopback: "/deliver" answers with `tag`, "/banner.jpg" with a picture (or 404), "/track"
/// counts impressions, "/stall" holds its answer until the test ends.
class AdTagServer {
 public:
  // Every route is registered before Listen, so no request can arrive ahead of its handler. The
  // handlers that record queries do so under the server's mutex, the one that the query getters
  // take as well.
  AdTagServer() {
    http_.Routes().Get("/deliver", [this](const httplib::Request& request, httplib::Response& reply) {
      std::lock_guard lock(http_.Mutex());
      tagQueries_.push_back(request.params);
      reply.set_content(tag, "text/html");
    });
    http_.Routes().Get("/banner.jpg", [this](const httplib::Request&, httplib::Response& reply) {
      if (!servePicture) {
        reply.status = 404;
        return;
      }
      // The bytes are PNG although the address and the content type say JPEG, and the tests expect
      // the picture to show all the same, so loading has to go by the content.
      const std::vector<uint8_t> bytes = PictureBytes(64, 32, 200);
      reply.set_content(std::string(bytes.begin(), bytes.end()), "image/jpeg");
    });
    // The picture's first half at once and the rest once the test lets it go; its size is announced.
    http_.Routes().Get("/slow-banner.jpg", [this](const httplib::Request&, httplib::Response& reply) {
      // The handler returns before the provider has sent anything, so the bytes are shared with
      // the provider's lambda to outlive this call.
      auto bytes = std::make_shared<std::string>();
      const std::vector<uint8_t> picture = PictureBytes(64, 32, 200);
      bytes->assign(picture.begin(), picture.end());
      const size_t half = bytes->size() / 2;
      // The provider is called again with a growing offset until the announced size is sent. At
      // offset 0 it writes the first half without waiting; at offset `half` it waits for the
      // release, at most ten seconds, and then writes the rest.
      reply.set_content_provider(
          bytes->size(), "image/jpeg", [this, bytes, half](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset >= half) {
              std::unique_lock lock(pictureMutex_);
              pictureReleased_.wait_for(lock, std::chrono::seconds(10), [this] { return pictureLetGo_; });
            }
            const size_t end = offset < half ? half : bytes->size();
            return sink.write(bytes->data() + offset, end - offset);
          });
    });
    http_.Routes().Get("/track", [this](const httplib::Request& request, httplib::Response& reply) {
      std::lock_guard lock(http_.Mutex());
      trackingQueries_.push_back(request.params);
      reply.set_content("ok", "text/plain");
    });
    http_.Routes().Get("/stall", [this](const httplib::Request&, httplib::Response& reply) {
      std::unique_lock lock(http_.Mutex());
      // The ten seconds lie far beyond the 1.5-second total timeout of AdTagWorld's client, so it
      // is the client that gives up first.
      http_.Stall(lock, std::chrono::seconds(10));
      reply.set_content("late", "text/plain");
    });
    http_.Listen();
  }
  // A picture held half-way goes before the server does.
  ~AdTagServer() { LetThePictureGo(); }
  std::string Url(std::string_view path) const { return http_.Url(path); }
  // Returns a copy made under the lock, so the test can go through it while server threads go on
  // adding queries.
  std::vector<httplib::Params> TagQueries() {
    std::lock_guard lock(http_.Mutex());
    return tagQueries_;
  }
  // The flag is set under the mutex the provider waits with, so a release between its check and
  // its sleep isn't lost. The flag stays set: a second call, as from the destructor after a test's
  // own, changes nothing, and later slow pictures go through without a wait.
  void LetThePictureGo() {
    {
      std::lock_guard lock(pictureMutex_);
      pictureLetGo_ = true;
    }
    pictureReleased_.notify_all();
  }
  std::vector<httplib::Params> TrackingQueries() {
    std::lock_guard lock(http_.Mutex());
    return trackingQueries_;
  }

  std::string tag;
  bool servePicture = true;

 private:
  std::mutex pictureMutex_;
  std::condition_variable pictureReleased_;
  bool pictureLetGo_ = false;
  std::vector<httplib::Params> tagQueries_;
  std::vector<httplib::Params> trackingQueries_;
  // Declared last and so destroyed first, while the mutex, the condition variable and the lists
  // its handlers use still exist.
  engine::testing::LoopbackServer http_;
};

/// A port on loopback that nothing listens on.
int ClosedPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the zeroed address is 0, which lets the system choose a free one; getsockname then
  // reads back which. The socket never listens and is closed before the number is used, so a
  // connection to it is refused.
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return ntohs(address.sin_port);
}

/// A world with the app's HTTP client, polled once a frame as the app does; it keeps the longest frame.
class AdTagWorld {
 public:
  // The short limits let a stalled or refused request fail well inside StepUntil's default five
  // seconds.
  AdTagWorld() : http(engine::HttpLimits{.connectTimeoutSeconds = 1, .totalTimeoutSeconds = 1.5}) {
    SetAppServices({.http = &http});
  }
  ~AdTagWorld() {
    // The world goes first, so its components are destroyed while the app services are still set
    // and the HTTP client still exists. Clearing the settings keeps one test's ad server from
    // reaching the next.
    world.world.reset();
    ResetAppServices();
    SetAdServiceSettings({});
  }
  // The fields are filled in after the component is added but before any frame runs. That order
  // matters, because the client makes its first fetch in its first frame.
  RIGA::AdTagManager* Client(const std::string& baseUrl, std::shared_ptr<engine::Material> material) {
    auto* client = world->CreateNode("Adv1")->Add<RIGA::AdTagManager>();
    client->BaseUrl = baseUrl;
    client->ZoneId = 7;
    client->Location = "www.example.org";
    client->AdMaterial = std::move(material);
    return client;
  }
  /// Frames until `done` holds or `seconds` of real time pass.
  template <class F>
  bool StepUntil(F done, double seconds = 5) {
    const auto end = SteadyClock::now() + std::chrono::duration<double>(seconds);
    while (SteadyClock::now() < end) {
      const auto start = SteadyClock::now();
      http.Poll();
      world.Step();
      // Only the poll and the step are timed, not the sleep below, so a request that blocked the
      // game's thread would show up here. The sleep gives the server's threads time to work
      // between frames.
      longestFrame = std::max(longestFrame, std::chrono::duration<double>(SteadyClock::now() - start).count());
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  engine::HttpClient http;
  engine::testing::TestWorld world;
  double longestFrame = 0;
};

// The doubled backslash leaves \' in the tag, as inside a quoted script string, and the ampersands
// are written as HTML entities. The client has to undo both: if &amp; stayed as it is, the server
// would see a parameter named "amp;b" instead of "b".
constexpr const char* kTrackingTail = "<img src=\\'{}?a=1&amp;b=2&amp;c=3\\' width=1>";

TEST(AdTags, TheClientAsksTheServerForATagThenShowsItsPictureAndReportsTheImpression) {
  AdTagServer server;
  server.tag = fmt::format("document.write('<a href=\\'http://click.example.org\\'><img src=\\'{}\\'></a>{}');",
                           server.Url("/banner.jpg"), fmt::format(kTrackingTail, server.Url("/track")));
  AdTagWorld game;
  auto material = MaterialOfSize(512, 256);
  RIGA::AdTagManager* client = game.Client(server.Url("/deliver"), material);
  // An error ends the wait too, so a failure is reported with the client's own message instead of
  // as a bare timeout.
  ASSERT_TRUE(game.StepUntil([&] { return material->texture->Width() == 64 || client->ErrorWasThrown(); }));
  EXPECT_FALSE(client->ErrorWasThrown()) << client->ErrorMessage();
  EXPECT_EQ(material->texture->Height(), 32);
  EXPECT_EQ(material->texture->Pixels()[0], 200);

  const auto tags = server.TagQueries();
  ASSERT_EQ(tags.size(), 1u);
  auto value = [](const httplib::Params& params, const std::string& key) {
    auto found = params.find(key);
    return found == params.end() ? std::string("(none)") : found->second;
  };
  EXPECT_EQ(value(tags[0], "zoneid"), "7");
  EXPECT_EQ(value(tags[0], "charset"), "windows-1252");
  EXPECT_EQ(value(tags[0], "loc"), "www.example.org");
  const std::string cb = value(tags[0], "cb");
  EXPECT_FALSE(cb.empty());
  // Finding no character outside the digits means that cb is a plain number.
  EXPECT_EQ(cb.find_first_not_of("0123456789"), std::string::npos) << cb;
  const auto impressions = server.TrackingQueries();
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(value(impressions[0], "b"), "2") << "every &amp; is a plain & in the tracking request";
  EXPECT_EQ(value(impressions[0], "c"), "3");
  EXPECT_EQ(client->Fetches(), 1) << "without polling the client fetches once";
}

TEST(AdTags, TheDownloadsProgressIsTheShareReceivedEachFrameAndThePictureShowsOnceAllOfItIsIn) {
  AdTagServer server;
  server.tag = fmt::format("<img src=\\'{}\\'>{}", server.Url("/slow-banner.jpg"),
                           fmt::format(kTrackingTail, server.Url("/track")));
  AdTagWorld game;
  auto material = MaterialOfSize(512, 256);
  RIGA::AdTagManager* client = game.Client(server.Url("/deliver"), material);
  // The server stops at one half, so the wide range catches the pause, while 0 before the download
  // and 1 after it both fall outside.
  const auto partway = [&] { return client->DownloadProgress() > 0.2f && client->DownloadProgress() < 0.9f; };
  ASSERT_TRUE(game.StepUntil([&] { return partway() || client->ErrorWasThrown(); }));
  EXPECT_FALSE(client->ErrorWasThrown()) << client->ErrorMessage();
  // Half the picture is in: the progress says so while frames go on, and the billboard still shows its own.
  game.StepUntil([] { return false; }, 0.2);
  EXPECT_NEAR(client->DownloadProgress(), 0.5f, 0.05f);
  EXPECT_EQ(material->texture->Width(), 512);
  EXPECT_LT(game.longestFrame, 0.1) << "a frame waited for the picture";

  server.LetThePictureGo();
  ASSERT_TRUE(game.StepUntil([&] { return material->texture->Width() == 64 || client->ErrorWasThrown(); }));
  EXPECT_FALSE(client->ErrorWasThrown()) << client->ErrorMessage();
  EXPECT_EQ(server.TrackingQueries().size(), 1u) << "the impression is reported before the picture is shown";
  EXPECT_EQ(client->DownloadProgress(), 1);
}

TEST(AdTags, EveryBadAnswerEndsInAnErrorAndTheBillboardKeepsItsPicture) {
  AdTagServer server;
  const std::string tracking = fmt::format(kTrackingTail, server.Url("/track"));
  struct Case {
    const char* what;
    std::string baseUrl;
    std::string tag;
    bool picture;
    const char* message;
  };
  // Each tag fails at a different step. "no http" gets past the jpg check despite its capitals,
  // and the http in its tracking part doesn't count because it comes after the picture. "a local
  // file" has http inside its path, so the address cut out is "http/banner.jpg", which names no
  // server, and the failure comes only when the picture is fetched.
  const Case cases[] = {
      {"junk", server.Url("/deliver"), "\x01\x02 no markers at all", true, "ExtractImageUrl: jpg token not found."},
      {"empty", server.Url("/deliver"), "", true, "GetAdImage: Invalid response from server."},
      {"no http", server.Url("/deliver"), "<img src=\\'banner.JPG\\'>" + tracking, true,
       "ExtractImageUrl: http token not found."},
      {"no tracking", server.Url("/deliver"), "<img src=\\'" + server.Url("/banner.jpg") + "\\'>", true,
       "ExtractImageUrl: tracking img-tag not found."},
      {"a local file", server.Url("/deliver"), "<img src=\\'file:///etc/http/banner.jpg\\'>" + tracking, true,
       "GetAdImage: Error getting Image."},
      {"picture missing", server.Url("/deliver"), "<img src=\\'" + server.Url("/banner.jpg") + "\\'>" + tracking, false,
       "GetAdImage: Error getting Image."},
      {"refused", fmt::format("http://127.0.0.1:{}/deliver", ClosedPort()), "", true,
       "GetAdImage: Error getting image for zone 7."},
      {"stall", server.Url("/stall"), "", true, "GetAdImage: Error getting image for zone 7."},
      {"not a web address", "file:///etc/passwd", "", true, "GetAdImage: Error getting image for zone 7."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.tag = c.tag;
    server.servePicture = c.picture;
    // A new world for each case starts the error state and the longest frame afresh. The server is
    // shared, so the check after the loop covers the tracking requests of all the cases together.
    AdTagWorld game;
    auto material = MaterialOfSize(512, 256);
    const engine::Texture* own = material->texture.get();
    RIGA::AdTagManager* client = game.Client(c.baseUrl, material);
    ASSERT_TRUE(game.StepUntil([&] { return client->ErrorWasThrown(); }));
    // Only the start is compared, which leaves room for details after the fixed text.
    EXPECT_TRUE(client->ErrorMessage().starts_with(c.message)) << client->ErrorMessage();
    EXPECT_EQ(material->texture.get(), own);
    // A frame that waited for the stalled answer would last about as long as the 1.5-second
    // timeout, far over this bound.
    EXPECT_LT(game.longestFrame, 0.25) << "a request never holds a frame";
  }
  EXPECT_TRUE(server.TrackingQueries().empty()) << "no impression is reported for a picture not shown";
}

TEST(AdTags, ThePictureAddressEndsAtTheFirstJpgAndStartsAtItsLastHttp) {
  struct Case {
    const char* tag;
    const char* image;
    const char* tracking;
  };
  // In the second case two addresses stand before the first .jpg and the later one wins; the .jpg
  // after the tracking tag is ignored, and the tag is found in capitals. In the third the tracking
  // address has no closing quote, so the picture found before it is dropped as well.
  const Case cases[] = {
      {"<img src=\\'http://a.example/PIC.JPG\\'><img src=\\'http://t.example/t?x=1\\'>", "http://a.example/PIC.JPG",
       "http://t.example/t?x=1"},
      {"http://x.example/ http://a.example/1.jpg <IMG SRC=\\'http://t.example/t\\'> http://b.example/2.jpg",
       "http://a.example/1.jpg", "http://t.example/t"},
      {"http://a.example/1.jpg img src=\\'http://t.example/never-closed", "", ""},
  };
  engine::testing::TestWorld world;
  auto* client = world->CreateNode("Adv1")->Add<RIGA::AdTagManager>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Both outputs start with old text, so the last case shows that a failed extraction empties
    // them instead of leaving them untouched.
    std::string image = "stale";
    std::string tracking = "stale";
    client->ExtractImageUrl(c.tag, image, tracking);
    EXPECT_EQ(image, c.image);
    EXPECT_EQ(tracking, c.tracking);
  }
  EXPECT_TRUE(RIGA::IsWebAddress("HTTPS://a.example/x.jpg"));
  EXPECT_FALSE(RIGA::IsWebAddress("file:///a/x.jpg"));
  EXPECT_FALSE(RIGA::IsWebAddress("ftp://a.example/x.jpg"));
  // A scheme with no host behind it isn't enough.
  EXPECT_FALSE(RIGA::IsWebAddress("http://"));
}

TEST(AdTags, APollingClientFetchesAtItsFirstFrameThenEveryPeriod) {
  AdTagWorld game;
  RIGA::AdTagManager* client = game.Client("", nullptr);
  client->EnablePolling = true;
  client->PollTime = 120;
  // Frames of 1/20 s, so that each is counted whole.
  game.world.Step(1, 0.05);
  EXPECT_EQ(client->Fetches(), 1);
  // With the first frame this makes 2,381 frames, or 119.05 s, just short of the 120 s period. The
  // next 25 frames reach 120.3 s and the second fetch; another 2,400 reach 240.3 s and the third.
  game.world.Step(119 * 20, 0.05);
  EXPECT_EQ(client->Fetches(), 1);
  game.world.Step(25, 0.05);
  EXPECT_EQ(client->Fetches(), 2);
  game.world.Step(120 * 20, 0.05);
  EXPECT_EQ(client->Fetches(), 3);
  // The fetch count still rises with an empty address: it counts attempts, not requests sent.
  EXPECT_TRUE(client->ErrorWasThrown()) << "with no server set nothing is requested";
}

TEST(SponsorTextures, PreparedCopiesGetOneClientEachAndBillboardsShareThemInTurn) {
  engine::testing::TestWorld world;
  // Names ending in .invalid are reserved and never resolve, so this test can't reach a real
  // server.
  SetAdServiceSettings({.adTagServerAddress = "http://ads.invalid/deliver"});
  engine::Node* managers = world->CreateNode("Sponsors");
  auto* textures = managers->Add<ExternalTexturesManager>();
  textures->enableReloadedSDK = true;
  textures->preloadReloadedADV = true;
  // One definition with a maximum of three has to yield three prepared materials, each with its
  // own client. Its address is left empty on purpose, so that the one from the settings is used.
  textures->reloadedImages.push_back({.description = "512x256",
                                      .baseURL = "",
                                      .zoneId = 12,
                                      .location = "road",
                                      .billboardMaxNum = 3,
                                      .sourceMaterial = MaterialOfSize(512, 256)});
  // Billboards: two with renderers, one without, which is skipped.
  std::vector<engine::MeshRenderer*> renderers;
  for (const char* tag : {"Sponsor", "Sponsor2", "Sponsor3", "Sponsor"}) {
    engine::Node* billboard = world->CreateNode("Billboard");
    billboard->SetTag(engine::Name(tag));
    // Renderers are collected in creation order and "Sponsor3" adds none, so index 0 is the first
    // "Sponsor", 1 is "Sponsor2" and 2 is the second "Sponsor". Materials are given out in tag
    // order instead, which is why material 1 is expected on renderer 2 and material 2 on renderer
    // 1.
    if (std::string_view(tag) != "Sponsor3") renderers.push_back(billboard->Add<engine::MeshRenderer>());
  }
  world.Step();
  textures->PreloadReloadedTextures();
  world.Step(2);
  ASSERT_EQ(textures->preloadedMaterial.size(), 3u);
  // The third material is "sponsor2", counted from zero, while the client nodes below are counted
  // from "Adv1".
  EXPECT_EQ(textures->MaterialName(*textures->preloadedMaterial[2]), "sponsor2");
  engine::Node* root = textures->ParentObject();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "ReloadedObjects");
  EXPECT_TRUE(root->Persistent());
  ASSERT_EQ(root->Children().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const engine::Node* child = root->Children()[i];
    EXPECT_EQ(child->GetName(), fmt::format("Adv{}", i + 1));
    const auto* client = child->Get<RIGA::AdTagManager>();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->ZoneId, 12);
    EXPECT_EQ(client->AdMaterial, textures->preloadedMaterial[i]);
    EXPECT_EQ(client->BaseUrl, "http://ads.invalid/deliver") << "an empty address takes the settings' server";
  }
  textures->OnLevelStarted();
  // Tag order: the two "Sponsor" billboards, then "Sponsor2".
  EXPECT_EQ(renderers[0]->materials, std::vector{textures->preloadedMaterial[0]});
  EXPECT_EQ(renderers[2]->materials, std::vector{textures->preloadedMaterial[1]});
  EXPECT_EQ(renderers[1]->materials, std::vector{textures->preloadedMaterial[2]});
  SetAdServiceSettings({});
}

// The pictures are read from the game's data folder; one that lies only in the folder around it is not read.
TEST(SponsorTextures, TheListedPicturesReplaceTheirMaterialsAndAMissingOneKeepsItsOwn) {
  // The process id keeps test runs at the same time out of each other's folders.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / fmt::format("sponsors_{}", getpid());
  std::filesystem::create_directories(folder / "data");
  {
    // The same valid picture is written inside the data folder and beside it, so only its place
    // can keep "beside.png" from being loaded.
    const std::vector<uint8_t> bytes = PictureBytes(16, 8, 90);
    for (const auto& path : {folder / "data" / "sponsor1.png", folder / "beside.png"}) {
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
  KVX::Core::CoreUtils::SetApplicationDataPath((folder / "data").string());
  engine::testing::TestWorld world;
  auto* textures = world->CreateNode("Sponsors")->Add<ExternalTexturesManager>();
  auto found = MaterialOfSize(4, 4);
  auto missing = MaterialOfSize(4, 4);
  auto outside = MaterialOfSize(4, 4);
  const engine::Texture* own = missing->texture.get();
  const engine::Texture* outsideOwn = outside->texture.get();
  // The third entry has a picture but no material to put it on; it has to be passed over without
  // stopping the list. The two materials that must stay as they were are compared by texture
  // pointer, since a size check alone would miss a replacement of equal size.
  textures->texturesList = {
      {"sponsor1.png", found}, {"nowhere.png", missing}, {"sponsor1.png", nullptr}, {"beside.png", outside}};
  world.Step(8);
  EXPECT_TRUE(textures->isReady);
  EXPECT_EQ(found->texture->Width(), 16);
  EXPECT_EQ(found->texture->Pixels()[0], 90);
  EXPECT_EQ(missing->texture.get(), own);
  EXPECT_EQ(outside->texture.get(), outsideOwn) << "nothing is read from outside the data folder";
  // With no prepared materials and no definitions, the level's start and the material search do nothing harmful.
  textures->OnLevelStarted();
  textures->FillMaterialList();
  world.Step(2);
  EXPECT_TRUE(textures->materialList.empty());
  // The path isn't tied to this world, so it is cleared before the folder it names is deleted.
  KVX::Core::CoreUtils::SetApplicationDataPath("");
  std::filesystem::remove_all(folder);
}

// The object that holds the ad tag clients outlives a scene change; objects without the keeper do not.
TEST(AdvRootBehaviour, KeepsItsObjectAndItsChildrenThroughASceneLoad) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / fmt::format("torvane-adv-root-{}", ::getpid());
  std::filesystem::create_directories(folder / "scenes");
  std::ofstream(folder / "scenes" / "next.xml") << "<scene><node name=\"Next\"/></scene>";
  {
    // The inner scope destroys the world before its folder is removed.
    engine::testing::TestWorld world(folder.string());
    engine::Node* root = world->CreateNode("ReloadedObjects");
    root->Add<RIGA::AdvRootBehaviour>();
    // The child has no keeper of its own and must survive through its parent, while the billboard
    // outside that parent shows that the scene load does remove ordinary nodes.
    engine::Node* client = world->CreateNode("Adv1", root);
    world->CreateNode("Billboard");
    world.Step();
    ASSERT_TRUE(world->LoadSceneNow("next").Ok());
    world.Step();
    // The pointers are compared, so a new node of the same name wouldn't pass for the kept one.
    EXPECT_EQ(world->Find("ReloadedObjects"), root);
    EXPECT_EQ(world->Find("Adv1"), client);
    EXPECT_EQ(world->Find("Billboard"), nullptr);
    EXPECT_NE(world->Find("Next"), nullptr);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
