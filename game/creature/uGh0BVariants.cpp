/*
 * Supplies the resource lists, character records and constructors that turn uGh0B into its
 * variants. Each variant has its own sFiles, which the static helpers and the bind and release
 * calls in the class read. uGh17 and uGh1C also pass their own records to useClassData in the
 * constructor, while uGh8B and uGh97 differ from their base by model path and resource set. uGh1C
 * further adds a property group and marks its damage nodes at set-up.
 */
#include "uGh0BVariants.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "uOm4006.h"
#include "uShellModelB6.h"

namespace {

constexpr const char* kGh0BMotion = "motion\\gh\\gh0B\\gh0B";
constexpr const char* kGh0BCollision = "collision\\gh\\gh0B\\gh0B";
constexpr const char* kGh0BSound = "GH\\GH_0B00\\GH_0B00";

constexpr u32 kEffectIds17[] = {0x78,      0x79,      0x7A,      0x5000058, 0x700000F, 0x9000002, 0x8000019,
                                0x800001A, 0xA000003, 0xA000004, 0xB1,      0xB2,      0x500011B, 0x400013C};
constexpr u32 kEffectIds1C[] = {0x78,      0x79,      0x7A,      0x5000058, 0x700000F, 0x9000002,
                                0x8000019, 0x800001A, 0xA000003, 0xA000004, 0x3000031, 0x3000032,
                                0x400006B, 0x5000083, 0x500011A, 0x400013C};
constexpr auto kEffects17 = packEffectIds(kEffectIds17);
constexpr auto kEffects1C = packEffectIds(kEffectIds1C);

// Both arrays have two entries, matching the 2 passed as spawnNum for uGh17 and uGh97. A new entry
// must go into both arrays, and that number must follow.
bool (*const kRequest17[])() = {gharl_model::requestSpawnSet<uOm401C>, uShellModelB6::requestResources};
void (*const kRelease17[])() = {uOm401C::releaseResources, uShellModelB6::releaseResources};

/// The wall walker's record with a variant's life, energy and ranges.
cCharParamData variantParam(s32 life, s32 energy, s32 coreEnergy, s32 dieEnergy) {
    // Works on a copy, so any field not set below keeps the wall walker's value.
    cCharParamData r = uGh0B::baseParam();
    r.mLifeMax = life;
    r.mEnergyMax = energy;
    r.mDetectionRange = 1200;
    r.mCoreHitEnergyValue = coreEnergy;
    r.mDieEnergyValue = dieEnergy;
    return r;
}

GharlModelFiles gh0BFiles(const char* model, const u8* effects, u32 effectSize, bool (*const* request)(),
                          void (*const* release)(), u32 spawnNum) {
    // Filled by position, so the order must follow the fields of GharlModelFiles.
    return {0,       model,      kGh0BMotion, kGh0BCollision, kGh0BSound,
            effects, effectSize, request,     release,        spawnNum};
}

}  // namespace

const GharlModelFiles uGh8B::sFiles = [] {
    // Only the model path is replaced; motion, collision, sound and effects come from the wall
    // walker's list.
    GharlModelFiles files = uGh0B::sFiles;
    files.mpModel = "model\\gh\\gh0B\\gh8B";
    return files;
}();

const GharlModelFiles uGh17::sFiles =
    gh0BFiles("model\\gh\\gh17\\gh17", kEffects17.data(), u32(kEffects17.size()), kRequest17, kRelease17, 2);
const cCharParamData uGh17::sParam = variantParam(300, 20, 20, 10);
const cHitParamRecord uGh17::sAttack[1] = {uGh0B::baseAttack()};
const uCharacter::DamageScale uGh17::sDamageScale[1] = {uGh0B::sDamageScale[0]};

uGh17::uGh17() { useClassData(sResMan, sParam, sAttack, sDamageScale); }

// Only the model differs from uGh17's list; the records come from uGh17's constructor, which runs
// first.
const GharlModelFiles uGh97::sFiles =
    gh0BFiles("model\\gh\\gh17\\gh97", kEffects17.data(), u32(kEffects17.size()), kRequest17, kRelease17, 2);

const GharlModelFiles uGh1C::sFiles =
    gh0BFiles("model\\gh\\gh1C\\gh1C", kEffects1C.data(), u32(kEffects1C.size()), nullptr, nullptr, 0);
const cCharParamData uGh1C::sParam = variantParam(50, 10, 10, 5);
const cHitParamRecord uGh1C::sAttack[1] = {uGh0B::baseAttack()};
const uCharacter::DamageScale uGh1C::sDamageScale[1] = {uGh0B::sDamageScale[0]};

uGh1C::uGh1C() { useClassData(sResMan, sParam, sAttack, sDamageScale); }

void uGh1C::releaseResources() { gharl_model::releaseResources(sResMan, sFiles); }

void uGh1C::registerProperties(ZePropertyList& list) {
    uGh0B::registerProperties(list);
    using P = ZeProperty;
    cShellA3Param& plain = sBlast[0];
    list.addGroup(this, "GH1C Shell Param");
    list.add(P("Frame", P::TypeF32, 0, this, &plain.mMoveTimer));
    list.add(P("Radius", P::TypeF32, 0, this, &plain.mHitRadius));
    list.add(P("Speed", P::TypeF32, 0, this, &plain.mSpeed));
    list.add(P("Accel", P::TypeF32, 0, this, &plain.mAcceleration));
    list.addGroupEnd(this);
}

void uGh1C::initRoutine() {
    uGh0B::initRoutine();
    for (u32 n = 0; n < mHit.mNum; ++n) {
        cHitTree::Node* node = mHit.getNode(n);
        // Other node types are left alone, and the OR keeps the attribute bits a node already has.
        if (node && node->mType == cHitTree::Node::TypeDamage)
            node->mAttr |= kEntryNodeFlag;
    }
}
