#include "sAreaHit.h"

#include "cPlayer.h"
#include "rAreaHitLayout.h"
#include "sVelderMain.h"

ZE_CLASS_DEFINE(sAreaHit, cSystem, System)

namespace {

constexpr u32 kKindMission = 8;
constexpr u32 kKindSystem = 24;
constexpr u32 kKindStatus = 25;
constexpr u32 kKindStopMove = 26;
constexpr u32 kKindStopTrans = 27;
constexpr u32 kKindDataBox = 35;

/// The word a kind tests; null for the kinds that read clear.
const u32* testWord(const sVelderMain& main, u32 kind) {
    if (kind < kKindMission)
        return &main.mGlobalEventFlag[kind];
    if (kind < kKindMission + 8)
        return &main.mMissionEventFlag[kind - kKindMission];
    switch (kind) {
    case kKindSystem:
        return &main.mSystemFlag;
    case kKindStatus:
        return &main.mStatusFlag;
    case kKindStopMove:
        return &main.mStopMoveFlag[0];
    case kKindStopTrans:
        return &main.mStopTransFlag[0];
    default:
        return nullptr;
    }
}

}  // namespace

sAreaHit* sAreaHit::spInstance = nullptr;

sAreaHit::sAreaHit() { spInstance = this; }

sAreaHit::~sAreaHit() {
    setLayout(nullptr);
    if (spInstance == this)
        spInstance = nullptr;
}

void sAreaHit::setLayout(rAreaHitLayout* layout) {
    lock();
    rAreaHitLayout* old = mpLayout;
    mpLayout = layout;
    unlock();
    if (old)
        old->release();
}

void sAreaHit::reset() {
    setLayout(nullptr);
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(kSystemAreaHitFlag);
}

bool sAreaHit::flagCheck(u32 mode, u32 kind, u32 bit) {
    const sVelderMain* main = sVelderMain::getInstance();
    const u32* word = main ? testWord(*main, kind) : nullptr;
    const bool set = word && (*word & (0x80000000u >> (bit % 32))) != 0;
    return mode == 0 ? !set : mode == 1 && set;
}

void sAreaHit::flagControl(u32 operation, u32 kind, u32 bit) {
    sVelderMain* main = sVelderMain::getInstance();
    if (!main || operation > 2)
        return;
    const u32 mask = 0x80000000u >> (bit % 32);
    using Setter = void (sVelderMain::*)(u32);
    using IndexSetter = void (sVelderMain::*)(u32, u32);
    const auto pick = [operation](auto clear, auto set, auto toggle) {
        return operation == 0 ? clear : operation == 1 ? set : toggle;
    };
    if (kind < kKindMission) {
        const IndexSetter op = pick(&sVelderMain::clearGlobalEventFlag, &sVelderMain::setGlobalEventFlag,
                                    &sVelderMain::toggleGlobalEventFlag);
        (main->*op)(mask, kind);
    } else if (kind < kKindMission + 8) {
        const IndexSetter op = pick(&sVelderMain::clearMissionEventFlag, &sVelderMain::setMissionEventFlag,
                                    &sVelderMain::toggleMissionEventFlag);
        (main->*op)(mask, kind - kKindMission);
    } else if (kind == kKindSystem) {
        const Setter op =
            pick(&sVelderMain::clearSystemFlag, &sVelderMain::setSystemFlag, &sVelderMain::toggleSystemFlag);
        (main->*op)(mask);
    } else if (kind == kKindStatus) {
        const Setter op =
            pick(&sVelderMain::clearStatusFlag, &sVelderMain::setStatusFlag, &sVelderMain::toggleStatusFlag);
        (main->*op)(mask);
    } else if (kind == kKindStopMove) {
        const IndexSetter op = pick(&sVelderMain::clearStopMoveFlag, &sVelderMain::setStopMoveFlag,
                                    &sVelderMain::toggleStopMoveFlag);
        (main->*op)(mask, 0);
    } else if (kind == kKindStopTrans) {
        const IndexSetter op = pick(&sVelderMain::clearStopTransFlag, &sVelderMain::setStopTransFlag,
                                    &sVelderMain::toggleStopTransFlag);
        (main->*op)(mask, 0);
    } else if (kind == kKindDataBox) {
        const Setter op = pick(&sVelderMain::clearDataBoxFlag, &sVelderMain::setDataBoxFlag,
                               &sVelderMain::toggleDataBoxFlag);
        (main->*op)(mask);
    }
}

bool sAreaHit::testConditions(u32 check, bool groupFlag, u32 ctrl1, u32 kind1, u32 no1, u32 ctrl2, u32 kind2,
                              u32 no2) {
    if ((check & CheckGroup) && !groupFlag)
        return false;
    if ((check & CheckFlag1) && !flagCheck(ctrl1, kind1, no1))
        return false;
    if ((check & CheckFlag2) && !flagCheck(ctrl2, kind2, no2))
        return false;
    if (check & CheckAction) {
        const cPlayer* local = cPlayer::getLocal();
        return local && local->mActionRequest != 0;
    }
    return true;
}

bool sAreaHit::testVolume(u32 shape, const ZeVector3* p, f32 posY, f32 height, f32 radius,
                          const ZeVector3& position) {
    if (shape == ShapeSphere)
        return length(position - p[0]) <= radius;
    if (shape != ShapePrism || position.y < posY || position.y > posY + height)
        return false;
    const f32 x = position.x;
    const f32 z = position.z;
    if ((p[1].x - p[0].x) * (z - p[0].z) > (p[1].z - p[0].z) * (x - p[0].x))
        return false;
    if ((p[3].z - p[0].z) * (x - p[0].x) > (p[3].x - p[0].x) * (z - p[0].z))
        return false;
    if ((p[1].z - p[2].z) * (x - p[2].x) > (p[1].x - p[2].x) * (z - p[2].z))
        return false;
    return (p[3].x - p[2].x) * (z - p[2].z) <= (p[3].z - p[2].z) * (x - p[2].x);
}

void sAreaHit::setBox(const ZeVector3& min, const ZeVector3& max) {
    mBoxMin = min;
    mBoxMax = max;
}

bool sAreaHit::isInsideBox(const ZeVector3& position) const {
    return position.x >= mBoxMin.x && position.x <= mBoxMax.x && position.y >= mBoxMin.y &&
           position.y <= mBoxMax.y && position.z >= mBoxMin.z && position.z <= mBoxMax.z;
}
