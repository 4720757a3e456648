// What the platform's own files share with each other and no other part of
// the program calls.
#pragma once

// surface.cpp: a blank screen, colour 15, fill pattern 1 in colour 15 and no
// graphics error.
void platform_surface_reset();
// services.cpp: the backend's poll that starts every inkey call, with the
// number of polls made before it; counts this one.
void platform_poll();
// services.cpp: the screen has just been shown and paced (a new screen
// counts as one), so the next key poll does not wait first.
void platform_paced_now();
