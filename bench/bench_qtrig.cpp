// Cost of one call of the game's qsin, qcos and qatan2 beside the C library's
// sin, cos and atan2, over arguments of the kinds the game passes: headings
// stored as floats, small angles worked in double, raw random draws used as
// radians, and position differences and velocities for atan2. Each benchmark
// runs over the same 4096 arguments; its time per item is the cost of one call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "world/qtrig.h"

namespace {

constexpr int kArguments = 4096;

// A fixed linear congruential sequence: the same arguments on every run.
struct argument_source {
  std::uint64_t state = 12345;
  double uniform(double lo, double hi) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return lo + (hi - lo) * (static_cast<double>(state >> 11) * 0x1p-53);
  }
};

std::vector<double> angles() {
  argument_source src;
  std::vector<double> v;
  for (int i = 0; i < kArguments; ++i) {
    switch (i % 4) {
      case 0:
        v.push_back(static_cast<float>(src.uniform(-8.0, 8.0)));
        break;
      case 1:
        v.push_back(src.uniform(-7.0, 7.0));
        break;
      case 2:
        v.push_back(std::floor(src.uniform(0.0, 32768.0)));
        break;
      default:
        v.push_back(static_cast<float>(src.uniform(0.0, 6.3)) + 0.3);
        break;
    }
  }
  return v;
}

struct point {
  double y, x;
};

std::vector<point> points() {
  argument_source src;
  std::vector<point> v;
  for (int i = 0; i < kArguments; ++i) {
    if (i % 2 == 0) {
      v.push_back(
          {std::floor(src.uniform(-20000.0, 20000.0)), std::floor(src.uniform(-20000.0, 20000.0))});
    } else {
      v.push_back({static_cast<float>(src.uniform(-3.0, 3.0)),
                   static_cast<float>(src.uniform(-3.0, 3.0)) + 0.0001});
    }
  }
  return v;
}

template <double (*F)(double)>
void one_argument(benchmark::State &state) {
  const std::vector<double> xs = angles();
  for (auto _ : state) {
    double sum = 0.0;
    for (double x : xs) sum += F(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kArguments);
}

template <double (*F)(double, double)>
void two_arguments(benchmark::State &state) {
  const std::vector<point> ps = points();
  for (auto _ : state) {
    double sum = 0.0;
    for (const point &p : ps) sum += F(p.y, p.x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kArguments);
}

// The cosine and the sine of each angle, as the game's gravity and glyphs
// need them: two calls, or one of qcossin.
template <class F>
void both(benchmark::State &state, F f) {
  const std::vector<double> xs = angles();
  for (auto _ : state) {
    double sum = 0.0;
    for (double x : xs) sum += f(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kArguments);
}

double libm_sin(double x) { return std::sin(x); }
double libm_cos(double x) { return std::cos(x); }
double libm_atan2(double y, double x) { return std::atan2(y, x); }

void BM_qsin(benchmark::State &state) { one_argument<qsin>(state); }
void BM_libm_sin(benchmark::State &state) { one_argument<libm_sin>(state); }
void BM_qcos(benchmark::State &state) { one_argument<qcos>(state); }
void BM_libm_cos(benchmark::State &state) { one_argument<libm_cos>(state); }
void BM_qcos_and_qsin(benchmark::State &state) {
  both(state, [](double x) { return qcos(x) + qsin(x); });
}
void BM_qcossin(benchmark::State &state) {
  both(state, [](double x) {
    const qtrig_direction d = qcossin(x);
    return d.c + d.s;
  });
}
void BM_libm_cos_and_sin(benchmark::State &state) {
  both(state, [](double x) { return std::cos(x) + std::sin(x); });
}
void BM_qatan2(benchmark::State &state) { two_arguments<qatan2>(state); }
void BM_libm_atan2(benchmark::State &state) { two_arguments<libm_atan2>(state); }

}  // namespace

BENCHMARK(BM_qsin);
BENCHMARK(BM_libm_sin);
BENCHMARK(BM_qcos);
BENCHMARK(BM_libm_cos);
BENCHMARK(BM_qcos_and_qsin);
BENCHMARK(BM_qcossin);
BENCHMARK(BM_libm_cos_and_sin);
BENCHMARK(BM_qatan2);
BENCHMARK(BM_libm_atan2);
