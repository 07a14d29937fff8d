/*
 * Supplies the resources and sounds of a uShellModel40 shell that comes in four types, each with
 * its own slot in sShB3Sets. requestResources() and releaseResources() work on one type's set
 * through sShB3ResSets, and the sound overrides play from the set that belongs to mShellType. The
 * flight itself is left to the base class.
 */
#include "uShellModelB3.h"

#include "cShellResSets.h"
#include "uShellEffectAE.h"

ZE_CLASS_DEFINE(uShellModelB3, uShellModel40, Unit)

namespace {

constexpr u8 kShB3Id = 0xB3;
constexpr const char* kShB3Model = "model\\sh\\sh07\\sh07";
const u32 kShB3Effects[] = {0x02000045, 0x02000045, 0x03000018, 0x040000E0,
                            0x040000DF, 0x04000125, 0x04000126, 0x0200006B};
cResMan sShB3Sets[uShellModelB3::kTypeNum];
// The types differ only in their first sound bank: 0 to 2 share one and type 3 has another. The 8
// is the entry count of kShB3Effects and has to change with that list.
const ShellResDesc kShB3Descs[uShellModelB3::kTypeNum] = {
    {kShB3Model, {"SH\\SH_B304\\SH_B304", nullptr, nullptr, kShellCommonBank}, kShB3Effects, 8, nullptr, 0},
    {kShB3Model, {"SH\\SH_B304\\SH_B304", nullptr, nullptr, kShellCommonBank}, kShB3Effects, 8, nullptr, 0},
    {kShB3Model, {"SH\\SH_B304\\SH_B304", nullptr, nullptr, kShellCommonBank}, kShB3Effects, 8, nullptr, 0},
    {kShB3Model, {"SH\\SH_B312\\SH_B312", nullptr, nullptr, kShellCommonBank}, kShB3Effects, 8, nullptr, 0}};
const ShellResChain kShB3WaterBurst[1] = {
    {&uShellEffectAE::requestResources, &uShellEffectAE::releaseResources, 2}};
const ShellResType kShB3Types[uShellModelB3::kTypeNum] = {
    {0, kShB3WaterBurst, 1}, {1, kShB3WaterBurst, 1}, {2, kShB3WaterBurst, 1}, {3, kShB3WaterBurst, 1}};
const cShellResSets sShB3ResSets(sShB3Sets, kShB3Descs, kShB3Types, false);

cResMan* setOf(u8 type) { return sShB3ResSets.getSet(type); }

}  // namespace

uShellModelB3::uShellModelB3() : uShellModelB3(ZeVector3(), ZeVector3(), nullptr, nullptr, 0) {}

uShellModelB3::uShellModelB3(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group,
                             u8 selector)
    : uShellModel40(kShB3Id, start, aim, owner, group, selector) {
    mpResMan = setOf(selector);
}

// The range check runs first, so type 4 returns false without reaching the sets;
// releaseResources() ignores the same types.
bool uShellModelB3::requestResources(u8 type) { return type < kTypeNum && sShB3ResSets.request(type); }

void uShellModelB3::releaseResources(u8 type) {
    if (type < kTypeNum)
        sShB3ResSets.release(type);
}

bool uShellModelB3::bindResources() { return mShellType < kTypeNum && bindSet(sShB3ResSets, mShellType); }

void uShellModelB3::playHitSe(s32 no, const ZeVector3& pos) { playHitSeOf(setOf(mShellType), no, pos); }

void uShellModelB3::startFlightSe() { startFlightSeOf(setOf(mShellType)); }

void uShellModelB3::stopFlightSe() { stopFlightSeOf(setOf(mShellType)); }
