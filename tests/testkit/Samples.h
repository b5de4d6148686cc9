// The sample archives (Plink.kez, PlinkBGM.kez) that the build writes once for the tests that
// name SAMPLES in kez_test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#ifndef KEZ_SAMPLE_DIR
#error "a test that reads the sample archives names SAMPLES in its kez_test"
#endif

namespace testkit {

inline std::string SamplePath(const std::string& name) {
    return std::string(KEZ_SAMPLE_DIR) + "/" + name;
}

// Copies the sample archive into the directory (the current one by default). Each test reads a
// copy of its own: every load opens the archive exclusively, and tests run side by side.
inline ::testing::AssertionResult CopySample(const std::string& name, const std::filesystem::path& to = ".") {
    std::error_code error;
    std::filesystem::copy_file(SamplePath(name), to / name, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error)
        return ::testing::AssertionFailure() << "copying " << SamplePath(name) << ": " << error.message();
    return ::testing::AssertionSuccess();
}

// Both archives.
inline ::testing::AssertionResult CopySamples(const std::filesystem::path& to = ".") {
    ::testing::AssertionResult data = CopySample("Plink.kez", to);
    return data ? CopySample("PlinkBGM.kez", to) : data;
}

}  // namespace testkit
