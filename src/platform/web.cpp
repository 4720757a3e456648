// The web backend: the game's screen on the page's canvas, the page's key
// presses into the shared key buffer, and the fixed pace of 30 frames per
// second. The game's loops stay as they are: each pace sleeps through
// emscripten_sleep (the program is built with Asyncify), which hands the
// browser its turn (painting, key events) and resumes the game from a timer
// at the next frame's deadline. Timers, not animation frames, drive it, since
// a page in the background gets no animation frames at all.
//
// What the page provides (web/page.js): Module.canvas, the 640 x 480 canvas
// that holds the game's screen; Module.qpatrolShow(first, end), which shows
// the rows just put on it; Module.qpatrolKeys, the queue its key listener
// fills (a typed character as its code 32..126, or one of the web_key values
// below); and Module.qpatrolGameOver(status), called once when the game has
// ended.
//
// Test-only facility: when the page's global qpatrolTest is an object before
// the game starts (a test sets it; the page never does), the backend calls
// its functions that exist: poll(tick) at the start of every key poll, before
// the queue is read (a test sends the keys of that tick from there);
// keys(tick, codes) for every poll that took codes out of the key buffer, the
// codes its inkey read in order (the window's key log, line for line);
// present(count) after every present, counted from 1; and ended(status) when
// the game has ended, its last screen on the canvas, before the page's notice.
#include "platform/web.h"

#include <emscripten.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/frame_pace.h"
#include "platform/key_echo.h"
#include "platform/platform.h"
#include "platform/screen_expand.h"

// The keys that type no character, as the page queues them.
enum web_key : int {
  WEB_ESCAPE = -1,
  WEB_UP = -2,
  WEB_LEFT = -3,
  WEB_RIGHT = -4,
  WEB_DOWN = -5,
  WEB_ENTER = -6,
  WEB_BACKSPACE = -7,
};

// clang-format off
EM_JS(int, web_js_open, (int width, int height), {
  var hooks = globalThis.qpatrolTest;
  Module.qpatrolHooks = hooks && typeof hooks == 'object' ? hooks : null;
  if (!Module.qpatrolKeys) Module.qpatrolKeys = [];
  var canvas = Module.canvas;
  if (!canvas || canvas.width != width || canvas.height != height) return 0;
  var context = canvas.getContext('2d', {alpha: false});
  if (!context) return 0;
  context.imageSmoothingEnabled = false;
  Module.qpatrolContext = context;
  return 1;
});

// Puts rows `first` to `end` - 1 of the RGBA picture at `rgba` on the canvas
// and lets the page show them.
EM_JS(void, web_js_present, (const void *rgba, int width, int height, int first, int end), {
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  Module.qpatrolContext.putImageData(new ImageData(pixels, width, height), 0, 0, 0, first,
                                     width, end - first);
  if (Module.qpatrolShow) Module.qpatrolShow(first, end);
});

// The oldest queued key, or 0 when none waits.
EM_JS(int, web_js_take_key, (), {
  var queue = Module.qpatrolKeys;
  return queue.length ? queue.shift() : 0;
});

// Whole seconds, wrapped to 32 bits as the window's reading of the system clock is.
EM_JS(int, web_js_clock, (), { return Math.floor(Date.now() / 1000) | 0; });

EM_JS(void, web_js_game_over, (int status), {
  var hooks = Module.qpatrolHooks;
  if (hooks && hooks.ended) hooks.ended(status);
  if (Module.qpatrolGameOver) Module.qpatrolGameOver(status);
});

EM_JS(int, web_js_has_hooks, (), { return Module.qpatrolHooks ? 1 : 0; });

EM_JS(void, web_js_hook_poll, (double tick), {
  var hooks = Module.qpatrolHooks;
  if (hooks.poll) hooks.poll(tick);
});

EM_JS(void, web_js_hook_keys, (double tick, const int *codes, int count), {
  var hooks = Module.qpatrolHooks;
  if (hooks.keys) hooks.keys(tick, Array.from(HEAP32.subarray(codes >> 2, (codes >> 2) + count)));
});

EM_JS(void, web_js_hook_present, (double count), {
  var hooks = Module.qpatrolHooks;
  if (hooks.present) hooks.present(count);
});
// clang-format on

namespace {

constexpr double WEB_FRAME_PERIOD_MS = 1000.0 / FRAMES_PER_SECOND;

bool opened = false;
bool ended = false;

// The present path: the rows that changed since the last present are
// expanded into an RGBA picture (bytes R, G, B, A: on this little-endian
// machine the word 0xAABBGGRR) and only their span goes to the canvas.
std::uint32_t palette[16];
std::uint8_t picture[SCREEN_HEIGHT][SCREEN_WIDTH * 4];
platform_screen_t shown;
bool canvas_stale = true;  // nothing shown yet: the first present sends every row
double presents = 0;

// Pace, in milliseconds of the page's clock.
double frame_deadline = 0;

// The test hook (see the header paragraph) and its record of the keys that
// inkey read, the same record as the window's key log.
bool hooks = false;
platform_key_echo key_echo;
std::int64_t last_poll_tick = -1;

void keylog_account() {
  if (!hooks) return;
  int codes[PLATFORM_KEY_BUFFER];
  const int taken = key_echo.taken(codes);
  if (taken > 0) web_js_hook_keys(static_cast<double>(last_poll_tick), codes, taken);
}

void push_code(int code) {
  if (platform_key_push(code) && hooks) key_echo.sent_code(code);
}

void push_arrow(int code) {
  push_code(0);
  push_code(code);
}

// Moves the page's queued keys into the key buffer, with the same codes and
// the same rule as the window: a code that finds the buffer full is dropped.
void pump_keys() {
  keylog_account();
  for (int key = web_js_take_key(); key != 0; key = web_js_take_key()) {
    switch (key) {
      case WEB_ESCAPE:
        push_code(KEY_ESCAPE);
        break;
      case WEB_UP:
        push_arrow(KEY_ARROW_UP);
        break;
      case WEB_LEFT:
        push_arrow(KEY_ARROW_LEFT);
        break;
      case WEB_RIGHT:
        push_arrow(KEY_ARROW_RIGHT);
        break;
      case WEB_DOWN:
        push_arrow(KEY_ARROW_DOWN);
        break;
      case WEB_ENTER:
        push_code(KEY_ENTER);
        break;
      case WEB_BACKSPACE:
        push_code(KEY_BACKSPACE);
        break;
      default:
        // The page queues only the 7-bit characters; anything else has no code.
        if (key >= KEY_SPACE && key < 127) push_code(key);
        break;
    }
  }
}

void present() {
  const platform_screen_t &screen = platform_screen();
  int first = SCREEN_HEIGHT;
  int end = 0;
  // A run of rows at a time: each call of screen_expand_rows builds its
  // tables first, which for a single row costs more than the row itself.
  screen_changed_runs(screen, shown, canvas_stale, [&](int run_first, int run_end) {
    screen_expand_rows(screen, palette, 1, run_first, run_end, picture, sizeof picture[0]);
    if (first > run_first) first = run_first;
    end = run_end;
  });
  canvas_stale = false;
  if (first < end) web_js_present(picture, SCREEN_WIDTH, SCREEN_HEIGHT, first, end);
  presents += 1;
  if (hooks) web_js_hook_present(presents);
}

// Sleeps until the current frame's time is up and starts the next one, on
// the window's schedule (frame_pace.h). The sleep is never skipped, even when
// the frame is late: the browser needs its turn to paint and to deliver keys.
void wait_for_next_frame() {
  const double ms = frame_pace_wait(emscripten_get_now(), frame_deadline, WEB_FRAME_PERIOD_MS);
#if defined(QPATROL_WEB_UNPACED)
  // Measuring builds (bench/web_asyncify.mjs): the same frames with no sleep
  // at all, run straight through in one call from the page ...
  static_cast<void>(ms);
#elif defined(QPATROL_WEB_NO_WAIT)
  // ... or with every sleep of no time: the page's turn and Asyncify's
  // unwinding and rewinding at every frame, without the idle time between.
  static_cast<void>(ms);
  emscripten_sleep(0);
#else
  // Timers count whole milliseconds and never fire early: round up, so that
  // the game never runs ahead of its schedule.
  emscripten_sleep(static_cast<unsigned>(ms + 0.999));
#endif
}

}  // namespace

std::int32_t web_clock_reading() { return web_js_clock(); }

void web_game_over(int status) {
  if (ended) return;
  ended = true;
  // The last drawing (the end of the destruction) may not have been shown yet.
  if (opened) present();
  keylog_account();
  web_js_game_over(status);
}

bool backend_open(char *reason, std::size_t size) {
  if (web_js_open(SCREEN_WIDTH, SCREEN_HEIGHT) == 0) {
    std::snprintf(reason, size, "the page has no %d x %d canvas with a 2D context", SCREEN_WIDTH,
                  SCREEN_HEIGHT);
    return false;
  }
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb = PLATFORM_PALETTE[i];
    palette[i] = 0xFF000000u | (rgb & 0x00FF00u) | (rgb >> 16) | ((rgb & 0xFFu) << 16);
  }
  hooks = web_js_has_hooks() != 0;
  opened = true;
  canvas_stale = true;
  frame_deadline = emscripten_get_now() + WEB_FRAME_PERIOD_MS;
  return true;
}

void backend_poll(std::int64_t tick) {
  if (hooks) web_js_hook_poll(static_cast<double>(tick));
  pump_keys();
  last_poll_tick = tick;
}

void backend_present_and_wait() {
  present();
  wait_for_next_frame();
}

void backend_frame_end() {}

// Keys pressed during a long drawing wait in the buffer, as in the window.
void backend_take_events() { pump_keys(); }

void backend_exit(int status) {
  web_game_over(status);
  // Leaves the game's code for good without ending the page's runtime: the
  // page stays up, showing the last screen and the end notice.
  emscripten_exit_with_live_runtime();
}
