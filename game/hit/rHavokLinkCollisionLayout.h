/*
 * Holds a body's shapes as a plain list of records, read by index through getInfoNum and getInfo.
 */
#pragma once
// A link-collision layout: the primitive shapes of one body.
#include "ZeVector.h"
#include "cResource.h"

#include <vector>

class rHavokLinkCollisionLayout : public cResource {
    ZE_CLASS(rHavokLinkCollisionLayout, cResource)
public:
    // Values start at 1, so a record's default mShape of 0 names no shape.
    enum Shape : u32 { ShapeSphere = 1, ShapeCapsule = 2, ShapeCylinder = 3, ShapeBox = 4 };

    struct LayoutInfo {
        u32 mShape = 0;
        ZeVector3 mSetPos;  // game units
        ZeVector3 mSize;
        ZeVector3 mSize2;
        f32 mRadius = 0.0f;
        f32 mWeight = 0.0f;
        f32 mLDamp = 0.0f;
        f32 mADamp = 0.0f;
        f32 mFric = 0.0f;
        f32 mRest = 0.0f;
        u32 mSetFlag = 0;
        ZeVector3 mSetAng;  // degrees
    };

    u32 getInfoNum() const { return u32(mInfoList.size()); }
    // Null past the end; the pointer goes stale once mInfoList reallocates.
    const LayoutInfo* getInfo(u32 index) const {
        return index < mInfoList.size() ? &mInfoList[index] : nullptr;
    }

    std::vector<LayoutInfo> mInfoList;
};
