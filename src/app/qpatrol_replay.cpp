// qpatrol-replay: runs the game headless from a seed and a key script and
// records a trace and screenshots, for bug reports and regression tests.
#include <cstdlib>

#include "replay/run.h"

namespace {

[[noreturn]] void end_process(int status) { std::exit(status); }

}  // namespace

int main(int argc, char **argv) { return replay_main(argc, argv, end_process); }
