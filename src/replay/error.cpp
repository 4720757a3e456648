// Error messages of qpatrol-replay.
#include "replay/error.h"

#include <cstdio>

std::string replay_error::message() const {
  std::string shown = file.empty() ? "qpatrol-replay" : replay_printable(file);
  if (!file.empty()) {
    shown += ':';
    shown += std::to_string(line);
  }
  shown += ": ";
  shown += what;
  return shown;
}

std::string replay_printable(const std::string &text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    // Without the cast, a signed char would make UTF-8 bytes such as 0xC3 negative, hence below
    // 32, and they would be escaped as control bytes.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) {
      shown += "\\0";
    } else if (byte < 32 || byte == 127) {
      // An escape takes four characters and the terminator: byte 27 becomes \x1b, five bytes of
      // the eight.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string replay_quoted(const std::string &text) {
  std::string shown = "\"";
  shown += replay_printable(text);
  shown += '"';
  return shown;
}

void replay_report(const replay_error &error) {
  // The line end is joined on first so that one fwrite call carries the whole message.
  const std::string line = error.message() + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}
