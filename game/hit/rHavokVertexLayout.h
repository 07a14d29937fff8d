#pragma once
// A vertex layout: one convex-hull vertex per entry.
#include "ZeVector.h"
#include "cResource.h"

#include <vector>

class rHavokVertexLayout : public cResource {
    ZE_CLASS(rHavokVertexLayout, cResource)
public:
    struct LayoutInfo {
        struct {
            ZeVector4 mSetPos;  // game units; all four components are read
        } mInfo;
    };

    u32 getInfoNum() const { return u32(mInfoList.size()); }
    /// Entry `index`, or null.
    const LayoutInfo* getInfo(u32 index) const {
        return index < mInfoList.size() ? &mInfoList[index] : nullptr;
    }

    std::vector<LayoutInfo> mInfoList;
};
