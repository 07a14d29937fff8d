#pragma once
// The shell-hit parameter table: one record per projectile kind, with the character parameter record's
// fields.
#include "rCharaParamLayout.h"

class rShellHitParamLayout : public cLayoutResource<rShellHitParamLayout> {
    ZE_CLASS(rShellHitParamLayout, cResource)
public:
    static constexpr cLayoutForm kForm{"rShHitParam", "rShHitParam.xml", 1, 0x12, 0x0F};

    class LayoutInfo : public cLayoutRecord<rCharaParamLayout::LayoutData> {
        ZE_CLASS(LayoutInfo, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;
    };
};

class rShellHitParamLayoutXml : public cLayoutResourceXml<rShellHitParamLayout> {
    ZE_CLASS(rShellHitParamLayoutXml, rShellHitParamLayout)
};
