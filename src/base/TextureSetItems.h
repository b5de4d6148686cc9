// The compact form in which the texture-set files write their lists: single images and runs of
// numbered images into consecutive slots, as the sets are told.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "src/base/TextureSets.h"

struct TextureSetItem {
    int16_t slot;      // the first slot
    const char* name;  // the image, or a run's name before its numbers
    int16_t first;     // a run's numbers first..last; first > last: a single image
    int16_t last;
    uint8_t colorKey;
    uint8_t load = kLoadPlain;
};

enum : uint8_t { kNoKey = 0, kKey = 1 };

constexpr TextureSetItem One(int slot, const char* name, uint8_t key = kKey) {
    return TextureSetItem{static_cast<int16_t>(slot), name, 1, 0, key};
}
// prefix + first .. prefix + last into slot, slot + 1, ...
constexpr TextureSetItem Run(int slot, const char* prefix, int first, int last, uint8_t key = kKey) {
    return TextureSetItem{static_cast<int16_t>(slot), prefix, static_cast<int16_t>(first),
                          static_cast<int16_t>(last), key};
}
// A six-piece picture "<name>_0" .. "<name>_5"; pass the name with its underscore.
constexpr TextureSetItem SixPiece(int slot, const char* nameWithUnderscore, uint8_t key) {
    return Run(slot, nameWithUnderscore, 0, 5, key);
}

// The item kept in system memory or stored mirrored (kLoadSystemMemory, kLoadMirrored).
constexpr TextureSetItem Kept(TextureSetItem item, uint8_t load) {
    item.load = load;
    return item;
}

// The items' images, in order, at the end of the set.
void AppendItems(TextureSet* set, std::span<const TextureSetItem> items);
// A set of the lists' items, list after list.
TextureSet ItemsSet(std::initializer_list<std::span<const TextureSetItem>> lists);
void AppendImage(TextureSet* set, int slot, std::string name, uint8_t key, uint8_t load = kLoadPlain);
// LoadTextureSet, then GrpTouchTextures when the whole set loaded.
int LoadTextureSetAndTouch(const TextureSet& set);
