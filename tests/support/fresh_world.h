// The start state every test and benchmark begins from: no headless hooks, a
// screen that opens, a blank screen, an empty key buffer and every global at
// its start value. Free of GoogleTest, so the benchmarks use it too.
#pragma once

#include "platform/headless.h"
#include "platform/platform.h"
#include "world/state.h"

inline void fresh_world(const headless_hooks &hooks = headless_hooks{}) {
  headless_set_hooks(hooks);
  headless_fail_open(nullptr);
  platform_reset();
  core_reset();
}
