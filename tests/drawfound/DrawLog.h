// Point sprites of the draw log, as the foundation's drawing tests compare them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/base/GrpSystem.h"
#include "testkit/DrawLog.h"

namespace drawtest {

using testkit::DrawLogTest;
using testkit::SourceOf;

// A point sprite as the tests look at it.
struct Piece {
    int slot;
    float x, y;
    KezRect source;
};

inline std::vector<Piece> Pieces(const std::vector<DrawOrder>& log) {
    std::vector<Piece> out;
    for (const DrawOrder& e : log) {
        EXPECT_EQ(e.command.kind, KEZ_SPRITE_POINT);
        out.push_back({e.slot, e.command.x, e.command.y, SourceOf(e)});
    }
    return out;
}

inline void ExpectPieces(const std::vector<Piece>& got, const std::vector<Piece>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_EQ(got[i].slot, want[i].slot);
        EXPECT_EQ(got[i].x, want[i].x);
        EXPECT_EQ(got[i].y, want[i].y);
        EXPECT_EQ(got[i].source, want[i].source);
    }
}

}  // namespace drawtest
