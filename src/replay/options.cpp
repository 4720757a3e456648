// Command-line parsing for qpatrol-replay. Every argument is checked before the
// game starts. An option given twice takes its last value, so that a test can
// append its own --max-ticks to a script's command line; --screenshot-at adds
// one screenshot per use.
#include "replay/options.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

// A whole decimal integer in [low, high]; an optional leading '-' only when low < 0.
bool parse_integer(const std::string &text, long long low, long long high, long long *value) {
  if (text.empty()) return false;
  const char first = text[0];
  if (!(first == '-' && low < 0) && (first < '0' || first > '9')) return false;
  errno = 0;
  char *end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end == text.c_str() || *end != '\0') return false;
  if (parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

std::string quoted(const std::string &text) { return "\"" + text + "\""; }

}  // namespace

bool replay_parse_options(int argc, const char *const *argv, replay_options *options,
                          std::string *error) {
  replay_options parsed;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool takes_value = option == "--seed" || option == "--keys" || option == "--max-ticks" ||
                             option == "--trace" || option == "--screenshot" ||
                             option == "--screenshot-at";
    if (option == "--trace-objects") {
      parsed.trace_objects = true;
      continue;
    }
    if (!takes_value) {
      *error =
          (option.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + quoted(option);
      return false;
    }
    if (i + 1 >= argc) {
      *error = option + " needs a value";
      return false;
    }
    const std::string value = argv[++i];
    if (option == "--seed") {
      long long seed = 0;
      if (!parse_integer(value, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max(), &seed)) {
        *error = "--seed: bad number " + quoted(value) + " (a signed 32-bit integer)";
        return false;
      }
      parsed.seed = static_cast<std::int32_t>(seed);
    } else if (option == "--max-ticks") {
      long long ticks = 0;
      if (!parse_integer(value, 0, std::numeric_limits<std::int64_t>::max(), &ticks)) {
        *error = "--max-ticks: bad number " + quoted(value) + " (a whole number, 0 or more)";
        return false;
      }
      parsed.max_ticks = ticks;
    } else if (option == "--screenshot-at") {
      const std::size_t colon = value.find(':');
      if (colon == std::string::npos) {
        *error = "--screenshot-at: " + quoted(value) + " is not TICK:FILE.png";
        return false;
      }
      long long tick = 0;
      const std::string tick_text = value.substr(0, colon);
      if (!parse_integer(tick_text, 0, std::numeric_limits<std::int64_t>::max(), &tick)) {
        *error = "--screenshot-at: bad tick " + quoted(tick_text) + " (a whole number, 0 or more)";
        return false;
      }
      const std::string path = value.substr(colon + 1);
      if (path.empty()) {
        *error = "--screenshot-at: " + quoted(value) + " names no file";
        return false;
      }
      parsed.shots.push_back({tick, path});
    } else if (value.empty()) {
      *error = option + " needs a file name";
      return false;
    } else if (option == "--keys") {
      parsed.keys = value;
    } else if (option == "--trace") {
      parsed.trace = value;
    } else {
      parsed.screenshot = value;
    }
  }
  *options = std::move(parsed);
  return true;
}
