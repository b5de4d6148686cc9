// The report-file fixture under the name the data-file tests use.
#pragma once

#include "platform/plat_file.h"
#include "testkit/ReportFixture.h"

using SaveFixture = testkit::ReportFixture;
