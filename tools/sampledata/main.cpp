// sampledata OUTDIR: writes the sample Plink.kez and PlinkBGM.kez into OUTDIR.
#include <cstdio>
#include <string>

#include "tools/sampledata/SampleData.h"

// Takes the output directory as its one argument; returns 2 for a wrong argument count, 1 after
// printing the error when writing fails, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sampledata OUTDIR\n  writes Plink.kez and PlinkBGM.kez into OUTDIR\n");
        return 2;
    }
    std::string error;
    if (!sampledata::WriteSampleData(argv[1], &error)) {
        std::fprintf(stderr, "sampledata: %s", error.c_str());
        if (!error.empty() && error.back() != '\n') std::fputc('\n', stderr);
        return 1;
    }
    return 0;
}
