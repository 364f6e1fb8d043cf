#pragma once

#include "engine/io/json.h"
#include "game/portal/event_args.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
struct Image;
}

namespace com::pellora {

/// A text that the page may leave out or give as null.
using OptionalText = std::optional<std::string>;

/// The portal's logged-in user, as the page describes it.
class UserDetails {
 public:
  /// From a JSON object; members that are absent or do not convert keep 0, false or no text.
  explicit UserDetails(const engine::Json& map);

  uint32_t Id() const { return _id; }
  const OptionalText& Email() const { return _email; }
  const OptionalText& Nickname() const { return _nickname; }
  const OptionalText& Location() const { return _location; }
  bool Avatar() const { return _avatar; }
  float WorldRank() const { return _worldRank; }
  uint32_t Friends() const { return _friends; }
  const OptionalText& PlayerPageURL() const { return _playerPageURL; }
  const OptionalText& PlayerAvatarURL() const { return _playerAvatarURL; }
  const OptionalText& SessionId() const { return _sessionid; }
  int32_t UserLevel() const { return _userLevel; }

  /// The 13 values, keyed by their JSON member names; texts that are missing are null.
  engine::Json ToDictionary() const;

 private:
  uint32_t _id = 0;
  OptionalText _email;
  OptionalText _nickname;
  OptionalText _location;
  bool _avatar = false;
  float _worldRank = 0;
  float _starRank = 0;
  uint32_t _challenges = 0;
  uint32_t _friends = 0;
  OptionalText _playerPageURL;
  OptionalText _playerAvatarURL;
  OptionalText _sessionid;
  int32_t _userLevel = 0;
};

class UserDetailsEventArgs : public EventArgs {
 public:
  explicit UserDetailsEventArgs(std::shared_ptr<const com::pellora::UserDetails> details)
      : _userDetails(std::move(details)) {}
  const std::shared_ptr<const com::pellora::UserDetails>& UserDetails() const { return _userDetails; }
  bool UserLoggedIn() const { return _userDetails != nullptr; }

 private:
  std::shared_ptr<const com::pellora::UserDetails> _userDetails;
};

/// One row of a portal highscore table.
class Highscore {
 public:
  /// From a JSON object; each absent member keeps its default and is reported.
  explicit Highscore(const engine::Json& map);

  const std::shared_ptr<const engine::Image>& Avatar() const { return avatar; }
  void SetAvatar(std::shared_ptr<const engine::Image> picture) { avatar = std::move(picture); }
  int32_t Score() const { return _score; }
  const OptionalText& Username() const { return _username; }
  uint32_t UserId() const { return _userId; }
  const OptionalText& Location() const { return _location; }
  const OptionalText& PlayerAvatarURL() const { return _playerAvatarURL; }
  const OptionalText& PlayerPageURL() const { return _playerPageURL; }
  uint32_t Position() const { return _position; }
  float Rank() const { return _rank; }
  void SetRank(float rank) { _rank = rank; }
  bool Registered() const { return _registered; }

 private:
  OptionalText _location = std::string();
  OptionalText _playerAvatarURL = std::string();
  OptionalText _playerPageURL = std::string();
  uint32_t _position = 0;
  float _rank = 0;
  bool _registered = true;
  int32_t _score = 0;
  uint32_t _userId = 0;
  OptionalText _username = std::string();
  std::shared_ptr<const engine::Image> avatar;
};

/// Rows keyed by the answer's member names, in the answer's order.
using HighscoreTable = std::vector<std::pair<std::string, Highscore>>;

class HighscoresEventArgs : public EventArgs {
 public:
  explicit HighscoresEventArgs(HighscoreTable highscores) : _highscores(std::move(highscores)) {}
  const HighscoreTable& Highscores() const { return _highscores; }

 private:
  HighscoreTable _highscores;
};

/// The page's embed variables: its session, geographic code, language and whatever else it hands the game.
class EmbedVariables {
 public:
  /// From a JSON object text; anything else leaves no dictionary and all defaults.
  explicit EmbedVariables(std::string_view text);

  /// The whole answer object, or nothing when the text was no JSON object.
  const std::optional<engine::Json>& Dictionary() const { return _dictionary; }
  const OptionalText& SessionId() const { return _sessionId; }
  const OptionalText& GeoCode() const { return _geoCode; }
  const OptionalText& Language() const { return _language; }
  /// True only for the text "1".
  bool IsWebmasterGame() const { return _isWebmasterGame; }

 private:
  std::optional<engine::Json> _dictionary;
  OptionalText _sessionId = std::string();
  OptionalText _geoCode = std::string();
  OptionalText _language = std::string();
  bool _isWebmasterGame = false;
};

class EmbedVariablesEventArgs : public EventArgs {
 public:
  explicit EmbedVariablesEventArgs(std::shared_ptr<const com::pellora::EmbedVariables> variables)
      : _embedVariables(std::move(variables)) {}
  const com::pellora::EmbedVariables& EmbedVariables() const { return *_embedVariables; }

 private:
  std::shared_ptr<const com::pellora::EmbedVariables> _embedVariables;
};

/// The session and geographic code of the page alone.
class Parameters {
 public:
  explicit Parameters(std::string_view text);

  const std::optional<engine::Json>& Dictionary() const { return _dictionary; }
  const OptionalText& GeoCode() const { return _geoCode; }
  const OptionalText& SessionId() const { return _sessionId; }

 private:
  std::optional<engine::Json> _dictionary;
  OptionalText _geoCode = std::string();
  OptionalText _sessionId = std::string();
};

class ParametersEventArgs : public EventArgs {
 public:
  explicit ParametersEventArgs(std::shared_ptr<const com::pellora::Parameters> parameters)
      : _parameters(std::move(parameters)) {}
  const com::pellora::Parameters& Parameters() const { return *_parameters; }

 private:
  std::shared_ptr<const com::pellora::Parameters> _parameters;
};

}  // namespace com::pellora
