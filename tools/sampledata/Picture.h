// An RGB picture for generators, top row first, with the few drawing operations that
// placeholders need. Black (0, 0, 0) is the transparent colour of keyed sprites, so anything
// meant to be seen must avoid it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kezpack/ImageFiles.h"

namespace sampledata {

using kezpack::Rgb;

class Picture {
public:
    Picture(uint32_t width, uint32_t height, Rgb fill = {0, 0, 0});

    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }
    const std::vector<Rgb>& Pixels() const { return pixels_; }
    Rgb Get(uint32_t x, uint32_t y) const { return pixels_[size_t{y} * width_ + x]; }
    // Writes outside the picture are dropped, so shapes may overhang the edges.
    void Set(int x, int y, Rgb c);

    void FillRect(int x, int y, int w, int h, Rgb c);
    // A rectangle's outline, `thickness` pixels wide inside it.
    void FrameRect(int x, int y, int w, int h, int thickness, Rgb c);
    // Top row `top`, bottom row `bottom`, rows between blended.
    void VerticalGradient(Rgb top, Rgb bottom);
    void Blit(const Picture& source, int x, int y);
    Picture Crop(int x, int y, uint32_t w, uint32_t h) const;

    // Draws UTF-8 text with its box's top-left corner at (x, y), `pixelSize` pixels high, in a
    // bold sans-serif face. `smooth` blends the glyph edges; off, each pixel is either the text
    // colour or left alone (for keyed sprites, where a dark fringe would show). Returns the
    // width drawn. A missing font fails the whole generator run (see TextFailure).
    int DrawText(int x, int y, int pixelSize, const std::string& text, Rgb c, bool smooth = true);
    // The same text centred on (cx, cy).
    int DrawTextCentred(int cx, int cy, int pixelSize, const std::string& text, Rgb c, bool smooth = true);
    static int TextWidth(int pixelSize, const std::string& text);
    // A clean placeholder: a coloured panel with a border and the label centred on it.
    void Placeholder(const std::string& label, Rgb panel, Rgb ink);

private:
    uint32_t width_;
    uint32_t height_;
    std::vector<Rgb> pixels_;
};

// Empty while text drawing works; otherwise why it failed (no font, a FreeType error).
std::string TextFailure();

}  // namespace sampledata
