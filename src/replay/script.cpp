// The key script parser. A script is checked whole before the game starts, so
// a typo at line 700 is reported at once instead of after 700 ticks of play.
#include "replay/script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/graphics.h"

namespace {

// A fixed name and the key it stands for. Names are compared whole and case-sensitively, so "Esc"
// is not found here and ends as an unknown key.
struct named_key {
  const char *name;
  replay_key key;
};

constexpr named_key NAMED_KEYS[] = {
    {"esc", {KEY_ESCAPE, false}},     {"space", {KEY_SPACE, false}},
    {"up", {KEY_ARROW_UP, true}},     {"down", {KEY_ARROW_DOWN, true}},
    {"left", {KEY_ARROW_LEFT, true}}, {"right", {KEY_ARROW_RIGHT, true}},
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The words of one line, split at spaces and tabs.
std::vector<std::string> split_words(const std::string &line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    // Blanks at the end of a line leave an empty span (i == start), which must not become a word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Ticks are counted in 64 bits; 18 digits keep the value well inside them.
constexpr std::size_t MAX_TICK_DIGITS = 18;
// The largest value of MAX_TICK_DIGITS digits as text for the error message; the two must change
// together.
constexpr const char *MAX_TICK = "999999999999999999";

enum class tick_word { good, bad, too_large };

// Accepts digits only, so a sign or a decimal point is bad. The length is judged after leading
// zeros are dropped, and `tick` is written only on good. "007" gives first = 2 and value 7.
tick_word parse_tick(const std::string &word, std::int64_t *tick) {
  if (word.empty()) return tick_word::bad;
  for (char c : word) {
    if (!is_digit(c)) return tick_word::bad;
  }
  // Leading zeros are allowed, as in key codes.
  std::size_t first = word.find_first_not_of('0');
  // A word of zeros only has no significant digit: the loop below then runs zero times and the
  // tick is 0.
  if (first == std::string::npos) first = word.size();
  if (word.size() - first > MAX_TICK_DIGITS) return tick_word::too_large;
  std::int64_t value = 0;
  for (std::size_t i = first; i < word.size(); ++i) value = value * 10 + (word[i] - '0');
  *tick = value;
  return tick_word::good;
}

}  // namespace

// Tries the fixed names first, then a backslash code, then a single printable character. `key` is
// set only on success and `error` only on failure.
bool replay_parse_key(const std::string &word, replay_key *key, std::string *error) {
  for (const named_key &named : NAMED_KEYS) {
    if (word == named.name) {
      *key = named.key;
      return true;
    }
  }
  // Must come before the code branch: with no digits after the backslash, `digits.size() - 1`
  // there would wrap around.
  if (word == "\\") {
    *error = "a lone \"\\\" is not a key (write \\92 for its code)";
    return false;
  }
  if (word[0] == '\\') {
    const std::string digits = word.substr(1);
    bool all_digits = true;
    for (char c : digits) all_digits = all_digits && is_digit(c);
    if (!all_digits) {
      *error = "bad key code " + replay_quoted(word) + " (\\ takes a decimal code 0..255)";
      return false;
    }
    // Leading zeros are allowed; anything longer than these digits is out of range anyway.
    std::size_t first = digits.find_first_not_of('0');
    // Keeps the last zero so that std::stoi has a digit to read: "\000" gives "0", code 0.
    if (first == std::string::npos) first = digits.size() - 1;
    const std::string significant = digits.substr(first);
    // More than three significant digits become 256, which the range check refuses, so std::stoi
    // never sees a number too big for an int. "\0027" is cut to "27" and gives 27.
    const int value = significant.size() > 3 ? 256 : std::stoi(significant);
    if (value > 255) {
      *error = "key code " + replay_printable(word) + " is outside 0..255";
      return false;
    }
    *key = {value, false};
    return true;
  }
  // '#' opens a comment only as the first word of a line; after a tick, as in "5 t # fire", it is
  // refused here.
  if (word == "#") {
    *error = "\"#\" is not a key (write \\35 for its code)";
    return false;
  }
  if (word.size() == 1) {
    // Unsigned, so that bytes from 128 up compare and print as positive values where char is
    // signed.
    const unsigned char c = static_cast<unsigned char>(word[0]);
    if (c > KEY_SPACE && c < 127) {
      *key = {c, false};
      return true;
    }
    char text[64];
    std::snprintf(text, sizeof text, "byte 0x%02X is not a printable key (write \\%d)", c, c);
    *error = text;
    return false;
  }
  *error = "unknown key " + replay_quoted(word);
  return false;
}

// Builds the script in a local and moves it out at the end, so an error in any line leaves the
// caller's `script` untouched. Parsing stops at the first error.
bool replay_parse_script(const std::string &text, const std::string &file_name,
                         replay_script *script, replay_error *error) {
  replay_script parsed;
  // Below every valid tick, so a first line at tick 0 passes the order check.
  std::int64_t previous = -1;
  int line_number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // The last line may lack its newline; `at` then becomes text.size() + 1 and ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    ++line_number;
    // Scripts edited on another system may end their lines with "\r\n".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> words = split_words(line);
    if (words.empty() || words[0][0] == '#') continue;

    replay_error at_line{file_name, line_number, ""};
    std::int64_t tick = 0;
    switch (parse_tick(words[0], &tick)) {
      case tick_word::good:
        break;
      case tick_word::bad:
        at_line.what =
            "bad tick " + replay_quoted(words[0]) + " (a tick is a decimal number, 0 or more)";
        *error = at_line;
        return false;
      case tick_word::too_large:
        at_line.what = "tick " + words[0] + " is too large (at most " + MAX_TICK + ")";
        *error = at_line;
        return false;
    }
    // Equal ticks pass; only a step back is an error.
    if (tick < previous) {
      at_line.what = "tick " + std::to_string(tick) + " is below the previous line's " +
                     std::to_string(previous);
      *error = at_line;
      return false;
    }
    if (words.size() == 1) {
      at_line.what = "tick " + std::to_string(tick) + " has no key";
      *error = at_line;
      return false;
    }
    // Ticks never fall, so comparing with the last entry is enough to merge equal ones. The run's
    // poll hook plays one entry per tick and skips older ones, so a second entry for the same tick
    // would be lost.
    if (parsed.ticks.empty() || parsed.ticks.back().tick != tick) {
      parsed.ticks.push_back({tick, {}});
    }
    for (std::size_t i = 1; i < words.size(); ++i) {
      replay_key key{};
      if (!replay_parse_key(words[i], &key, &at_line.what)) {
        *error = at_line;
        return false;
      }
      parsed.ticks.back().keys.push_back(key);
    }
    previous = tick;
  }
  *script = std::move(parsed);
  return true;
}

bool replay_load_script(const std::string &path, replay_script *script, replay_error *error) {
  const bool from_stdin = path == "-";
  std::FILE *file = from_stdin ? stdin : std::fopen(path.c_str(), "rb");
  const std::string name = from_stdin ? "<stdin>" : path;
  if (file == nullptr) {
    *error = {"", 0, "cannot read " + replay_printable(name) + ": " + std::strerror(errno)};
    return false;
  }
  std::string text;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  // Saved before fclose, which may change errno.
  const int read_error = errno;
  if (!from_stdin) std::fclose(file);
  if (failed) {
    *error = {"", 0, "cannot read " + replay_printable(name) + ": " + std::strerror(read_error)};
    return false;
  }
  return replay_parse_script(text, name, script, error);
}
