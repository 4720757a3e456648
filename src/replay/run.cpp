// One headless run of the game for qpatrol-replay. The headless backend calls
// us before every key poll (feed the script's keys, take screenshots, stop at
// the tick limit), after every frame (write its trace record) and when the
// game ends the program from inside (Escape in the help screen).
#include "replay/run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/png.h"
#include "replay/error.h"
#include "replay/output.h"
#include "replay/trace.h"

namespace {

// Everything one run needs in the hooks, which take no context of their own.
struct replay_session {
  const replay_options *options = nullptr;
  const replay_script *script = nullptr;
  std::vector<replay_shot> shots;  // by tick, the command line's order among equal ticks
  std::size_t next_keys = 0;
  std::size_t next_shot = 0;
  std::int64_t frames = 0;
  replay_stop_fn stop = nullptr;
  bool finished = false;
};

replay_session session;
replay_output trace;

void report(const std::string &what) { replay_report({"", 0, what}); }

bool write_screenshot(const std::string &path) {
  char reason[256];
  std::vector<std::uint8_t> png;
  if (!platform_png_encode(platform_screen(), &png, reason, sizeof reason)) {
    report("cannot write " + replay_printable(path) + ": " + reason);
    return false;
  }
  std::string what;
  if (replay_write_file(path, png.data(), png.size(), &what)) return true;
  report(what);
  return false;
}

// Finishes the trace; false when some of it could not be written.
bool close_trace() {
  std::string what;
  if (trace.commit(&what)) return true;
  report(what);
  return false;
}

// One of the tool's files, as the command line named it.
struct named_file {
  std::string option;  // "--keys FILE", "--screenshot-at TICK:FILE" ...
  replay_file file;
};

// Refuses two of the tool's files that are one file: the trace would
// overwrite the key script it is played from, or a screenshot the trace.
bool check_files(const replay_options &options, std::string *what) {
  std::vector<named_file> files;
  if (!options.keys.empty()) {
    files.push_back({"--keys " + options.keys, {options.keys, options.keys == "-" ? 0 : -1}});
  }
  if (!options.trace.empty()) {
    files.push_back({"--trace " + options.trace, {options.trace, options.trace == "-" ? 1 : -1}});
  }
  if (!options.screenshot.empty()) {
    files.push_back({"--screenshot " + options.screenshot, {options.screenshot, -1}});
  }
  for (const replay_shot &shot : options.shots) {
    files.push_back(
        {"--screenshot-at " + std::to_string(shot.tick) + ":" + shot.path, {shot.path, -1}});
  }
  for (std::size_t j = 1; j < files.size(); ++j) {
    for (std::size_t i = 0; i < j; ++i) {
      if (!replay_same_file(files[i].file, files[j].file)) continue;
      *what = replay_printable(files[j].option) + " is the same file as " +
              replay_printable(files[i].option);
      return false;
    }
  }
  return true;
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
    report("no screenshot " + replay_printable(session.shots[i].path) +
           ": the run ended before tick " + std::to_string(session.shots[i].tick) + " (at " +
           std::to_string(platform_ticks()) + ")");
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
  if (trace.is_open()) {
    std::string record = replay_trace_record(session.frames, session.options->trace_objects);
    record += '\n';
    trace.write(record.data(), record.size());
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
  trace.abandon();
  std::string what;
  if (!options.trace.empty() && !trace.open(options.trace, &what)) {
    report(what);
    return REPLAY_BAD_INPUT;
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
  std::string what;
  if (!replay_parse_options(argc, argv, &options, &what)) {
    report(what);
    std::fprintf(stderr, "%s\n", REPLAY_USAGE);
    return REPLAY_BAD_INPUT;
  }
  if (!check_files(options, &what)) {
    report(what);
    return REPLAY_BAD_INPUT;
  }
  replay_script script;
  replay_error error;
  if (!options.keys.empty() && !replay_load_script(options.keys, &script, &error)) {
    replay_report(error);
    return REPLAY_BAD_INPUT;
  }
  if ((!options.screenshot.empty() || !options.shots.empty()) && !platform_png_available()) {
    report("cannot take screenshots: this build has no PNG support");
    return REPLAY_BAD_INPUT;
  }
  return replay_run(options, script, stop);
}
