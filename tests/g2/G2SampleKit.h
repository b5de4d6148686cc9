// The 16-bit front end reading the sample archive: a copy of Plink.kez in the test's directory is
// the data archive that texture loads read.
#pragma once

#include <gtest/gtest.h>

#include "g2/G2Kit.h"
#include "kezlib/KezArc.h"
#include "src/base/GameBuild.h"
#include "testkit/Samples.h"

namespace g2test {

struct SampleArchive16 : FrontEnd16 {
    KezArc archive;

    void SetUp() override {
        FrontEnd16::SetUp();
        ASSERT_TRUE(GameIs16Bit());
        ASSERT_TRUE(testkit::CopySample("Plink.kez"));
        ASSERT_EQ(archive.Open("Plink.kez"), 1);
        GrpSetDataArchive(&archive);
    }
    void TearDown() override {
        GrpSetDataArchive(nullptr);
        FrontEnd16::TearDown();
    }
    static const CKezDD16Plane& PlaneAt(int slot) { return *GrpPresentation().GetPlane(slot); }
};

}  // namespace g2test
