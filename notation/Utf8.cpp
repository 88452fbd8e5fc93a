#include "notation/Utf8.h"

#include <cstdint>
#include <cstring>

namespace fdtools::notation {

std::size_t utf8SequenceLength(const std::string& bytes, std::size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  std::size_t length = 0;
  std::uint32_t cp = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(bytes[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (next & 0x3F);
  }
  // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
  if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) ||
      (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    return 0;
  }
  return length;
}

bool isValidUtf8(const std::string& bytes) {
  // ASCII, eight bytes at a time: a table of data runs to hundreds of
  // megabytes, nearly all of it ASCII.
  std::size_t start = 0;
  for (; start + 8 <= bytes.size(); start += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + start, 8);
    if ((word & 0x8080808080808080ull) != 0) break;
  }
  for (std::size_t i = start; i < bytes.size();) {
    const std::size_t length = utf8SequenceLength(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace fdtools::notation
