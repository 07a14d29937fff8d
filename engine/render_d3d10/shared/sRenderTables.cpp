// The renderer's shared tables: render passes, temporary textures and the vertex-declaration cache.
#include "sRender.h"

#include "ZeProperty.h"
#include "cTransElement.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"

#include <cstring>

// Sets up the render passes and keeps two tables of shared, reference-counted objects: temporary
// textures found by pool and name, and vertex declarations found by their element words. The table
// holds one reference to a temporary texture however many entries name it, and each request adds
// one for its caller. A count of 1 therefore means that no caller is left, which is what
// compactTempTextures looks for. Requests and compaction take the system's lock.
ZE_CLASS_DEFINE(sRender::Pass, ZeObject, System)
ZE_CLASS_DEFINE(sRender::TempTexture, ZeObject, System)

void sRender::Pass::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mEnable", P::TypeBool, 0, this, &mEnable));
    list.add(P("mName", P::TypeCString, P::FlagReadOnly | P::FlagNoWrite, this, &mName));
    list.add(P("mFillMode", P::TypeU32, 0, this, &mFillMode));
    list.add(P("mVSGPR", P::TypeU32, 0, this, &mVSGPR));
    list.add(P("Counter", P::TypeGroup, 0, this));
    // Paired by index with the names below, so both lists must keep the same order and length; a
    // counter inserted in only one would shift the labels of those after it.
    u32* const counters[] = {&mCommand,    &mMesh,      &mPolygon,    &mPrimitive,   &mMaterial,
                             &mClear,      &mResolve,   &mVShader,    &mPShader,     &mVSConstant,
                             &mPSConstant, &mDrawState, &mBlendState, &mSamplerState};
    const char* const names[] = {"mCommand",    "mMesh",      "mPolygon",    "mPrimitive",   "mMaterial",
                                 "mClear",      "mResolve",   "mVShader",    "mPShader",     "mVSConstant",
                                 "mPSConstant", "mDrawState", "mBlendState", "mSamplerState"};
    for (u32 i = 0; i < sizeof(names) / sizeof(names[0]); ++i)
        list.add(P(names[i], P::TypeU32, P::FlagReadOnly, this, counters[i]));
}

s32 sRender::TempTexture::getRefCount() const { return mpTexture ? mpTexture->getRefCount() : 0; }

void sRender::TempTexture::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mPoolName", P::TypeCString, P::FlagReadOnly, this, &mPoolName));
    list.add(P("mName", P::TypeCString, P::FlagReadOnly, this, &mName));
    list.add(P("RefCount", P::TypeS32, P::FlagReadOnly, this, zePropertyGetter<&TempTexture::getRefCount>,
               nullptr));
    list.add(
        P("Offset", P::TypeU32, P::FlagReadOnly, this, zePropertyGetter<&TempTexture::getZero>, nullptr));
    list.add(P("Size", P::TypeU32, P::FlagReadOnly, this, zePropertyGetter<&TempTexture::getZero>, nullptr));
    list.add(P("mpTexture", P::TypeClassRef, P::FlagReadOnly | P::FlagReference, this, &mpTexture));
}

void sRender::initPasses() {
    static const char* const kNames[kPassNum] = {"BEGIN",          "ZPASS",   "SOLID",       "NUKI",
                                                 "OCCLUSION",      "OVERLAP", "TRANSPARENT", "EFFECT",
                                                 "TRANSPARENT_NZ", "FILTER",  "SCREEN",      "END"};
    for (u32 i = 0; i < kPassNum; ++i) {
        mPass[i].mName = kNames[i];
        // The values go by position in kNames: ZPASS (1) gets 112, FILTER (9) and SCREEN (10) get
        // 16, the rest 64. Reordering the names means changing these indices too.
        mPass[i].mVSGPR = i == 1 ? 112 : (i == 9 || i == 10) ? 16 : 64;
    }
}

namespace {

// Flags are compared whole, not as a mask, so a texture with one extra flag is no match.
bool isTempMatch(const cTrans::Texture& texture, u32 width, u32 height, u32 format, u32 flags) {
    return texture.getWidth() == width && texture.getHeight() == height && texture.getFormat() == format &&
           texture.getLevelCount() == 1 && texture.getFlags() == flags;
}

}  // namespace

cTrans::Texture* sRender::newTempTexture(u32 width, u32 height, u32 format, u32 flags) {
    auto* texture = new cTrans::Texture(width, height, 1, format, flags, 0);
    texture->addRef();  // one for the table, one for the caller
    return texture;
}

// Tells whether an entry other than `except` names the texture, in the given pool or, with a null
// pool, in any. Passing the entry count as `except` leaves no entry out.
bool sRender::isTempTextureNamed(const cTrans::Texture* texture, u32 except, const char* pool) const {
    for (u32 i = 0; i < mTempTexture.num(); ++i) {
        const TempTexture& entry = mTempTexture[i];
        if (i != except && entry.mpTexture == texture && (!pool || std::strcmp(entry.mPoolName, pool) == 0))
            return true;
    }
    return false;
}

cTrans::Texture* sRender::getTempTexture(const char* pool, const char* name, u32 width, u32 height,
                                         u32 format, u32 flags) {
    cSystemLock lock(*this);
    // Added before the search because isTempMatch compares the complete flags.
    flags |= cTrans::Element::FlagRenderTarget;
    for (u32 i = 0; i < mTempTexture.num(); ++i) {
        cTrans::Texture* texture = mTempTexture[i].mpTexture;
        // A texture held by the table alone is not handed out again; its entry waits for
        // compactTempTextures.
        if (!texture || texture->getRefCount() <= 1)
            continue;
        if (std::strcmp(mTempTexture[i].mPoolName, pool) == 0) {
            if (std::strcmp(mTempTexture[i].mName, name) != 0)
                continue;
            // Same pool and name: an unchanged request shares the texture, while a changed size,
            // format or flags replaces it in this entry. Callers still holding the old texture
            // keep it alive through their own references.
            if (isTempMatch(*texture, width, height, format, flags)) {
                texture->addRef();
                return texture;
            }
            // The table's reference stays while another entry still names the old texture.
            if (!isTempTextureNamed(texture, i, nullptr))
                releaseElement(texture);
            mTempTexture[i].mpTexture = newTempTexture(width, height, format, flags);
            return mTempTexture[i].mpTexture;
        }
        // Another pool's texture can be shared if it matches and this pool does not name it yet,
        // so two names of one pool never get the same texture.
        if (isTempMatch(*texture, width, height, format, flags) &&
            !isTempTextureNamed(texture, mTempTexture.num(), pool)) {
            TempTexture& entry = mTempTexture.append();
            entry.mPoolName = pool;
            entry.mName = name;
            entry.mpTexture = texture;
            // This reference is the caller's; the new entry adds none for the table. Two pools
            // sharing one texture, each with one caller, give a count of 3.
            texture->addRef();
            return texture;
        }
    }
    TempTexture& entry = mTempTexture.append();
    entry.mPoolName = pool;
    entry.mName = name;
    entry.mpTexture = newTempTexture(width, height, format, flags);
    return entry.mpTexture;
}

void sRender::compactTempTextures() {
    cSystemLock lock(*this);
    const u32 num = mTempTexture.num();
    u32 kept = 0;
    for (u32 i = 0; i < num; ++i) {
        cTrans::Texture* texture = mTempTexture[i].mpTexture;
        if (texture && texture->getRefCount() == 1) {
            // Later entries naming the texture are cleared before its last reference goes, or the
            // loop would go on to read the count of a destroyed texture.
            for (u32 j = i + 1; j < num; ++j) {
                if (mTempTexture[j].mpTexture == texture)
                    mTempTexture[j].mpTexture = nullptr;
            }
            releaseElement(texture);
            texture = nullptr;
        }
        if (!texture)
            continue;
        // Survivors move down in order. With entries A, B, A and only B in use, A is released
        // once, its second entry is cleared, B moves to slot 0 and the table is cut to one entry.
        if (kept != i)
            mTempTexture[kept] = mTempTexture[i];
        ++kept;
    }
    mTempTexture.truncate(kept);
}

void sRender::releaseTempTextures() {
    const u32 num = mTempTexture.num();
    for (u32 i = 0; i < num; ++i) {
        cTrans::Texture* texture = mTempTexture[i].mpTexture;
        if (!texture)
            continue;
        // Duplicates are cleared first so that the table's single reference is given back once per
        // texture.
        for (u32 j = i + 1; j < num; ++j) {
            if (mTempTexture[j].mpTexture == texture)
                mTempTexture[j].mpTexture = nullptr;
        }
        releaseElement(texture);
    }
    mTempTexture.clear();
}

// Takes a list of element words ended by 0 and returns a declaration with a reference for the
// caller, as sShader::releaseResources relies on when it releases its own.
cTrans::VertexDecl* sRender::getVertexDecl(const u32* words) {
    cSystemLock lock(*this);
    for (cTrans::VertexDecl* decl : mVertexDecl) {
        const u32 num = decl->getElementNum();
        const u32* cached = decl->getWords();
        u32 i = 0;
        while (i < num && cached[i] == words[i])
            ++i;
        // Both lists must end together: without the test for 0, a longer list that starts with the
        // cached words would match. A shorter one already fails in the loop, where its ending 0
        // meets an element word.
        if (i == num && words[num] == 0) {
            decl->addRef();
            return decl;
        }
    }
    auto* decl = new cTrans::VertexDecl(words);
    // The added reference leaves one for the cache and one for the caller.
    decl->addRef();
    mVertexDecl.append() = decl;
    return decl;
}
