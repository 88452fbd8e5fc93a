// UTF-8 as inputs bring it: which bytes form valid sequences.
#ifndef NOTATION_UTF8_H_
#define NOTATION_UTF8_H_

#include <cstddef>
#include <string>

namespace fdtools::notation {

// The length of the valid UTF-8 sequence at `bytes[at]`, or 0 when the
// byte there does not start one (an ASCII byte is a sequence of 1).
std::size_t utf8SequenceLength(const std::string& bytes, std::size_t at);

bool isValidUtf8(const std::string& bytes);

}  // namespace fdtools::notation

#endif  // NOTATION_UTF8_H_
