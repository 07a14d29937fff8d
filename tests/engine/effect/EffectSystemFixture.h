#pragma once
// Shared by the effect system tests: a stand-in for the radial-blur screen filter that publishes the
// properties the blur request writes, and a unit manager with an owner unit on a move line.
#include "ZeVector.h"
#include "cUnit.h"
#include "sUnit.h"

#include <gtest/gtest.h>

class uTestBlurFilter : public cUnit {
    ZE_CLASS(uTestBlurFilter, cUnit)
public:
    void registerProperties(ZePropertyList& list) override;

    u32 mMode = 0;
    u16 mPass = 5;
    u32 mPriority = 1;
    ZeVector3 mWPos;
    f32 mBlurStart = 1.0f;
    f32 mBlurWidth = -0.1f;
    u32 mSamples = 16;
    f32 mStartZ = 0.0f;
    f32 mEndZ = 10000.0f;
    f32 mStartW = 0.5f;
    f32 mEndW = 1.0f;
    f32 mStartH = 0.5f;
    f32 mEndH = 1.0f;
    ZeVector4 mColor = {1.0f, 1.0f, 1.0f, 1.0f};
    f32 mBrightThreshold = 0.0f;
    u8 mSrcBlend = 5;
    u8 mDstBlend = 2;
    u8 mBlendOp = 0;
};

class EffectSystemTest : public testing::Test {
protected:
    void SetUp() override {
        mpUnits = new sUnit;
        mpOwner = new cUnit;
        mpUnits->addUnit(4, mpOwner);
        mpOwner->setState(cUnit::StateAlive);
        mpOwner->setTrans(true);
        mpOwner->setDrawEnable(true);
    }
    void TearDown() override { delete mpUnits; }

    sUnit* mpUnits = nullptr;
    cUnit* mpOwner = nullptr;  // the unit manager's
};
