/*
 * Decodes MPEG audio held in memory with libmpg123, to have a second decoder's output to compare
 * with. Open builds a handle that reads through the two callbacks over a MemoryStream, which must
 * therefore outlive the handle. DecodeWithMpg123 keeps the samples and reports errors, while the
 * timed variant only counts them. Both must close and delete the handle that Open gives them.
 */
#include "mpeg/RefDecoder.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>

namespace mpatest {

namespace {

// Borrows the bytes. Reads are clamped and seeks outside the data are refused, so pos never passes
// size and size - pos can't wrap around.
struct MemoryStream {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// Returns fewer bytes than asked for near the end and then 0, which tells mpg123 that the data is
// over.
mpg123_ssize_t ReadMemory(void* handle, void* buffer, size_t n) {
    auto* m = static_cast<MemoryStream*>(handle);
    const size_t count = std::min(n, m->size - m->pos);
    std::memcpy(buffer, m->data + m->pos, count);
    m->pos += count;
    return static_cast<mpg123_ssize_t>(count);
}

off_t SeekMemory(void* handle, off_t offset, int whence) {
    auto* m = static_cast<MemoryStream*>(handle);
    const off_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<off_t>(m->pos)
                                            : static_cast<off_t>(m->size);
    // With 100 bytes, SEEK_END and -10 lead to 90. Position 100 itself is allowed, while 101
    // returns -1 and leaves the position as it was.
    const off_t to = base + offset;
    if (to < 0 || to > static_cast<off_t>(m->size)) return -1;
    m->pos = static_cast<size_t>(to);
    return to;
}

// An open handle over the memory, float output at every native rate, or null with the error.
mpg123_handle* Open(MemoryStream* m, const char* decoder, std::string* error) {
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(decoder && *decoder ? decoder : nullptr, &err);
    if (!mh) {
        *error = mpg123_plain_strerror(err);
        return nullptr;
    }
    // Gapless mode would cut off encoder delay and padding, and the sample count would no longer
    // match a decoder that keeps them.
    mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // mpg123_format only adds to the accepted formats, so the default ones are cleared first.
    // Otherwise another encoding than float could be chosen.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    // On failure the message is copied before the handle it comes from is deleted.
    if (mpg123_replace_reader_handle(mh, ReadMemory, SeekMemory, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh, m) != MPG123_OK) {
        *error = mpg123_strerror(mh);
        mpg123_delete(mh);
        return nullptr;
    }
    return mh;
}

}  // namespace

RefDecoded DecodeWithMpg123(const std::vector<uint8_t>& stream, const char* decoder) {
    RefDecoded out;
    MemoryStream m{stream.data(), stream.size(), 0};
    mpg123_handle* mh = Open(&m, decoder, &out.error);
    if (!mh) return out;
    // Room for four frames of 1152 samples in two channels, 9216 floats.
    std::vector<float> buffer(size_t{1152} * 2 * 4);
    for (;;) {
        size_t done = 0;
        const int r = mpg123_read(mh, buffer.data(), buffer.size() * sizeof(float), &done);
        // Announces a format and is not an error; the first read normally returns it. A later
        // change of rate is accepted, but a change of channel count stops the decoding because the
        // interleaved samples would change their meaning midway.
        if (r == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(mh, &rate, &channels, &encoding);
            if (out.channels && channels != out.channels) {
                out.error = "the channel count changed";
                break;
            }
            out.rate = static_cast<int>(rate);
            out.channels = channels;
        }
        // Brings full scale from 1.0 to the 16-bit range, so 0.5 becomes 16384. This comes before
        // the checks for the end, so samples delivered with the last call are kept.
        for (size_t i = 0; i < done / sizeof(float); ++i) out.pcm.push_back(buffer[i] * 32768.0);
        if (r == MPG123_DONE) {
            out.ok = true;
            break;
        }
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
            out.error = mpg123_strerror(mh);
            break;
        }
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    return out;
}

// Writes every block over the last one in the caller's buffer, so no growing vector adds to the
// measured time. It returns the samples of all channels together, or 0 when the handle can't be
// opened; the end of the data and an error both just stop the count.
size_t DecodeWithMpg123Timed(const uint8_t* data, size_t size, const char* decoder, float* scratch,
                             size_t scratchFloats) {
    MemoryStream m{data, size, 0};
    std::string error;
    mpg123_handle* mh = Open(&m, decoder, &error);
    if (!mh) return 0;
    size_t samples = 0;
    for (;;) {
        size_t done = 0;
        const int r = mpg123_read(mh, scratch, scratchFloats * sizeof(float), &done);
        samples += done / sizeof(float);
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    return samples;
}

}  // namespace mpatest
