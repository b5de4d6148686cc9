// A fresh directory with Report.txt reporting to the file, for the data-file tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kezlib/KezReport.h"
#include "platform/plat_file.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"

struct SaveFixture : ::testing::Test {
    testkit::TempDir dir;
    void SetUp() override {
        g_kezReportFlags = KEZ_REPORT_FILE;
        ASSERT_EQ(KezReportInit(), 1);
    }
    void TearDown() override { g_kezReportFlags = 0; }
    // Lines written after the header and its empty line.
    int ReportLines() const {
        std::string body = testkit::ReadFileText("Report.txt");
        return static_cast<int>(std::count(body.begin(), body.end(), '\n')) - 2;
    }
    bool Reported(const std::string& text) const {
        return testkit::ReadFileText("Report.txt").find(text) != std::string::npos;
    }
};
