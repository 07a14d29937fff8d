// The thermal filter in the Direct3D 9 program's frames: as in the other program, only the characters show
// the hot end of the ramp over the view, the stage and the background its cold end.
#include "RenderExecuteTest.h"
#include "ThermographScene.h"
#include "sVelderUnit.h"
#include "uCharacter.h"
#include "uThermographFilter.h"

namespace {

using namespace exectest;

constexpr u32 kNoDepth = 0x03C80040;  // colour writes, no culling, no depth test
constexpr u32 kHeat = 0xFFFF0000;     // what a character's shader gives with the switch on

/// A character that draws a flat quad over its rectangle: its heat with the switch on, else its colour.
class QuadCharacter9 : public uCharacter {
    ZE_CLASS(QuadCharacter9, uCharacter)
public:
    void draw(cTrans* context) override {
        const bool hot = context->getSlot(mSwitchSlot) != 0;
        context->setTechnique(tCvScreenClear, 0);
        sRender::spInstance->drawTexturedRect({0, 0, 1, 1}, mRect, *context, 1.0f, 1.0f,
                                              hot ? kHeat : 0xFF0000FF, kNoDepth);
    }
    cTrans::Rect mRect;
    u32 mSwitchSlot = 0;
};

/// A unit of the stage that draws a green quad over its rectangle.
class QuadUnit9 : public cUnit {
    ZE_CLASS(QuadUnit9, cUnit)
public:
    void draw(cTrans* context) override {
        context->setTechnique(tCvScreenClear, 0);
        sRender::spInstance->drawTexturedRect({0, 0, 1, 1}, mRect, *context, 1.0f, 1.0f, 0xFF00FF00,
                                              kNoDepth);
    }
    cTrans::Rect mRect;
};

ZE_CLASS_DEFINE(QuadCharacter9, uCharacter, Unit)
ZE_CLASS_DEFINE(QuadUnit9, cUnit, Unit)

class Thermograph9 : public Execute {
protected:
    void SetUp() override {
        Execute::SetUp();
        mpUnits = new sVelderUnit;
        mpFilter = new uThermographFilter;
    }
    void TearDown() override {
        mpRender->waitRender();
        delete mpFilter;
        delete mpUnits;
        Execute::TearDown();
        // The main object's tests of this program start without a renderer or a window.
        SharedRender::release();
        sApp::spMainWindow = nullptr;
    }

    sVelderUnit* mpUnits = nullptr;
    uThermographFilter* mpFilter = nullptr;
};

TEST_F(Thermograph9, onlyTheCharactersShowTheHotEndOfTheRamp) {
    const sRender::Size size = mpRender->getBackBufferSize();
    thermotest::addQuads(*mpUnits, *mpFilter, new QuadCharacter9, new QuadUnit9);

    // A scene over the main colour target, cleared grey, with a camera over the whole screen: the units as
    // the unit manager draws them, then the filter in its stage.
    cTrans& trans = begin();
    cTrans::Block& block = trans.getBlock();
    block.mFlags = (block.mFlags & ~0xFFu) | 1;
    thermotest::targetScreen(trans, *mpRender);
    mpUnits->draw(&trans, 0, 1);
    mpFilter->draw(&trans);
    execute();
    mpRender->waitRender();
    const Picture image = read(mpRender->getOffScreenTarget());
    ASSERT_EQ(image.mWidth, u32(size.w));
    ASSERT_EQ(image.mHeight, u32(size.h));
    // White and black, the alpha aside.
    EXPECT_EQ(
        thermotest::rampMismatches(size, 0xFFFFFFu, 0u,
                                   [&image](s32 x, s32 y) { return image.at(u32(x), u32(y)) & 0xFFFFFF; }),
        0u);
}

}  // namespace
