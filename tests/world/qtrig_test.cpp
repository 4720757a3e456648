// qsin, qcos and qatan2: the exact bits they must give (the conformance sums,
// single hard cases, the special inputs with signed zeros told apart by their
// bits), their symmetries and ranges, and their accuracy against a reference
// of higher precision over the kinds of arguments the game passes them.
#include "world/qtrig.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "support/qtrig_checks.h"

namespace {

using qtrig_checks::bits_of;

double from_bits(std::uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

constexpr std::uint64_t kQuietNan = 0x7FF8000000000000u;
constexpr std::uint64_t kMinusZero = 0x8000000000000000u;
const double kInf = HUGE_VAL;
constexpr double kPiHi = 0x1.921fb54442d18p+1;
constexpr double kPio2Hi = 0x1.921fb54442d18p+0;
constexpr double kPio4Hi = 0x1.921fb54442d18p-1;
constexpr double kPi3o4 = 0x1.2d97c7f3321d2p+1;

// splitmix64: arguments that are the same on every run.
struct bit_source {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi).
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(next() >> 11) * 0x1p-53);
  }
};

// Every finite double with a random sign, exponent and fraction.
std::vector<double> finite_patterns(std::uint64_t seed, int count) {
  bit_source bits{seed};
  std::vector<double> out;
  while (static_cast<int>(out.size()) < count) {
    const double v = from_bits(bits.next());
    if (std::isfinite(v)) out.push_back(v);
  }
  return out;
}

TEST(QtrigConformance, SumsOverTheFixedGrids) {
  EXPECT_EQ(qtrig_checks::sin_sum(), qtrig_checks::SIN_SUM);
  EXPECT_EQ(qtrig_checks::cos_sum(), qtrig_checks::COS_SUM);
  EXPECT_EQ(qtrig_checks::atan2_sum(), qtrig_checks::ATAN2_SUM);
}

struct vector_case {
  const char *what;
  double result;
  double expected;
};

TEST(QtrigConformance, SingleVectors) {
  const vector_case cases[] = {
      {"qsin(1)", qsin(0x1p+0), 0x1.aed548f090ceep-1},
      {"qcos(1)", qcos(0x1p+0), 0x1.14a280fb5068cp-1},
      {"qcos of the double nearest a multiple of pi/2", qcos(0x1.6c6cbc45dc8dep+5),
       -0x1.6d61b58c99c43p-61},
      {"qsin(32767)", qsin(0x1.fffcp+14), 0x1.80036fa7b61fap-3},
      {"qcos(-40000.5)", qcos(-0x1.3881p+15), -0x1.5d96fcf58dd8dp-3},
      {"qsin(1e7), beyond 2^20", qsin(0x1.312dp+23), 0x1.aea414a8a3283p-2},
      {"qatan2(1, 2)", qatan2(0x1p+0, 0x1p+1), 0x1.dac670561bb4fp-2},
      {"qatan2(-3, -4)", qatan2(-0x1.8p+1, -0x1p+2), -0x1.3fc176b7a856p+1},
  };
  for (const vector_case &c : cases) {
    EXPECT_EQ(bits_of(c.result), bits_of(c.expected)) << c.what << " = " << c.result;
  }
}

struct one_argument_case {
  const char *what;
  std::uint64_t x;
  std::uint64_t sin_bits;
  std::uint64_t cos_bits;
};

constexpr std::uint64_t kOne = 0x3FF0000000000000u;

TEST(QtrigSpecialInputs, SinAndCos) {
  const std::uint64_t tiny = 0x3E3FFFFFFFFFFFFFu;  // just below 2^-27
  const one_argument_case cases[] = {
      {"quiet NaN", 0x7FF8000000000000u, kQuietNan, kQuietNan},
      {"negative quiet NaN", 0xFFF8000000000000u, kQuietNan, kQuietNan},
      {"NaN with a payload", 0x7FF80000DEADBEEFu, kQuietNan, kQuietNan},
      {"signalling NaN", 0x7FF0000000000001u, kQuietNan, kQuietNan},
      {"+inf", 0x7FF0000000000000u, kQuietNan, kQuietNan},
      {"-inf", 0xFFF0000000000000u, kQuietNan, kQuietNan},
      {"+0", 0x0000000000000000u, 0x0000000000000000u, kOne},
      {"-0", kMinusZero, kMinusZero, kOne},
      {"smallest subnormal", 0x0000000000000001u, 0x0000000000000001u, kOne},
      {"negative subnormal", 0x800FFFFFFFFFFFFFu, 0x800FFFFFFFFFFFFFu, kOne},
      {"smallest normal", 0x0010000000000000u, 0x0010000000000000u, kOne},
      {"just below 2^-27", tiny, tiny, kOne},
      {"minus just below 2^-27", tiny | kMinusZero, tiny | kMinusZero, kOne},
  };
  for (const one_argument_case &c : cases) {
    EXPECT_EQ(bits_of(qsin(from_bits(c.x))), c.sin_bits) << "qsin of " << c.what;
    EXPECT_EQ(bits_of(qcos(from_bits(c.x))), c.cos_bits) << "qcos of " << c.what;
  }
  // At 2^-27 the series starts: sin x is then no longer returned as x itself
  // (it rounds to x, but through the full path), and cos x rounds to 1.
  EXPECT_EQ(qsin(0x1p-27), 0x1p-27);
  EXPECT_EQ(bits_of(qcos(0x1p-26)), 0x3FEFFFFFFFFFFFFFu);
}

struct two_argument_case {
  const char *what;
  double y, x;
  double expected;
};

TEST(QtrigSpecialInputs, Atan2) {
  const double nan = from_bits(kQuietNan);
  const double other_nan = from_bits(0xFFF80000DEADBEEFu);
  const two_argument_case cases[] = {
      {"y NaN", nan, 1.0, nan},
      {"x NaN", 1.0, other_nan, nan},
      {"both NaN", other_nan, nan, nan},
      {"x NaN, y infinite", kInf, nan, nan},
      {"+0 over x > 0", 0.0, 2.0, 0.0},
      {"-0 over x > 0", -0.0, 2.0, -0.0},
      {"+0 over +0", 0.0, 0.0, 0.0},
      {"-0 over +0", -0.0, 0.0, -0.0},
      {"+0 over +inf", 0.0, kInf, 0.0},
      {"+0 over x < 0", 0.0, -2.0, kPiHi},
      {"-0 over x < 0", -0.0, -2.0, -kPiHi},
      {"+0 over -0", 0.0, -0.0, kPiHi},
      {"-0 over -0", -0.0, -0.0, -kPiHi},
      {"-0 over -inf", -0.0, -kInf, -kPiHi},
      {"y > 0 over +0", 3.0, 0.0, kPio2Hi},
      {"y > 0 over -0", 3.0, -0.0, kPio2Hi},
      {"y < 0 over -0", -3.0, -0.0, -kPio2Hi},
      {"+inf over +0", kInf, 0.0, kPio2Hi},
      {"+inf over +inf", kInf, kInf, kPio4Hi},
      {"-inf over +inf", -kInf, kInf, -kPio4Hi},
      {"+inf over -inf", kInf, -kInf, kPi3o4},
      {"-inf over -inf", -kInf, -kInf, -kPi3o4},
      {"finite y > 0 over +inf", 5.0, kInf, 0.0},
      {"finite y < 0 over +inf", -5.0, kInf, -0.0},
      {"finite y > 0 over -inf", 5.0, -kInf, kPiHi},
      {"finite y < 0 over -inf", -5.0, -kInf, -kPiHi},
      {"+inf over finite x < 0", kInf, -7.0, kPio2Hi},
      {"-inf over finite x > 0", -kInf, 7.0, -kPio2Hi},
      {"tiny over huge underflows to +0", 1e-300, 1e300, 0.0},
      {"minus tiny over huge underflows to -0", -1e-300, 1e300, -0.0},
      {"subnormal over 1 is itself", 0x1p-1060, 1.0, 0x1p-1060},
      {"minus subnormal over -1 rounds to -pi", -0x1p-1060, -1.0, -kPiHi},
  };
  for (const two_argument_case &c : cases) {
    EXPECT_EQ(bits_of(qatan2(c.y, c.x)), bits_of(c.expected))
        << c.what << ": qatan2(" << c.y << ", " << c.x << ") = " << qatan2(c.y, c.x);
  }
}

TEST(QtrigSymmetry, SinIsOddAndCosEvenBitForBit) {
  std::vector<double> xs = finite_patterns(1, 100000);
  bit_source bits{2};
  for (int i = 0; i < 100000; ++i) xs.push_back(bits.uniform(-40000.0, 40000.0));
  int odd_failures = 0, even_failures = 0;
  for (double x : xs) {
    if (bits_of(qsin(-x)) != bits_of(-qsin(x)) && ++odd_failures <= 5) {
      ADD_FAILURE() << "qsin(-x) != -qsin(x) for x = " << x;
    }
    if (bits_of(qcos(-x)) != bits_of(qcos(x)) && ++even_failures <= 5) {
      ADD_FAILURE() << "qcos(-x) != qcos(x) for x = " << x;
    }
  }
  EXPECT_EQ(odd_failures, 0);
  EXPECT_EQ(even_failures, 0);
}

TEST(QtrigRange, SinAndCosWithinOneAtan2WithinPi) {
  std::vector<double> xs = finite_patterns(3, 200000);
  // The extremes, and the doubles on either side of multiples of pi/2, where
  // a sloppy reduction lands outside the kernels' interval.
  for (double x : {DBL_MAX, -DBL_MAX, 0x1p20, 0x1.fffffffffffffp19, 1e300}) xs.push_back(x);
  for (int k = 1; k < 2000; ++k) {
    const double near = k * kPio2Hi;
    xs.push_back(std::nextafter(near, 0.0));
    xs.push_back(near);
    xs.push_back(std::nextafter(near, kInf));
  }
  int out_of_range = 0;
  for (double x : xs) {
    const double s = qsin(x), c = qcos(x);
    if (!(s >= -1.0 && s <= 1.0 && c >= -1.0 && c <= 1.0) && ++out_of_range <= 5) {
      ADD_FAILURE() << "x = " << x << ": qsin " << s << ", qcos " << c;
    }
  }
  EXPECT_EQ(out_of_range, 0);

  std::vector<double> ys = finite_patterns(4, 200000);
  int bad_angles = 0;
  for (std::size_t i = 0; i + 1 < ys.size(); i += 2) {
    const double y = ys[i], x = ys[i + 1];
    const double a = qatan2(y, x);
    const bool in_range = a >= -kPiHi && a <= kPiHi;
    const bool sign_of_y = std::signbit(a) == std::signbit(y);
    if (!(in_range && sign_of_y) && ++bad_angles <= 5) {
      ADD_FAILURE() << "qatan2(" << y << ", " << x << ") = " << a;
    }
  }
  EXPECT_EQ(bad_angles, 0);
}

// qcossin shares the reduction of its two results: each must still be the
// very bits of qcos and qsin, on the conformance grid, on every class of
// double, and at the special inputs.
TEST(QtrigCosSin, BitForBitTheSeparateFunctions) {
  std::vector<double> xs = finite_patterns(7, 100000);
  for (int i = 0; i < 1000000; i += 7) xs.push_back(static_cast<double>(i - 500000) * 0.08);
  for (int j = 0; j < 100000; j += 7) xs.push_back(static_cast<double>(j - 50000) * 1234567.89);
  for (std::uint64_t b : std::initializer_list<std::uint64_t>{
           kQuietNan, 0xFFF80000DEADBEEFu, 0x7FF0000000000001u, 0x7FF0000000000000u,
           0xFFF0000000000000u, 0x0000000000000000u, kMinusZero, 0x0000000000000001u,
           0x800FFFFFFFFFFFFFu, 0x3E3FFFFFFFFFFFFFu, 0xBE40000000000000u}) {
    xs.push_back(from_bits(b));
  }
  int differing = 0;
  for (double x : xs) {
    const qtrig_direction d = qcossin(x);
    if ((bits_of(d.c) != bits_of(qcos(x)) || bits_of(d.s) != bits_of(qsin(x))) &&
        ++differing <= 5) {
      ADD_FAILURE() << "x = " << x << ": qcossin gives (" << d.c << ", " << d.s << "), qcos "
                    << qcos(x) << ", qsin " << qsin(x);
    }
  }
  EXPECT_EQ(differing, 0);
}

// Accuracy: the distance from a long double reference (64-bit significand,
// so its own error is a thousandth of a double's ulp), in units of the
// double's last place at the exact value.
struct ulp_tally {
  double max = 0.0, sum = 0.0;
  long count = 0;
  double worst_x = 0.0, worst_y = 0.0;

  void add(double got, long double exact, double x, double y = 0.0) {
    const int e = exact == 0.0L ? -1074 : std::max(std::ilogb(exact) - 52, -1074);
    const double err =
        static_cast<double>(std::fabs(static_cast<long double>(got) - exact) / std::ldexp(1.0L, e));
    sum += err;
    ++count;
    if (err > max) max = err, worst_x = x, worst_y = y;
  }
  double mean() const { return count ? sum / count : 0.0; }
};

// The angles the game takes sines and cosines of: headings as floats (the
// ship's and the vessels' directions, also after many turns), those headings
// with the small offsets of the glyphs and a half turn, angles worked in
// double, raw random draws used as radians (0 to 32767), and the doubles
// around multiples of pi/2, where the reduction is hardest.
std::vector<double> game_angles() {
  std::vector<double> xs;
  bit_source bits{5};
  for (int i = 0; i < 100000; ++i) {
    xs.push_back(static_cast<float>(bits.uniform(-64.0, 64.0)));
  }
  const double offsets[] = {0.1, -0.1, 0.3 - kPiHi, -0.3 - kPiHi, kPio2Hi};
  for (int i = 0; i < 50000; ++i) {
    const double heading = static_cast<float>(bits.uniform(-8.0, 8.0));
    xs.push_back(heading + offsets[i % 5]);
  }
  for (int i = 0; i < 50000; ++i) xs.push_back(bits.uniform(-7.0, 7.0));
  for (int r = 0; r <= 32767; ++r) xs.push_back(r);
  for (int i = 0; i < 30000; ++i) xs.push_back(bits.uniform(0.0, 40000.0));
  for (int k = 1; k <= 5000; ++k) {
    double x = k * kPio2Hi;
    for (int step = 0; step < 3; ++step) x = std::nextafter(x, 0.0);
    for (int step = 0; step < 7; ++step, x = std::nextafter(x, kInf)) xs.push_back(x);
  }
  return xs;
}

TEST(QtrigAccuracy, SinAndCosWithinOneUlpOverTheGamesAngles) {
  if (LDBL_MANT_DIG < 64) GTEST_SKIP() << "long double is no wider than double here";
  ulp_tally sin_err, cos_err;
  for (double x : game_angles()) {
    sin_err.add(qsin(x), sinl(static_cast<long double>(x)), x);
    cos_err.add(qcos(x), cosl(static_cast<long double>(x)), x);
  }
  std::printf("qsin: max %.3f ulp (at %.17g), mean %.3f ulp over %ld arguments\n", sin_err.max,
              sin_err.worst_x, sin_err.mean(), sin_err.count);
  std::printf("qcos: max %.3f ulp (at %.17g), mean %.3f ulp over %ld arguments\n", cos_err.max,
              cos_err.worst_x, cos_err.mean(), cos_err.count);
  EXPECT_LE(sin_err.max, 1.0) << "at x = " << sin_err.worst_x;
  EXPECT_LE(cos_err.max, 1.0) << "at x = " << cos_err.worst_x;
}

// The points the game takes angles of: differences of integer positions
// (vessel to ship, object to star), float velocities with the small offset
// the sensor adds to x, and the ship's own velocity; plus ratios near the
// branch points of the reduction and points on and near the diagonals.
TEST(QtrigAccuracy, Atan2WithinOneUlpOverTheGamesPoints) {
  if (LDBL_MANT_DIG < 64) GTEST_SKIP() << "long double is no wider than double here";
  ulp_tally err;
  bit_source bits{6};
  auto check = [&err](double y, double x) {
    err.add(qatan2(y, x), atan2l(static_cast<long double>(y), static_cast<long double>(x)), x, y);
  };
  for (int i = 0; i < 100000; ++i) {
    const double dy = std::floor(bits.uniform(-20000.0, 20000.0));
    const double dx = std::floor(bits.uniform(-20000.0, 20000.0));
    check(dy, dx);
  }
  for (int i = 0; i < 60000; ++i) {
    const double scale = std::ldexp(1.0, static_cast<int>(bits.next() % 24) - 14);
    const float ymov = static_cast<float>(bits.uniform(-scale, scale));
    const float xmov = static_cast<float>(bits.uniform(-scale, scale));
    check(ymov, xmov + 0.0001);
    check(ymov, xmov);
  }
  const double branches[] = {0x1.2p-3, 0x1.8p-2, 0x1.7p-1, 1.0, 0x1p-60};
  for (int i = 0; i < 40000; ++i) {
    const double x = bits.uniform(0.5, 2.0);
    const double ratio = branches[i % 5] * (1.0 + bits.uniform(-0x1p-20, 0x1p-20));
    const double sx = (i & 8) ? -x : x, sy = (i & 16) ? -1.0 : 1.0;
    check(sy * x * ratio, sx);
    check(sx, sy * x * ratio);
  }
  std::printf("qatan2: max %.3f ulp (at y %.17g, x %.17g), mean %.3f ulp over %ld points\n",
              err.max, err.worst_y, err.worst_x, err.mean(), err.count);
  EXPECT_LE(err.max, 1.0) << "at (" << err.worst_y << ", " << err.worst_x << ")";
}

}  // namespace
