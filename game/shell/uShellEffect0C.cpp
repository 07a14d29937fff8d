#include "uShellEffect0C.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellEffect0C, uShellEffect, Effect)

namespace {

cResMan sResMan[uShellEffect0C::kVariantNum];

}  // namespace

uShellEffect0C::uShellEffect0C(cUnit* owner, s32 joint, const ZeVector3* offset, const ZeVector3& direction,
                               cUnit* target, cUnit* holder, u8 type, u8 flag)
    : mJointNo(joint), mOffset(offset ? *offset : ZeVector3()), mDir(direction), mpTarget(target),
      mpHolder(holder), mType(type), mFlag(flag) {
    mpOwner = owner;
}

bool uShellEffect0C::requestResources(u8 variant) {
    return variant >= kVariantNum || sResMan[variant].create(0);
}

void uShellEffect0C::releaseResources(u8 variant) {
    if (variant < kVariantNum)
        sResMan[variant].release();
}
