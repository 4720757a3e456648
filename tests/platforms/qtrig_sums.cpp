// Prints the conformance sums of qsin, qcos and qatan2 as 16 hex digits each,
// on every platform that the game is built for; the platform check compares
// the output with the sums that every correct build gives. Exits 1 if a sum
// differs, so that a run on its own says so too.
#include <cstdint>
#include <cstdio>

#include "support/qtrig_checks.h"

namespace {

bool report(const char *name, std::uint64_t sum, std::uint64_t expected) {
  char digits[17];
  for (int i = 0; i < 16; ++i) digits[i] = "0123456789abcdef"[(sum >> (60 - 4 * i)) & 0xF];
  digits[16] = '\0';
  std::printf("%-5s %s%s\n", name, digits, sum == expected ? "" : "  (wrong)");
  return sum == expected;
}

}  // namespace

int main() {
  bool good = report("sin", qtrig_checks::sin_sum(), qtrig_checks::SIN_SUM);
  good = report("cos", qtrig_checks::cos_sum(), qtrig_checks::COS_SUM) && good;
  good = report("atan2", qtrig_checks::atan2_sum(), qtrig_checks::ATAN2_SUM) && good;
  return good ? 0 : 1;
}
