// The game's main object in the Direct3D 9 program: the systems it makes there.
#include "VelderTestMain.h"
#include "ZeHeapAllocator.h"
#include "sCapture.h"

#include <gtest/gtest.h>

TEST(VelderSystemsDx9, theMainObjectMakesTheCaptureFromTheSystemHeapForItsLife) {
    {
        VelderTestMain main;
        ASSERT_NE(sCapture::spInstance, nullptr);
        EXPECT_EQ(sCapture::spInstance->getClassInfo(), &sCapture::sClassRecord);
        EXPECT_TRUE(sVelderMain::getHeap(sVelderMain::System)->ownsRegion(sCapture::spInstance));
        EXPECT_FALSE(sCapture::spInstance->isCapturing());
    }
    EXPECT_EQ(sCapture::spInstance, nullptr);
}
