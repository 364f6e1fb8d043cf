/*
 * Plays a social network within the process. Most calls work out their answer at once and pass it
 * to Later; Poll, meant to run once a frame, counts the frames down and delivers what is due, so
 * callbacks do not run inside the call that asked. The logged-in flag decides what GraphGet and
 * the token getters return, and it is the only state written to the file. People come from fixed
 * tables, and their pictures are drawn from a hash of the id.
 */
#include "platform/local_social_network.h"

#include "engine/base/log.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string_view>

namespace platform {
namespace {

constexpr std::string_view kPlayerId = "local-player";
constexpr std::string_view kPlayerName = "Local Driver";
constexpr std::string_view kToken = "local-social-session";

struct Person {
  std::string_view id;
  std::string_view name;
};

// The first rivals of the local cloud backend, by their linked ids and names.
constexpr std::array kFriends{
    Person{"local-rival-01", "Mara Quell"},  Person{"local-rival-02", "Dex Halloran"},
    Person{"local-rival-04", "Oskar Venn"},  Person{"local-rival-05", "Lina Marsh"},
    Person{"local-rival-07", "Ravi Okafor"},
};

constexpr std::array kInvitable{
    Person{"local-invite-01", "Amber Tollis"}, Person{"local-invite-02", "Bruno Esk"},
    Person{"local-invite-03", "Cleo Varga"},   Person{"local-invite-04", "Darius Penn"},
    Person{"local-invite-05", "Elsa Morrow"},  Person{"local-invite-06", "Finn Aldana"},
    Person{"local-invite-07", "Greta Solis"},  Person{"local-invite-08", "Hana Ikeda"},
    Person{"local-invite-09", "Ivo Brandis"},  Person{"local-invite-10", "Jonah Reyes"},
};

// The address continues after the base as "local-invite-01/picture?width=58&height=58".
// FetchPicture takes the id back out of it, so the id has to come first and end at a slash.
std::string PictureAddress(std::string_view id) {
  return fmt::format("{}{}/picture?width={}&height={}", LocalSocialNetwork::kPictureBase, id,
                     LocalSocialNetwork::kPictureSize, LocalSocialNetwork::kPictureSize);
}

// The flag picks the table as well as the shape: with pictures it lists the people to invite,
// without them the friends.
engine::Json PeopleList(bool withPictures) {
  engine::Json data = engine::Json::Array();
  auto add = [&](const Person& person) {
    engine::Json entry = engine::Json::Object({{"id", person.id}, {"name", person.name}});
    if (withPictures) {
      entry.Set("picture",
                engine::Json::Object({{"data", engine::Json::Object({{"url", PictureAddress(person.id)}})}}));
    }
    data.Push(std::move(entry));
  };
  if (withPictures) {
    for (const Person& person : kInvitable) add(person);
  } else {
    for (const Person& person : kFriends) add(person);
  }
  return engine::Json::Object({{"data", std::move(data)}});
}

}  // namespace

LocalSocialNetwork::LocalSocialNetwork(std::string file) : file_(std::move(file)) {
  if (file_.empty()) return;
  std::ifstream in(file_);
  std::string line;
  // Only a first line of exactly "logged_in" counts; a missing, empty or different file means
  // logged out.
  loggedIn_ = std::getline(in, line) && line == "logged_in";
}

void LocalSocialNetwork::Save() const {
  if (file_.empty()) return;
  std::ofstream out(file_, std::ios::trunc);
  out << (loggedIn_ ? "logged_in" : "logged_out") << '\n';
  if (!out) engine::Log::Warning("The local social network could not save its state");
}

// A count of 1 is delivered by the next Poll, and so is anything lower.
void LocalSocialNetwork::Later(std::function<void()> deliver, int frames) {
  pending_.push_back({frames, std::move(deliver)});
}

void LocalSocialNetwork::Poll() {
  std::vector<std::function<void()>> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // A log-in queued with 3 frames counts 2, 1, 0 and is delivered by the third Poll.
    if (--it->frames <= 0) {
      // Moved out before any callback runs: a callback that asks again appends to pending_, which
      // would invalidate the iterator of this loop.
      due.push_back(std::move(it->deliver));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Answers may ask again; those wait for the next poll.
  for (auto& deliver : due) deliver();
}

// The second callback is not kept, so nothing reports the game being hidden or shown.
void LocalSocialNetwork::Initialize(std::function<void()> initComplete, std::function<void(bool)> /*gameShown*/) {
  Later(std::move(initComplete));
}

std::string LocalSocialNetwork::TokenUserId() const { return loggedIn_ ? std::string(kPlayerId) : std::string(); }
std::string LocalSocialNetwork::TokenText() const { return loggedIn_ ? std::string(kToken) : std::string(); }

void LocalSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& /*permissions*/,
                                                  std::function<void(const SocialLoginAnswer&)> answer) {
  ++loginDialogs_;
  // The flag changes when the answer is delivered, not when the dialog opens. It is set and saved
  // before the callback, which therefore already finds the player logged in. Capturing `this`
  // works because the queue belongs to this object and goes with it.
  Later(
      [this, answer = std::move(answer)] {
        loggedIn_ = true;
        Save();
        answer({});
      },
      kLoginFrames);
}

// The log-in state is read at the time of the call. The finished reply then waits for the next
// Poll, and a log-out in between does not alter it.
void LocalSocialNetwork::GraphGet(const std::string& path, std::function<void(const SocialGraphAnswer&)> answer) {
  SocialGraphAnswer reply;
  if (!loggedIn_) {
    reply.error = "not logged in";
  } else if (path == "/me") {
    reply.result = engine::Json::Object({{"id", kPlayerId}, {"name", kPlayerName}, {"locale", "en_GB"}});
  } else if (path.starts_with("/me/picture")) {
    reply.image = DrawAvatar(std::string(kPlayerId));
  } else if (path == "/me/friends") {
    reply.result = PeopleList(false);
  } else if (path == "/me/invitable_friends") {
    reply.result = PeopleList(true);
  } else {
    reply.error = "unknown path " + path;
  }
  Later([answer = std::move(answer), reply = std::move(reply)] { answer(reply); });
}

void LocalSocialNetwork::ShareFeed(const SocialFeedStory& story, std::function<void(const std::string&)> answer) {
  engine::Log::Info("Local social network: story \"{}\" kept on this machine", story.linkDescription);
  // An empty text means that no error occurred.
  Later([answer = std::move(answer)] { answer(""); });
}

void LocalSocialNetwork::SendAppRequest(const SocialAppRequest& request,
                                        std::function<void(const std::optional<engine::Json>&)> answer) {
  engine::Json to = engine::Json::Array();
  for (const std::string& id : request.to) to.Push(id);
  // Request numbers start at 1 in each run and are not saved. The recipients are handed back as
  // they were given.
  engine::Json result =
      engine::Json::Object({{"request", fmt::format("local-request-{}", ++requests_)}, {"to", std::move(to)}});
  Later([answer = std::move(answer), result = std::move(result)] { answer(result); });
}

// Takes effect at once, unlike the log-in, and has no callback.
void LocalSocialNetwork::LogOut() {
  loggedIn_ = false;
  Save();
}

void LocalSocialNetwork::LogAppEvent(const std::string& name, const engine::Json& /*parameters*/) {
  engine::Log::Info("Local social network: event {}", name);
}

void LocalSocialNetwork::FetchPicture(const std::string& address,
                                      std::function<void(const std::string&, std::optional<engine::Image>)> answer) {
  const std::string_view base = kPictureBase;
  if (!address.starts_with(base)) {
    Later([answer = std::move(answer)] { answer("only local pictures are served", std::nullopt); });
    return;
  }
  std::string id = address.substr(base.size());
  // Keeps what comes before the first slash. Without a slash, find returns npos and the whole text
  // is the id.
  id = id.substr(0, id.find('/'));
  Later([answer = std::move(answer), id = std::move(id)] { answer("", DrawAvatar(id)); });
}

// The same id gives the same picture in every run, as everything below derives from its
// characters.
engine::Image LocalSocialNetwork::DrawAvatar(const std::string& id) {
  // Every id gets its own mix of backdrop, shirt, skin and hair from small palettes, so that a list of friends reads
  // as different people.
  static constexpr std::array<engine::Color, 8> kBackdrops{{{0.23f, 0.55f, 0.93f, 1},
                                                            {0.96f, 0.55f, 0.2f, 1},
                                                            {0.35f, 0.78f, 0.42f, 1},
                                                            {0.85f, 0.3f, 0.45f, 1},
                                                            {0.6f, 0.42f, 0.9f, 1},
                                                            {0.16f, 0.72f, 0.75f, 1},
                                                            {0.98f, 0.78f, 0.22f, 1},
                                                            {0.45f, 0.5f, 0.62f, 1}}};
  static constexpr std::array<engine::Color, 5> kShirts{{{0.12f, 0.16f, 0.3f, 1},
                                                         {0.9f, 0.9f, 0.92f, 1},
                                                         {0.75f, 0.15f, 0.18f, 1},
                                                         {0.1f, 0.45f, 0.3f, 1},
                                                         {0.95f, 0.6f, 0.1f, 1}}};
  static constexpr std::array<engine::Color, 4> kSkins{
      {{0.98f, 0.85f, 0.72f, 1}, {0.88f, 0.68f, 0.5f, 1}, {0.66f, 0.46f, 0.3f, 1}, {0.42f, 0.28f, 0.18f, 1}}};
  static constexpr std::array<engine::Color, 4> kHair{
      {{0.15f, 0.1f, 0.07f, 1}, {0.45f, 0.27f, 0.12f, 1}, {0.9f, 0.75f, 0.4f, 1}, {0.7f, 0.2f, 0.1f, 1}}};
  uint32_t hash = 2166136261u;
  // FNV-1a over the bytes. Unsigned overflow wraps as intended, and the cast stops a negative char
  // from being sign-extended into the upper bits.
  for (char c : id) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  // Folds high bits into the low ones, because the backdrop's remainder by 8 sees only the lowest
  // three.
  hash ^= hash >> 13;
  // The divisors are the running products of the palette sizes: 8, 8*5 = 40, 40*4 = 160, 160*4 =
  // 640. Each choice thus uses a different part of the hash, and a resized palette needs the later
  // divisors changed. A hash of 1000 gives backdrop 0, shirt 0, skin 1, hair 2 and full hair.
  const engine::Color back = kBackdrops[hash % kBackdrops.size()];
  const engine::Color shirt = kShirts[(hash / 8) % kShirts.size()];
  const engine::Color skin = kSkins[(hash / 40) % kSkins.size()];
  const engine::Color hair = kHair[(hash / 160) % kHair.size()];
  const bool fullHair = (hash / 640) % 2 == 1;
  // Row 0 is the top: the head sits above the shoulders.
  auto colorAt = [&](float px, float py) {
    // Coordinates run from 0 to 1 across the picture. Dividing x by 0.9 narrows the head, and by
    // 1.3 widens the shoulders. Their centre lies below the bottom edge at 1.05, so only the top
    // of the curve shows, from about 0.67 down.
    const float head = std::hypot((px - 0.5f) / 0.9f, py - 0.4f);
    const float shoulders = std::hypot((px - 0.5f) / 1.3f, py - 1.05f);
    // Hair is tested first and reaches a little further out (0.2) than the face (0.18), so it
    // frames the top of the head. Full hair comes down to 0.33 instead of 0.3.
    if (head < 0.2f && py < (fullHair ? 0.33f : 0.3f)) return hair;
    if (head < 0.18f) return skin;
    return shoulders < 0.38f ? shirt : back;
  };
  // Four by four samples a pixel smooth the edges, so the picture stays clean when a row shows it larger.
  constexpr int kSamples = 4;
  engine::Image image(kPictureSize, kPictureSize);
  const float size = kPictureSize;
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      engine::Vec4 sum(0);
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of a 4 by 4 grid within the pixel, at 0.125, 0.375, 0.625
          // and 0.875.
          sum += colorAt((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / size,
                         (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / size)
                     .ToVec4();
        }
      }
      // The average of the 16 samples. Every palette colour has alpha 1, so edges blend colours
      // and the picture stays opaque.
      sum /= static_cast<float>(kSamples * kSamples);
      image.SetPixel(x, y, engine::Color(sum.x, sum.y, sum.z, sum.w));
    }
  }
  return image;
}

}  // namespace platform
