/*
 * Holds what a stage script places: slot pointers that are stored and cleared without counting,
 * and one counted layout that the property setter swaps and cleanup releases.
 */
#include "sScrEditData.h"

#include "ZeProperty.h"
#include "rScrEditData.h"
#include "sResource.h"

ZE_CLASS_DEFINE(sScrEditData, cSystem, System)

sScrEditData* sScrEditData::spInstance = nullptr;

sScrEditData::sScrEditData() { spInstance = this; }

sScrEditData::~sScrEditData() {
    cleanup();
    // A later instance may have taken over spInstance, so it is cleared just when it still points
    // here.
    if (spInstance == this)
        spInstance = nullptr;
}

void sScrEditData::registerProperties(ZePropertyList& list) {
    list.addResource(this, "mpLayout", zePropertyGetter<&sScrEditData::getLayoutResource>,
                     zePropertySetter<&sScrEditData::setLayoutResource>, ZeProperty::FlagAccessor);
}

void sScrEditData::cleanup() {
    if (mpLayout && sResource::spInstance)
        sResource::spInstance->release(mpLayout);
    mpLayout = nullptr;
    for (u32 i = 0; i < kSlotNum; ++i) {
        mpEditData[i] = nullptr;
        mpEditCollision[i] = nullptr;
    }
}

void sScrEditData::setEditData(u32 slot, cUnit* unit) {
    if (slot >= kSlotNum)
        return;
    cSystemLock guard(*this);
    mpEditData[slot] = unit;
}

void sScrEditData::setEditCollision(u32 slot, rCollision* collision) {
    if (slot >= kSlotNum)
        return;
    cSystemLock guard(*this);
    mpEditCollision[slot] = collision;
}

cResource* sScrEditData::getLayoutResource() const { return mpLayout; }

void sScrEditData::setLayoutResource(cResource* layout) {
    // The property setter takes a reference of its own; the new one comes first.
    rScrEditData* edit = zeCast<rScrEditData>(layout);
    // Setting the layout already held would, with the release first, drop its count to zero if
    // this were the sole reference, and the addRef would then touch a freed resource.
    if (edit)
        edit->addRef();
    if (mpLayout && sResource::spInstance)
        sResource::spInstance->release(mpLayout);
    mpLayout = edit;
}
