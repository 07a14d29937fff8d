#pragma once
// The character parameter table: one record per character class with its identifying bytes, a
// definition name, a status word and its maximum life.
#include "ZeText.h"
#include "cLayoutResource.h"

class rCharaParamLayout : public cLayoutResource<rCharaParamLayout> {
    ZE_CLASS(rCharaParamLayout, cResource)
public:
    static constexpr cLayoutForm kForm{"rCharaParam", "rCharaParam.xml", 1, 0x12, 0x0F};

    /// One record's fields, in file and memory order; also the shell-hit parameter record's.
    struct LayoutData {
        u8 mId = 0;        // "Id"
        u8 mType = 0;      // "Type"
        u8 mKind = 0;      // "Kind"
        u8 mDummy8 = 0;    // "Dummy8"
        ZeText mDefName;   // "DefName"
        u32 mStatus = 0;   // "Status"
        u32 mLifeMax = 0;  // "LifeMax"

        /// Adds the seven fields to `owner`'s list.
        void publish(ZePropertyList& list, ZeObject* owner);
    };

    class LayoutInfo : public cLayoutRecord<LayoutData> {
        ZE_CLASS(LayoutInfo, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;
    };
};

class rCharaParamLayoutXml : public cLayoutResourceXml<rCharaParamLayout> {
    ZE_CLASS(rCharaParamLayoutXml, rCharaParamLayout)
};
