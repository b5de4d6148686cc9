// The 16-bit build's character art on the sample archive: each character's "low_" pictures in
// the build's slots, player 2's stored mirrored, the leftovers of a longer list released, and
// player 1's "naka" picture where the wipe takes it, untouched by player 2's slots; player 2's
// frames drawn from its mirrored pictures show the same cells as player 1's.
#include <gtest/gtest.h>

#include <string>

#include "g2/G2SampleKit.h"
#include "src/base/FadeCover.h"
#include "src/play/CShooter.h"
#include "src/play/CharacterArt.h"
#include "src/play/ShooterSide.h"

namespace {

struct G2CharacterArt : g2test::SampleArchive16 {
    static bool Loaded(int slot) { return PlaneAt(slot).GetSurface() != nullptr; }
    static std::string NameAt(int slot) {
        const char* name = PlaneAt(slot).GetFileName();
        return name ? name : "";
    }
};

TEST_F(G2CharacterArt, EachCharacterLoadsItsLowPicturesIntoTheSlotsOfItsSide) {
    EXPECT_EQ(CharacterFirstSlot(0), 184);
    EXPECT_EQ(CharacterFirstSlot(1), 425);
    for (int character = 0; character < kCharacterCount; ++character)
        for (int player : {0, 1})
            for (int alternate : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "character " << character << ", player " << player
                                                << ", alternate " << alternate);
                ASSERT_EQ(LoadCharacterImages(player, character, alternate), 1) << ReportBody();
                const int base = CharacterFirstSlot(player);
                for (int i = 0; i < kCharacterSlotSpan; ++i) {
                    const char* name =
                        i < CharacterPictureCount(character) ? CharacterPictureName(character, i) : nullptr;
                    if (!name) {
                        EXPECT_FALSE(Loaded(base + i)) << "slot " << base + i;
                        continue;
                    }
                    const std::string expected =
                        std::string("low_") + name + (alternate ? "_2p" : "") + ".keh";
                    ASSERT_TRUE(Loaded(base + i)) << expected;
                    EXPECT_EQ(NameAt(base + i), expected);
                    EXPECT_EQ(PlaneAt(base + i).GetLoadDesc().mirror, player) << expected;
                    EXPECT_EQ(PlaneAt(base + i).GetWidth(), CharacterPictureWidth(i)) << expected;
                }
            }
}

TEST_F(G2CharacterArt, PlayerTwosSlotsLeaveTheWipePictureOfPlayerOneAlone) {
    // The longest list first, then the shortest over it: every slot up to the side's last is
    // released, and the wipe's six pieces stay as player 1 loaded them.
    ASSERT_EQ(LoadCharacterImages(0, 3, 0), 1) << ReportBody();
    ASSERT_EQ(LoadCharacterImages(1, 8, 0), 1) << ReportBody();
    ASSERT_EQ(LoadCharacterImages(1, 0, 1), 1) << ReportBody();
    const int lastOfSide = CharacterFirstSlot(1) + kCharacterSlotSpan - 1;
    EXPECT_LT(lastOfSide, g_wipePictureSlot);
    EXPECT_FALSE(Loaded(CharacterFirstSlot(1) + kPicConfetti));
    EXPECT_FALSE(Loaded(lastOfSide));
    const std::string naka = "naka" + std::to_string(CharacterArtNumber(3)) + "_";
    for (int piece = 0; piece < 6; ++piece) {
        ASSERT_TRUE(Loaded(g_wipePictureSlot + piece)) << piece;
        EXPECT_EQ(NameAt(g_wipePictureSlot + piece), naka + std::to_string(piece) + ".keh");
    }
}

TEST_F(G2CharacterArt, PlayerTwosFramesShowPlayerOnesCellsMirroredAsAsked) {
    static CShooter shooters[2];
    for (int p : {0, 1}) {
        shooters[p].player = p;
        ASSERT_EQ(LoadCharacterImages(p, 6, 0), 1) << ReportBody();
    }
    // Each sheet's second cell, which in a mirrored picture lies where the first one was.
    const ActorFrame frames[] = {
        {kFigureWidth, 0, 2 * kFigureWidth, kFigureHeight, kPicIdle, 1, 0, 0, 0, 0, 0, 0},
        {kHelperWidth, 0, 2 * kHelperWidth, kHelperHeight, kPicHelper, 1, 0, 0, 0, 0, 0, 0},
        {kFigureWidth, 0, 2 * kFigureWidth, kFigureHeight, kPicIntro, 1, 0, 0, 0, 0, 0, 0},
    };
    constexpr int kX = -160 * 16, kFoot = 200 * 16;  // player 1 left of the centre, player 2 right
    for (const ActorFrame& f : frames)
        for (bool mirror : {true, false}) {
            SCOPED_TRACE(testing::Message() << "picture " << f.slot << ", mirror " << mirror);
            GrpResetOrder();
            SpritePart part{};
            DrawCharacterPart(shooters[0], f, &part, kX, kFoot, 0);
            DrawCharacterPart(shooters[1], f, &part, kX, kFoot, 0, mirror);
            DrawFrame();
            const int w = f.right - f.left, h = f.bottom - f.top;
            const int left1 = 160 - w / 2, left2 = 480 - w / 2, top = 440 - h;
            int differing = 0, drawn = 0;
            for (int y = top; y < top + h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint16_t one = ScreenAt(left1 + x, y);
                    differing += ScreenAt(mirror ? left2 + w - 1 - x : left2 + x, y) != one;
                    drawn += one != 0;
                }
            EXPECT_GT(drawn, w * h / 10);
            EXPECT_EQ(differing, 0);
        }
}

TEST_F(G2CharacterArt, AMissingPictureFailsTheLoad) {
    GrpSetDataArchive(nullptr);
    EXPECT_EQ(LoadCharacterImages(1, 4, 0), 0);
    EXPECT_FALSE(Loaded(CharacterFirstSlot(1)));
}

}  // namespace
