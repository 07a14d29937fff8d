/*
 * Draws sprites cut from one texture as described by a sprite definition, and offers the same
 * drawing to message windows through a second interface. Loading binds a texture and a definition;
 * a draw then opens a batch, wraps it in a sink holding the colour, priority and depth, and lets
 * the definition lay out the pieces, which the sink turns into textured quads. A flag records
 * whether the texture reference belongs to the drawer, and it decides who releases it.
 */
#include "cSprAnm.h"

#include "cMessageDesign.h"
#include "rSprAnm.h"
#include "rTexture.h"
#include "sPrim.h"
#include "sResource.h"
#include "sVelderMain.h"

#include <new>

ZE_CLASS_DEFINE_ALIGNED(cSprAnm, ZeObject, Unit, 32)

namespace {

/// The pieces of one draw as sprite quads of the context's screen batch.
class BatchSink : public cSprAnm::QuadSink {
public:
    BatchSink(sPrim::Batch* batch, const rTexture& texture, u32 textureSet, u32 colour, s32 priority,
              f32 depth)
        : mpBatch(batch), mTextureSet(textureSet), mColour(colour), mPriority(priority), mDepth(depth),
          mInvWidth(texture.getInverseWidth()), mInvHeight(texture.getInverseHeight()) {}

    void addPiece(const cSprAnm::PieceQuad& piece) override {
        if (!mpBatch)
            return;
        sPrim::Batch::SpriteQuad quad;
        for (u32 k = 0; k < 4; ++k) {
            quad.mCorner[k].x = piece.mX[k];
            quad.mCorner[k].y = piece.mY[k];
            // Piece coordinates count sixteenths of a texel, and the added half unit shifts them
            // by 1/32 texel. With a 256-wide texture, 160 becomes 160.5 / 16 = 10.03 texels, or
            // about 0.039.
            quad.mCorner[k].u = (f32(piece.mU[k]) + 0.5f) / 16.0f * mInvWidth;
            quad.mCorner[k].v = (f32(piece.mV[k]) + 0.5f) / 16.0f * mInvHeight;
        }
        quad.mKey = piece.mKey;
        quad.mTextureSet = mTextureSet;
        quad.mColour = mColour;
        quad.mPriority = mPriority;
        quad.mDepth = mDepth;
        mpBatch->addSpriteQuad(quad);
    }

private:
    sPrim::Batch* mpBatch;
    u32 mTextureSet;
    u32 mColour;
    s32 mPriority;
    f32 mDepth;
    f32 mInvWidth;
    f32 mInvHeight;
};

/// The context's screen batch for `owner` with `texture` bound; null without a context or primitive system.
sPrim::Batch* openBatch(cTrans* context, const cUnit* owner, rTexture* texture, u32& textureSet) {
    sPrim* prim = sPrim::spInstance;
    if (!context || !prim)
        return nullptr;
    sPrim::Batch* batch = prim->beginSimple(context, 2, owner);
    textureSet = prim->getTextureSetId(texture, nullptr, nullptr);
    return batch;
}

}  // namespace

cSprAnm::cSprAnm(u32 slotNum) {
    // A count of 0 selects the default. The count stays set even when the allocation below fails,
    // so mpSlot must be tested before slots are used.
    mSlotNum = slotNum ? slotNum : kDefaultSlotNum;
    mpSlot = static_cast<Slot*>(zeAlloc(ZeHeapSlot::Unit, mSlotNum * sizeof(Slot), 32));
    if (!mpSlot)
        return;
    for (u32 i = 0; i < mSlotNum; ++i)
        new (mpSlot + i) Slot;
}

cSprAnm::~cSprAnm() {
    zeFreeAndClear(mpSlot);
    // A texture handed in through setDefinition is only borrowed and is not released here.
    if (mIsTextureOwned && mpTexture)
        mpTexture->release();
    mpTexture = nullptr;
    mIsTextureOwned = false;
    mIsSecondFlag = false;
}

bool cSprAnm::load(const char* definition, const char* texture) {
    if (mIsTextureOwned && mpTexture)
        mpTexture->release();
    mpTexture = nullptr;
    mIsTextureOwned = false;
    cResource* loaded = velderLoadOptional(&rTexture::sClassRecord, texture, sResource::RequestLoad);
    // The cast gives null for a resource of another type as well as for a failed load; in the
    // first case the reference just obtained still has to be given back.
    rTexture* found = zeCast<rTexture>(loaded);
    if (!found) {
        if (loaded)
            loaded->release();
        return false;
    }
    const bool isBound = setDefinition(definition, found);
    // Set after setDefinition, which treats its texture as borrowed, and set even when the
    // definition fails to bind, because the reference from the load is held either way.
    mIsTextureOwned = true;
    return isBound;
}

bool cSprAnm::setDefinition(const char* definition, rTexture* texture) {
    // Passing the texture already held keeps its ownership as it is; a different one, or null,
    // first releases an owned texture.
    if (texture != mpTexture) {
        if (mIsTextureOwned && mpTexture)
            mpTexture->release();
        mIsTextureOwned = false;
    }
    mpTexture = texture;
    if (!texture)
        return false;
    cResource* loaded = velderLoadOptional(&rSprAnm::sClassRecord, definition, sResource::RequestLoad);
    rSprAnm* found = zeCast<rSprAnm>(loaded);
    if (!found) {
        if (loaded)
            loaded->release();
        return false;
    }
    mIsSecondFlag = false;
    return mDefinition.bind(found);
}

s32 cSprAnm::draw(cTrans* context, const cUnit* owner, u32 sprite, u32 flags, s32 x, s32 y, s32 scaleW,
                  s32 scaleH, u16 angle, u32 colour, u32 key, s32 priority, f32 depth) {
    // Valid sprites run from 0 to the sprite count less one; anything else, or a missing texture
    // or definition, draws nothing and returns 0.
    if (!mpTexture || !mDefinition.isReady() || sprite >= mDefinition.getSpriteNum())
        return 0;
    u32 textureSet = 0;
    sPrim::Batch* batch = openBatch(context, owner, mpTexture, textureSet);
    // With a null batch the sink ignores each piece, but the layout still runs and its result is
    // returned.
    BatchSink sink(batch, *mpTexture, textureSet, colour, priority, depth);
    return mDefinition.layoutSprite(sink, sprite, flags, x, y, scaleW, scaleH, angle, key);
}

// Works like draw, but the caller gives the four corners in place of position, scale and angle.
s32 cSprAnm::drawQuad(cTrans* context, const cUnit* owner, u32 sprite, u32 flags, const f32 (&x)[4],
                      const f32 (&y)[4], u32 colour, u32 key, s32 priority, f32 depth) {
    if (!mpTexture || !mDefinition.isReady() || sprite >= mDefinition.getSpriteNum())
        return 0;
    u32 textureSet = 0;
    sPrim::Batch* batch = openBatch(context, owner, mpTexture, textureSet);
    BatchSink sink(batch, *mpTexture, textureSet, colour, priority, depth);
    return mDefinition.layoutSpriteQuad(sink, sprite, flags, x, y, key);
}

namespace {

/// The message windows' sheet: a sprite drawer of the sheet's slots.
class cMessageSprites final : public cSprAnm, public cMessageDesign {
public:
    explicit cMessageSprites(u32 slotNum) : cSprAnm(slotNum) {}

    void drawQuad(cTrans* context, u32 sprite, bool isAdditive, const f32 (&x)[4], const f32 (&y)[4],
                  u32 colour, u32 key, s32 priority, f32 depth) override {
        // The qualified name is needed because this method hides the base's drawQuad. No owner is
        // passed, additive sprites get FlagNoInset, and the result is dropped.
        cSprAnm::drawQuad(context, nullptr, sprite, isAdditive ? u32(FlagNoInset) : 0u, x, y, colour, key,
                          priority, depth);
    }
};

}  // namespace

cMessageDesign* cMessageDesign::create(u32 slotNum, const char* definition, const char* texture) {
    auto* sheet = new cMessageSprites(slotNum);
    if (sheet)
        sheet->load(definition, texture);
    // The sheet is returned even when loading failed. Without a texture or a ready definition its
    // draws do nothing, so a non-null result does not prove that the load worked.
    return sheet;
}
