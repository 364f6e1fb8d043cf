/*
 * Cuts the picture and tracking addresses out of an ad tag by plain text search, without parsing
 * the markup. The first ".jpg" splits the tag: the picture is looked for before it and the
 * tracking pixel after it.
 */
#include "game/services/ad_tag_text.h"

#include <cctype>

namespace RIGA {
size_t FindIgnoringCase(std::string_view text, std::string_view needle) {
  // Keeps a needle longer than the text out of the loop. An empty needle passes and is found at 0.
  if (needle.size() > text.size()) return std::string_view::npos;
  for (size_t i = 0; i + needle.size() <= text.size(); ++i) {
    bool same = true;
    for (size_t j = 0; j < needle.size() && same; ++j) {
      // The casts matter because std::tolower is undefined for negative values, which a plain char
      // can hold for bytes above 127.
      same =
          std::tolower(static_cast<unsigned char>(text[i + j])) == std::tolower(static_cast<unsigned char>(needle[j]));
    }
    if (same) return i;
  }
  return std::string_view::npos;
}

engine::Result<AdTagAddresses> ReadAdTag(std::string_view tag) {
  using Read = engine::Result<AdTagAddresses>;
  const size_t jpg = FindIgnoringCase(tag, ".jpg");
  if (jpg == std::string_view::npos) return Read::Failure("ExtractImageUrl: jpg token not found.");
  const std::string_view head = tag.substr(0, jpg + 4);
  const std::string_view tail = tag.substr(jpg + 4);
  // Searching backwards takes the last "http" before ".jpg", so a click link earlier in the tag is
  // not mistaken for the picture. Unlike the other two tokens, this one must be lower case.
  const size_t http = head.rfind("http");
  if (http == std::string_view::npos) return Read::Failure("ExtractImageUrl: http token not found.");
  // The backslash is part of the searched text: the tag carries its quotes escaped, as inside a
  // script string. The marker is 10 characters long, so one found at 3 puts the address start at
  // 13.
  constexpr std::string_view kMarker = "img src=\\'";
  const size_t marker = FindIgnoringCase(tail, kMarker);
  if (marker == std::string_view::npos) return Read::Failure("ExtractImageUrl: tracking img-tag not found.");
  const size_t start = marker + kMarker.size();
  const size_t end = tail.find("\\'", start);
  if (end == std::string_view::npos) {
    return Read::Failure("ExtractImageUrl: the tracking address has no closing quote.");
  }
  return AdTagAddresses{std::string(head.substr(http)), std::string(tail.substr(start, end - start))};
}

}  // namespace RIGA
