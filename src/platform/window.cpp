// The window backend: the game's screen in an SDL2 window, the keyboard's
// events into the shared key buffer, and the fixed pace of 30 frames per
// second. The game itself has no timer (every rate of it is a rate per
// frame), so this file is the only place that knows about time.
//
// Test-only facility: when the environment variable QPATROL_TEST_KEYLOG names
// a file, every key poll that took codes out of the key buffer appends one
// line "TICK CODE CODE ...": the poll's number and the codes its inkey read,
// in order (the last one is what the game got). The count read is measured
// on the buffer itself after the poll, so the log shows what the game
// consumed, not merely what the window sent.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/window_palette.h"

namespace {

// The game's pace in the window, and the only frame rate anywhere.
constexpr int WINDOW_FRAMES_PER_SECOND = 30;
constexpr char WINDOW_TITLE[] = "Quadrant Patrol";

SDL_Window *window = nullptr;
SDL_Renderer *renderer = nullptr;
SDL_Texture *texture = nullptr;
bool sdl_started = false;

// Pace, in performance-counter units.
Uint64 frame_period = 0;
Uint64 frame_deadline = 0;  // when the current frame's time is up
// True when the screen was shown and paced since the last key poll; a poll
// without it (the help screen's loop) shows the screen and waits itself.
bool paced_since_poll = true;

// The key log of the test hook (see the header paragraph).
std::FILE *keylog = nullptr;
int sent[PLATFORM_KEY_BUFFER];  // what this backend put into the buffer, oldest first
int sent_head = 0;
int sent_count = 0;
int buffer_count_seen = 0;      // the buffer's count when the log last looked
std::int64_t last_poll_tick = -1;

// Books the codes that inkey took out of the buffer since the log last
// looked. Only inkey reads the buffer and only this backend fills it, so the
// drop in the buffer's count is the number of codes read, oldest first.
void keylog_account() {
  if (keylog == nullptr) return;
  int taken = buffer_count_seen - platform_key_count();
  if (taken <= 0) return;
  if (taken > sent_count) taken = sent_count;
  std::fprintf(keylog, "%lld", static_cast<long long>(last_poll_tick));
  for (int i = 0; i < taken; ++i) {
    std::fprintf(keylog, " %d", sent[sent_head]);
    sent_head = (sent_head + 1) % PLATFORM_KEY_BUFFER;
    --sent_count;
  }
  std::fputc('\n', keylog);
  std::fflush(keylog);
  buffer_count_seen = platform_key_count();
}

void push_code(int code) {
  if (!platform_key_push(code) || keylog == nullptr) return;
  sent[(sent_head + sent_count) % PLATFORM_KEY_BUFFER] = code;
  ++sent_count;
  buffer_count_seen = platform_key_count();
}

void push_arrow(int code) {
  push_code(0);
  push_code(code);
}

// A window close ends the game as Escape does, in play and in the help screen
// alike: whatever waits is dropped, so that the very next poll reads 27.
void request_close() {
  platform_key_clear();
  sent_head = 0;
  sent_count = 0;
  buffer_count_seen = 0;
  push_code(27);
}

void toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Keys that type no text. Printable keys arrive as SDL_TEXTINPUT instead, so
// that a key gives the character it types on the player's layout (Shift+h is
// "H", 72) and no press is counted twice.
void key_down(const SDL_KeyboardEvent &key) {
  const SDL_Keycode sym = key.keysym.sym;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt)) {
    if (key.repeat == 0) toggle_fullscreen();
    return;
  }
  switch (sym) {
    case SDLK_ESCAPE:
      push_code(27);
      break;
    case SDLK_UP:
      push_arrow(72);
      break;
    case SDLK_LEFT:
      push_arrow(75);
      break;
    case SDLK_RIGHT:
      push_arrow(77);
      break;
    case SDLK_DOWN:
      push_arrow(80);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      push_code(13);
      break;
    case SDLK_BACKSPACE:
      push_code(8);
      break;
    case SDLK_TAB:
      push_code(9);
      break;
    default:
      break;
  }
}

// The typed text: each character of the 7-bit range is its own code. A
// character beyond it has no code in the game's one-byte keys and is skipped.
void text_input(const char *text) {
  for (const char *p = text; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte >= 32 && byte < 127) push_code(byte);
  }
}

void pump_events() {
  keylog_account();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        request_close();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) request_close();
        break;
      case SDL_KEYDOWN:
        key_down(event.key);
        break;
      case SDL_TEXTINPUT:
        text_input(event.text.text);
        break;
      default:
        break;
    }
  }
}

void present() {
  void *pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    window_convert_screen(platform_screen(), pixels, static_cast<std::size_t>(pitch));
    SDL_UnlockTexture(texture);
  }
  // Black borders where the window's shape differs from 4:3 or from a whole
  // multiple of the screen.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

// Sleeps until the current frame's time is up and starts the next one. A
// frame that ran a little late keeps the schedule (the next one is shorter);
// after a long stall the schedule starts afresh instead of rushing frames.
void wait_for_next_frame() {
  const Uint64 now = SDL_GetPerformanceCounter();
  if (now < frame_deadline) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 ms = ((frame_deadline - now) * 1000 + frequency - 1) / frequency;
    SDL_Delay(static_cast<Uint32>(ms));
    frame_deadline += frame_period;
  } else if (now - frame_deadline < frame_period) {
    frame_deadline += frame_period;
  } else {
    frame_deadline = now + frame_period;
  }
}

void window_shutdown() {
  if (keylog != nullptr) {
    keylog_account();
    std::fclose(keylog);
    keylog = nullptr;
  }
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  if (sdl_started) SDL_Quit();
  sdl_started = false;
}

bool fail(char *reason, std::size_t size) {
  std::snprintf(reason, size, "%s", SDL_GetError());
  window_shutdown();
  return false;
}

// The largest whole scale at which the screen fits the desktop's usable
// area, at least 1.
int window_scale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int scale = usable.w / SCREEN_WIDTH;
  if (usable.h / SCREEN_HEIGHT < scale) scale = usable.h / SCREEN_HEIGHT;
  return scale < 1 ? 1 : scale;
}

}  // namespace

bool backend_open(char *reason, std::size_t size) {
  // Only the drivers that open a window on a desktop: without a display SDL
  // would otherwise go on to others (a bare console, or none at all) and the
  // game would play where nobody sees it. SDL_VIDEODRIVER still overrides.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(reason, size);
  sdl_started = true;
  std::atexit(window_shutdown);

  const int scale = window_scale();
  window = SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return fail(reason, size);
  SDL_SetWindowMinimumSize(window, SCREEN_WIDTH, SCREEN_HEIGHT);
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) return fail(reason, size);
  // Square pixels: whole-number scaling of the 640 x 480 picture, centred.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_RenderSetLogicalSize(renderer, SCREEN_WIDTH, SCREEN_HEIGHT) != 0 ||
      SDL_RenderSetIntegerScale(renderer, SDL_TRUE) != 0) {
    return fail(reason, size);
  }
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              SCREEN_WIDTH, SCREEN_HEIGHT);
  if (texture == nullptr) return fail(reason, size);
  SDL_StartTextInput();

  const char *log_path = std::getenv("QPATROL_TEST_KEYLOG");
  if (log_path != nullptr && log_path[0] != '\0') keylog = std::fopen(log_path, "a");

  frame_period = SDL_GetPerformanceFrequency() / WINDOW_FRAMES_PER_SECOND;
  frame_deadline = SDL_GetPerformanceCounter() + frame_period;
  paced_since_poll = true;
  present();
  return true;
}

void backend_poll(std::int64_t tick) {
  if (!paced_since_poll) {
    // Polls with no frame between them (the help screen's loop): show what
    // the last key drew, then wait a frame period instead of spinning.
    present();
    wait_for_next_frame();
  }
  paced_since_poll = false;
  pump_events();
  last_poll_tick = tick;
}

void backend_frame_end() {
  // Present first: everything drawn in the frame, the key command's own
  // drawing included, is on the screen before the wait.
  present();
  wait_for_next_frame();
  paced_since_poll = true;
}

void backend_present_paced() {
  present();
  wait_for_next_frame();
  // Keep the window answering during a long drawing; keys wait in the buffer.
  pump_events();
  paced_since_poll = true;
}

void backend_exit(int status) {
  window_shutdown();
  std::exit(status);
}
