/*
 * Decodes UTF-8 one sequence at a time, maps the code point to its capital and encodes it again
 * only if it changed. Bytes that form no sequence pass through singly.
 */
#include "engine/base/text_case.h"

#include <cstdint>

namespace engine {
namespace {

char32_t UpperOf(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ, not ÷
  if (c == 0xFF) return 0x178;                               // ÿ
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs capital and small, except for a few letters with no capital of their own.
    if (c == 0x131) return U'I';  // dotless i
    if (c == 0x17F) return U'S';  // long s
    if (c == 0x138 || c == 0x149) return c;
    // Here capitals are even and small letters odd, as 0x101 to 0x100; in the ranges of the next
    // line it is the reverse, as 0x13A to 0x139. 0x178 is in neither, being the capital of 0xFF.
    const bool oddIsSmall = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool evenIsSmall = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddIsSmall && (c & 1) == 1) return c - 1;
    if (evenIsSmall && (c & 1) == 0) return c - 1;
    return c;
  }
  // Must come before the Greek range, where subtracting 0x20 would give 0x3A2, which is no letter.
  if (c == 0x3C2) return 0x3A3;                   // final sigma
  if (c >= 0x3B1 && c <= 0x3C9) return c - 0x20;  // Greek
  if (c == 0x3AC) return 0x386;                   // ά
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;  // έ ή ί
  if (c == 0x3CC) return 0x38C;                   // ό
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;  // ύ ώ
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // Cyrillic а..я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // ѐ..џ
  return c;
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    // Every letter this file changes lies below U+10000.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out;
  // No capital here takes more bytes than its small letter, so this is enough; dotless i even
  // shrinks from two bytes to one.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(UpperOf(lead)));
      ++i;
      continue;
    }
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
    // impossible lead.
    const size_t length = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    bool valid = length != 0 && i + length <= text.size();
    // The mask drops the length bits. For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 is 0xE9,
    // whose capital 0xC9 is written as C3 89.
    char32_t code = lead & (0x7F >> length);
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      // Only one byte is skipped, so a whole letter right after a cut sequence is still read.
      out.push_back(text[i]);
      ++i;
      continue;
    }
    const char32_t upper = UpperOf(code);
    if (upper == code) {
      // Copying the source bytes also keeps four-byte sequences intact, which AppendUtf8 can't
      // write.
      out.append(text.substr(i, length));
    } else {
      AppendUtf8(upper, out);
    }
    i += length;
  }
  return out;
}

}  // namespace engine
