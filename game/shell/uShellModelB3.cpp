#include "uShellModelB3.h"

#include "cShellResSets.h"
#include "uShellEffectAE.h"

ZE_CLASS_DEFINE(uShellModelB3, uShellModel40, Unit)

namespace {

constexpr u8 kId = 0xB3;
constexpr const char* kModel = "model\\sh\\sh07\\sh07";
const u32 kEffects[] = {0x02000045, 0x02000045, 0x03000018, 0x040000E0,
                        0x040000DF, 0x04000125, 0x04000126, 0x0200006B};
cResMan sSets[uShellModelB3::kTypeNum];
const ShellResDesc kDescs[uShellModelB3::kTypeNum] = {
    {kModel, {"SH\\SH_B304\\SH_B304", nullptr, nullptr, kShellCommonBank}, kEffects, 8, nullptr, 0},
    {kModel, {"SH\\SH_B304\\SH_B304", nullptr, nullptr, kShellCommonBank}, kEffects, 8, nullptr, 0},
    {kModel, {"SH\\SH_B304\\SH_B304", nullptr, nullptr, kShellCommonBank}, kEffects, 8, nullptr, 0},
    {kModel, {"SH\\SH_B312\\SH_B312", nullptr, nullptr, kShellCommonBank}, kEffects, 8, nullptr, 0}};
const ShellResChain kWaterBurst[1] = {
    {&uShellEffectAE::requestResources, &uShellEffectAE::releaseResources, 2}};
const ShellResType kTypes[uShellModelB3::kTypeNum] = {
    {0, kWaterBurst, 1}, {1, kWaterBurst, 1}, {2, kWaterBurst, 1}, {3, kWaterBurst, 1}};
const cShellResSets sResSets(sSets, kDescs, kTypes, false);

cResMan* setOf(u8 type) { return sResSets.getSet(type); }

}  // namespace

uShellModelB3::uShellModelB3() : uShellModelB3(ZeVector3(), ZeVector3(), nullptr, nullptr, 0) {}

uShellModelB3::uShellModelB3(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group,
                             u8 selector)
    : uShellModel40(kId, start, aim, owner, group, selector) {
    mpResMan = setOf(selector);
}

bool uShellModelB3::requestResources(u8 type) { return type < kTypeNum && sResSets.request(type); }

void uShellModelB3::releaseResources(u8 type) {
    if (type < kTypeNum)
        sResSets.release(type);
}

bool uShellModelB3::bindResources() { return mShellType < kTypeNum && bindSet(sResSets, mShellType); }

void uShellModelB3::playHitSe(s32 no, const ZeVector3& pos) { playHitSeOf(setOf(mShellType), no, pos); }

void uShellModelB3::startFlightSe() { startFlightSeOf(setOf(mShellType)); }

void uShellModelB3::stopFlightSe() { stopFlightSeOf(setOf(mShellType)); }
