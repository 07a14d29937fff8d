/*
 * Checks how long a renderer element stays in the element table once it is released. A marked
 * element stays until the sweeps have cleared its mark, an unmarked one leaves at once, and an
 * extra reference outlasts the sweeps. endFrame() joins a sweep to a flip of the record index, so
 * two calls in a row cover both mark buffers.
 */
#include "FwTestMain.h"
#include "RenderDeviceTest.h"
#include "ZeRandom.h"
#include "cTransElement.h"

#include <vector>

namespace {

using E = cTrans::Element;

class RenderElements : public RenderDevice {
protected:
    void SetUp() override {
        RenderDevice::SetUp();
        create();
        cTrans::setFrameIndices(0, 0);
    }
    void TearDown() override {
        cTrans::setFrameIndices(0, 0);
        RenderDevice::TearDown();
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
        // The XOR turns record index 0 into 1 and back, so the next sweep clears the other
        // buffer's marks.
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

    // No mark is set here, so the count alone decides: addRef() takes it from 1 to 2, the first
    // release leaves 1, and the second removes the element without a sweep.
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

TEST_F(RenderElements, manyElementsWithRandomMarksAllGoOnOneAndFourJobThreads) {
    for (const u32 threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        FwTestMain main;
        main.setFrameThreads(threads);
        const u32 before = mpRender->getElementNum();
        ZeRandom random(threads);
        std::vector<E*> pending;
        for (u32 frame = 0; frame < 50; ++frame) {
            for (u32 i = 0; i < 200; ++i) {
                auto* element = new E();
                const u32 dice = random.next() % 4;
                // A dice of 0 gives an unmarked element, 1 and 2 a marked one released at once,
                // and 3 a marked one kept in pending.
                if (dice != 0)
                    element->setUseMark();
                if (dice == 3)
                    pending.push_back(element);
                else
                    mpRender->releaseElement(element);
            }
            // Some held elements are let go a few frames later, with their marks still set.
            while (pending.size() > 20) {
                mpRender->releaseElement(pending.front());
                pending.erase(pending.begin());
            }
            endFrame();
        }
        // Up to 20 elements are still pending; the two sweeps after their release clear both
        // buffers, whichever one holds their marks.
        for (E* element : pending)
            mpRender->releaseElement(element);
        endFrame();
        endFrame();
        EXPECT_EQ(mpRender->getElementNum(), before);
    }
}
