/*
 * Drives the local network through Poll, the call that delivers its answers. One test follows a
 * log-in from start-up to a state file that later objects read back; the other requests two
 * pictures and collects both answers from a single Poll.
 */
#include "platform/local_social_network.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

TEST(LocalSocialNetwork, StartsLoggedOutLogsInOnALaterFrameAndRemembersIt) {
  const std::string file = (std::filesystem::temp_directory_path() / "social_state.txt").string();
  {
    // The block destroys this network before another object opens the same file.
    platform::LocalSocialNetwork network(file);
    bool ready = false;
    network.Initialize([&] { ready = true; }, {});
    EXPECT_FALSE(ready);
    network.Poll();
    EXPECT_TRUE(ready);
    EXPECT_FALSE(network.IsLoggedIn());
    bool answered = false;
    network.LogInWithReadPermissions({"user_friends"},
                                     [&](const platform::SocialLoginAnswer& a) { answered = a.error.empty(); });
    network.Poll();
    EXPECT_FALSE(answered);
    // One Poll has already passed without an answer, so the log-in may take up to kLoginFrames + 1
    // polls here.
    for (int i = 0; i < platform::LocalSocialNetwork::kLoginFrames; ++i) network.Poll();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(network.IsLoggedIn());
    EXPECT_FALSE(network.TokenText().empty());
  }
  platform::LocalSocialNetwork again(file);
  EXPECT_TRUE(again.IsLoggedIn());
  again.LogOut();
  // A third object reads the file while the second still lives, so LogOut itself must write. This
  // also leaves the file logged out for the next run, which expects that at its start.
  EXPECT_FALSE(platform::LocalSocialNetwork(file).IsLoggedIn());
}

TEST(LocalSocialNetwork, ServesItsOwnPicturesAndNoOtherAddress) {
  platform::LocalSocialNetwork network;
  std::optional<engine::Image> local;
  std::string remoteError;
  // The expected 58 by 58 size comes from the query of this address.
  network.FetchPicture(network.PictureBaseAddress() + "x/picture?width=58&height=58",
                       [&](const std::string&, std::optional<engine::Image> image) { local = std::move(image); });
  network.FetchPicture("https://example.test/a.png",
                       [&](const std::string& error, std::optional<engine::Image>) { remoteError = error; });
  network.Poll();
  ASSERT_TRUE(local);
  EXPECT_EQ(local->width, 58);
  EXPECT_EQ(local->height, 58);
  EXPECT_FALSE(remoteError.empty());
  EXPECT_NE(platform::LocalSocialNetwork::DrawAvatar("a").rgba, platform::LocalSocialNetwork::DrawAvatar("b").rgba);
}

}  // namespace
