// A test in a fresh current directory whose reports go to its own Report.txt.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kezlib/KezReport.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"

namespace testkit {

struct ReportFixture : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        g_kezReportFlags = KEZ_REPORT_FILE;
        ASSERT_EQ(KezReportInit(), 1);
    }
    void TearDown() override { g_kezReportFlags = 0; }

    // Everything after the header and its empty line.
    static std::string ReportBody() {
        std::string text = ReadFileText("Report.txt");
        const std::string header = "Program Reporter  Ver0.01\r\n\r\n";
        return text.compare(0, header.size(), header) == 0 ? text.substr(header.size()) : text;
    }
    static int ReportLines() {
        std::string body = ReportBody();
        return static_cast<int>(std::count(body.begin(), body.end(), '\n'));
    }
    static bool Reported(const std::string& text) { return ReportBody().find(text) != std::string::npos; }
};

}  // namespace testkit
