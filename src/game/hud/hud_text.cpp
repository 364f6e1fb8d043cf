/*
 * Writes integers with their digits grouped in threes. The one-argument form only picks the
 * separator and leaves the work to the other.
 */
#include "game/hud/hud_text.h"

#include "game/config/loader/torvane_data_loader.h"
#include "game/ui/shell/ui_root.h"

#include <cstdlib>

namespace hud {

std::string FormatNumber(int64_t value) {
  if (const UIRoot* root = UIRoot::Instance()) return FormatNumber(value, root->separator);
  const std::string separator = LocaleText("num_separator");
  const bool translated = !separator.empty() && separator != "num_separator";
  return FormatNumber(value, translated ? std::string_view(separator) : std::string_view(","));
}

std::string FormatNumber(int64_t value, std::string_view separator) {
  // Unsigned negation also fits the smallest int64_t, whose magnitude no int64_t can hold.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // Built backwards, a digit at a time, with a separator before every third.
  std::string out;
  uint64_t rest = magnitude;
  int count = 0;
  // Runs at least once, so 0 gives "0".
  do {
    if (count > 0 && count % 3 == 0) {
      // Copied in reverse, because the final reversal turns a multi-byte separator round again.
      for (auto c = separator.rbegin(); c != separator.rend(); ++c) out.push_back(*c);
    }
    out.push_back(static_cast<char>('0' + rest % 10));
    rest /= 10;
    ++count;
  } while (rest > 0);
  if (value < 0) out.push_back('-');
  return {out.rbegin(), out.rend()};
}

}  // namespace hud
