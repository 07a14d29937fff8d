/*
 * Gives a uShellModel40 shell its model, sounds and effects from a single resource set,
 * sShB5Set[0]. The creator's flag only changes the shell type handed to the base class; the static
 * request and release functions, the binding and the sound overrides work on that one set.
 */
#include "uShellModelB5.h"

#include "uShellEffectAE.h"

ZE_CLASS_DEFINE(uShellModelB5, uShellModel40, Unit)

namespace {

constexpr u8 kShB5Id = 0xB4;
const u32 kShB5Effects[] = {0x02000007, 0x0200006C, 0x03000018, 0x03000006, 0x03000007,
                            0x040000D5, 0x040000D6, 0x04000129, 0x04000127};
cResMan sShB5Set[1];
const ShellResDesc kShB5Desc[1] = {
    {"model\\sh\\sh40\\sh40",
     {"SH\\SH_B540\\SH_B540", nullptr, nullptr, "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00"},
     kShB5Effects,
     9,
     nullptr,
     0}};
const ShellResChain kShB5WaterBurst[1] = {
    {&uShellEffectAE::requestResources, &uShellEffectAE::releaseResources, 3}};
const ShellResType kShB5Type[1] = {{0, kShB5WaterBurst, 1}};
const cShellResSets sShB5ResSets(sShB5Set, kShB5Desc, kShB5Type, false);

}  // namespace

// Flag 0 goes through getTypeOf() like any other, so a default shell is of type 10, not type 0.
uShellModelB5::uShellModelB5() : uShellModelB5(ZeVector3(), ZeVector3(), nullptr, nullptr, 0) {}

uShellModelB5::uShellModelB5(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group,
                             u8 flag)
    : uShellModel40(kShB5Id, start, aim, owner, group, getTypeOf(flag)) {
    mpResMan = &sShB5Set[0];
}

bool uShellModelB5::requestResources() { return sShB5ResSets.request(0); }

void uShellModelB5::releaseResources() { sShB5ResSets.release(0); }

// The index is the set's, not the shell type's: type 10 would lie outside the one-entry tables.
bool uShellModelB5::bindResources() { return bindSet(sShB5ResSets, 0); }

void uShellModelB5::playHitSe(s32 no, const ZeVector3& pos) { playHitSeOf(&sShB5Set[0], no, pos); }

void uShellModelB5::startFlightSe() { startFlightSeOf(&sShB5Set[0]); }

void uShellModelB5::stopFlightSe() { stopFlightSeOf(&sShB5Set[0]); }
