// libFuzzer target: any bytes are a seed and a stream of key codes (see
// play_input.h); the headless game plays them with every invariant checked
// after every frame, and a broken one aborts as a crash would.
#include <cstdio>
#include <cstdlib>

#include "fuzz/play_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const fuzz_play_input input = fuzz_decode(data, size);
  const fuzz_game_result result = fuzz_play(input);
  if (!result.broken.empty()) {
    std::fprintf(stderr, "broken invariant, seed %d, %s", static_cast<int>(input.seed),
                 result.broken.c_str());
    std::abort();
  }
  return 0;
}
