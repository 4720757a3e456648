// libFuzzer target: any text given to the key-script parser (script_check.h).
#include <cstdio>
#include <cstdlib>

#include "fuzz/script_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const std::string broken = fuzz_check_script(text);
  if (!broken.empty()) {
    std::fprintf(stderr, "key script parser: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
