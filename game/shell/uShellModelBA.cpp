/*
 * Gives a uShellModel40 shell its model, sounds and effects from one resource set shared by all
 * the shell types it can fly. The selector only decides the type passed to the base class; the
 * request, release, binding and sound functions always address entry 0.
 */
#include "uShellModelBA.h"

#include "uShellEffectAE.h"

ZE_CLASS_DEFINE(uShellModelBA, uShellModel40, Unit)

namespace {

constexpr u8 kShBAId = 0xB4;
const u32 kShBAEffects[] = {0x02000007, 0x0200006C, 0x03000018, 0x03000006, 0x03000007,
                            0x040000D5, 0x040000D6, 0x04000127, 0x04000129};
cResMan sShBASet[1];
const ShellResDesc kShBADesc[1] = {
    {"model\\sh\\sh40\\sh40",
     {"SH\\SH_B304\\SH_B304", nullptr, nullptr, "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00"},
     kShBAEffects,
     9,
     nullptr,
     0}};
const ShellResChain kShBAWaterBurst[1] = {
    {&uShellEffectAE::requestResources, &uShellEffectAE::releaseResources, 3}};
const ShellResType kShBAType[1] = {{0, kShBAWaterBurst, 1}};
const cShellResSets sShBAResSets(sShBASet, kShBADesc, kShBAType, false);

}  // namespace

uShellModelBA::uShellModelBA() : uShellModelBA(ZeVector3(), ZeVector3(), nullptr, nullptr, 0) {}

// getTypeOf() adds 7 to selectors up to 2, so 1 flies type 8, while 3 drops to type 0.
uShellModelBA::uShellModelBA(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group,
                             u8 selector)
    : uShellModel40(kShBAId, start, aim, owner, group, getTypeOf(selector)) {
    mpResMan = &sShBASet[0];
}

bool uShellModelBA::requestResources() { return sShBAResSets.request(0); }

void uShellModelBA::releaseResources() { sShBAResSets.release(0); }

// The 0 is the index of the only set; a shell type such as 7 would be out of its range.
bool uShellModelBA::bindResources() { return bindSet(sShBAResSets, 0); }

void uShellModelBA::playHitSe(s32 no, const ZeVector3& pos) { playHitSeOf(&sShBASet[0], no, pos); }

void uShellModelBA::startFlightSe() { startFlightSeOf(&sShBASet[0]); }

void uShellModelBA::stopFlightSe() { stopFlightSeOf(&sShBASet[0]); }
