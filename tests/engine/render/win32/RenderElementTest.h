#pragma once
// The element-table tests' fixture over either renderer's device fixture: a renderer at 640 x 480 with its
// changes applied, frame parity 0, and the end of a frame.
#include "RenderTestDevice.h"
#include "cTransElement.h"

class RenderElementTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        create(640, 480);
        reset();
        cTrans::setFrameIndices(0, 0);
    }
    void TearDown() override {
        cTrans::setFrameIndices(0, 0);
        RenderTest::TearDown();
    }
    bool inTable(const cTrans::Element* element) const {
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
