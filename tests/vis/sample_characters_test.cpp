// The characters on the sample data: every picture and sample a character loads is in the
// archive, every frame's rectangle lies inside its picture, and the loaders fill and free the
// side's slots over the recording device as the game does.
#include <gtest/gtest.h>

#include <string>

#include "kezlib/CCGDat.h"
#include "kezlib/KezArc.h"
#include "platform/plat_gfx_record.h"
#include "src/base/GrpSystem.h"
#include "src/play/CShooter.h"
#include "src/play/CharacterArt.h"
#include "testkit/Samples.h"
#include "testkit/TempDir.h"

namespace {

TEST(SampleCharactersTest, EveryPictureAndSampleIsThereAndFitsItsFrames) {
    testkit::TempDir dir;
    ASSERT_TRUE(testkit::CopySample("Plink.kez"));
    KezArc arc;
    ASSERT_EQ(arc.Open("Plink.kez"), 1);

    for (int c = 0; c < kCharacterCount; ++c) {
        SCOPED_TRACE("character " + std::to_string(c));
        for (const char* suffix : {"", "_2p"}) {
            for (int i = 0; i < CharacterPictureCount(c); ++i) {
                const char* name = CharacterPictureName(c, i);
                if (!name) continue;
                const std::string entry = std::string(name) + suffix + ".keh";
                CCGDat picture;
                ASSERT_EQ(picture.Load(&arc, entry.c_str()), 0) << entry;
                // Every frame that cuts from this picture lies inside it.
                for (int s = 0; s < kActorStateCount; ++s) {
                    const ActorState st = ActorStateOf(c, s);
                    for (int k = 0; k < st.count; ++k) {
                        const ActorFrame& f = st.frames[k];
                        if (f.slot != i) continue;
                        EXPECT_LE(f.right, picture.GetWidth()) << entry << " state " << s << " frame " << k;
                        EXPECT_LE(f.bottom, picture.GetHeight()) << entry << " state " << s << " frame " << k;
                    }
                }
            }
        }
        for (int piece = 0; piece < 6; ++piece) {
            const std::string naka =
                "naka" + std::to_string(CharacterArtNumber(c)) + "_" + std::to_string(piece) + ".keh";
            EXPECT_GE(arc.Find(naka.c_str()), 0) << naka;
        }
        const CharacterSoundSet& sounds = CharacterSoundsOf(c);
        for (SampleList list : {sounds.effects, sounds.voices, sounds.partnerVoices})
            for (const char* name : list)
                EXPECT_GE(arc.Find((std::string(name) + ".sed").c_str()), 0) << name;
    }

    // The loaders over the recording device, as a headless run makes them.
    plat::RecordingGfxDevice device;
    ASSERT_EQ(GrpInit(nullptr, 0), 1);
    GrpSetDataArchive(&arc);
    const int base2 = kCharacterSlotBase + kCharacterSlotStride;
    ASSERT_EQ(GrpLoadTexture(base2 + 200, "", "ch0n00", 1), 1);  // a last round's picture
    EXPECT_EQ(LoadCharacterImages(1, 5, 1), 1);
    EXPECT_GE(g_grpTextureSlots[base2 + kPicIdle], 0);
    EXPECT_GE(g_grpTextureSlots[base2 + kPicSparkle], 0);
    EXPECT_EQ(g_grpTextureSlots[base2 + kPicShatter], -1) << "an empty entry is released";
    EXPECT_EQ(g_grpTextureSlots[base2 + 200], -1) << "past the list the slots are released";
    EXPECT_EQ(g_grpTextureSlots[663], -1) << "only player 1 loads its next-opponent picture";
    EXPECT_EQ(LoadCharacterImages(0, 8, 0), 1);
    for (int slot = 663; slot <= 668; ++slot) EXPECT_GE(g_grpTextureSlots[slot], 0) << slot;
    EXPECT_EQ(LoadCharacterSounds(0, 8), 1) << "a silent game loads nothing and fails nothing";

    // Without the archive the pictures are missing: the round cannot start.
    GrpSetDataArchive(nullptr);
    EXPECT_EQ(LoadCharacterImages(0, 3, 0), 0);
    GrpReleaseAllTextures();
    GrpTerm();
}

// The effects add these pictures to the screen cell by cell: a cell whose edge is not black
// shows its square over the field.
TEST(SampleEffectArtTest, PicturesDrawnAdditivelyAreBlackAtTheirCellsEdges) {
    testkit::TempDir dir;
    ASSERT_TRUE(testkit::CopySample("Plink.kez"));
    KezArc arc;
    ASSERT_EQ(arc.Open("Plink.kez"), 1);
    const struct {
        const char* name;
        int cell;  // square cells from the top-left
        int cells;
    } cases[] = {{"bkiraa01", 32, 1}, {"bkiraa02", 32, 1}, {"bektkr00", 40, 8}, {"bdekaa00_f", 96, 1}};
    for (const auto& c : cases) {
        CCGDat picture;
        ASSERT_EQ(picture.Load(&arc, (std::string(c.name) + ".keh").c_str()), 0) << c.name;
        const int perRow = picture.GetWidth() / c.cell;
        ASSERT_GT(perRow, 0) << c.name;
        for (int k = 0; k < c.cells; ++k) {
            const int left = c.cell * (k % perRow), top = c.cell * (k / perRow);
            ASSERT_LE(top + c.cell, picture.GetHeight()) << c.name << " cell " << k;
            int edge = 0, ink = 0;
            for (int y = top; y < top + c.cell; ++y)
                for (int x = left; x < left + c.cell; ++x) {
                    const uint8_t* p = picture.GetPixels() + y * picture.GetPitch() + 2 * x;
                    if ((p[0] | p[1]) == 0) continue;
                    ++ink;
                    if (x == left || y == top || x == left + c.cell - 1 || y == top + c.cell - 1) ++edge;
                }
            EXPECT_GT(ink, 0) << c.name << " cell " << k;
            EXPECT_EQ(edge, 0) << c.name << " cell " << k;
        }
    }
}

}  // namespace
