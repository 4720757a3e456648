// Command-line parsing for qpatrol-replay. Every argument is checked before the
// game starts. An option given twice takes its last value, so that a test can
// append its own --max-ticks to a script's command line; --screenshot-at adds
// one screenshot per use.
#include "replay/options.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "replay/error.h"

namespace {

// too_large is kept apart from bad so that a caller can name the limit in its message; --seed
// reports both the same way.
enum class number_text { good, bad, too_large };

// A whole decimal integer in [low, high]; an optional leading '-' only when
// low < 0. A whole number above `high` is too large rather than bad.
number_text parse_integer(const std::string &text, long long low, long long high,
                          long long *value) {
  if (text.empty()) return number_text::bad;
  const char first = text[0];
  // strtoll by itself would skip leading spaces and take a plus sign, so " 5" and "+5" are turned
  // away here, as is "-5" when low is 0.
  if (!(first == '-' && low < 0) && (first < '0' || first > '9')) return number_text::bad;
  // strtoll leaves errno alone on success, so an old ERANGE would otherwise pass for an overflow.
  errno = 0;
  char *end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  // "12x" stops at the x, and a lone "-" converts nothing and leaves `end` at the start.
  if (end == text.c_str() || *end != '\0') return number_text::bad;
  // When `high` is the largest long long, no parsed value can exceed it: strtoll returns that
  // maximum, and only ERANGE tells an overflow from the exact limit.
  if ((errno == ERANGE && parsed > 0) || (errno == 0 && parsed > high)) {
    return number_text::too_large;
  }
  // An overflow below zero also sets ERANGE but returns a negative value, so it passes the test
  // above and ends here as bad.
  if (errno != 0 || parsed < low) return number_text::bad;
  *value = parsed;
  return number_text::good;
}

std::string quoted(const std::string &text) { return replay_quoted(text); }

// "N is too large (at most MAX)".
std::string too_large(const std::string &text, long long high) {
  return text + " is too large (at most " + std::to_string(high) + ")";
}

}  // namespace

// Results gather in a local copy that is moved to `options` only after the last argument passes,
// so a failure leaves the caller's options as they were.
bool replay_parse_options(int argc, const char *const *argv, replay_options *options,
                          std::string *error) {
  replay_options parsed;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // Each name listed here needs its own branch below, since the final else stores whatever is
    // left as --screenshot.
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
    // The next argument is taken whatever it looks like, which lets "--seed -5" work; likewise
    // "--keys --trace" reads a script named "--trace".
    const std::string value = argv[++i];
    if (option == "--seed") {
      long long seed = 0;
      if (parse_integer(value, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max(), &seed) != number_text::good) {
        *error = "--seed: bad number " + quoted(value) + " (a signed 32-bit integer)";
        return false;
      }
      parsed.seed = static_cast<std::int32_t>(seed);
    } else if (option == "--max-ticks") {
      long long ticks = 0;
      constexpr long long most = std::numeric_limits<std::int64_t>::max();
      const number_text read = parse_integer(value, 0, most, &ticks);
      if (read == number_text::too_large) {
        *error = "--max-ticks: " + too_large(value, most);
        return false;
      }
      if (read == number_text::bad) {
        *error = "--max-ticks: bad number " + quoted(value) + " (a whole number, 0 or more)";
        return false;
      }
      parsed.max_ticks = ticks;
    } else if (option == "--screenshot-at") {
      // The first colon splits the value, so the path may hold more: "50:a:b.png" gives tick 50
      // and path "a:b.png". A leading colon leaves an empty tick, which parse_integer calls bad.
      const std::size_t colon = value.find(':');
      if (colon == std::string::npos) {
        *error = "--screenshot-at: " + quoted(value) + " is not TICK:FILE.png";
        return false;
      }
      long long tick = 0;
      const std::string tick_text = value.substr(0, colon);
      constexpr long long most = std::numeric_limits<std::int64_t>::max();
      const number_text read = parse_integer(tick_text, 0, most, &tick);
      if (read == number_text::too_large) {
        *error = "--screenshot-at: tick " + too_large(tick_text, most);
        return false;
      }
      if (read == number_text::bad) {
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
