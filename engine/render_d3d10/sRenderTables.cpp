// The renderer's shared tables: render passes, the element table with its sweep, temporary textures and
// the vertex-declaration cache.
#include "sRender.h"

#include "ZeProperty.h"
#include "cTransElement.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "sMain.h"

#include <cstring>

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
    // The two arrays are paired by position, and the loop takes its length from the names. A new
    // counter needs an entry at the same place in both.
    u32* const counters[] = {&mCommand,    &mMesh,      &mPolygon,    &mPrimitive,   &mMaterial,
                             &mClear,      &mResolve,   &mVShader,    &mPShader,     &mVSConstant,
                             &mPSConstant, &mDrawState, &mBlendState, &mSamplerState};
    const char* const names[] = {"mCommand",    "mMesh",      "mPolygon",    "mPrimitive",   "mMaterial",
                                 "mClear",      "mResolve",   "mVShader",    "mPShader",     "mVSConstant",
                                 "mPSConstant", "mDrawState", "mBlendState", "mSamplerState"};
    for (u32 i = 0; i < sizeof(names) / sizeof(names[0]); ++i)
        list.add(P(names[i], P::TypeU32, P::FlagReadOnly, this, counters[i]));
}

// An entry whose texture has been cleared counts as having no references.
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

// Names the passes in index order and sets mVSGPR: 112 for ZPASS (1), 16 for FILTER (9) and SCREEN
// (10), 64 for the others. Moving a name in the list means adapting these index tests.
void sRender::initPasses() {
    static const char* const kNames[kPassNum] = {"BEGIN",          "ZPASS",   "SOLID",       "NUKI",
                                                 "OCCLUSION",      "OVERLAP", "TRANSPARENT", "EFFECT",
                                                 "TRANSPARENT_NZ", "FILTER",  "SCREEN",      "END"};
    for (u32 i = 0; i < kPassNum; ++i) {
        mPass[i].mName = kNames[i];
        mPass[i].mVSGPR = i == 1 ? 112 : (i == 9 || i == 10) ? 16 : 64;
    }
}

// Publishes the renderer's members and tables in the order they are added. Plain members are
// passed by address; computed values go through getters.
void sRender::registerFrameProperties(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kReadOnly = P::FlagReadOnly;
    list.add(P("PassProfile", P::TypeGroup, 0, this));
    list.add(P("mPassProfile", P::TypeClass, P::FlagArray, this, &mPass[0], kPassNum));

    list.add(P("TransProfile", P::TypeGroup, 0, this));
    list.add(P("mTrans", P::TypeClass, P::FlagArray | P::FlagNoWrite, this, &mTrans[0], kTransNum));
    // Ends the TransProfile group, so the sub-scene counter that follows is not part of it.
    list.add(P("", P::TypeGroupEnd, 0, this));
    list.add(P(
        "Empty SubScene", P::TypeS32, kReadOnly | P::FlagNoWrite, this,
        [](ZeObject*, u32, void* scratch) -> const void* {
            // The counter comes from a static function and not from a member of this object. It is
            // copied into the caller's scratch space, since the address of the local would be
            // invalid after the return.
            const s32 counter = cTrans::getSubSceneCounter();
            std::memcpy(scratch, &counter, sizeof(counter));
            return scratch;
        },
        nullptr));

    registerModeProperties(list);

    list.add(P("StateObject", P::TypeGroup, 0, this));
    list.add(P("mStateObjectNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getStateObjectNum>,
               nullptr));
    list.add(
        P("mBDStateNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getBDStateNum>, nullptr));
    list.add(
        P("mRSStateNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getRSStateNum>, nullptr));
    list.add(
        P("mDSStateNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getDSStateNum>, nullptr));
    list.add(P("mVertexDeclNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getVertexDeclNum>,
               nullptr));

    list.add(P("TransElements", P::TypeGroup, 0, this));
    list.add(P("Elements", P::TypeClassRef, kReadOnly | P::FlagNoWrite | P::FlagArray, this,
               zePropertyGetter<&sRender::getElement>, nullptr,
               zePropertyCountGetter<&sRender::getElementNum>));

    list.add(P("TempTextures", P::TypeGroup, 0, this));
    list.add(P("TempTexture", P::TypeClass, kReadOnly | P::FlagNoWrite | P::FlagArray, this,
               zePropertyGetter<&sRender::getTempTextureRecord>, nullptr,
               zePropertyCountGetter<&sRender::getTempTextureNum>));

    list.add(P("FrameTexture", P::TypeGroup, 0, this));
    // The textures are shown as references and cannot be written through the list.
    constexpr u16 kFrame = kReadOnly | P::FlagNoWrite | P::FlagReference;
    list.add(P("mpScreenTexture", P::TypeClassRef, kFrame, this, &mpScreenTexture));
    list.add(P("mpScreenZTexture", P::TypeClassRef, kFrame, this, &mpScreenZTexture));
    list.add(P("mpReductionScreenTexture", P::TypeClassRef, kFrame, this, &mpReductionScreenTexture));
    list.add(P("mpScreenReductionZTexture", P::TypeClassRef, kFrame, this, &mpScreenReductionZTexture));
    list.add(P("mpCacheFrameTexture", P::TypeClassRef, kFrame, this, &mpCacheFrameTexture));
    list.add(P("Store Frame", P::TypeEvent, P::FlagNoWrite, this,
               [](ZeObject* owner, u32) { static_cast<sRender*>(owner)->requestStoreFrame(); }));

    list.add(P("Shader", P::TypeGroup, 0, this));
    list.add(P("mShaderWarming", P::TypeBool, 0, this, &mShaderWarming));
    list.add(P("Save Log", P::TypeEvent, P::FlagNoWrite, this,
               [](ZeObject* owner, u32) { static_cast<sRender*>(owner)->saveShaderLog(); }));
}

void sRender::registerQualityProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("RenderQualityControl", P::TypeGroup, 0, this));
    // The frame rate is computed on request, while the quality values below are edited directly in
    // the members that the quality control works with.
    list.add(P("RenderFps", P::TypeF32, P::FlagReadOnly | P::FlagNoWrite, this,
               zePropertyGetter<&sRender::getRenderFps>, nullptr));
    list.add(P("mQuality", P::TypeU32, 0, this, &mQuality));
    list.add(P("mQualityControl", P::TypeU32, 0, this, &mQualityControl));
    list.add(P("mMinQuality", P::TypeU32, 0, this, &mMinQuality));
    list.add(P("mMaxQuality", P::TypeU32, 0, this, &mMaxQuality));
}

void sRender::registerModeProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("RenderingMode", P::TypeGroup, 0, this));
    list.add(P("mDynamicTrans", P::TypeBool, 0, this, &mDynamicTrans));
    list.add(P("mParallelTrans", P::TypeBool, 0, this, &mParallelTrans));
    list.add(P("mParallelRendering", P::TypeBool, 0, this, &mParallelRendering));
    list.add(P("mDisableRendering", P::TypeBool, 0, this, &mDisableRendering));
    list.add(P("mPSGPRCount", P::TypeU32, 0, this, &mPSGPRCount));
    list.add(P("mPersRate", P::TypeF32, 0, this, &mPersRate));
}

// Takes the lock that releaseElement() and the sweep also hold, as all three change the same
// table.
void sRender::addElement(cTrans::Element* element) {
    ZeScopedLock lock(mElementLock);
    mElement.append() = element;
}

// Deletes an element with no references left that is not protected. It does not touch the table:
// the caller must clear the slot when this returns true.
bool sRender::deleteIfFree(cTrans::Element* element) {
    if (element->mRefCount > 0 || element->isProtected())
        return false;
    delete element;
    return true;
}

// Gives back one reference. An element that reaches zero while protected stays in the table, and a
// later sweepElements() deletes it once the protection is gone.
void sRender::releaseElement(cTrans::Element* element) {
    if (!element)
        return;
    // The lock is taken before the count drops. Otherwise a sweep on another thread could see zero
    // and delete the element between the decrement and the test.
    ZeScopedLock lock(mElementLock);
    --element->mRefCount;
    if (element->mRefCount > 0 || element->isProtected())
        return;
    // The slot goes before the object is deleted, so the table does not keep a dead pointer. An
    // element not found in the table is deleted all the same.
    for (u32 i = 0; i < mElement.num(); ++i) {
        if (mElement[i] == element) {
            mElement.removeSwap(i);
            break;
        }
    }
    delete element;
}

// The job for one range of the table. It writes just the slots and the counter of its own run, so
// several can work at once without a lock between them. Deleted slots become null and are closed
// up later by sweepElements().
void sRender::sweepRun(void* object, uintptr_t, uintptr_t clearIndex) {
    SweepRun& run = *static_cast<SweepRun*>(object);
    cRenderTable<cTrans::Element*>& table = run.mpRender->mElement;
    for (u32 i = run.mBegin; i < run.mEnd; ++i) {
        cTrans::Element* element = table[i];
        // The mark is cleared before deleteIfFree() asks isProtected(), so that test sees the
        // element without it.
        element->mUseMark[clearIndex] = 0;
        if (deleteIfFree(element)) {
            table[i] = nullptr;
            ++run.mDeleted;
        }
    }
}

// Splits the table into runs, sweeps them as jobs or in place, then closes the gaps. The element
// lock is held throughout, so a destructor reached from a job must not wait for it: this thread
// keeps it until the jobs are done.
void sRender::sweepElements() {
    ZeScopedLock lock(mElementLock);
    // The frame index that is not being recorded, 0 for 1 and 1 for 0.
    const uintptr_t clearIndex = cTrans::getRecordIndex() ^ 1;
    mSweepRun.clear();
    // Runs are cut from the end of the table down. With a run size of 100, 250 elements would give
    // 150 to 250, 50 to 150 and a short last run 0 to 50.
    for (u32 end = mElement.num(); end > 0;) {
        const u32 begin = end > kSweepRun ? end - kSweepRun : 0;
        SweepRun& run = mSweepRun.append();
        run.mpRender = this;
        run.mBegin = begin;
        run.mEnd = end;
        end = begin;
    }
    if (sMain* main = sMain::spInstance) {
        // Jobs are added in a second loop, once all runs exist, because they keep the address of
        // their run and a further append could move the array.
        for (SweepRun& run : mSweepRun)
            main->addJob(&run, &sRender::sweepRun, clearIndex);
        main->runJobs(sMain::JobExtra);
    } else {
        // Without the job system the same runs are swept one after another on this thread.
        for (SweepRun& run : mSweepRun)
            sweepRun(&run, 0, clearIndex);
    }
    u32 deleted = 0;
    for (const SweepRun& run : mSweepRun)
        deleted += run.mDeleted;
    // No deletion means no null slots, so the table needs no compaction.
    if (deleted == 0)
        return;
    // Moves the survivors down in their order. The write position never passes the read position,
    // so this works in place: A, null, B becomes A, B with a length of 2.
    u32 kept = 0;
    for (u32 i = 0; i < mElement.num(); ++i) {
        if (mElement[i])
            mElement[kept++] = mElement[i];
    }
    mElement.truncate(kept);
}

namespace {

// The single level matches what newTempTexture() creates. The flags must be equal in full, so the
// caller adds the render-target flag before comparing.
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

// Tells whether another entry names this texture. The index to leave out may be the table's
// length, which leaves out none, and a null pool accepts entries of every pool.
bool sRender::isTempTextureNamed(const cTrans::Texture* texture, u32 except, const char* pool) const {
    for (u32 i = 0; i < mTempTexture.num(); ++i) {
        const TempTexture& entry = mTempTexture[i];
        if (i != except && entry.mpTexture == texture && (!pool || std::strcmp(entry.mPoolName, pool) == 0))
            return true;
    }
    return false;
}

// Returns a render target for a name within a pool, with one reference that the caller must give
// back. Different pools may share a texture of the same size, format and flags: if pool A holds a
// 512x512 target in use, a matching request from pool B can get the same one.
cTrans::Texture* sRender::getTempTexture(const char* pool, const char* name, u32 width, u32 height,
                                         u32 format, u32 flags) {
    cSystemLock lock(*this);
    // Added before any comparison, so a request with the flag and one without it find the same
    // texture.
    flags |= cTrans::Element::FlagRenderTarget;
    for (u32 i = 0; i < mTempTexture.num(); ++i) {
        cTrans::Texture* texture = mTempTexture[i].mpTexture;
        // A count of 1 means that just the table holds the texture. Such entries are not handed
        // out again here; compactTempTextures() releases them.
        if (!texture || texture->getRefCount() <= 1)
            continue;
        if (std::strcmp(mTempTexture[i].mPoolName, pool) == 0) {
            // Another name of the same pool is passed over even if its texture would fit, so this
            // entry does not make two names of one pool share a target.
            if (std::strcmp(mTempTexture[i].mName, name) != 0)
                continue;
            if (isTempMatch(*texture, width, height, format, flags)) {
                texture->addRef();
                return texture;
            }
            // The table's reference stays while another entry still names the old texture.
            if (!isTempTextureNamed(texture, i, nullptr))
                releaseElement(texture);
            // Callers still holding the old texture keep it: its count was above 1, so dropping
            // the table's reference did not delete it. The entry now points to a texture of the
            // requested kind.
            mTempTexture[i].mpTexture = newTempTexture(width, height, format, flags);
            return mTempTexture[i].mpTexture;
        }
        // An entry of a different pool. Its texture can be shared unless the requesting pool
        // already uses it under some name, which would make two targets of that pool overwrite
        // each other.
        if (isTempMatch(*texture, width, height, format, flags) &&
            !isTempTextureNamed(texture, mTempTexture.num(), pool)) {
            TempTexture& entry = mTempTexture.append();
            entry.mPoolName = pool;
            entry.mName = name;
            entry.mpTexture = texture;
            // This reference is for the caller. The table holds one reference per texture however
            // many entries name it, so the new entry adds none.
            texture->addRef();
            return texture;
        }
    }
    // No entry fits, so a new one gets its own texture.
    TempTexture& entry = mTempTexture.append();
    entry.mPoolName = pool;
    entry.mName = name;
    entry.mpTexture = newTempTexture(width, height, format, flags);
    return entry.mpTexture;
}

// Releases the textures that nobody but the table holds and closes the gaps. Entries of textures
// still in use keep their order.
void sRender::compactTempTextures() {
    cSystemLock lock(*this);
    const u32 num = mTempTexture.num();
    u32 kept = 0;
    for (u32 i = 0; i < num; ++i) {
        cTrans::Texture* texture = mTempTexture[i].mpTexture;
        if (texture && texture->getRefCount() == 1) {
            // Entries sharing this texture are cleared before the release, which may delete it, so
            // that they do not point to a dead object. Looking at later entries is enough, since
            // an earlier one would have dealt with the texture in its own turn.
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

// Gives up the table's reference to each texture whatever its count, so a texture that a caller
// still holds lives on without an entry.
void sRender::releaseTempTextures() {
    const u32 num = mTempTexture.num();
    for (u32 i = 0; i < num; ++i) {
        cTrans::Texture* texture = mTempTexture[i].mpTexture;
        if (!texture)
            continue;
        // Later entries of the same texture are cleared first, or the table's single reference
        // would be given back twice.
        for (u32 j = i + 1; j < num; ++j) {
            if (mTempTexture[j].mpTexture == texture)
                mTempTexture[j].mpTexture = nullptr;
        }
        releaseElement(texture);
    }
    mTempTexture.clear();
}

// Returns a cached declaration for a word list that ends in zero, or makes one. The caller gets a
// reference of its own, and the lock covers both search and append, so two threads cannot add the
// same list twice.
cTrans::VertexDecl* sRender::getVertexDecl(const u32* words) {
    cSystemLock lock(*this);
    for (cTrans::VertexDecl* decl : mVertexDecl) {
        const u32 num = decl->getElementNum();
        const u32* cached = decl->getWords();
        u32 i = 0;
        while (i < num && cached[i] == words[i])
            ++i;
        // All cached words matching is not enough, because the request may go on. A cached list a,
        // b matches the start of a, b, c, but the word at index 2 is then c and not the closing
        // zero.
        if (i == num && words[num] == 0) {
            decl->addRef();
            return decl;
        }
    }
    auto* decl = new cTrans::VertexDecl(words);
    // As with the temporary textures, the cache and the caller each need a reference, so the
    // declaration outlives the caller's release.
    decl->addRef();
    mVertexDecl.append() = decl;
    return decl;
}

// The level is checked before indexing, so an unknown one gets the same format as level 0.
u32 sRender::getHDRFormat(u32 level) {
    static constexpr u32 kFormat[] = {28, 24, 26, 10, 2};
    return level < 5 ? kFormat[level] : kFormat[0];
}

// Choices 1 and 4 show why both outputs matter: they give 2 samples and 1 sample at the same
// quality 0, while choices 3, 6 and 8 share 8 samples and differ in quality: 0, 8 and 16.
void sRender::getMSAASamples(u32 choice, u32& count, u32& quality) {
    static constexpr u32 kCount[] = {1, 2, 4, 8, 1, 4, 8, 4, 8};
    static constexpr u32 kQuality[] = {0, 0, 0, 0, 0, 8, 8, 16, 16};
    count = choice < 9 ? kCount[choice] : 1;
    quality = choice < 9 ? kQuality[choice] : 0;
}
