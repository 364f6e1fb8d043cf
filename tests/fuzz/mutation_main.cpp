// A small mutation loop for compilers without libFuzzer: starts from the seed files, then for each run picks a seed
// or an earlier input, changes a few bytes (flip, set, insert, erase, duplicate a span, splice in another seed or one
// of the reader's own tokens) and feeds it to the harness. Seeded, so a run can be repeated exactly.
// Usage: mutate RUNS SEED FILE...     (with FUZZ_SECONDS=N in the environment it also stops after N seconds;
//        FUZZ_MAX_LEN=N cuts inputs to N bytes, 4096 by default)
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s RUNS SEED FILE...\n", argv[0]);
    return 2;
  }
  const long long runs = std::atoll(argv[1]);
  std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
  std::vector<std::string> seeds;
  for (int i = 3; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  const std::vector<std::string> tokens{"<",   ">",  "/>", "</", "=\"", "\"",          "<![CDATA[", "]]>", "<!--",
                                        "-->", "<?", "?>", " ",  "\n",  "<a b=\"1\">", "</a>",      "\0"};
  auto below = [&](size_t n) { return n == 0 ? 0 : static_cast<size_t>(random() % n); };
  const char* seconds = std::getenv("FUZZ_SECONDS");
  const char* longest = std::getenv("FUZZ_MAX_LEN");
  const size_t maxLength = longest ? std::strtoull(longest, nullptr, 10) : 4096;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds ? std::atoll(seconds) : 0);
  // Each seed and kept case once as it is: a finding kept under cases/ fails again until it is mended.
  for (const std::string& seed : seeds)
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
  std::string input;
  long long run = 0;
  for (; run < runs; ++run) {
    if (seconds && (run & 1023) == 0 && std::chrono::steady_clock::now() > deadline) break;
    // Mostly a cut of a seed, so that inputs stay small and near the real format; now and then a whole seed, for
    // formats whose index is at the end (zip); sometimes the last input again.
    if (run % 4 != 0 || input.empty()) {
      const std::string& seed = seeds[below(seeds.size())];
      const size_t from = below(seed.size());
      input = below(8) == 0 ? seed : seed.substr(from, 1 + below(512));
    }
    for (size_t edits = 1 + below(8); edits > 0; --edits) {
      const size_t at = below(input.size() + 1);
      switch (below(7)) {
        case 0:
          if (at < input.size()) input[at] = static_cast<char>(input[at] ^ (1 << below(8)));
          break;
        case 1:
          if (at < input.size()) input[at] = static_cast<char>(random());
          break;
        case 2: input.insert(at, 1, static_cast<char>(random())); break;
        case 3: input.erase(at, below(16)); break;
        case 4: {
          const size_t length = below(32);
          if (at < input.size()) input.insert(at, input.substr(at, length));
          break;
        }
        case 5: input.insert(at, tokens[below(tokens.size())]); break;
        default: {
          const std::string& other = seeds[below(seeds.size())];
          input.insert(at, other.substr(below(other.size()), below(64)));
        }
      }
    }
    if (input.size() > maxLength) input.resize(maxLength);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    if ((run + 1) % 500000 == 0) std::fprintf(stderr, "mutate: %lld runs\n", run + 1);
  }
  std::fprintf(stderr, "mutate: %lld runs, no finding\n", run);
  return 0;
}
