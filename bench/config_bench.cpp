/*
 * Times parsing the game's configuration and its translations together, on text loaded from disk
 * once before the timed loop.
 */
#include "game/config/data/configuration_data.h"
#include "game/config/locale/translations.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened gives an empty string, which the caller must check; the fallback
// folder is relative to the working directory.
std::string BuiltInFile(const char* name) {
  const char* content = std::getenv("TORVANE_CONTENT");
  std::ifstream in(std::string(content ? content : "build/release/content") + "/config/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Both built-in files are read before the first frame; the budget for the two together is 10 ms.
void BM_ParseBuiltInConfiguration(benchmark::State& state) {
  const std::string config = BuiltInFile("config.xml");
  const std::string texts = BuiltInFile("translations.xml");
  // An empty text would time parsing nothing, so either one missing ends the run.
  if (config.empty() || texts.empty()) {
    state.SkipWithError("the baked content/config files are missing; set TORVANE_CONTENT");
    return;
  }
  for (auto _ : state) {
    auto parsedConfig = torvane::ParseConfiguration(config);
    auto parsedTexts = torvane::Translations::Parse(texts);
    // Keeps the compiler from dropping a parse whose result is unused.
    benchmark::DoNotOptimize(parsedConfig);
    benchmark::DoNotOptimize(parsedTexts);
  }
}
BENCHMARK(BM_ParseBuiltInConfiguration)->Unit(benchmark::kMillisecond);

}  // namespace
