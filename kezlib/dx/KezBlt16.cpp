#include "kezlib/dx/KezBlt16.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "kezlib/dx/GetDDErrorString.h"

namespace {

// The rectangle arithmetic is 32-bit and wraps; done in 64 bits and cut, it cannot overflow
// whatever an entry holds.
int32_t Wrap(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
uint32_t Minus32(int32_t a, int32_t b) {
    return static_cast<uint32_t>(a) - static_cast<uint32_t>(b);
}

bool IsInside(const KezRect& r, const KezSurface16& s) {
    return r.left < r.right && r.top < r.bottom && r.left >= 0 && r.top >= 0 && r.right <= s.width &&
           r.bottom <= s.height;
}

bool Overlaps(const KezRect& a, const KezRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

struct CopyMode {
    bool mirrorX;
    bool mirrorY;
    bool keyed;
    uint16_t key;
};

// The source rectangle into the destination rectangle, scaled when their sizes differ.
void CopyRect(const KezSurface16& dst, const KezRect& d, const KezSurface16& from, KezRect s,
              const CopyMode& m) {
    if (!IsInside(d, dst) || !IsInside(s, from)) return;
    const auto sw = static_cast<uint32_t>(s.right - s.left), sh = static_cast<uint32_t>(s.bottom - s.top);
    const auto dw = static_cast<uint32_t>(d.right - d.left), dh = static_cast<uint32_t>(d.bottom - d.top);

    KezSurface16 src = from;
    std::unique_ptr<uint16_t[]> copy;
    if (src.pixels == dst.pixels && Overlaps(s, d)) {
        // Reading what this copy has already written would smear the picture: read a copy.
        copy.reset(new (std::nothrow) uint16_t[static_cast<size_t>(sw) * sh]);
        if (!copy) return;
        for (uint32_t y = 0; y < sh; ++y)
            std::memcpy(&copy[static_cast<size_t>(y) * sw],
                        src.pixels + static_cast<size_t>(s.top + y) * src.pitch + s.left,
                        sw * sizeof(uint16_t));
        src = KezSurface16{copy.get(), static_cast<int32_t>(sw), static_cast<int32_t>(sh),
                           static_cast<int32_t>(sw)};
        s = KezRect{0, 0, static_cast<int32_t>(sw), static_cast<int32_t>(sh)};
    }

    const uint32_t xs = (sw << 16) / dw, ys = (sh << 16) / dh;
    const bool keyed = m.keyed;
    const uint16_t key = m.key;  // a local, so the loops need not reload it after every store
    for (uint32_t j = 0; j < dh; ++j) {
        const uint32_t sy = (j * ys) >> 16;
        const auto row = static_cast<size_t>(m.mirrorY ? s.bottom - 1 - static_cast<int32_t>(sy)
                                                       : s.top + static_cast<int32_t>(sy));
        const uint16_t* in = src.pixels + row * static_cast<size_t>(src.pitch);
        uint16_t* out = dst.pixels + static_cast<size_t>(d.top + j) * static_cast<size_t>(dst.pitch) + d.left;
        if (!m.mirrorX && sw == dw) {
            in += s.left;
            if (!keyed) {
                std::memcpy(out, in, dw * sizeof(uint16_t));
            } else {
                // Every pixel is stored, the key's with the value it had: the loop vectorises.
                for (uint32_t i = 0; i < dw; ++i) out[i] = in[i] == key ? out[i] : in[i];
            }
            continue;
        }
        uint32_t at = 0;
        for (uint32_t i = 0; i < dw; ++i, at += xs) {
            const uint32_t sx = at >> 16;
            const uint16_t p =
                in[m.mirrorX ? s.right - 1 - static_cast<int32_t>(sx) : s.left + static_cast<int32_t>(sx)];
            if (!keyed || p != key) out[i] = p;
        }
    }
}

void BltCopy(CKezDDSurface* target, CKezDDSurface* source, const DrawEntry16& entry, bool stretch) {
    if (!target || !source) return;
    const KezSurface16* dst = target->GetSurface();
    const KezSurface16* src = source->GetSurface();
    if (!dst || !src) return;
    KezRect clip;
    target->GetClipRect(&clip);
    KezRect s = entry.source, d = entry.destination;
    const CopyMode mode{s.left > s.right, s.top > s.bottom, source->HasColorKey() != 0,
                        source->GetColorKey()};
    if (mode.mirrorX) std::swap(s.left, s.right);
    if (mode.mirrorY) std::swap(s.top, s.bottom);
    if (!stretch) {
        // A plain copy keeps the source's size, placed by the destination's top-left corner.
        d.right = Wrap(int64_t{d.left} + s.right - s.left);
        d.bottom = Wrap(int64_t{d.top} + s.bottom - s.top);
    }
    const KezRect whole = s;
    if (!KezClipBlitRects(clip, &d, &s)) return;
    // What was cut from one side of the destination comes off the far side of a mirrored source.
    if (mode.mirrorX) {
        const int64_t sum = int64_t{whole.left} + whole.right;
        const int32_t left = Wrap(sum - s.right);
        s.right = Wrap(sum - s.left);
        s.left = left;
    }
    if (mode.mirrorY) {
        const int64_t sum = int64_t{whole.top} + whole.bottom;
        const int32_t top = Wrap(sum - s.bottom);
        s.bottom = Wrap(sum - s.top);
        s.top = top;
    }
    CopyRect(*dst, d, *src, s, mode);
}

// a mod m, in 0..m-1.
int64_t FloorMod(int64_t a, int64_t m) {
    const int64_t r = a % m;
    return r < 0 ? r + m : r;
}

// 16.16 fixed point of a value already multiplied by 65536, truncated toward zero; false for a
// value that is not a number or too large to mean anything.
bool ToFixed(double value, int64_t* out) {
    if (!(std::fabs(value) < 0x1p62)) return false;
    *out = static_cast<int64_t>(value);
    return true;
}

struct RotWalk {
    uint32_t u, v;          // source position of the row's first pixel, 16.16
    uint32_t dux, dvx;      // per destination pixel to the right
    uint32_t duy, dvy;      // per destination row down
    uint32_t wrapU, wrapV;  // source width and height << 16
};

template <bool kKeyed>
void RotateRows(const KezSurface16& dst, const KezRect& d, const KezSurface16& src, RotWalk w, uint16_t key) {
    const auto pitch = static_cast<size_t>(src.pitch);
    for (int32_t y = d.top; y < d.bottom; ++y) {
        uint16_t* out = dst.pixels + static_cast<size_t>(y) * static_cast<size_t>(dst.pitch) + d.left;
        uint32_t uu = w.u, vv = w.v;
        for (int32_t x = d.left; x < d.right; ++x, ++out) {
            const uint16_t p = src.pixels[(vv >> 16) * pitch + (uu >> 16)];
            if (!kKeyed || p != key) *out = p;
            uu += w.dux;
            if (uu >= w.wrapU) uu -= w.wrapU;
            vv += w.dvx;
            if (vv >= w.wrapV) vv -= w.wrapV;
        }
        w.u += w.duy;
        if (w.u >= w.wrapU) w.u -= w.wrapU;
        w.v += w.dvy;
        if (w.v >= w.wrapV) w.v -= w.wrapV;
    }
}

}  // namespace

void KezExecuteEntry(CKezDDSurface* target, CKezDDSurface* source, const DrawEntry16* entry) {
    if (!target || !entry) return;
    switch (entry->type) {
        case KEZ_ENTRY_PLAIN:
            if (source) KezBltPlain(target, source, *entry);
            break;
        case KEZ_ENTRY_STRETCH:
            if (source) KezBltStretch(target, source, *entry);
            break;
        case KEZ_ENTRY_FILL:
            KezBltFill(target, *entry);
            break;
        case KEZ_ENTRY_ROTSCALE:
            if (source) KezBltRotScale(target, source, *entry);
            break;
        default:
            break;
    }
}

int KezClipBlitRects(const KezRect& clip, KezRect* d, KezRect* s) {
    if (!d || !s) return 0;
    if (d->right <= clip.left || d->left >= clip.right || d->bottom <= clip.top || d->top >= clip.bottom)
        return 0;
    const int64_t sw = int64_t{s->right} - s->left, sh = int64_t{s->bottom} - s->top;
    const int64_t dw = int64_t{d->right} - d->left, dh = int64_t{d->bottom} - d->top;
    if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return 0;

    if (sw == dw && sh == dh) {
        if (d->left < clip.left) {
            s->left = Wrap(int64_t{s->left} + clip.left - d->left);
            d->left = clip.left;
        }
        if (d->right > clip.right) {
            s->right = Wrap(int64_t{s->right} + clip.right - d->right);
            d->right = clip.right;
        }
        if (d->top < clip.top) {
            s->top = Wrap(int64_t{s->top} + clip.top - d->top);
            d->top = clip.top;
        }
        if (d->bottom > clip.bottom) {
            s->bottom = Wrap(int64_t{s->bottom} + clip.bottom - d->bottom);
            d->bottom = clip.bottom;
        }
        return 1;
    }

    // The scales and the moves are unsigned 32-bit, products and shifts included.
    const uint32_t xs = (static_cast<uint32_t>(sw) << 16) / static_cast<uint32_t>(dw);
    const uint32_t ys = (static_cast<uint32_t>(sh) << 16) / static_cast<uint32_t>(dh);
    if (d->left < clip.left) {
        s->left =
            static_cast<int32_t>(static_cast<uint32_t>(s->left) + ((Minus32(clip.left, d->left) * xs) >> 16));
        d->left = clip.left;
    }
    if (d->right > clip.right) {
        s->right = static_cast<int32_t>(static_cast<uint32_t>(s->right) -
                                        ((Minus32(d->right, clip.right) * xs) >> 16));
        d->right = clip.right;
    }
    if (d->top < clip.top) {
        s->top =
            static_cast<int32_t>(static_cast<uint32_t>(s->top) + ((Minus32(clip.top, d->top) * ys) >> 16));
        d->top = clip.top;
    }
    if (d->bottom > clip.bottom) {
        s->bottom = static_cast<int32_t>(static_cast<uint32_t>(s->bottom) -
                                         ((Minus32(d->bottom, clip.bottom) * ys) >> 16));
        d->bottom = clip.bottom;
    }
    return 1;
}

int KezClipRect(const KezRect& clip, KezRect* r) {
    if (!r) return 0;
    if (clip.left >= r->right || r->left >= clip.right || clip.top >= r->bottom || r->top >= clip.bottom)
        return 0;
    r->left = std::max(r->left, clip.left);
    r->top = std::max(r->top, clip.top);
    r->right = std::min(r->right, clip.right);
    r->bottom = std::min(r->bottom, clip.bottom);
    return 1;
}

void KezBltPlain(CKezDDSurface* target, CKezDDSurface* source, const DrawEntry16& entry) {
    BltCopy(target, source, entry, false);
}

void KezBltStretch(CKezDDSurface* target, CKezDDSurface* source, const DrawEntry16& entry) {
    BltCopy(target, source, entry, true);
}

void KezBltFill(CKezDDSurface* target, const DrawEntry16& entry) {
    if (!target) return;
    const KezSurface16* dst = target->GetSurface();
    if (!dst) return;
    KezRect clip;
    target->GetClipRect(&clip);
    KezRect d = entry.destination;
    if (!KezClipRect(clip, &d)) return;
    KezFillSurface16(*dst, d, target->MakeColor(entry.red, entry.green, entry.blue));
}

void KezFillSurface16(const KezSurface16& surface, const KezRect& r, uint16_t color) {
    if (!surface.pixels || !IsInside(r, surface)) return;
    for (int32_t y = r.top; y < r.bottom; ++y)
        std::fill_n(surface.pixels + static_cast<size_t>(y) * static_cast<size_t>(surface.pitch) + r.left,
                    r.right - r.left, color);
}

void KezBltRotScale(CKezDDSurface* target, CKezDDSurface* source, const DrawEntry16& entry) {
    if (!target || !source) return;
    const KezSurface16* dst = target->GetSurface();
    const KezSurface16* src = source->GetSurface();
    if (!dst || !src) return;
    const KezRect s = entry.source;
    KezRect d = entry.destination;
    KezRect clip;
    target->GetClipRect(&clip);
    if (s.left > s.right || s.top > s.bottom) return;
    const int64_t sw = int64_t{s.right} - s.left, sh = int64_t{s.bottom} - s.top;
    const int64_t cx = sw / 2 + entry.centreOffsetX, cy = sh / 2 + entry.centreOffsetY;
    if (entry.angle == 0.0f) {
        KezBltStretch(target, source, entry);
        return;
    }
    if (d.right < clip.left || d.left >= clip.right || d.bottom < clip.top || d.top >= clip.bottom) return;
    // A destination without width or height would scale by infinity; a reversed one has no pixels.
    const int64_t dw = int64_t{d.right} - d.left, dh = int64_t{d.bottom} - d.top;
    if (dw <= 0 || dh <= 0) return;
    const float xs = static_cast<float>(sw) / static_cast<float>(dw);
    const float ys = static_cast<float>(sh) / static_cast<float>(dh);

    // The arithmetic (double products of single-precision scales, sine and the 1.57 of the row
    // step) is fixed: pictures turned this way must come out the same everywhere.
    const double c = std::cos(static_cast<double>(entry.angle));
    const float sn = static_cast<float>(std::sin(static_cast<double>(entry.angle)));
    const auto down = static_cast<double>(entry.angle + 1.57f);
    const double left = s.left, top = s.top, dcx = static_cast<double>(cx), dcy = static_cast<double>(cy);
    int64_t u, v, dux, dvx, duy, dvy;
    if (!ToFixed((left + dcx - dcx * c + dcy * sn) * 65536.0, &u) ||
        !ToFixed((top + dcy - dcy * c - dcx * sn) * 65536.0, &v) || !ToFixed(c * xs * 65536.0, &dux) ||
        !ToFixed(static_cast<double>(sn) * ys * 65536.0, &dvx) ||
        !ToFixed(std::cos(down) * xs * 65536.0, &duy) || !ToFixed(std::sin(down) * ys * 65536.0, &dvy))
        return;

    // Positions wrap at the source's edges: modulo its width and height in 16.16. For sides that
    // are powers of two this is masking the position, and it keeps every read inside the source.
    const int64_t wrapU = int64_t{src->width} << 16, wrapV = int64_t{src->height} << 16;
    u = FloorMod(u, wrapU);
    v = FloorMod(v, wrapV);
    dux = FloorMod(dux, wrapU);
    duy = FloorMod(duy, wrapU);
    dvx = FloorMod(dvx, wrapV);
    dvy = FloorMod(dvy, wrapV);

    // Held to the target surface as well as to its clip rectangle.
    const KezRect area{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, dst->width),
                       std::min(clip.bottom, dst->height)};
    if (d.left < area.left) {
        const int64_t n = int64_t{area.left} - d.left;
        u = FloorMod(u + FloorMod(n, wrapU) * dux, wrapU);
        v = FloorMod(v + FloorMod(n, wrapV) * dvx, wrapV);
        d.left = area.left;
    }
    d.right = std::min(d.right, area.right);
    if (d.top < area.top) {
        const int64_t n = int64_t{area.top} - d.top;
        u = FloorMod(u + FloorMod(n, wrapU) * duy, wrapU);
        v = FloorMod(v + FloorMod(n, wrapV) * dvy, wrapV);
        d.top = area.top;
    }
    d.bottom = std::min(d.bottom, area.bottom);
    if (d.right <= d.left || d.bottom <= d.top) return;
    if (src->pixels == dst->pixels) {
        // The surface cannot be read and written by one turning copy.
        KezReportDDError("Lock(src)", KEZ_DDERR_SURFACEBUSY);
        return;
    }

    const RotWalk walk{static_cast<uint32_t>(u),     static_cast<uint32_t>(v),    static_cast<uint32_t>(dux),
                       static_cast<uint32_t>(dvx),   static_cast<uint32_t>(duy),  static_cast<uint32_t>(dvy),
                       static_cast<uint32_t>(wrapU), static_cast<uint32_t>(wrapV)};
    if (source->HasColorKey())
        RotateRows<true>(*dst, d, *src, walk, source->GetColorKey());
    else
        RotateRows<false>(*dst, d, *src, walk, 0);
}
