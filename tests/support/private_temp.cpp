// Every test program works in a temporary folder of its own, made at its start and removed at its end, so that
// programs running at once (two build folders, or one run beside another) never share a file under fixed names.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

class PrivateTemp {
 public:
  PrivateTemp() {
    const char* base = std::getenv("TMPDIR");
    const std::string pattern = std::string(base && *base ? base : "/tmp") + "/torvane-test-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) return;  // the shared folder then serves, as before
    path_ = name.data();
    // Others may pass through it, as through the shared folder: a test that drops root must reach its own files.
    std::error_code ignored;
    std::filesystem::permissions(
        path_,
        std::filesystem::perms::owner_all | std::filesystem::perms::group_exec | std::filesystem::perms::others_exec,
        ignored);
    setenv("TMPDIR", path_.c_str(), 1);
  }
  ~PrivateTemp() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  PrivateTemp(const PrivateTemp&) = delete;
  PrivateTemp& operator=(const PrivateTemp&) = delete;

 private:
  std::string path_;
};

const PrivateTemp kPrivateTemp;

}  // namespace
