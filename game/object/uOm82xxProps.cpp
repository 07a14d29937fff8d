/*
 * Runs two kinds of stage object: solid props that stand still, and an undrawn switch that copies
 * a mission bit into the stage's layout data. The props share one implementation: each class hands
 * its own static set to the base constructor, and binding looks up the files by the class id of
 * the actual object. The switch keeps nothing between frames and works out the region's flags anew
 * on each update.
 */
#include "uOm82xxProps.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cGameAreaHits.h"
#include "cResMan.h"
#include "rScrEditData.h"
#include "sScrEditData.h"
#include "sVelderMain.h"

namespace {

constexpr uOmInitParam kSwitchParam = {10, 0, 3, 0, 3, 5};
constexpr u32 kStageA = 0x411;
constexpr u32 kStageB = 0x412;
constexpr u32 kRegionA = 2;
constexpr u32 kRegionB = 0;

struct PropFiles {
    u32 mClassId;
    const char* mpModel;
    const char* mpCollision;
};
// Several ids may share a file: the last four props have models of their own but the same
// collision.
constexpr PropFiles kPropFiles[] = {
    {0x06820000, "model\\om\\om8200\\om8200", "collision\\om\\om8200\\om8200"},
    {0x06821100, "model\\om\\om8211\\om8211", "collision\\om\\om8211\\om8211"},
    {0x06821500, "model\\om\\om8200\\om8215", "collision\\om\\om8211\\om8211"},
    {0x06821600, "model\\om\\om8211\\om8216", "collision\\om\\om8211\\om8211"},
    {0x06822100, "model\\om\\om8211\\om8221", "collision\\om\\om8211\\om8211"},
};

const PropFiles* propFiles(u32 classId) {
    for (const PropFiles& files : kPropFiles) {
        if (files.mClassId == classId)
            return &files;
    }
    return nullptr;
}

}  // namespace

uOm8200::uOm8200() : uOm8200(sResMan) {}

// Derived props come through here with their own set. Binding and the destructor reach it only
// through mpResMan, so that pointer has to stay on the set for the object's whole life.
uOm8200::uOm8200(cResMan& set) {
    mUCharFlag1 &= ~Flag1Alive;
    mpResMan = &set;
    mScrAdj.setup(10.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
}

uOm8200::~uOm8200() {
    cGameAreaHits* hits = cGameAreaHits::getInstance();
    if (mAreaHitEntry != -1 && hits)
        hits->releaseEntry(u32(mAreaHitEntry));
    releaseHeldSet(*mpResMan);
}

bool uOm8200::bindResources() {
    // The id is that of the object's real class, so a derived prop finds its own row here; an id
    // without a row fails the binding.
    const PropFiles* files = propFiles(getClassInfo()->getId());
    if (!files)
        return false;
    // The lambda captures by reference, which holds because files points into a static table and
    // set outlives the object.
    cResMan& set = *mpResMan;
    return holdAndApply(
        set,
        [&] {
            return set.create(0) && set.setModel(files->mpModel) && set.setObjAdj(files->mpCollision) &&
                   set.setHit(files->mpCollision);
        },
        false);
}

void uOm8200::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
    setJumpRno4();
    mObjAdj.mSleep = true;
}

uOm8212::uOm8212() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    setInitParam(&kSwitchParam);
}

uOm8212::~uOm8212() { releaseHeldSet(sResMan); }

bool uOm8212::requestResources() {
    return sResMan.create(1) && sResMan.setModel("scr\\stage4\\s412\\om8212") &&
           sResMan.setObjAdj("collision\\om\\om8212\\om8212") &&
           sResMan.setHit("collision\\om\\om8212\\om8212") && sResMan.setOtherSe(0, "MT\\MT_METAL\\MT_METAL");
}

void uOm8212::releaseResources() { sResMan.release(); }

bool uOm8212::bindResources() {
    // The sound is registered only after the set is held and applied; either failure makes the
    // binding fail.
    return holdAndApply(sResMan, requestResources, false) && sResMan.registerOtherSe(0, this, kMaterialTable);
}

void uOm8212::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setPos(kPlace);
    mOldPos = kPlace;
    setTrans(false);
}

void uOm8212::update() {
    const u32 stage = OmShared::stageNumber();
    const sScrEditData* edit = sScrEditData::spInstance;
    const rScrEditData* layout = edit ? edit->getLayout() : nullptr;
    // Stays null on other stages or without a layout, and then only the base update runs.
    rScrEditData::LayoutInfo* region = nullptr;
    if (layout && (stage == kStageA || stage == kStageB))
        region = layout->getInfo(stage == kStageA ? kRegionA : kRegionB);
    // Until the mission bit is raised the region's collision bit is off and its trans bit on; once raised
    // they swap, and the object's own hit and push-apart nodes go.
    if (region) {
        // Only the named bits change, so other flags of the region survive. Should the bit drop
        // again, the region's flags swap back but the nodes are not re-entered.
        if (OmShared::missionBit(kEventWord, kEventBit)) {
            region->mCollisionFlag |= kCollisionBit;
            region->mTransFlag &= ~kTransBit;
            if (cVelderTree::Node* node = mHit.getNode(0))
                node->mEntry = false;
            if (cVelderTree::Node* node = mObjAdj.getNode(0))
                node->mEntry = false;
        } else {
            region->mCollisionFlag &= ~kCollisionBit;
            region->mTransFlag |= kTransBit;
        }
    }
    uOm::update();
}
