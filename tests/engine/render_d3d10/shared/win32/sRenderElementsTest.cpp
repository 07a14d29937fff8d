#include "RenderTestDevice.h"
#include "cTransElement.h"

// Built into both renderers' tests: the element table is shared code.

namespace {

using E = cTrans::Element;

class RenderElements : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        create();
        cTrans::setFrameIndices(0, 0);
    }
    void TearDown() override {
        cTrans::setFrameIndices(0, 0);
        RenderTest::TearDown();
    }
    bool inTable(const E* element) const {
        for (u32 i = 0; i < mpRender->getElementNum(); ++i) {
            if (mpRender->getElement(i) == element)
                return true;
        }
        return false;
    }
    /// The end of a frame: the sweep, then the next frame's parity.
    void endFrame() {
        mpRender->sweepElements();
        cTrans::setFrameIndices(cTrans::getRecordIndex() ^ 1, 0);
    }
};

}  // namespace

TEST_F(RenderElements, anElementUsedByTheFrameLivesUntilTheSweepAfterIt) {
    const u32 before = mpRender->getElementNum();
    auto* used = new E();
    auto* unused = new E();
    EXPECT_EQ(mpRender->getElementNum(), before + 2);
    used->setUseMark();
    mpRender->releaseElement(used);
    mpRender->releaseElement(unused);
    EXPECT_TRUE(inTable(used)) << "its mark holds it";
    EXPECT_EQ(mpRender->getElementNum(), before + 1) << "the unmarked one went at once";
    endFrame();  // clears the marks of buffer 1
    EXPECT_TRUE(inTable(used));
    endFrame();  // clears the marks of buffer 0
    EXPECT_FALSE(inTable(used));
    EXPECT_EQ(mpRender->getElementNum(), before);

    auto* held = new E();
    held->addRef();
    EXPECT_EQ(held->getRefCount(), 2);
    mpRender->releaseElement(held);
    endFrame();
    endFrame();
    EXPECT_TRUE(inTable(held)) << "a reference still holds it";
    mpRender->releaseElement(held);
    EXPECT_FALSE(inTable(held));
}
