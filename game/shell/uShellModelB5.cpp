#include "uShellModelB5.h"

#include "uShellEffectAE.h"

ZE_CLASS_DEFINE(uShellModelB5, uShellModel40, Unit)

namespace {

constexpr u8 kId = 0xB4;
const u32 kEffects[] = {0x02000007, 0x0200006C, 0x03000018, 0x03000006, 0x03000007,
                        0x040000D5, 0x040000D6, 0x04000129, 0x04000127};
cResMan sSet[1];
const ShellResDesc kDesc[1] = {
    {"model\\sh\\sh40\\sh40",
     {"SH\\SH_B540\\SH_B540", nullptr, nullptr, "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00"},
     kEffects,
     9,
     nullptr,
     0}};
const ShellResChain kWaterBurst[1] = {
    {&uShellEffectAE::requestResources, &uShellEffectAE::releaseResources, 3}};
const ShellResType kType[1] = {{0, kWaterBurst, 1}};
const cShellResSets sResSets(sSet, kDesc, kType, false);

}  // namespace

uShellModelB5::uShellModelB5() : uShellModelB5(ZeVector3(), ZeVector3(), nullptr, nullptr, 0) {}

uShellModelB5::uShellModelB5(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group,
                             u8 flag)
    : uShellModel40(kId, start, aim, owner, group, getTypeOf(flag)) {
    mpResMan = &sSet[0];
}

bool uShellModelB5::requestResources() { return sResSets.request(0); }

void uShellModelB5::releaseResources() { sResSets.release(0); }

bool uShellModelB5::bindResources() { return bindSet(sResSets, 0); }

void uShellModelB5::playHitSe(s32 no, const ZeVector3& pos) { playHitSeOf(&sSet[0], no, pos); }

void uShellModelB5::startFlightSe() { startFlightSeOf(&sSet[0]); }

void uShellModelB5::stopFlightSe() { stopFlightSeOf(&sSet[0]); }
