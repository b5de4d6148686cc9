// Shared set-up of the renderer tests: a fresh directory with Report.txt, image files made by the
// packer library, and draw commands.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kezlib/dx/CKezD3DX2D.h"
#include "testkit/Files.h"
#include "testkit/ReportFixture.h"
#include "tools/kezpack/ImageFiles.h"
#include "tools/kezpack/KehEncoder.h"

namespace gfxtest {

inline void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    testkit::WriteFileBytes(name, bytes.data(), bytes.size());
}

inline void WriteKeh(const std::string& name, uint32_t width, uint32_t height,
                     const std::vector<uint16_t>& pixels) {
    WriteFile(name, kezpack::EncodeKeh(width, height, pixels.data()));
}

inline void WriteBmp24(const std::string& name, uint32_t width, uint32_t height,
                       const std::vector<kezpack::Rgb>& pixels) {
    WriteFile(name, kezpack::EncodeBmp24(width, height, pixels.data()));
}

inline KezTextureParams Params(const char* name, int colorKey = 0, uint8_t red = 0, uint8_t green = 0,
                               uint8_t blue = 0) {
    KezTextureParams p;
    p.name = name;
    p.colorKey = colorKey;
    p.keyRed = red;
    p.keyGreen = green;
    p.keyBlue = blue;
    return p;
}

// A command of one kind with its four corners on the rectangle (left, top) - (right, bottom).
inline KezSpriteCmd QuadCmd(uint8_t kind, int16_t texture, float left, float top, float right, float bottom) {
    KezSpriteCmd cmd;
    cmd.kind = kind;
    cmd.texture = texture;
    const float xs[4] = {left, right, right, left};
    const float ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        cmd.cornerX[i] = xs[i];
        cmd.cornerY[i] = ys[i];
        cmd.cornerZ[i] = 100.0f;
        cmd.cornerW[i] = 1.0f;
        cmd.cornerRed[i] = cmd.cornerGreen[i] = cmd.cornerBlue[i] = 255;
        cmd.cornerAlpha[i] = 1.0f;
    }
    return cmd;
}

// Report.txt in a fresh directory, its CR LF line ends read back as LF.
struct ReportingTest : testkit::ReportFixture {
    static std::string Report() {
        std::string text = ReportBody();
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    }
    static bool Reported(const std::string& part) { return Report().find(part) != std::string::npos; }
};

}  // namespace gfxtest
