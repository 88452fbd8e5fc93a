/*
 * Builds JSON text in a string buffer, keeping one Level per open object or array so it knows
 * where a comma and a newline go. The buffer is written to the stream once it passes the drain
 * size at a closing bracket, and again in the destructor. Callers must close every container they
 * begin, and must call key before each member of an object.
 */
#include "report/JsonStream.h"

#include "report/NameEncoding.h"

namespace fdtools::report {
namespace {

// 1 << 20 bytes. The check runs only after a closing bracket, so the buffer can grow past this by
// whatever was written since the last close.
constexpr std::size_t kDrainSize = 1 << 20;

}  // namespace

JsonStream::JsonStream(std::ostream& out) : out(out) {}

JsonStream::~JsonStream() {
  // Writes whatever the last drain left behind, so nothing reaches `out` in full until the stream
  // is destroyed.
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
}

void JsonStream::newLine() {
  buffer += '\n';
  buffer.append(2 * levels.size(), ' ');
}

void JsonStream::drainIfFull() {
  if (buffer.size() < kDrainSize) return;
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  buffer.clear();
}

// A value right after key() gets no comma and no newline, so it stays on the key's line. A
// top-level value, with no open level, gets nothing either. Any other value gets a comma unless it
// is the first in its container, then a newline at the current depth.
void JsonStream::beforeValue() {
  if (afterKey) {
    afterKey = false;
    return;
  }
  if (levels.empty()) return;
  if (!levels.back().empty) buffer += ',';
  levels.back().empty = false;
  newLine();
}

void JsonStream::key(const char* name) {
  // Requires an open container, because levels.back() on an empty vector is undefined. `name` is
  // copied in without escaping.
  if (!levels.back().empty) buffer += ',';
  levels.back().empty = false;
  newLine();
  buffer += '"';
  buffer += name;
  buffer += "\": ";
  afterKey = true;
}

void JsonStream::beginObject() {
  beforeValue();
  buffer += '{';
  levels.push_back({});
}

void JsonStream::beginArray() {
  beforeValue();
  buffer += '[';
  levels.push_back({});
}

void JsonStream::endObject() {
  // Pops before newLine so the closing brace lines up with the parent's depth. A container with no
  // members skips the newline and stays "{}".
  const bool empty = levels.back().empty;
  levels.pop_back();
  if (!empty) newLine();
  buffer += '}';
  drainIfFull();
}

void JsonStream::endArray() {
  const bool empty = levels.back().empty;
  levels.pop_back();
  if (!empty) newLine();
  buffer += ']';
  drainIfFull();
}

void JsonStream::string(const std::string& bytes) {
  beforeValue();
  appendJsonString(buffer, bytes);
}

void JsonStream::number(long long value) {
  beforeValue();
  buffer += std::to_string(value);
}

void JsonStream::numberText(const std::string& digits) {
  beforeValue();
  buffer += digits;
}

void JsonStream::boolean(bool value) {
  beforeValue();
  buffer += value ? "true" : "false";
}

void JsonStream::null() {
  beforeValue();
  buffer += "null";
}

// An empty vector still writes "[]", because endArray sees the level as empty.
void JsonStream::strings(const std::vector<std::string>& names) {
  beginArray();
  for (const std::string& name : names) string(name);
  endArray();
}

}  // namespace fdtools::report
