// Maths shared by the game: the integer sine table, 20-bit angles, float-to-int truncation and
// the small matrix helpers that turn sprite corners.
#pragma once

#include <cstdint>

// Sine x 4096 of an angle of 4096 units a turn (only the low 12 bits count); cosine is
// SinTable(angle + 1024).
int SinTable(int angle);

// Truncation toward zero that saturates at the int range (NaN gives 0): a plain cast of a double
// outside the range is undefined, and the flight maths can produce such values near the axes.
int TruncToInt(double value);

// The remainder of value by a positive modulus in 0 .. modulus - 1, also for a negative value
// (scrolls and frame counters run both ways).
constexpr int PosMod(int value, int modulus) {
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

// Angles of 2^20 units a turn: taken modulo 2^20 and sign-extended from 20 bits.
constexpr int kAngleTurn = 1 << 20;
constexpr int SignExtendAngle(int angle) {
    const int a = static_cast<int>(static_cast<uint32_t>(angle) & 0xFFFFFu);
    return a >= (1 << 19) ? a - kAngleTurn : a;
}
// Radians of a 20-bit angle (sign-extended first).
double AngleToRadians(int angle);
// trunc(radians x 2^19 / pi): a float angle back in 20-bit units.
int RadiansToAngle(double radians);
// trunc(atan2(y, x)) in 20-bit units.
int AngleOfVector(double y, double x);

struct Vec4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

// Row-major 4x4; points are row vectors on the left (p' = p x M), so translation sits in row 3.
struct Matrix4 {
    Matrix4();
    float m[4][4];
};

void Matrix4Identity(Matrix4& m);
// m x Rz(angle): a point is first transformed by m, then turned about z.
Matrix4 Matrix4RotZMul(Matrix4 m, float angle);
// (x', y', z') / w' of [x y z 1] x m, with w = 1.
Vec4 Vec3TransformCoord(Matrix4 m, float x, float y, float z);
