// The game's own sine, cosine and arctangent. The C library's differ from one
// library to the next in the last bit of a few per cent of their results, and
// one flipped float rounding in a long game parts two runs for good; these
// give the same 64 bits for every argument on every compiler, processor and
// C library, so a replay plays the same everywhere.
//
// Accuracy: within 0.6 ulp of the exact value for |x| < 2^20 (sin, cos) and
// for every finite pair (atan2). Beyond 2^20 the argument is first reduced
// modulo a double close to a whole number of turns, which stays exact and
// pinned but is only about |x| * 2^-69 accurate in absolute terms.
//
// NaN and infinite arguments (and a NaN for atan2) give the one quiet NaN
// 0x7FF8000000000000. Signed zeros follow C's Annex F: qsin(-0.0) is -0.0,
// qatan2(-0.0, -1.0) is -pi.
#pragma once

// sin x, |result| <= 1; qsin(-x) is exactly -qsin(x).
double qsin(double x);

// cos x, |result| <= 1; qcos(-x) is exactly qcos(x).
double qcos(double x);

// The cosine and the sine of one angle, each bit for bit what qcos and qsin
// give, for about the cost of one of them: the reduction is shared and the two
// series run side by side.
struct qtrig_direction {
  double c, s;
};
qtrig_direction qcossin(double x);

// The angle of the point (x, y) from the positive x axis, in [-pi, pi], with
// the sign of y.
double qatan2(double y, double x);
