#pragma once

#include "engine/base/result.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class JavaObject;

/// One argument of a call to the Android side: a text, a boolean or an object made there.
using JavaValue = std::variant<std::string, bool, const JavaObject*>;

/// A handle on one object made on the Android side, released when it is destroyed.
class JavaObject {
 public:
  virtual ~JavaObject() = default;
  /// Calls a method of the object whose result is not read.
  virtual engine::Status CallVoid(const std::string& method, const std::vector<JavaValue>& arguments) = 0;
};

/// A handle on one class of the Android side, released when it is destroyed.
class JavaClass {
 public:
  virtual ~JavaClass() = default;
  /// Calls a static method that returns nothing, with no argument or one text argument.
  virtual engine::Status CallStaticVoid(const std::string& method, const std::optional<std::string>& argument) = 0;
  /// Calls a static method that returns nothing, with the arguments in order.
  virtual engine::Status CallStatic(const std::string& method, const std::vector<JavaValue>& arguments) = 0;
};

/// The Android side's Java classes, reached by name. Their answers do not come back through here: the Java side
/// sends engine messages by method name, with one text argument, to an object of its choosing.
class JavaBridge {
 public:
  virtual ~JavaBridge() = default;
  /// A handle on the class, or null when there is no such class.
  virtual std::unique_ptr<JavaClass> FindClass(const std::string& className) = 0;
  /// A new object of the class, made with its constructor without arguments, or null when there is no such class.
  virtual std::unique_ptr<JavaObject> NewObject(const std::string& className) = 0;
};

/// A desktop has no Java side: every class is there, every call succeeds and does nothing, and no answer follows.
class LocalJavaBridge final : public JavaBridge {
 public:
  std::unique_ptr<JavaClass> FindClass(const std::string& className) override;
  std::unique_ptr<JavaObject> NewObject(const std::string& className) override;
};

}  // namespace platform
