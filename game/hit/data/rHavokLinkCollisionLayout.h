#pragma once
// A link-collision layout: the primitive shapes of one body.
#include "ZeVector.h"
#include "cLayoutResource.h"

class rHavokLinkCollisionLayout : public cLayoutResource<rHavokLinkCollisionLayout> {
    ZE_CLASS(rHavokLinkCollisionLayout, cResource)
public:
    static constexpr cLayoutForm kForm{"hlc", "hlc.xml", 1, 0x12, 0x0F};

    enum Shape : u32 { ShapeSphere = 1, ShapeCapsule = 2, ShapeCylinder = 3, ShapeBox = 4 };

    /// One primitive's fields, in file and memory order.
    struct LayoutData {
        u32 mShape = ShapeBox;
        ZeVector3 mSetPos;  // game units, in the compound; not used for the first entry
        ZeVector3 mSize;
        ZeVector3 mSize2;
        f32 mRadius = 0.0f;
        f32 mWeight = 1.0f;
        f32 mLDamp = 0.01f;
        f32 mADamp = 0.05f;
        f32 mFric = 0.5f;
        f32 mRest = 0.4f;
        u32 mSetFlag = 0;   // non-zero: the primitive is turned by mSetAng
        ZeVector3 mSetAng;  // degrees
    };

    class LayoutInfo : public cLayoutRecord<LayoutData> {
        ZE_CLASS(LayoutInfo, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;
    };
};

class rHavokLinkCollisionLayoutXml : public cLayoutResourceXml<rHavokLinkCollisionLayout> {
    ZE_CLASS(rHavokLinkCollisionLayoutXml, rHavokLinkCollisionLayout)
};
