/*
 * Takes the place of the Java side where there is none: any class or object asked for is handed
 * out as a stub, and calls on it have no effect. Calls on a class are logged with its name, while
 * calls on an object pass silently.
 */
#include "engine/base/log.h"
#include "platform/java_bridge.h"

namespace platform {
namespace {

class LocalJavaClass final : public JavaClass {
 public:
  explicit LocalJavaClass(std::string name) : name_(std::move(name)) {}
  // The argument is left out of the log, and the caller gets a default Status.
  engine::Status CallStaticVoid(const std::string& method, const std::optional<std::string>& /*argument*/) override {
    engine::Log::Info("No Java side: {}.{} does nothing", name_, method);
    return {};
  }
  engine::Status CallStatic(const std::string& method, const std::vector<JavaValue>& /*arguments*/) override {
    engine::Log::Info("No Java side: {}.{} does nothing", name_, method);
    return {};
  }

 private:
  std::string name_;
};

class LocalJavaObject final : public JavaObject {
 public:
  engine::Status CallVoid(const std::string& /*method*/, const std::vector<JavaValue>& /*arguments*/) override {
    return {};
  }
};

}  // namespace

// Any name yields a stub, so a lookup here never comes back null.
std::unique_ptr<JavaClass> LocalJavaBridge::FindClass(const std::string& className) {
  return std::make_unique<LocalJavaClass>(className);
}

std::unique_ptr<JavaObject> LocalJavaBridge::NewObject(const std::string& /*className*/) {
  return std::make_unique<LocalJavaObject>();
}

}  // namespace platform
