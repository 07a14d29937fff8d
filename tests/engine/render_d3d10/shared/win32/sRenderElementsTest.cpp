#include "RenderElementTest.h"

// Built into both renderers' tests: the element table is shared code.

namespace {

using E = cTrans::Element;
using RenderElements = RenderElementTest;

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
