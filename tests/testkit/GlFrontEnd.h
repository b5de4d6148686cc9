// The graphics front end over the OpenGL device in a window of its own, loading from a small
// Plink.kez of the test's pictures in a fresh directory; a frame is drawn and the target read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kezlib/KezArc.h"
#include "platform/plat_gfx.h"
#include "platform/plat_window.h"
#include "src/base/GrpSystem.h"
#include "testkit/TempDir.h"
#include "tools/kezpack/KezPackArchive.h"

namespace testkit {

struct GlFrontEndTest : ::testing::Test {
    TempDir dir;
    plat::WindowHandle window = nullptr;
    KezArc archive;
    std::vector<uint32_t> pixels;  // the target as last read, 640 x 480, 0x00RRGGBB

    // Packs the entries as Plink.kez and opens the front end over it in a window of the class.
    void Open(const std::vector<kezpack::ArchiveEntry>& entries, const char* windowClass) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(kezpack::BuildArchive(entries, &bytes, &error)) << error;
        ASSERT_TRUE(kezpack::WriteFileReplacing("Plink.kez", bytes, &error)) << error;
        ASSERT_EQ(archive.Open("Plink.kez"), 1);
        plat::RegisterWindowClass(windowClass, plat::DefWindowProc);
        plat::WindowDesc desc;
        desc.className = windowClass;
        desc.title = windowClass;
        window = plat::CreateWindow(desc);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(GrpInit(window, 0), 1);
        GrpSetDataArchive(&archive);
    }
    void TearDown() override {
        GrpReleaseAllTextures();
        GrpTerm();
        GrpSetDataArchive(nullptr);
        if (window) plat::DestroyWindow(window);
    }

    // The queue drawn into the target, read back into `pixels`, then shown.
    void DrawFrame() {
        GrpBeginScene();
        GrpFlushOrder();
        GrpEndScene();
        ASSERT_TRUE(plat::CurrentGfxDevice().ReadTarget(&pixels));
        ASSERT_EQ(pixels.size(), 640u * 480u);
        GrpPresent();
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]; }
};

}  // namespace testkit
