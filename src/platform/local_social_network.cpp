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

std::string PictureAddress(std::string_view id) {
  return fmt::format("{}{}/picture?width={}&height={}", LocalSocialNetwork::kPictureBase, id,
                     LocalSocialNetwork::kPictureSize, LocalSocialNetwork::kPictureSize);
}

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
  loggedIn_ = std::getline(in, line) && line == "logged_in";
}

void LocalSocialNetwork::Save() const {
  if (file_.empty()) return;
  std::ofstream out(file_, std::ios::trunc);
  out << (loggedIn_ ? "logged_in" : "logged_out") << '\n';
  if (!out) engine::Log::Warning("The local social network could not save its state");
}

void LocalSocialNetwork::Later(std::function<void()> deliver, int frames) {
  pending_.push_back({frames, std::move(deliver)});
}

void LocalSocialNetwork::Poll() {
  std::vector<std::function<void()>> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (--it->frames <= 0) {
      due.push_back(std::move(it->deliver));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Answers may ask again; those wait for the next poll.
  for (auto& deliver : due) deliver();
}

void LocalSocialNetwork::Initialize(std::function<void()> initComplete, std::function<void(bool)> /*gameShown*/) {
  Later(std::move(initComplete));
}

std::string LocalSocialNetwork::TokenUserId() const { return loggedIn_ ? std::string(kPlayerId) : std::string(); }
std::string LocalSocialNetwork::TokenText() const { return loggedIn_ ? std::string(kToken) : std::string(); }

void LocalSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& /*permissions*/,
                                                  std::function<void(const SocialLoginAnswer&)> answer) {
  Later(
      [this, answer = std::move(answer)] {
        loggedIn_ = true;
        Save();
        answer({});
      },
      kLoginFrames);
}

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
  Later([answer = std::move(answer)] { answer(""); });
}

void LocalSocialNetwork::SendAppRequest(const SocialAppRequest& request,
                                        std::function<void(const std::optional<engine::Json>&)> answer) {
  engine::Json to = engine::Json::Array();
  for (const std::string& id : request.to) to.Push(id);
  engine::Json result =
      engine::Json::Object({{"request", fmt::format("local-request-{}", ++requests_)}, {"to", std::move(to)}});
  Later([answer = std::move(answer), result = std::move(result)] { answer(result); });
}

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
  id = id.substr(0, id.find('/'));
  Later([answer = std::move(answer), id = std::move(id)] { answer("", DrawAvatar(id)); });
}

engine::Image LocalSocialNetwork::DrawAvatar(const std::string& id) {
  uint32_t hash = 2166136261u;
  for (char c : id) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  const float hue = static_cast<float>(hash % 360) / 60.0f;
  auto channel = [&](float offset) {
    const float k = std::fmod(offset + hue, 6.0f);
    return 1.0f - std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
  };
  const engine::Color back{0.35f + 0.45f * channel(5), 0.35f + 0.45f * channel(3), 0.35f + 0.45f * channel(1), 1};
  const engine::Color figure{0.96f, 0.94f, 0.9f, 1};
  engine::Image image(kPictureSize, kPictureSize);
  const float size = kPictureSize;
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      const float px = (static_cast<float>(x) + 0.5f) / size;
      const float py = (static_cast<float>(y) + 0.5f) / size;
      const float head = std::hypot(px - 0.5f, py - 0.38f);
      const float shoulders = std::hypot((px - 0.5f) / 1.25f, py - 1.02f);
      image.SetPixel(x, y, head < 0.18f || shoulders < 0.36f ? figure : back);
    }
  }
  return image;
}

}  // namespace platform
