#pragma once
// A stage script's edit data ("rse.xml", XML only): regions with their collision, transparency and
// part-display flag words.
#include "ZeVector.h"
#include "cLayoutResource.h"

class rScrEditData : public cLayoutResource<rScrEditData> {
    ZE_CLASS(rScrEditData, cResource)
public:
    static constexpr cLayoutForm kForm{nullptr, "rse.xml", 0, 0x06, 0x06};
    static constexpr u32 kPartsDispNum = 32;

    /// One region's fields, in file order.
    struct LayoutData {
        u32 mShape = 1;                      // "SHAPE"
        ZeVector3 mSetPos;                   // "p->mSetPos"
        f32 mRadius = 0.0f;                  // "p->mRadius"
        u32 mCollisionFlag = 0xFFFFFFFF;     // "COLLISION FLAG"
        u32 mTransFlag = 0xFFFFFFFF;         // "TRANS FLAG"
        u32 mPartsDisp[kPartsDispNum] = {};  // "PARTS DISP 00" .. "PARTS DISP 31"
        LayoutData() {
            for (u32& flags : mPartsDisp)
                flags = 0xFFFFFFFF;
        }
    };

    class LayoutInfo : public cLayoutRecord<LayoutData> {
        ZE_CLASS(LayoutInfo, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;
    };
};
