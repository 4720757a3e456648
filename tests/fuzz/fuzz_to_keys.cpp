// Turns an input of the game fuzzer into a key script for tests/replays/:
//     fuzz-to-keys CRASH_FILE > tests/replays/NAME.keys
// It plays the input once (to give the status the run ends with) and says so
// on the error stream when an invariant breaks in it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/play_game.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz-to-keys INPUT_FILE > NAME.keys\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fuzz-to-keys: cannot read %s\n", argv[1]);
    return 2;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  const fuzz_play_input input =
      fuzz_decode(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
  const fuzz_game_result result = fuzz_play(input);
  if (!result.broken.empty()) {
    std::fprintf(stderr, "fuzz-to-keys: broken invariant, %s", result.broken.c_str());
  }
  const std::string script = fuzz_key_script(input, result.status < 0 ? 3 : result.status);
  std::fwrite(script.data(), 1, script.size(), stdout);
  return 0;
}
