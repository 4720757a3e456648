// The game's own sine, cosine and arctangent (see qtrig.h for why).
//
// Every step below is one binary64 operation, rounded to nearest, in the
// order written: the results are bit-exact only if the compiler neither fuses
// a * b + c into one rounding (the build passes -ffp-contract=off; the pragma
// is a second guard for clang, whose default fuses) nor reorders sums, and
// only with SSE2 arithmetic on 32-bit x86 (x87 keeps excess precision).
//
// sin and cos: the argument is reduced by pi/2 into a head s and a tail t,
// |s| <= pi/4, with pi/2 split into four pieces so that the reduction keeps
// 70 bits of the true remainder; then truncated Taylor series of sin and cos
// at s + t, where the leading terms are kept exactly in two doubles (Veltkamp
// splits of s) so that only small terms are rounded.
//
// atan2: the ratio of the smaller to the larger coordinate is moved near 0 by
// atan(t) = atan(c) + atan((t - c) / (1 + c t)) with c one of 0, 1/4, 1/2, 1;
// the quotient is worked to about 106 bits (Dekker's exact product and the
// exact remainder) before the truncated Taylor series of atan.
#include "world/qtrig.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace {

constexpr double INV_PIO2 = 0x1.45f306dc9c883p-1;  // 2/pi
// pi/2 = C1 + C2 + C3 + C4: C1..C3 have 33 bits, so k * Ci is exact for k < 2^20.
constexpr double C1 = 0x1.921fb544p+0;
constexpr double C2 = 0x1.0b4611a6p-34;
constexpr double C3 = 0x1.3198a2ep-69;
constexpr double C4 = 0x1.b839a252049c1p-104;
// Up to here the reduction by pi/2 is accurate; beyond, the argument is first
// taken modulo M = 2 pi * 145897 (the whole number of turns below 2^20 whose
// double is nearest a true multiple of 2 pi).
constexpr double BIG = 0x1p20;
constexpr double M = 0x1.bf9b3c6059d24p+19;
constexpr double TINY = 0x1p-27;                // below it, sin x is x and cos x is 1 when rounded
constexpr double SPLIT27 = 0x1.0000002p+27;     // 2^27 + 1: keeps 26 bits
constexpr double SPLIT9 = 0x1.00000000001p+44;  // 2^44 + 1: keeps 9 bits

// sin: (-1)^i / (2i + 1)!, and -1/6 as a 26-bit head S1A and its tail S1B.
constexpr double S1 = -0x1.5555555555555p-3;
constexpr double S2 = 0x1.1111111111111p-7;
constexpr double S3 = -0x1.a01a01a01a01ap-13;
constexpr double S4 = 0x1.71de3a556c734p-19;
constexpr double S5 = -0x1.ae64567f544e4p-26;
constexpr double S6 = 0x1.6124613a86d09p-33;
constexpr double S7 = -0x1.ae7f3e733b81fp-41;
constexpr double S8 = 0x1.952c77030ad4ap-49;
constexpr double S1A = -0x1.5555558p-3;
constexpr double S1B = 0x1.5555555555555p-30;
constexpr double SIN_TAIL[] = {S2, S3, S4, S5, S6, S7, S8};

// cos: (-1)^(i+1) / (2i + 2)!
constexpr double Q1 = 0x1.5555555555555p-5;
constexpr double Q2 = -0x1.6c16c16c16c17p-10;
constexpr double Q3 = 0x1.a01a01a01a01ap-16;
constexpr double Q4 = -0x1.27e4fb7789f5cp-22;
constexpr double Q5 = 0x1.1eed8eff8d898p-29;
constexpr double Q6 = -0x1.93974a8c07c9dp-37;
constexpr double Q7 = 0x1.ae7f3e733b81fp-45;
constexpr double Q8 = -0x1.6827863b97d97p-53;
constexpr double COS_TAIL[] = {Q1, Q2, Q3, Q4, Q5, Q6, Q7, Q8};

// atan: (-1)^i / (2i + 1)
constexpr double A1 = -0x1.5555555555555p-2;
constexpr double A2 = 0x1.999999999999ap-3;
constexpr double A3 = -0x1.2492492492492p-3;
constexpr double A4 = 0x1.c71c71c71c71cp-4;
constexpr double A5 = -0x1.745d1745d1746p-4;
constexpr double A6 = 0x1.3b13b13b13b14p-4;
constexpr double A7 = -0x1.1111111111111p-4;
constexpr double A8 = 0x1.e1e1e1e1e1e1ep-5;
constexpr double A9 = -0x1.af286bca1af28p-5;
constexpr double A10 = 0x1.8618618618618p-5;
constexpr double A11 = -0x1.642c8590b2164p-5;
constexpr double ATAN_SERIES[] = {A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11};

// Angles as a double and the double nearest what it leaves out.
constexpr double PIO2_HI = 0x1.921fb54442d18p+0;
constexpr double PIO2_LO = 0x1.1a62633145c07p-54;
constexpr double PI_HI = 0x1.921fb54442d18p+1;
constexpr double PI_LO = 0x1.1a62633145c07p-53;
constexpr double PIO4_HI = 0x1.921fb54442d18p-1;
constexpr double PIO4_LO = 0x1.1a62633145c07p-55;
constexpr double PI3O4 = 0x1.2d97c7f3321d2p+1;
constexpr double AQ_HI = 0x1.f5b75f92c80ddp-3;  // atan(1/4)
constexpr double AQ_LO = 0x1.8ab6e3cf7afbdp-57;
constexpr double AH_HI = 0x1.dac670561bb4fp-2;  // atan(1/2)
constexpr double AH_LO = 0x1.a2b7f222f65e2p-56;

// The one NaN returned, read from its bits: a NaN computed as 0/0 or x - x has
// its sign bit set on x86 and clear on ARM and WebAssembly.
constexpr std::uint64_t QUIET_NAN_BITS = 0x7FF8000000000000u;

double quiet_nan() {
  double r;
  std::memcpy(&r, &QUIET_NAN_BITS, sizeof r);
  return r;
}

// a - k pi/2 as s + t, |s| <= pi/4 + 2^-30, and k mod 4; 0 <= a < 2^20.
struct reduced {
  double s, t;
  int q;
};

// s + e = a + b exactly.
struct pair {
  double s, e;
};

pair two_sum(double a, double b) {
  const double s = a + b;
  const double v = s - a;
  return pair{s, (a - (s - v)) + (b - v)};
}

// p = c[0] + z (c[1] + z (... + z c[N-1])): one multiplication and one
// addition a step, innermost first.
template <std::size_t N>
double horner(double z, const double (&c)[N]) {
  double p = c[N - 1];
  for (std::size_t i = N - 1; i-- > 0;) p = c[i] + z * p;
  return p;
}

// x rounded to fewer bits (Veltkamp): 26 with SPLIT27, 9 with SPLIT9.
double split_head(double x, double splitter) {
  const double g = splitter * x;
  return g - (g - x);
}

reduced reduce(double a) {
  const double k = std::floor(a * INV_PIO2 + 0.5);
  const double b = a - k * C1;  // exact
  const pair r1 = two_sum(b, -(k * C2));
  const pair r2 = two_sum(r1.s, -(k * C3));
  const double f = (r1.e + r2.e) - k * C4;
  const double s = r2.s + f;
  const double t = f - (s - r2.s);
  return reduced{s, t, static_cast<int>(k) & 3};
}

// sin(s + t) for |s| <= pi/4 + 2^-30, t the tail of the reduction.
double ksin(double s, double t) {
  const double z = s * s;
  const double p = horner(z, SIN_TAIL);
  const double h = split_head(s, SPLIT9);  // so h^3 and S1A h^3 are exact
  const double l = (s - h) + t;
  const double hh = h * h;
  const double h3 = hh * h;
  const double m = S1A * h3;
  const double u = s + m;  // u + ue = s + S1A h^3 exactly
  const double ue = m - (u - s);
  const double w = l * (z + (s * h + hh));
  const double rest = t + ((S1B * h3 + S1 * w) + (s * z) * (z * p));
  return u + (ue + rest);
}

// cos(s + t) for |s| <= pi/4 + 2^-30.
double kcos(double s, double t) {
  const double z = s * s;
  const double p = horner(z, COS_TAIL);
  const double h = split_head(s, SPLIT27);  // so h^2 / 2 is exact
  const double l = (s - h) + t;
  const double hz = 0.5 * (h * h);
  const double w = 1.0 - hz;  // w + ((1 - w) - hz) = 1 - h^2 / 2 exactly
  return w + (((1.0 - w) - hz) + ((z * z) * p - l * (h + 0.5 * l)));
}

// |x| brought below 2^20, where the reduction by pi/2 is accurate.
double within_reach(double x) {
  const double a = std::fabs(x);
  return a >= BIG ? std::fmod(a, M) : a;
}

}  // namespace

double qsin(double x) {
  if (std::isnan(x) || std::isinf(x)) return quiet_nan();
  const double a = within_reach(x);
  double r = a;
  if (a >= TINY) {
    const reduced k = reduce(a);
    switch (k.q) {
      case 0:
        r = ksin(k.s, k.t);
        break;
      case 1:
        r = kcos(k.s, k.t);
        break;
      case 2:
        r = -ksin(k.s, k.t);
        break;
      default:
        r = -kcos(k.s, k.t);
        break;
    }
  }
  return std::signbit(x) ? -r : r;
}

double qcos(double x) {
  if (std::isnan(x) || std::isinf(x)) return quiet_nan();
  const double a = within_reach(x);
  if (a < TINY) return 1.0;
  const reduced k = reduce(a);
  switch (k.q) {
    case 0:
      return kcos(k.s, k.t);
    case 1:
      return -ksin(k.s, k.t);
    case 2:
      return -kcos(k.s, k.t);
    default:
      return ksin(k.s, k.t);
  }
}

qtrig_direction qcossin(double x) {
  if (std::isnan(x) || std::isinf(x)) return qtrig_direction{quiet_nan(), quiet_nan()};
  const double a = within_reach(x);
  qtrig_direction r{1.0, a};
  if (a >= TINY) {
    const reduced k = reduce(a);
    const double ks = ksin(k.s, k.t);
    const double kc = kcos(k.s, k.t);
    switch (k.q) {
      case 0:
        r = qtrig_direction{kc, ks};
        break;
      case 1:
        r = qtrig_direction{-ks, kc};
        break;
      case 2:
        r = qtrig_direction{-kc, -ks};
        break;
      default:
        r = qtrig_direction{ks, -kc};
        break;
    }
  }
  if (std::signbit(x)) r.s = -r.s;
  return r;
}

double qatan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return quiet_nan();
  if (y == 0) return std::copysign(1.0, x) > 0 ? y : std::copysign(PI_HI, y);
  if (x == 0) return std::copysign(PIO2_HI, y);
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  if (std::isinf(ax)) {
    return std::copysign(std::isinf(ay) ? (x > 0 ? PIO4_HI : PI3O4) : (x > 0 ? 0.0 : PI_HI), y);
  }
  if (std::isinf(ay)) return std::copysign(PIO2_HI, y);

  // atan2 = bh + bl + sg atan(b / a), 0 < b <= a: the larger coordinate
  // decides between the x and the y axis, the sign of x between the half turns.
  const bool swap = ay > ax;
  double a = std::max(ax, ay);
  double b = std::min(ax, ay);
  double bh = 0.0, bl = 0.0, sg = 1.0;
  if (x > 0) {
    if (swap) bh = PIO2_HI, bl = PIO2_LO, sg = -1.0;
  } else if (!swap) {
    bh = PI_HI, bl = PI_LO, sg = -1.0;
  } else {
    bh = PIO2_HI, bl = PIO2_LO, sg = 1.0;
  }
  const double t = b / a;
  if (t < 0x1p-60) return std::copysign(bh + (bl + sg * t), y);
  // Keeps every product of the exact division away from overflow and underflow.
  if (a > 0x1p600) {
    a = a * 0x1p-600;
    b = b * 0x1p-600;
  } else if (a < 0x1p-600) {
    a = a * 0x1p600;
    b = b * 0x1p600;
  }

  // atan(t) = atan(c) + atan(v), v = (t - c) / (1 + c t), |v| < 0.164.
  double c = 1.0, th = PIO4_HI, tl = PIO4_LO;
  if (t <= 0x1.2p-3) {
    c = 0.0, th = 0.0, tl = 0.0;
  } else if (t <= 0x1.8p-2) {
    c = 0.25, th = AQ_HI, tl = AQ_LO;
  } else if (t <= 0x1.7p-1) {
    c = 0.5, th = AH_HI, tl = AH_LO;
  }
  const double n = b - c * a;  // exact
  const double cb = c * b;
  const double d = a + cb;  // d + dl = a + c b exactly
  const double dl = cb - (d - a);
  const double v = n / d;
  // pr + e = v d exactly (Dekker), then v + vlo = n / (d + dl) to about 2^-104.
  const double vh = split_head(v, SPLIT27);
  const double vl = v - vh;
  const double dh = split_head(d, SPLIT27);
  const double dd = d - dh;
  const double pr = v * d;
  const double e = (((vh * dh - pr) + vh * dd) + vl * dh) + vl * dd;
  const double vlo = (((n - pr) - e) - v * dl) / d;
  const double z = v * v;
  const double p = horner(z, ATAN_SERIES);
  const double tail = vlo + z * (v * p - vlo);
  const double u = th + v;
  const double ul = (v - (u - th)) + (tl + tail);
  const double su = sg * u;
  const double sl = sg * ul;
  const double s = bh + su;
  return std::copysign(s + ((su - (s - bh)) + (bl + sl)), y);
}
