/*
 * Turns name bytes into JSON string literals and back, and into CSV fields. appendJsonString walks
 * the bytes. It copies valid multi-byte UTF-8 as it is. It rewrites stray bytes, and any character
 * already in the byte range, one byte at a time as four-byte private-use characters. ASCII goes
 * through JSON's escapes. nameFromJson reverses this by reading each byte-range character's low
 * byte and copying every other sequence.
 */
#include "report/NameEncoding.h"

#include <algorithm>
#include <cstdint>

namespace fdtools::report {
namespace {

// Lower-case hex digits, indexed by a four-bit value.
constexpr char kHex[] = "0123456789abcdef";

void appendEscape(std::string& out, unsigned code) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4)
    out += kHex[(code >> shift) & 0xF];
}

// U+10FF00 + byte: F4 8F, then BC to BF, then a continuation byte.
void appendByteCharacter(std::string& out, unsigned char byte) {
  // Each byte gets its own code point. For example, 0x80 becomes U+10FF80, which encodes as F4 8F
  // BE 80, and 0xFF becomes F4 8F BF BF.
  const unsigned cp = kByteCharacterBase + byte;
  out += static_cast<char>(0xF0 | cp >> 18);
  out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
  out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
  out += static_cast<char>(0x80 | (cp & 0x3F));
}

// Whether the valid sequence of `length` at `at` is a character of the
// byte range, U+10FF80 to U+10FFFF: F4 8F BE or BF, then any continuation.
bool isByteCharacter(const std::string& bytes, std::size_t at,
                     std::size_t length) {
  // Checking the length first keeps the three reads inside a complete four-byte sequence.
  return length == 4 && static_cast<unsigned char>(bytes[at]) == 0xF4 &&
         static_cast<unsigned char>(bytes[at + 1]) == 0x8F &&
         static_cast<unsigned char>(bytes[at + 2]) >= 0xBE;
}

}  // namespace

void appendJsonString(std::string& out, const std::string& bytes) {
  out += '"';
  for (std::size_t i = 0; i < bytes.size();) {
    const char c = bytes[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const std::size_t length = utf8SequenceLength(bytes, i);
      // A zero length marks a byte outside any valid sequence. That byte is rewritten, and so is
      // each byte of an existing byte-range character. So F4 8F BE 80 in a name becomes four
      // characters and can never be mistaken for an encoded 0x80.
      if (length == 0 || isByteCharacter(bytes, i, length)) {
        const std::size_t count = length == 0 ? 1 : length;
        for (std::size_t k = 0; k < count; ++k) {
          appendByteCharacter(out, static_cast<unsigned char>(bytes[i + k]));
        }
        i += count;
      } else {
        out.append(bytes, i, length);
        i += length;
      }
      continue;
    }
    ++i;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          appendEscape(out, byte);
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

std::string nameFromJson(const std::string& utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    // An invalid byte still advances by one, so the loop always ends, and such a byte is copied
    // unchanged.
    const std::size_t length =
        std::max<std::size_t>(1, utf8SequenceLength(utf8, i));
    if (isByteCharacter(utf8, i, length)) {
      // Takes the low twelve bits of the code point, cut to eight. F4 8F BE 80 gives 0xF80, whose
      // low byte 0x80 is the original byte.
      const unsigned low = (static_cast<unsigned char>(utf8[i + 2]) & 0x3F)
                               << 6 |
                           (static_cast<unsigned char>(utf8[i + 3]) & 0x3F);
      bytes += static_cast<char>(low & 0xFF);
    } else {
      bytes.append(utf8, i, length);
    }
    i += length;
  }
  return bytes;
}

std::string csvField(const std::string& text) {
  // Text without a comma, quote or line end is returned unquoted, even when empty. Otherwise a"b
  // becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace fdtools::report
