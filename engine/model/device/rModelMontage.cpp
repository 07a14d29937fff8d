#include "rModelMontage.h"

#if ZE_DX10
#include "uModel.h"

ZE_CLASS_DEFINE(rModelMontage, cResource, Resource)

rModelMontage::rModelMontage() { mAttr = 0x10; }

rModelMontage::~rModelMontage() { unload(); }

bool rModelMontage::load(ZeStream& stream) { return mData.load(stream); }

// Gives the unit the entry's uniform scale and shows or hides the part of each rule that decides for the
// entry; parts no rule decides keep their state. An unknown entry changes nothing.
void rModelMontage::apply(uModel& unit, u32 entry) const {
    const cModelMontageData::Entry* values = mData.getEntry(entry);
    if (!values)
        return;
    unit.setScale(ZeVector3(values->mScale, values->mScale, values->mScale));
    for (u32 r = 0; r < mData.getRuleNum(); ++r) {
        const cModelMontageData::Rule& rule = *mData.getRule(r);
        bool shown = false;
        if (cModelMontageData::partBit(rule, *values, shown))
            unit.setPartsDisp(rule.mPart, shown);
    }
}
#endif
