#include "uShellEffect0C.h"

#include "cShellResSets.h"

ZE_CLASS_DEFINE(uShellEffect0C, uShellEffect, Effect)

namespace {

// The glow lists and hit sparks, shared by both variants.
constexpr u32 kEffects[] = {0x0B000006, 0x0B000005, 0x0300000F, 0x0300003B, 0x0300003C};
constexpr u32 kEffectNum = u32(sizeof(kEffects) / sizeof(kEffects[0]));
cResMan sSets[uShellEffect0C::kVariantNum];
const ShellResDesc kDescs[uShellEffect0C::kVariantNum] = {
    {nullptr,
     {"SH\\SH_0C40\\SH_0C40", nullptr, nullptr, "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00"},
     kEffects,
     kEffectNum,
     nullptr,
     0},
    {nullptr, {"SH\\SH_0C4A\\SH_0C4A"}, kEffects, kEffectNum, nullptr, 0},
};
const ShellResType kVariants[uShellEffect0C::kVariantNum] = {{0}, {1}};
const cShellResSets sResSets(sSets, kDescs, kVariants, true);

}  // namespace

uShellEffect0C::uShellEffect0C(cUnit* owner, s32 joint, const ZeVector3* offset, const ZeVector3& direction,
                               cUnit* target, cUnit* holder, u8 type, u8 flag)
    : mJointNo(joint), mOffset(offset ? *offset : ZeVector3()), mDir(direction), mpTarget(target),
      mpHolder(holder), mType(type), mFlag(flag) {
    mpOwner = owner;
}

bool uShellEffect0C::requestResources(u8 variant) { return sResSets.request(variant); }
void uShellEffect0C::releaseResources(u8 variant) { sResSets.release(variant); }
