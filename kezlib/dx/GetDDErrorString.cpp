/*
 * Looks up the Japanese sentence for a result code in a small table and reports failed steps with
 * it.
 */
#include "kezlib/dx/GetDDErrorString.h"

#include <cstring>

#include "kezlib/KezReport.h"

namespace {

constexpr char kSource[] = "dx\\GetDDErrorString";
// A fixed number, so each report made here names the same place whichever step failed; the step's
// name tells them apart.
constexpr int kReportLine = 476;

struct ResultText {
    int32_t result;
    const char* text;
};

constexpr ResultText kResultTexts[] = {
    {KEZ_DD_OK, "成功"},
    {KEZ_DDERR_GENERIC, "未定義のエラー状態である。"},
    {KEZ_DDERR_OUTOFMEMORY, "DirectDrawが処理を行うのに十分なメモリがない。"},
    {KEZ_DDERR_INVALIDPARAMS, "メソッドに渡された1つ以上のパラメータが正しくない。"},
    {KEZ_DDERR_SURFACEBUSY,
     "サーフェスがもう1つのスレッドによってロックされているため、サーフェスへのアクセスが拒否された。"},
};
constexpr char kUnknownText[] = "不明なエラーコードである。";

}  // namespace

int GetDDErrorString(int32_t result, char* text, size_t capacity) {
    // With no buffer or no room, nothing is written and the length is 0.
    if (!text || capacity == 0) return 0;
    // Stays in place when no row matches the code.
    const char* source = kUnknownText;
    for (const ResultText& row : kResultTexts)
        if (row.result == result) source = row.text;
    return static_cast<int>(KezCopyText(text, capacity, source));
}

void KezReportDDError(const char* step, int32_t result, const char* detail) {
    char text[256];
    GetDDErrorString(result, text, sizeof text);
    KezErrorReportF(kSource, kReportLine, "ERROR[%s]:%s\n", step ? step : "?", text);
    if (detail && *detail) KezTraceF("  %s\n", detail);
}
