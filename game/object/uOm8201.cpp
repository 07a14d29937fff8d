#include "uOm8201.h"

#include "cObjSetControl.h"
#include "cResMan.h"

ZE_CLASS_DEFINE_EX(uOm8201, uOm, Unit, uOm8201::kClassId, 0)

namespace {

constexpr u32 kFlag0Debris = 1u << 30;
cResMan sResMan;

}  // namespace

bool uOm8201::spawn(u8 type, const ZeMatrix& matrix, bool virtualHit, f32 floorHeight) {
    cObjSetRecord record;
    record.mEnabled = 1;
    record.mGroup = u8(kClassId >> 24);
    record.mId = u8(kClassId >> 16);
    record.mType = u8(kClassId >> 8);
    uCharacter* unit = nullptr;
    if (!spawnUnitFromSetRecord(record, &unit))
        return false;
    auto* piece = zeCast<uOm8201>(unit);
    if (!piece)
        return false;
    piece->mDebrisType = type;
    piece->launch(matrix);
    piece->mUCharFlag0 |= kFlag0Debris;
    piece->mIsVirtualHit = virtualHit;
    piece->mFloorHeight = floorHeight;
    return true;
}

void uOm8201::launch(const ZeMatrix& matrix) {
    setPos(matrix.translation());
    mOldPos = getPos();
}

bool uOm8201::requestResources() { return sResMan.create(0); }

void uOm8201::releaseResources() { sResMan.release(); }
