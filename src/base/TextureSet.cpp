/*
 * Expands compact item lists into flat texture sets and loads a set entry by entry, in list order.
 * ItemsSet passes each list through AppendItems, which turns single images and numbered runs into
 * AppendImage calls; LoadTextureSet then chooses a loader for each entry from its load mode.
 */
#include "src/base/TextureSets.h"

#include "src/base/GrpSystem.h"
#include "src/base/TextureSetItems.h"

const int CharacterArtIndex[10] = {9, 5, 1, 0, 3, 4, 2, 6, 7, 8};

void AppendImage(TextureSet* set, int slot, std::string name, uint8_t key, uint8_t load) {
    set->push_back(TextureSetEntry{static_cast<int16_t>(slot), key, std::move(name), load});
}

void AppendItems(TextureSet* set, std::span<const TextureSetItem> items) {
    for (const TextureSetItem& item : items) {
        // Only first > last means unnumbered: a run from 0 to 0 still gets its "0" appended.
        if (item.first > item.last) {
            AppendImage(set, item.slot, item.name, item.colorKey, item.load);
            continue;
        }
        // Slot and number advance together: slot 88, "optbak00_", 0 to 2 gives optbak00_0 in 88 up
        // to optbak00_2 in 90.
        for (int n = item.first; n <= item.last; ++n)
            AppendImage(set, item.slot + n - item.first, item.name + std::to_string(n), item.colorKey,
                        item.load);
    }
}

TextureSet ItemsSet(std::initializer_list<std::span<const TextureSetItem>> lists) {
    TextureSet set;
    for (std::span<const TextureSetItem> items : lists) AppendItems(&set, items);
    return set;
}

namespace {

int LoadEntry(const TextureSetEntry& e) {
    switch (e.load) {
        case kLoadSystemMemory:
            return GrpLoadTextureSys(e.slot, "grp", e.name.c_str(), e.colorKey, 1);
        case kLoadMirrored:
            return GrpLoadTextureMirrored(e.slot, "grp", e.name.c_str(), e.colorKey, 0);
        default:
            return GrpLoadTexture(e.slot, "grp", e.name.c_str(), e.colorKey);
    }
}

}  // namespace

int LoadTextureSet(const TextureSet& set) {
    for (const TextureSetEntry& e : set)
        if (!LoadEntry(e)) return 0;
    return 1;
}

int LoadTextureSetAndTouch(const TextureSet& set) {
    if (!LoadTextureSet(set)) return 0;
    GrpTouchTextures();
    return 1;
}
