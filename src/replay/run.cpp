// One headless run of the game for qpatrol-replay. The headless backend calls
// us before every key poll (feed the script's keys, take screenshots, stop at
// the tick limit), after every frame (write its trace record) and when the
// game ends the program from inside (Escape in the help screen).
#include "replay/run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "core/main_loop.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/png.h"
#include "replay/trace.h"

namespace {

// Everything one run needs in the hooks, which take no context of their own.
struct replay_session {
  const replay_options *options = nullptr;
  const replay_script *script = nullptr;
  std::vector<replay_shot> shots;  // by tick, the command line's order among equal ticks
  std::size_t next_keys = 0;
  std::size_t next_shot = 0;
  std::FILE *trace = nullptr;
  std::int64_t frames = 0;
  replay_stop_fn stop = nullptr;
  bool finished = false;
};

replay_session session;

bool write_screenshot(const std::string &path) {
  char reason[256];
  if (platform_png_write(path.c_str(), platform_screen(), reason, sizeof reason)) return true;
  std::fprintf(stderr, "qpatrol-replay: cannot write %s: %s\n", path.c_str(), reason);
  return false;
}

// Closes the trace; false when some of it could not be written.
bool close_trace() {
  if (session.trace == nullptr) return true;
  bool good = std::ferror(session.trace) == 0;
  if (session.trace == stdout) {
    good = std::fflush(stdout) == 0 && good;
  } else {
    good = std::fclose(session.trace) == 0 && good;
  }
  session.trace = nullptr;
  if (!good) {
    std::fprintf(stderr, "qpatrol-replay: cannot write %s: %s\n", session.options->trace.c_str(),
                 std::strerror(errno));
  }
  return good;
}

// The end of the run, however it came: the trace closed, the end screenshot
// written, the hooks released. Returns the exit status.
int finish(int status) {
  if (session.finished) return status;
  session.finished = true;
  headless_set_hooks(headless_hooks{});
  if (!close_trace()) status = REPLAY_FAILED;
  if (!session.options->screenshot.empty() && !write_screenshot(session.options->screenshot)) {
    status = REPLAY_FAILED;
  }
  for (std::size_t i = session.next_shot; i < session.shots.size(); ++i) {
    std::fprintf(stderr,
                 "qpatrol-replay: no screenshot %s: the run ended before tick %lld (at %lld)\n",
                 session.shots[i].path.c_str(), static_cast<long long>(session.shots[i].tick),
                 static_cast<long long>(platform_ticks()));
  }
  return status;
}

[[noreturn]] void end_run(int status) {
  status = finish(status);
  session.stop(status);
  std::exit(status);
}

void push_key(const replay_key &key) {
  // A full buffer drops the code, as it does for a player typing too fast.
  if (key.arrow) {
    platform_key_push_arrow(key.code);
  } else {
    platform_key_push(key.code);
  }
}

void on_poll(std::int64_t tick) {
  const std::vector<replay_tick_keys> &ticks = session.script->ticks;
  while (session.next_keys < ticks.size() && ticks[session.next_keys].tick < tick) {
    ++session.next_keys;
  }
  if (session.next_keys < ticks.size() && ticks[session.next_keys].tick == tick) {
    for (const replay_key &key : ticks[session.next_keys].keys) push_key(key);
    ++session.next_keys;
  }
  while (session.next_shot < session.shots.size() &&
         session.shots[session.next_shot].tick <= tick) {
    const replay_shot &shot = session.shots[session.next_shot];
    ++session.next_shot;
    if (!write_screenshot(shot.path)) end_run(REPLAY_FAILED);
  }
  // Poll number max_ticks would be one more than allowed: stop before it reads a key.
  if (tick >= session.options->max_ticks) end_run(REPLAY_MAX_TICKS);
}

void on_frame_end() {
  if (session.trace != nullptr) {
    const std::string record = replay_trace_record(session.frames, session.options->trace_objects);
    std::fwrite(record.data(), 1, record.size(), session.trace);
    std::fputc('\n', session.trace);
  }
  ++session.frames;
}

void on_exit(int status) {
  status = finish(status);
  session.stop(status);
}

}  // namespace

int replay_run(const replay_options &options, const replay_script &script, replay_stop_fn stop) {
  session = replay_session{};
  session.options = &options;
  session.script = &script;
  session.stop = stop;
  session.shots = options.shots;
  std::stable_sort(session.shots.begin(), session.shots.end(),
                   [](const replay_shot &a, const replay_shot &b) { return a.tick < b.tick; });
  if (options.trace == "-") {
    session.trace = stdout;
#ifdef _WIN32
    // A trace is bytes, the same on every platform: in its default text mode
    // Windows would write every newline as two.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
  } else if (!options.trace.empty()) {
    session.trace = std::fopen(options.trace.c_str(), "wb");
    if (session.trace == nullptr) {
      std::fprintf(stderr, "qpatrol-replay: cannot write %s: %s\n", options.trace.c_str(),
                   std::strerror(errno));
      return REPLAY_BAD_INPUT;
    }
  }
  platform_reset();
  headless_hooks hooks;
  hooks.poll = on_poll;
  hooks.frame_end = on_frame_end;
  hooks.exit = on_exit;
  headless_set_hooks(hooks);
  // Without a seed the clock is read, as the game does.
  const std::int32_t seed =
      options.seed ? *options.seed : static_cast<std::int32_t>(std::time(nullptr));
  core_main(seed);
  return finish(REPLAY_ENDED);
}

int replay_main(int argc, const char *const *argv, replay_stop_fn stop) {
  replay_options options;
  std::string error;
  if (!replay_parse_options(argc, argv, &options, &error)) {
    std::fprintf(stderr, "qpatrol-replay: %s\n%s\n", error.c_str(), REPLAY_USAGE);
    return REPLAY_BAD_INPUT;
  }
  replay_script script;
  if (!options.keys.empty() && !replay_load_script(options.keys, &script, &error)) {
    // A parse error already names the file and the line, like a compiler's.
    const bool located = error.rfind("cannot read ", 0) != 0;
    std::fprintf(stderr, "%s%s\n", located ? "" : "qpatrol-replay: ", error.c_str());
    return REPLAY_BAD_INPUT;
  }
  if ((!options.screenshot.empty() || !options.shots.empty()) && !platform_png_available()) {
    std::fprintf(stderr,
                 "qpatrol-replay: cannot take screenshots: this build has no PNG support\n");
    return REPLAY_BAD_INPUT;
  }
  return replay_run(options, script, stop);
}
