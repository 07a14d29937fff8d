#pragma once
// The tone-map filter tests' shared pieces: the filter with its property list, and a frame of the filter
// drawn in a view of one HDR mode.
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "uToneMapFilter.h"

/// The filter with its property list.
struct ToneMap {
    ToneMap() : mpFilter(makeFilter<uToneMapFilter>("uToneMapFilter")) {
        mpFilter->registerProperties(mList);
    }
    ZeProperty& operator[](const char* name) {
        ZeProperty* entry = mList.find(name);
        EXPECT_NE(entry, nullptr) << name;
        return *entry;
    }
    uToneMapFilter* operator->() const { return mpFilter.get(); }
    uToneMapFilter& operator*() const { return *mpFilter; }
    FilterPtr<uToneMapFilter> mpFilter;
    ZePropertyList mList;
};

class ToneMapFrameTest : public FilterTest {
protected:
    /// One draw in a view of HDR mode `hdr`; then the rendering thread's part: the queued commands run.
    cTrans& drawFrame(uToneMapFilter& filter, u32 hdr = 3) {
        cTrans& trans = scene();
        trans.getBlock().mFlags = (trans.getBlock().mFlags & ~0x1C00u) | hdr << 10;
        filter.draw(&trans);
        runCallbacks();
        return trans;
    }
};
