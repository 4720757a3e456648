// The window backend: the game's screen in an SDL2 window, the keyboard's
// events into the shared key buffer, and the fixed pace of 30 frames per
// second (frame_pace.h).
//
// Test-only facility: when the environment variable QPATROL_TEST_KEYLOG names
// a file, every key poll that took codes out of the key buffer appends one
// line "TICK CODE CODE ...": the poll's number and the codes its inkey read,
// in order (the last one is what the game got). The count read is measured
// on the buffer itself after the poll, so the log shows what the game
// consumed, not merely what the window sent.
//
// Around the game's screen the window adds what a desktop expects: a pause
// (the Pause key, a lost focus, a minimised window) during which the game
// makes no key poll at all, so that its ticks and everything it draws are as
// if no time had passed; fullscreen that works with or without a window
// manager; a hidden mouse cursor; and the icon the program gives it.
#include "platform/window.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(QPATROL_WINDOW_X11)
#include <SDL_syswm.h>
#include <unistd.h>
#endif

#include "platform/backend.h"
#include "platform/frame_pace.h"
#include "platform/key_echo.h"
#include "platform/platform.h"
#include "platform/screen_expand.h"

#ifdef QPATROL_WINDOW_TIMING
// The timing build of `make bench-window` (bench/window_timing.cpp) is told
// of every present and whether it sent anything; the game itself never is.
void window_timing_presented(bool sent);
#else
inline void window_timing_presented(bool) {}
#endif

namespace {

constexpr char WINDOW_TITLE[] = "Quadrant Patrol";
constexpr char WINDOW_TITLE_PAUSED[] = "Quadrant Patrol (paused)";
// Room left above the first window for a title bar, whose height is not known
// before the window is on the desktop. Side borders are a pixel or two or
// none, and the width is taken as it is.
constexpr int DECORATION_HEIGHT = 48;

SDL_Window *window = nullptr;
bool sdl_started = false;

// The pause. A pause by the key lasts until the key again; one because the
// window lost the focus or was minimised lasts until it has the focus back
// or is restored. Either way the game waits inside its key poll.
bool paused_by_key = false;
bool paused_away = false;
bool shown_paused = false;  // what the title and the picture say now

// Fullscreen presses since the last frame: only an odd count toggles, once.
int fullscreen_presses = 0;

// The icon, as the program gave it (colour indices), shown once the window opens.
constexpr int ICON_MAX = 64;
std::uint8_t icon_pixels[ICON_MAX * ICON_MAX];
int icon_side = 0;

// The present path. The screen is expanded straight into the window's own
// surface, each screen pixel a square of whole window pixels: one pass over
// the picture, far cheaper than a renderer's general scaling. Only the rows
// that changed since the last present are expanded and sent, so a still
// screen (the help screen waiting for a key) costs next to nothing.
std::uint32_t palette[16];  // the sixteen colours in the window surface's format
Uint32 palette_format = SDL_PIXELFORMAT_UNKNOWN;
platform_screen_t shown;   // the screen as last presented
bool window_stale = true;  // the whole window needs painting (new, resized, exposed)
SDL_Surface *last_surface = nullptr;
int last_w = 0;
int last_h = 0;
bool palette_dimmed = false;
// For a window surface that is not 32-bit, or a window smaller than the
// screen: the screen at its own size, scaled by SDL's blit.
SDL_Surface *staging = nullptr;

// Pace, in performance-counter units.
Uint64 frame_period = 0;
Uint64 frame_deadline = 0;  // when the current frame's time is up

// The key log of the test hook (see the header paragraph).
std::FILE *keylog = nullptr;
platform_key_echo key_echo;  // what this backend put into the buffer and inkey read
std::int64_t last_poll_tick = -1;

void window_shutdown();

// An SDL call failed after the window opened: the game cannot go on showing
// itself, so it says what failed and ends, as a failed start does.
[[noreturn]] void window_fatal(const char *what) {
  std::fprintf(stderr, "Graphics error: %s: %s\n", what, SDL_GetError());
  window_shutdown();
  std::exit(1);
}

#if defined(QPATROL_WINDOW_X11)
// The X11 side of the window, for what SDL does not offer: a lost server,
// and fullscreen on a desktop without a window manager.
Display *x_display = nullptr;
Window x_window = 0;
bool x_fullscreen = false;  // the window covers the display by our own doing
int x_saved[4];             // the window's place and size before that

// Xlib calls this when the connection to the server is gone, and would
// print its own message and exit, after which the exit-time cleanup would
// call into the dead connection and print it all again. One message, and no
// cleanup: there is nothing left to clean up on a server that is gone.
int x_connection_lost(Display *display) {
  const char *name = display != nullptr ? DisplayString(display) : "";
  std::fprintf(stderr, "Graphics error: the connection to the display %s was lost\n", name);
  std::fflush(nullptr);
  _exit(1);
}

void x_attach() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    x_display = info.info.x11.display;
    x_window = info.info.x11.window;
  }
}

// A window manager announces itself on the root window.
bool x_window_manager_running() {
  const Atom check = XInternAtom(x_display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char *data = nullptr;
  const int got = XGetWindowProperty(x_display, DefaultRootWindow(x_display), check, 0, 1, False,
                                     XA_WINDOW, &type, &format, &items, &after, &data);
  const bool running = got == 0 && type == XA_WINDOW && items == 1;
  if (data != nullptr) XFree(data);
  return running;
}

// Without a window manager nobody answers a request for fullscreen: the
// window itself is moved over the whole display and back. The window's new
// size arrives as an ordinary resize, which the present follows.
bool x_toggle_fullscreen_alone() {
  if (x_display == nullptr || (!x_fullscreen && x_window_manager_running())) return false;
  if (x_fullscreen) {
    XMoveResizeWindow(x_display, x_window, x_saved[0], x_saved[1],
                      static_cast<unsigned>(x_saved[2]), static_cast<unsigned>(x_saved[3]));
    x_fullscreen = false;
  } else {
    XWindowAttributes now;
    if (XGetWindowAttributes(x_display, x_window, &now) == 0) return false;
    SDL_Rect bounds;
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetDisplayBounds(index, &bounds) != 0) window_fatal("the display's size");
    x_saved[0] = now.x;
    x_saved[1] = now.y;
    x_saved[2] = now.width;
    x_saved[3] = now.height;
    XMoveResizeWindow(x_display, x_window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
    XRaiseWindow(x_display, x_window);
    x_fullscreen = true;
  }
  XFlush(x_display);
  return true;
}
#endif

// Books the codes that inkey took out of the buffer since the log last looked.
void keylog_account() {
  if (keylog == nullptr) return;
  int codes[PLATFORM_KEY_BUFFER];
  const int taken = key_echo.taken(codes);
  if (taken == 0) return;
  std::fprintf(keylog, "%lld", static_cast<long long>(last_poll_tick));
  for (int i = 0; i < taken; ++i) std::fprintf(keylog, " %d", codes[i]);
  std::fputc('\n', keylog);
  std::fflush(keylog);
}

void push_code(int code) {
  if (platform_key_push(code) && keylog != nullptr) key_echo.sent_code(code);
}

void push_arrow(int code) {
  push_code(0);
  push_code(code);
}

// A window close ends the game as Escape does, in play and in the help screen
// alike: whatever waits is dropped, so that the very next poll reads Escape.
void request_close() {
  platform_key_clear();
  key_echo.clear();
  push_code(KEY_ESCAPE);
}

// Once a frame: the presses since the last frame toggle fullscreen once when
// their count is odd, so that a burst of them costs one change at most and
// the events keep flowing while the window settles into its new size.
void apply_fullscreen_presses() {
  const bool toggle = fullscreen_presses % 2 != 0;
  fullscreen_presses = 0;
  if (!toggle) return;
  window_stale = true;
#if defined(QPATROL_WINDOW_X11)
  if (x_toggle_fullscreen_alone()) return;
#endif
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    window_fatal("fullscreen could not be toggled");
  }
}

bool paused() { return paused_by_key || paused_away; }

// A close or an Escape during a pause ends the pause: the game then ends as
// it would have without one.
void resume() {
  paused_by_key = false;
  paused_away = false;
}

// Keys that type no text. Printable keys arrive as SDL_TEXTINPUT instead, so
// that a key gives the character it types on the player's layout (Shift+h is
// "H", the up arrow's code) and no press is counted twice.
void key_down(const SDL_KeyboardEvent &key) {
  const SDL_Keycode sym = key.keysym.sym;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt)) {
    if (key.repeat == 0) ++fullscreen_presses;
    return;
  }
  if (sym == SDLK_PAUSE) {
    if (key.repeat == 0) paused_by_key = !paused_by_key;
    return;
  }
  if (paused()) {
    // Keys do nothing in a pause, except Escape, which resumes and ends.
    if (sym == SDLK_ESCAPE) {
      resume();
      push_code(KEY_ESCAPE);
    }
    return;
  }
  switch (sym) {
    case SDLK_ESCAPE:
      push_code(KEY_ESCAPE);
      break;
    case SDLK_UP:
      push_arrow(KEY_ARROW_UP);
      break;
    case SDLK_LEFT:
      push_arrow(KEY_ARROW_LEFT);
      break;
    case SDLK_RIGHT:
      push_arrow(KEY_ARROW_RIGHT);
      break;
    case SDLK_DOWN:
      push_arrow(KEY_ARROW_DOWN);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      push_code(KEY_ENTER);
      break;
    case SDLK_BACKSPACE:
      push_code(KEY_BACKSPACE);
      break;
    case SDLK_TAB:
      push_code(KEY_TAB);
      break;
    default:
      break;
  }
}

// The typed text: each character of the 7-bit range is its own code. A
// character beyond it has no code in the game's one-byte keys and is skipped.
void text_input(const char *text) {
  if (paused()) return;
  for (const char *p = text; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte >= KEY_SPACE && byte < 127) push_code(byte);
  }
}

void pump_events() {
  keylog_account();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        resume();
        request_close();
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            resume();
            request_close();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            paused_away = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            paused_away = false;
            break;
          default:
            break;
        }
        // Any change to the window (shown, exposed, resized, restored) may
        // have lost what it showed: the next present paints all of it.
        window_stale = true;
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
  apply_fullscreen_presses();
}

// The colours in the window's format; dimmed to half during a pause (in the
// window only: the game's screen keeps its colours).
void map_palette(const SDL_PixelFormat *format, std::uint32_t (&colours)[16]) {
  for (int i = 0; i < 16; ++i) {
    std::uint32_t rgb = PLATFORM_PALETTE[i];
    if (shown_paused) rgb = (rgb >> 1) & 0x7F7F7F;
    colours[i] = SDL_MapRGB(format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                            static_cast<Uint8>(rgb));
  }
}

// The rare path: the screen at its own size, then SDL's scaled blit into the
// largest 4:3 box that fits.
void present_through_staging(SDL_Surface *surface, int scale) {
  if (staging == nullptr) {
    staging =
        SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
    if (staging == nullptr) window_fatal("the picture's staging surface");
  }
  std::uint32_t colours[16];
  map_palette(staging->format, colours);
  if (SDL_LockSurface(staging) != 0) window_fatal("the staging surface could not be locked");
  screen_expand(platform_screen(), colours, 1, staging->pixels,
                static_cast<std::size_t>(staging->pitch));
  SDL_UnlockSurface(staging);
  SDL_Rect box{0, 0, SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale};
  if (scale < 1) {
    box.w = surface->w;
    box.h = surface->w * SCREEN_HEIGHT / SCREEN_WIDTH;
    if (box.h > surface->h) {
      box.h = surface->h;
      box.w = surface->h * SCREEN_WIDTH / SCREEN_HEIGHT;
    }
  }
  box.x = (surface->w - box.w) / 2;
  box.y = (surface->h - box.h) / 2;
  if (box.w < 1 || box.h < 1) return;  // a window too small to show anything
  if (SDL_BlitScaled(staging, nullptr, surface, &box) != 0) window_fatal("the scaled picture");
}

void present() {
  SDL_Surface *surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) window_fatal("the window's surface");
  if (window_stale || surface != last_surface || surface->w != last_w || surface->h != last_h) {
    // Black borders where the window's shape differs from the screen's
    // whole multiples (a resized or fullscreen window).
    if (SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0)) != 0) {
      window_fatal("the window's border");
    }
    window_stale = true;
    last_surface = surface;
    last_w = surface->w;
    last_h = surface->h;
  }
  int scale = surface->w / SCREEN_WIDTH;
  if (surface->h / SCREEN_HEIGHT < scale) scale = surface->h / SCREEN_HEIGHT;
  if (scale < 1 || surface->format->BytesPerPixel != 4) {
    present_through_staging(surface, scale);
    if (SDL_UpdateWindowSurface(window) != 0) window_fatal("the window could not be updated");
    window_stale = false;
    window_timing_presented(true);
    return;
  }
  if (palette_format != surface->format->format || palette_dimmed != shown_paused) {
    map_palette(surface->format, palette);
    palette_format = surface->format->format;
    palette_dimmed = shown_paused;
    window_stale = true;
  }
  const int left = (surface->w - SCREEN_WIDTH * scale) / 2;
  const int top = (surface->h - SCREEN_HEIGHT * scale) / 2;
  const platform_screen_t &screen = platform_screen();
  // The runs of rows that differ from what the window shows.
  SDL_Rect runs[SCREEN_HEIGHT / 2 + 1];
  int run_count = 0;
  if (SDL_LockSurface(surface) != 0) window_fatal("the window's surface could not be locked");
  auto *corner = static_cast<std::uint8_t *>(surface->pixels) +
                 static_cast<std::size_t>(top) * static_cast<std::size_t>(surface->pitch) +
                 static_cast<std::size_t>(left) * 4;
  screen_changed_runs(screen, shown, window_stale, [&](int first, int end) {
    screen_expand_rows(screen, palette, scale, first, end, corner,
                       static_cast<std::size_t>(surface->pitch));
    runs[run_count++] = {left, top + first * scale, SCREEN_WIDTH * scale, (end - first) * scale};
  });
  SDL_UnlockSurface(surface);
  int updated = 0;
  if (window_stale) {
    updated = SDL_UpdateWindowSurface(window);
  } else if (run_count > 0) {
    updated = SDL_UpdateWindowSurfaceRects(window, runs, run_count);
  }
  if (updated != 0) window_fatal("the window could not be updated");
  window_timing_presented(window_stale || run_count > 0);
  window_stale = false;
}

// The title and the picture follow the pause.
void show_pause_state() {
  if (shown_paused == paused()) return;
  shown_paused = paused();
  SDL_SetWindowTitle(window, shown_paused ? WINDOW_TITLE_PAUSED : WINDOW_TITLE);
  window_stale = true;
  present();
}

// While the game is paused the window keeps answering (it repaints, resizes,
// toggles fullscreen, takes a close) but the game does not go on: the caller
// returns to it only when the pause is over.
void hold_while_paused() {
  if (!paused()) return;
  show_pause_state();
  while (paused()) {
    SDL_WaitEventTimeout(nullptr, 100);
    pump_events();
    if (!paused()) break;
    present();
    show_pause_state();
  }
  show_pause_state();
  // The time spent in the pause is no frame's: the pace starts afresh.
  frame_deadline = SDL_GetPerformanceCounter() + frame_period;
}

// Sleeps until the current frame's time is up and starts the next one
// (frame_pace.h has the schedule).
void wait_for_next_frame() {
  const Uint64 wait = frame_pace_wait(SDL_GetPerformanceCounter(), frame_deadline, frame_period);
  if (wait == 0) return;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  SDL_Delay(static_cast<Uint32>((wait * 1000 + frequency - 1) / frequency));
}

void window_shutdown() {
  if (keylog != nullptr) {
    keylog_account();
    std::fclose(keylog);
    keylog = nullptr;
  }
  if (staging != nullptr) SDL_FreeSurface(staging);
  if (window != nullptr) SDL_DestroyWindow(window);
  staging = nullptr;
  window = nullptr;
  if (sdl_started) SDL_Quit();
  sdl_started = false;
}

bool fail(char *reason, std::size_t size) {
  std::snprintf(reason, size, "%s", SDL_GetError());
  window_shutdown();
  return false;
}

// The largest whole scale at which the screen, with room for the window's
// decorations, fits the desktop's usable area (without the panels and
// taskbars the desktop announces), at least 1.
int window_scale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int scale = usable.w / SCREEN_WIDTH;
  const int high = (usable.h - DECORATION_HEIGHT) / SCREEN_HEIGHT;
  if (high < scale) scale = high;
  return scale < 1 ? 1 : scale;
}

// The icon from the program's colour indices, each one of the sixteen colours.
void set_icon() {
  if (icon_side == 0) return;
  SDL_Surface *icon =
      SDL_CreateRGBSurfaceWithFormat(0, icon_side, icon_side, 32, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) window_fatal("the window's icon");
  for (int y = 0; y < icon_side; ++y) {
    auto *row = reinterpret_cast<std::uint32_t *>(static_cast<std::uint8_t *>(icon->pixels) +
                                                  static_cast<std::size_t>(y) *
                                                      static_cast<std::size_t>(icon->pitch));
    for (int x = 0; x < icon_side; ++x) {
      row[x] = 0xFF000000u | PLATFORM_PALETTE[icon_pixels[y * icon_side + x] & 15];
    }
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

void window_set_icon(const std::uint8_t *pixels, int side) {
  if (side < 1 || side > ICON_MAX) return;
  std::memcpy(icon_pixels, pixels, static_cast<std::size_t>(side * side));
  icon_side = side;
}

void window_prepare() {
  // Only the drivers that open a window on a desktop: without a display SDL
  // would otherwise go on to others (a bare console, or none at all) and the
  // game would play where nobody sees it. Wayland is tried only where its
  // session is announced, since its library prints its own complaint to the
  // error stream otherwise. SDL_VIDEODRIVER still overrides.
  // Other systems have one desktop driver and keep SDL's own choice.
#if defined(__linux__)
  const char *wayland = std::getenv("WAYLAND_DISPLAY");
  const bool wayland_session = wayland != nullptr && wayland[0] != '\0';
  SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland_session ? "x11,wayland" : "x11");
#endif
  const char *log_path = std::getenv("QPATROL_TEST_KEYLOG");
  if (keylog == nullptr && log_path != nullptr && log_path[0] != '\0') {
    keylog = std::fopen(log_path, "a");
    if (keylog == nullptr) {
      std::fprintf(stderr, "qpatrol: the key log QPATROL_TEST_KEYLOG=%s cannot be opened: %s\n",
                   log_path, std::strerror(errno));
      std::exit(1);
    }
  }
}

bool backend_open(char *reason, std::size_t size) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(reason, size);
  sdl_started = true;
#if defined(QPATROL_WINDOW_X11)
  XSetIOErrorHandler(x_connection_lost);
#endif
  std::atexit(window_shutdown);
  // On X11 the window's surface goes to the server directly (shared memory)
  // rather than through an OpenGL texture: without a graphics card the GL
  // route costs the game most of a core. Wayland has no such direct route.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }

  const int scale = window_scale();
  window = SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return fail(reason, size);
  SDL_SetWindowMinimumSize(window, SCREEN_WIDTH, SCREEN_HEIGHT);
  if (SDL_GetWindowSurface(window) == nullptr) return fail(reason, size);
#if defined(QPATROL_WINDOW_X11)
  x_attach();
#endif
  set_icon();
  // The game has no use for the mouse: no cursor over its picture.
  if (SDL_ShowCursor(SDL_DISABLE) < 0) return fail(reason, size);
  SDL_StartTextInput();

  frame_period = SDL_GetPerformanceFrequency() / FRAMES_PER_SECOND;
  frame_deadline = SDL_GetPerformanceCounter() + frame_period;
  present();
  return true;
}

void backend_poll(std::int64_t tick) {
  backend_take_events();
  last_poll_tick = tick;
}

void backend_present_and_wait() {
  present();
  wait_for_next_frame();
}

void backend_frame_end() {}

// Keep the window answering during a long drawing; keys wait in the buffer.
void backend_take_events() {
  pump_events();
  hold_while_paused();
}

void backend_exit(int status) {
  window_shutdown();
  std::exit(status);
}
