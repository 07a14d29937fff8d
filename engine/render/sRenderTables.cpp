// The renderer's shared tables: temporary textures and the vertex-declaration cache.
#include "sRender.h"

#include "ZeProperty.h"
#include "cTransElement.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"

#include <cstring>

ZE_CLASS_DEFINE(sRender::TempTexture, ZeObject, System)

s32 cRenderTempTexture::getRefCount() const { return mpTexture ? mpTexture->getRefCount() : 0; }

void cRenderTempTexture::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mPoolName", P::TypeCString, P::FlagReadOnly, this, &mPoolName));
    list.add(P("mName", P::TypeCString, P::FlagReadOnly, this, &mName));
    list.add(P("RefCount", P::TypeS32, P::FlagReadOnly, this,
               zePropertyGetter<&cRenderTempTexture::getRefCount>, nullptr));
    list.add(P("Offset", P::TypeU32, P::FlagReadOnly, this, zePropertyGetter<&cRenderTempTexture::getZero>,
               nullptr));
    list.add(P("Size", P::TypeU32, P::FlagReadOnly, this, zePropertyGetter<&cRenderTempTexture::getZero>,
               nullptr));
    list.add(P("mpTexture", P::TypeClassRef, P::FlagReadOnly | P::FlagReference, this, &mpTexture));
}

namespace {

// Size, format and flags must be equal, and the texture must have a single level, the count
// newTempTexture creates. The caller has to add FlagRenderTarget to the flags first, as
// getTempTexture does, or its own textures would not match.
bool isTempMatch(const cTrans::Texture& texture, u32 width, u32 height, u32 format, u32 flags) {
    return texture.getWidth() == width && texture.getHeight() == height && texture.getFormat() == format &&
           texture.getLevelCount() == 1 && texture.getFlags() == flags;
}

}  // namespace

cTrans::Texture* sRender::newTempTexture(u32 width, u32 height, u32 format, u32 flags) {
    // The default clear colour, opaque black: a render target made again after a device loss starts black.
    auto* texture = new cTrans::Texture(width, height, 1, format, flags, 0xFF000000);
    if (texture)
        texture->addRef();  // one for the table, one for the caller
    return texture;
}

// Tells whether an entry other than `except` holds this very texture. A null pool accepts entries
// of any pool, and passing the table's size as `except` leaves no entry out.
bool sRender::isTempTextureNamed(const cTrans::Texture* texture, u32 except, const char* pool) const {
    for (u32 i = 0; i < mTempTexture.num(); ++i) {
        const TempTexture& entry = mTempTexture[i];
        if (i != except && entry.mpTexture == texture && (!pool || std::strcmp(entry.mPoolName, pool) == 0))
            return true;
    }
    return false;
}

// Names within one pool never share a texture through this search, but different pools may. If
// pool A holds a fitting texture, a name in pool B gets the same one, while a second name in B
// does not, because B already uses it. The caller receives a reference of its own and has to
// release it.
cTrans::Texture* sRender::getTempTexture(const char* pool, const char* name, u32 width, u32 height,
                                         u32 format, u32 flags) {
    cSystemLock lock(*this);
    flags |= cTrans::Element::FlagRenderTarget;
    for (u32 i = 0; i < mTempTexture.num(); ++i) {
        cTrans::Texture* texture = mTempTexture[i].mpTexture;
        // A count of 1 is the table's own reference: nobody uses the texture any more, and it is
        // left for compactTempTextures to drop.
        if (!texture || texture->getRefCount() <= 1)
            continue;
        if (std::strcmp(mTempTexture[i].mPoolName, pool) == 0) {
            if (std::strcmp(mTempTexture[i].mName, name) != 0)
                continue;
            if (isTempMatch(*texture, width, height, format, flags)) {
                texture->addRef();
                return texture;
            }
            // The table's reference stays while another entry still names the old texture.
            if (!isTempTextureNamed(texture, i, nullptr))
                releaseElement(texture);
            // Same name but another size, format or flags: the entry moves on to a new texture,
            // while earlier callers keep the old one through their own references.
            mTempTexture[i].mpTexture = newTempTexture(width, height, format, flags);
            return mTempTexture[i].mpTexture;
        }
        if (isTempMatch(*texture, width, height, format, flags) &&
            !isTempTextureNamed(texture, mTempTexture.num(), pool)) {
            TempTexture& entry = mTempTexture.append();
            entry.mPoolName = pool;
            entry.mName = name;
            entry.mpTexture = texture;
            // This reference is the caller's. The table holds one reference for each texture,
            // however many entries name it, and both release loops below depend on that.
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

// Drops the textures that only the table still holds and closes up the table, keeping the order of
// the entries that stay.
void sRender::compactTempTextures() {
    cSystemLock lock(*this);
    const u32 num = mTempTexture.num();
    u32 kept = 0;
    for (u32 i = 0; i < num; ++i) {
        cTrans::Texture* texture = mTempTexture[i].mpTexture;
        if (texture && texture->getRefCount() == 1) {
            // Other entries may name the same texture. They are cleared before the release, which
            // can delete it, so that none is left with a dangling pointer or releases it twice.
            // Looking forward is enough, as an earlier entry would have cleared this one.
            for (u32 j = i + 1; j < num; ++j) {
                if (mTempTexture[j].mpTexture == texture)
                    mTempTexture[j].mpTexture = nullptr;
            }
            releaseElement(texture);
            texture = nullptr;
        }
        if (!texture)
            continue;
        if (kept != i)
            mTempTexture[kept] = mTempTexture[i];
        ++kept;
    }
    mTempTexture.truncate(kept);
}

// Gives up the table's reference of every texture, used or not. A texture still in use lives on
// through its users' references.
void sRender::releaseTempTextures() {
    const u32 num = mTempTexture.num();
    for (u32 i = 0; i < num; ++i) {
        cTrans::Texture* texture = mTempTexture[i].mpTexture;
        if (!texture)
            continue;
        // One reference per texture means one release, so later entries with the same texture are
        // cleared first.
        for (u32 j = i + 1; j < num; ++j) {
            if (mTempTexture[j].mpTexture == texture)
                mTempTexture[j].mpTexture = nullptr;
        }
        releaseElement(texture);
    }
    mTempTexture.clear();
}

// The word list ends with 0. A declaration already in the cache with the same words is shared;
// otherwise a new one is made and kept in the table. The caller gets a reference in both cases.
cTrans::VertexDecl* sRender::getVertexDecl(const u32* words) {
    cSystemLock lock(*this);
    for (cTrans::VertexDecl* decl : mVertexDecl) {
        const u32 num = decl->getElementNum();
        const u32* cached = decl->getWords();
        u32 i = 0;
        while (i < num && cached[i] == words[i])
            ++i;
        // The second test rejects a longer list that merely begins with the cached one: cached {a,
        // b} against {a, b, c, 0} matches two words, but the next is c, not 0. A shorter list
        // already fails in the loop, where its 0 meets a cached word.
        if (i == num && words[num] == 0) {
            decl->addRef();
            return decl;
        }
    }
    auto* decl = new cTrans::VertexDecl(words);
    if (!decl)
        return nullptr;
    decl->addRef();
    mVertexDecl.append() = decl;
    return decl;
}
