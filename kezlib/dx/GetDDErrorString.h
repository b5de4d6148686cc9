// Result codes of the 16-bit presentation (CKezDD16, its planes and its display layer) and the
// sentences that reports give for them.
#pragma once

#include <cstddef>
#include <cstdint>

// What a step of the 16-bit presentation can fail with.
enum : int32_t {
    KEZ_DD_OK = 0,
    KEZ_DDERR_GENERIC,        // the display layer failed for a reason of its own
    KEZ_DDERR_OUTOFMEMORY,    // no memory for a surface
    KEZ_DDERR_INVALIDPARAMS,  // a surface size that cannot be made
    KEZ_DDERR_SURFACEBUSY,    // a surface asked to be read and written by one blit
};

// Copies the sentence for the result into `text`, cut at a whole character to fit `capacity`,
// and returns its length in bytes. A code outside the table gives a sentence that says so.
int GetDDErrorString(int32_t result, char* text, size_t capacity);

// Reports "ERROR[step]:sentence" for a failed step. The display layer's own words, when there are
// any, follow as a trace line, since the sentence alone cannot say what the system refused.
void KezReportDDError(const char* step, int32_t result, const char* detail = nullptr);
