/*
 * Supplies table sines, angle conversions and small matrix steps. The sine table is built on the
 * first lookup and kept; float angles come back to integers through TruncToInt, so they saturate
 * instead of overflowing.
 */
#include "src/base/GameMath.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Quarter wave: entry i = floor(4096 sin(2 pi (i + 1) / 4096)); truncation, not rounding.
std::array<uint16_t, 1024> BuildSineTable() {
    std::array<uint16_t, 1024> table{};
    for (int i = 0; i < 1024; ++i) {
        table[i] =
            static_cast<uint16_t>(std::floor(4096.0 * std::sin(2.0 * std::numbers::pi * (i + 1) / 4096.0)));
    }
    return table;
}

const std::array<uint16_t, 1024>& SineTable() {
    static const std::array<uint16_t, 1024> table = BuildSineTable();
    return table;
}

}  // namespace

int SinTable(int angle) {
    const int b = angle & 0x7FF;
    if (b == 0) return 0;
    // The second quarter reads the table backwards: b = 1025 takes entry 1022, the same as b =
    // 1023.
    const int entry = b <= 1024 ? SineTable()[b - 1] : SineTable()[2047 - b];
    return (angle & 0x800) ? -entry : entry;
}

int TruncToInt(double value) {
    // NaN fails both range comparisons below and would reach the cast, so it is caught first.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

double AngleToRadians(int angle) {
    // A quarter turn, 262144, gives pi / 2; three quarters, 786432, folds to -262144 and gives -pi
    // / 2.
    return SignExtendAngle(angle) * std::numbers::pi / 524288.0;
}

int RadiansToAngle(double radians) {
    return TruncToInt(radians * 524288.0 / std::numbers::pi);
}

int AngleOfVector(double y, double x) {
    return RadiansToAngle(std::atan2(y, x));
}

Matrix4::Matrix4() {
    Matrix4Identity(*this);
}

void Matrix4Identity(Matrix4& m) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) m.m[r][c] = r == c ? 1.0f : 0.0f;
    }
}

Matrix4 Matrix4RotZMul(Matrix4 m, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Starting from a copy keeps columns 2 and 3 as they were.
    Matrix4 out = m;
    // Rz only mixes columns 0 and 1: [a b] x [[c s] [-s c]].
    for (int i = 0; i < 4; ++i) {
        const float a = m.m[i][0];
        const float b = m.m[i][1];
        out.m[i][0] = a * c - b * s;
        out.m[i][1] = a * s + b * c;
    }
    return out;
}

Vec4 Vec3TransformCoord(Matrix4 m, float x, float y, float z) {
    float v[4];
    for (int j = 0; j < 4; ++j) v[j] = x * m.m[0][j] + y * m.m[1][j] + z * m.m[2][j] + m.m[3][j];
    // A matrix of turns and moves alone leaves w at 1, and the division changes nothing.
    const float q = 1.0f / v[3];
    return Vec4{v[0] * q, v[1] * q, v[2] * q, 1.0f};
}
