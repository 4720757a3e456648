// Key scripts of qpatrol-replay: which keys a recorded game presses, and at
// which key poll. One line per tick that has keys, "TICK KEY [KEY ...]";
// blank lines and lines starting with '#' are comments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "replay/error.h"

// One key as it enters the key buffer: an ordinary code, or an arrow key,
// which arrives as two codes (0, then 72, 75, 77 or 80).
struct replay_key {
  int code;
  bool arrow;
  bool operator==(const replay_key &) const = default;
};

// The keys that enter the buffer just before key poll `tick`, in order.
struct replay_tick_keys {
  std::int64_t tick;
  std::vector<replay_key> keys;
};

// A whole script: one entry per distinct tick, ticks rising. Lines with equal
// ticks are merged into one entry, their keys in file order.
struct replay_script {
  std::vector<replay_tick_keys> ticks;
};

// Reads one key word ("esc", "up", "space", "\27", "t" ...). Returns false
// with a description of what is wrong in `error` (without file and line).
bool replay_parse_key(const std::string &word, replay_key *key, std::string *error);

// Parses the text of a script. `file_name` only names the file in messages.
// On an error returns false with the file, the line and what is wrong in `error`.
bool replay_parse_script(const std::string &text, const std::string &file_name,
                         replay_script *script, replay_error *error);

// Reads and parses the script at `path` ("-" reads standard input). A file
// that cannot be read is the tool's own error, with no line.
bool replay_load_script(const std::string &path, replay_script *script, replay_error *error);
