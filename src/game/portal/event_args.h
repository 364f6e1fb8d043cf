#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace com::pellora {

/// The pool numbers that the hub runs its updatable objects in.
namespace UpdatePoolId {
inline constexpr int32_t NONE = -1;
inline constexpr int32_t UPDATE = 0;
inline constexpr int32_t LATE_UPDATE = 1;
/// Run once the frame has been drawn.
inline constexpr int32_t END_OF_FRAME = 2;
}  // namespace UpdatePoolId

/// The argument of an event that carries nothing.
struct EventArgs {
  virtual ~EventArgs() = default;
};

class UpdateEventArgs : public EventArgs {
 public:
  explicit UpdateEventArgs(int32_t pool) : _requestedUpdatePool(pool) {}
  int32_t RequestedUpdatePool() const { return _requestedUpdatePool; }

 private:
  int32_t _requestedUpdatePool;
};

class MessageEventArgs : public EventArgs {
 public:
  explicit MessageEventArgs(std::string message) : _message(std::move(message)) {}
  const std::string& Message() const { return _message; }

 private:
  std::string _message;
};

class FailedEventArgs : public MessageEventArgs {
 public:
  FailedEventArgs(int32_t code, std::string message) : MessageEventArgs(std::move(message)), _code(code) {}
  int32_t Code() const { return _code; }

 private:
  int32_t _code;
};

/// A notice that no route knows: its id and its payload.
class UndefinedEventArgs : public EventArgs {
 public:
  UndefinedEventArgs(std::string noticeId, std::string json) : _noticeID(std::move(noticeId)), _json(std::move(json)) {}
  const std::string& NoticeID() const { return _noticeID; }
  const std::string& Json() const { return _json; }

 private:
  std::string _noticeID;
  std::string _json;
};

}  // namespace com::pellora
