#pragma once
// A vertex layout (XML only): points of a convex hull, or the joint anchors of a body set.
#include "ZeVector.h"
#include "cLayoutResource.h"

class rHavokVertexLayout : public cLayoutResource<rHavokVertexLayout> {
    ZE_CLASS(rHavokVertexLayout, cResource)
public:
    static constexpr cLayoutForm kForm{nullptr, "hvl.xml", 0, 0x06, 0x06};

    struct LayoutData {
        struct {
            ZeVector4 mSetPos;  // game units; all four components are read
        } mInfo;
    };

    class LayoutInfo : public cLayoutRecord<LayoutData> {
        ZE_CLASS(LayoutInfo, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;
    };
};
