/*
 * Checks how long the renderer keeps elements, temporary textures and vertex declarations. An
 * element stays in the table while a reference or a use mark holds it; marks are kept for two
 * alternating frames, so a released element can outlive its last reference until a sweep clears
 * its mark. The pools of temporary textures and the declaration cache hold a reference of their
 * own besides the caller's. A test therefore releases what it was given and then compacts the
 * temporary textures, which drops the entries that nobody else uses.
 */
#include "RenderElementTest.h"
#include "ZeFullHeap.h"
#include "ZeProperty.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"

// Built into both renderers' tests: the element table, temporary textures and the declaration cache are
// shared code.

namespace {

using E = cTrans::Element;
using RenderElements = RenderElementTest;

}  // namespace

TEST_F(RenderElements, anElementUsedByTheFrameLivesUntilTheSweepAfterIt) {
    const u32 before = mpRender->getElementNum();
    // An element enters the table when it is constructed, with one reference. It is given back
    // through `releaseElement`, not deleted by the test.
    auto* used = new E();
    auto* unused = new E();
    EXPECT_EQ(mpRender->getElementNum(), before + 2);
    // The fixture starts with record index 0, so the mark goes to buffer 0. The first sweep clears
    // the other buffer, and it takes the second to free the element.
    used->setUseMark();
    mpRender->releaseElement(used);
    mpRender->releaseElement(unused);
    EXPECT_TRUE(inTable(used)) << "its mark holds it";
    EXPECT_EQ(mpRender->getElementNum(), before + 1) << "the unmarked one went at once";
    endFrame();  // clears the marks of buffer 1
    EXPECT_TRUE(inTable(used));
    endFrame();  // clears the marks of buffer 0
    EXPECT_FALSE(inTable(used));
    EXPECT_EQ(mpRender->getElementNum(), before);

    // Never marked, so references alone decide: two sweeps leave it in place, and the second
    // release removes it at once.
    auto* held = new E();
    held->addRef();
    EXPECT_EQ(held->getRefCount(), 2);
    mpRender->releaseElement(held);
    endFrame();
    endFrame();
    EXPECT_TRUE(inTable(held)) << "a reference still holds it";
    mpRender->releaseElement(held);
    EXPECT_FALSE(inTable(held));
}

TEST_F(RenderElements, aTemporaryTextureEntryPublishesItsTexturesReferenceCount) {
    // New entries go to the end, so the count before the call is the index of the new entry.
    const u32 start = mpRender->getTempTextureNum();
    cTrans::Texture* texture = mpRender->getTempTexture("PoolR", "r1", 16, 16, kTestTargetFormat, 0);
    const sRender::TempTexture* entry = mpRender->getTempTextureRecord(start);
    ASSERT_NE(entry, nullptr);
    // An entry without a texture, to show that the property copes with a null pointer and reports
    // 0.
    sRender::TempTexture empty;
    for (const sRender::TempTexture* record : {entry, static_cast<const sRender::TempTexture*>(&empty)}) {
        ZePropertyList list;
        const_cast<sRender::TempTexture*>(record)->registerProperties(list);
        ASSERT_NE(list.find("RefCount"), nullptr);
        EXPECT_EQ(list.find("RefCount")->getInteger(), record->mpTexture ? 2 : 0) << "0 without a texture";
    }
    // The caller's reference has to go first; compaction then finds an entry held by the table
    // alone and removes it.
    mpRender->releaseElement(texture);
    mpRender->compactTempTextures();
}

TEST_F(RenderElements, withoutRoomForATemporaryTextureOrADeclarationTheCallerGetsNoneAndALaterCallANewOne) {
    using Decl = cTrans::VertexDecl;
    // A declaration is a list of words ended by 0, so this one has a single element.
    const u32 words[] = {Decl::makeWord(0, 0, 2, Decl::SemanticTexCoord, 5), 0};
    const u32 declNum = mpRender->getVertexDeclNum();
    {
        // The resource heap has no room while this object lives. The block ends before the calls
        // below, which need the memory again.
        ZeFullHeap full(ZeHeapSlot::Resource);
        EXPECT_EQ(mpRender->getTempTexture("PoolN", "n1", 16, 16, kTestTargetFormat, 0), nullptr);
        EXPECT_EQ(mpRender->getVertexDecl(words), nullptr);
    }
    // The failed call must leave no entry behind, or the later request would find an unusable
    // declaration in the cache.
    EXPECT_EQ(mpRender->getVertexDeclNum(), declNum);
    cTrans::Texture* texture = mpRender->getTempTexture("PoolN", "n1", 16, 16, kTestTargetFormat, 0);
    ASSERT_NE(texture, nullptr);
    // The table's reference and the caller's, as for any new texture: nothing of the failed
    // attempt was counted.
    EXPECT_EQ(texture->getRefCount(), 2);
    Decl* decl = mpRender->getVertexDecl(words);
    ASSERT_NE(decl, nullptr);
    EXPECT_EQ(decl->getElementNum(), 1u);
    mpRender->releaseElement(texture);
    mpRender->releaseElement(decl);
    mpRender->compactTempTextures();
}

TEST_F(RenderElements, temporaryTexturesAreSharedByPoolAndName) {
    const u32 start = mpRender->getTempTextureNum();
    cTrans::Texture* a = mpRender->getTempTexture("PoolA", "a1", 64, 32, kTestTargetFormat, 0);
    EXPECT_EQ(a->getRefCount(), 2) << "one for the table, one for the caller";
    EXPECT_EQ(a->getLevelCount(), 1u);
    EXPECT_NE(a->getFlags() & E::FlagRenderTarget, 0u);
    // The same pool, name and parameters return the same texture, and each call adds a reference
    // that its caller has to release.
    EXPECT_EQ(mpRender->getTempTexture("PoolA", "a1", 64, 32, kTestTargetFormat, 0), a);
    EXPECT_EQ(a->getRefCount(), 3);
    mpRender->releaseElement(a);

    // Another pool with the same parameters shares the texture under an entry of its own; a second name
    // of that pool gets a texture of its own.
    cTrans::Texture* b = mpRender->getTempTexture("PoolB", "b1", 64, 32, kTestTargetFormat, 0);
    EXPECT_EQ(b, a);
    EXPECT_EQ(mpRender->getTempTextureNum(), start + 2);
    cTrans::Texture* b2 = mpRender->getTempTexture("PoolB", "b2", 64, 32, kTestTargetFormat, 0);
    EXPECT_NE(b2, a);
    EXPECT_EQ(mpRender->getTempTextureNum(), start + 3);

    // Another size for pool A's name: a new texture; pool B still holds the old one, which survives.
    cTrans::Texture* resized = mpRender->getTempTexture("PoolA", "a1", 128, 32, kTestTargetFormat, 0);
    EXPECT_NE(resized, a);
    EXPECT_EQ(resized->getWidth(), 128u);
    mpRender->releaseElement(a);  // pool A's user lets the old texture go
    mpRender->compactTempTextures();
    // `b` is the same object as `a`. Reading it is still valid after `a` was released, because the
    // reference taken through pool B remains.
    EXPECT_EQ(b->getWidth(), 64u);
    EXPECT_GE(b->getRefCount(), 1);
    EXPECT_TRUE(inTable(b));

    // Released by their users before the compaction, the textures are freed by it.
    const u32 elements = mpRender->getElementNum();
    // Three textures, each with its last user's reference released here: the compaction takes
    // three elements out of the table and brings the entries back to `start`.
    mpRender->releaseElement(b);
    mpRender->releaseElement(b2);
    mpRender->releaseElement(resized);
    mpRender->compactTempTextures();
    EXPECT_EQ(mpRender->getTempTextureNum(), start);
    EXPECT_EQ(mpRender->getElementNum(), elements - 3);
}

TEST_F(RenderElements, aTextureHeldOnlyByTheTableIsNotHandedOutAgain) {
    cTrans::Texture* first = mpRender->getTempTexture("Pool", "x", 16, 16, kTestTargetFormat, 0);
    mpRender->releaseElement(first);
    cTrans::Texture* second = mpRender->getTempTexture("Pool", "x", 16, 16, kTestTargetFormat, 0);
    // The first texture is still in the table at this point, so its address cannot have been
    // reused and the comparison is meaningful.
    EXPECT_NE(first, second);
    // An absolute count: the test relies on a table without temporary textures at its start. The
    // old entry stays beside the new one until the compaction.
    EXPECT_EQ(mpRender->getTempTextureNum(), 2u);
    mpRender->releaseElement(second);
    mpRender->compactTempTextures();
    EXPECT_EQ(mpRender->getTempTextureNum(), 0u);
}

TEST_F(RenderElements, declarationsMatchOnlyTheExactList) {
    using Decl = cTrans::VertexDecl;
    const u32 full[] = {Decl::makeWord(0, 0, 3, Decl::SemanticPosition, 0),
                        Decl::makeWord(0, 12, 5, Decl::SemanticColor, 0), 0};
    // The first word of `full` and then the end mark. A comparison that stopped at the shorter
    // list's end would take the two for equal.
    const u32 prefix[] = {Decl::makeWord(0, 0, 3, Decl::SemanticPosition, 0), 0};
    const u32 count = mpRender->getVertexDeclNum();
    Decl* a = mpRender->getVertexDecl(full);
    Decl* b = mpRender->getVertexDecl(full);
    EXPECT_EQ(a, b);
    // One reference for the cache and one for each of the two calls.
    EXPECT_EQ(a->getRefCount(), 3);
    Decl* c = mpRender->getVertexDecl(prefix);
    EXPECT_NE(c, a);
    EXPECT_EQ(c->getElementNum(), 1u);
    EXPECT_EQ(mpRender->getVertexDeclNum(), count + 2);
    // A longer list than a cached one is not that one either.
    EXPECT_NE(mpRender->getVertexDecl(full), c);
    // `a` appears twice because the check above fetched `full` a third time. With `b` being the
    // same object, that makes three releases for `full` and one for `prefix`, one for each call.
    for (Decl* decl : {a, b, c, a})
        mpRender->releaseElement(decl);
}
