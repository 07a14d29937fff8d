/*
 * Gives a uShellModel40 shell its model, sounds and effects from one resource set that all its
 * shell types share. The constructor turns the creator's selector into a shell type for the base
 * class, while requesting, binding, releasing and playing sounds all use entry 0.
 */
#include "uShellModelB4.h"

#include "uShellEffectAE.h"

ZE_CLASS_DEFINE(uShellModelB4, uShellModel40, Unit)

namespace {

constexpr u8 kShB4Id = 0xB4;
const u32 kShB4Effects[] = {0x02000007, 0x0200006C, 0x03000018, 0x03000006, 0x03000007,
                            0x040000D5, 0x040000D6, 0x04000129, 0x04000127};
cResMan sShB4Set[1];
const ShellResDesc kShB4Desc[1] = {
    {"model\\sh\\sh40\\sh40",
     {"SH\\SH_B443\\SH_B443", nullptr, nullptr, "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00"},
     kShB4Effects,
     9,
     nullptr,
     0}};
const ShellResChain kShB4WaterBurst[1] = {
    {&uShellEffectAE::requestResources, &uShellEffectAE::releaseResources, 3}};
const ShellResType kShB4Type[1] = {{0, kShB4WaterBurst, 1}};
const cShellResSets sShB4ResSets(sShB4Set, kShB4Desc, kShB4Type, false);

}  // namespace

uShellModelB4::uShellModelB4() : uShellModelB4(ZeVector3(), ZeVector3(), nullptr, nullptr, 0) {}

// The selector reaches the base class only through getTypeOf(): 2 becomes type 4 and 3 becomes
// type 11.
uShellModelB4::uShellModelB4(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group,
                             u8 selector)
    : uShellModel40(kShB4Id, start, aim, owner, group, getTypeOf(selector)) {
    mpResMan = &sShB4Set[0];
}

bool uShellModelB4::requestResources() { return sShB4ResSets.request(0); }

void uShellModelB4::releaseResources() { sShB4ResSets.release(0); }

// Binds entry 0 whatever the shell type is, because type 4 or 11 would lie outside the one-entry
// tables.
bool uShellModelB4::bindResources() { return bindSet(sShB4ResSets, 0); }

void uShellModelB4::playHitSe(s32 no, const ZeVector3& pos) { playHitSeOf(&sShB4Set[0], no, pos); }

void uShellModelB4::startFlightSe() { startFlightSeOf(&sShB4Set[0]); }

void uShellModelB4::stopFlightSe() { stopFlightSeOf(&sShB4Set[0]); }
