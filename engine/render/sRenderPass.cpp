// The renderer's twelve render passes and their profile records.
#include "sRender.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(sRender::Pass, ZeObject, System)

void cRenderPass::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mEnable", P::TypeBool, 0, this, &mEnable));
    list.add(P("mName", P::TypeCString, P::FlagReadOnly | P::FlagNoWrite, this, &mName));
    list.add(P("mFillMode", P::TypeU32, 0, this, &mFillMode));
    list.add(P("mVSGPR", P::TypeU32, 0, this, &mVSGPR));
    list.addGroup(this, "Counter", 0);
    // This array and the names below run in parallel: names[i] labels counters[i]. The loop takes
    // its length from the names alone, so a new counter must be added to both arrays at the same
    // position.
    u32* const counters[] = {&mCommand,    &mMesh,      &mPolygon,    &mPrimitive,   &mMaterial,
                             &mClear,      &mResolve,   &mVShader,    &mPShader,     &mVSConstant,
                             &mPSConstant, &mDrawState, &mBlendState, &mSamplerState};
    const char* const names[] = {"mCommand",    "mMesh",      "mPolygon",    "mPrimitive",   "mMaterial",
                                 "mClear",      "mResolve",   "mVShader",    "mPShader",     "mVSConstant",
                                 "mPSConstant", "mDrawState", "mBlendState", "mSamplerState"};
    for (u32 i = 0; i < sizeof(names) / sizeof(names[0]); ++i)
        list.add(P(names[i], P::TypeU32, P::FlagReadOnly, this, counters[i]));
}

void sRender::initPasses() {
    // The position in this list is the pass index, and the line below relies on it, so moving a
    // name also means changing the indices tested there.
    static const char* const kNames[kPassNum] = {"BEGIN",          "ZPASS",   "SOLID",       "NUKI",
                                                 "OCCLUSION",      "OVERLAP", "TRANSPARENT", "EFFECT",
                                                 "TRANSPARENT_NZ", "FILTER",  "SCREEN",      "END"};
    for (u32 i = 0; i < kPassNum; ++i) {
        mPass[i].mName = kNames[i];
        // By the list above, index 1 (ZPASS) gets 112, indices 9 and 10 (FILTER and SCREEN) get 16
        // and the others 64. These are starting values, as mVSGPR is also published as a writable
        // property.
        mPass[i].mVSGPR = i == 1 ? 112 : (i == 9 || i == 10) ? 16 : 64;
    }
}
