// What must hold for any text given to the key-script parser: a script it
// takes has rising ticks, keys of 0..255 and arrows only of the four arrow
// codes, and reads back the same once written out again; a script it refuses
// names its file and a line of it and says why, in a message without a
// control byte in it.
#pragma once

#include <cstdint>
#include <string>

#include "replay/script.h"

inline const char *fuzz_arrow_name(int code) {
  switch (code) {
    case 72:
      return "up";
    case 75:
      return "left";
    case 77:
      return "right";
    case 80:
      return "down";
    default:
      return nullptr;
  }
}

// The script written out again: every code as \N, the arrows by name.
inline std::string fuzz_write_script(const replay_script &script) {
  std::string text;
  for (const replay_tick_keys &entry : script.ticks) {
    text += std::to_string(entry.tick);
    for (const replay_key &key : entry.keys) {
      text += ' ';
      if (key.arrow) {
        text += fuzz_arrow_name(key.code);
      } else {
        text += '\\';
        text += std::to_string(key.code);
      }
    }
    text += '\n';
  }
  return text;
}

// "" when everything holds, otherwise what does not.
inline std::string fuzz_check_script(const std::string &text) {
  replay_script script;
  replay_error error;
  if (!replay_parse_script(text, "fuzz.keys", &script, &error)) {
    if (error.file != "fuzz.keys") return "the error names no file";
    std::int64_t lines = 1;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    if (error.line < 1 || error.line > lines) return "the error names no line of the text";
    if (error.what.empty()) return "the error says nothing";
    for (char c : error.message()) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 32 || byte == 127) return "a control byte in the message: " + error.message();
    }
    return "";
  }
  std::int64_t previous = -1;
  for (const replay_tick_keys &entry : script.ticks) {
    if (entry.tick <= previous) return "ticks do not rise";
    if (entry.tick > 999999999999999999) return "a tick beyond 18 digits";
    if (entry.keys.empty()) return "a tick without keys";
    for (const replay_key &key : entry.keys) {
      if (key.code < 0 || key.code > 255) return "a code outside 0..255";
      if (key.arrow && fuzz_arrow_name(key.code) == nullptr) return "an arrow of no arrow code";
    }
    previous = entry.tick;
  }
  replay_script again;
  if (!replay_parse_script(fuzz_write_script(script), "again.keys", &again, &error)) {
    return "the script written out again is refused: " + error.message();
  }
  if (again.ticks.size() != script.ticks.size()) return "read back with other ticks";
  for (std::size_t i = 0; i < script.ticks.size(); ++i) {
    if (again.ticks[i].tick != script.ticks[i].tick || again.ticks[i].keys != script.ticks[i].keys)
      return "read back with other keys at tick " + std::to_string(script.ticks[i].tick);
  }
  return "";
}
