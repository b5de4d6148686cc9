/*
 * Tells loaded pictures apart by their width. WritePictures gives each new name a width of its own
 * and records it in names, FillSlots occupies slots with the filler that SetUp has written, and
 * NameIn draws a slot through the recording device and looks up the drawn texture's width. SetUp
 * must therefore run before the other methods.
 */
#include "FxKit.h"

#include <cstdio>
#include <filesystem>

#include "testkit/Files.h"
#include "tools/kezpack/KehEncoder.h"

namespace fxkit {

void TextureLoadTest::SetUp() {
    ASSERT_EQ(GrpInit(nullptr, 0), 1);
    WritePictures({"fx-filler"});
}

void TextureLoadTest::TearDown() {
    GrpReleaseAllTextures();
    GrpTerm();
}

void TextureLoadTest::WritePictures(const std::vector<std::string>& list) {
    for (const std::string& name : list) {
        bool known = false;
        for (const auto& [width, written] : names) known = known || written == name;
        if (known) continue;
        // Black in the first pixel, to show the colour key.
        const int width = static_cast<int>(names.size()) + 2;
        // Entries are not erased, so widths do not repeat: the filler is 2 wide, the next name 3.
        // RemovePicture deletes only the file, and a removed name is not written again.
        names[width] = name;
        std::vector<uint16_t> pixels(static_cast<size_t>(width), 0xF81F);
        pixels[0] = 0;
        const std::vector<uint8_t> bytes = kezpack::EncodeKeh(static_cast<uint32_t>(width), 1, pixels.data());
        testkit::WriteFileBytes(name + ".keh", bytes.data(), bytes.size());
    }
}

void TextureLoadTest::RemovePicture(const std::string& name) {
    std::filesystem::remove(name + ".keh");
}

void TextureLoadTest::FillSlots(int first, int last) {
    for (int slot = first; slot <= last; ++slot) ASSERT_EQ(GrpLoadTexture(slot, nullptr, "fx-filler", 0), 1);
}

std::string TextureLoadTest::NameIn(int slot, bool* keyed) {
    GrpResetOrder();
    const KezRect source{0, 0, 1, 1};
    GrpDrawSprite(0, 0, slot, &source, 0);
    device.draws.clear();
    GrpBeginScene();
    GrpFlushOrder();
    GrpEndScene();
    GrpResetOrder();
    if (device.draws.empty()) return "";
    const plat::RecordingGfxDevice::Texture* texture = device.Find(device.draws.back().texture);
    if (!texture) return "?";
    // Zero alpha in the black first pixel means the load applied the colour key.
    if (keyed) *keyed = !texture->texels.empty() && (texture->texels[0] >> 24) == 0;
    const auto it = names.find(texture->width);
    return it == names.end() ? "?" : it->second;
}

}  // namespace fxkit
