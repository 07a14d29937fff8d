/*
 * Draws the model a second time with the edge technique, so that the chosen parts get an outline.
 * The unit's draw runs the base draw first and sets the edge colour and factor, then drawEdge
 * fills an EdgePass and hands it to drawLoop. That pass filters by material and part, sets sort
 * keys and binds state. The property list edits the settings, three of which share one packed
 * blend word.
 */
#include "uModelEdge.h"

#include "ZeProperty.h"
#include "cMaterial.h"
#include "rModel.h"
#include "rTexture.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <algorithm>
#include <cstring>

ZE_CLASS_DEFINE(uModelEdge, uModel, Unit)

namespace {

constexpr u32 kEdgeDepth = 0x27D812A5;

}  // namespace

struct uModelEdge::EdgePass final : PrimitivePass {
    EdgePass(uModelEdge& unit, u32 depthKey) : mUnit(unit), mDepthKey(depthKey) { mBatchMask = 0x29; }
    // Neither blended Type (4, 16), nor translucent materials drawn through the depth.
    bool takes(const cMaterial& material, u32) const override {
        return !(material.getType() & (cMaterial::TypeBlend | cMaterial::TypeStretchOnly)) &&
               !(material.getZThrough() && isTranslucent(material));
    }
    bool takesPart(u32 part) const override { return mUnit.isEdgePart(part); }
    void prepare(cTrans* ctx, u32 primitive) override {
        const rModel::Primitive& record = mUnit.mpModel->getPrimitives()[primitive];
        const cMaterial& material = *mUnit.getMaterial(record.mMaterial);
        const u32 type = material.getType();
        // The low seven bits doubled give an even step from 0 to 254 on top of the depth key. With
        // a sort offset of 5, a blended alpha test gets the key + 11 and a translucent material of
        // a non-opaque type the key + 13.
        const u32 offset = 2 * (record.mSortOffset & 0x7F);
        u32 category = 6, value;
        if (isTranslucent(material))
            value = type == cMaterial::TypeOpaque ? mDepthKey + 2 : mDepthKey + offset + 3;
        else if (type == cMaterial::TypeBlendAlphaTest)
            value = mDepthKey + offset + 1;
        else if (type == cMaterial::TypeAlphaTest) {
            // Alpha-tested materials sort by skin value and not by depth. Skin values up to 64
            // stay inside the 20 bits kept below, since 0xFFFBF + 64 = 0xFFFFF.
            category = 3;
            value = material.getSkin() + 0xFFFBF;
        } else
            value = mDepthKey + 2;
        ctx->setKeyPassOrder(category, value & 0xFFFFF);
    }
    void bind(cTrans* ctx, cMaterial& material, bool cached) override {
        ctx->setTechnique(mTechnique, skinDigit(material, cached));
        // Types 1 and 2 select passes 0 and 1. Type 0 has to be turned away earlier, as draw does,
        // because the subtraction would wrap.
        ctx->setPass(mUnit.mEdgeType - 1);
        ctx->setTexture(CvSamplerAlbedoMap, mpNoise ? mpNoise->getTexture() : nullptr);
    }
    void beforeFlush(cTrans* ctx, u32 first) override {
        // The draw reads from the batch's first primitive.
        const rModel::Primitive& record = mUnit.mpModel->getPrimitives()[first];
        bindStream(ctx, 0, mUnit.mpModel->getVertexBuffer(0), record.mVertexOffset[0], record.mStride[0]);
    }

    uModelEdge& mUnit;
    u32 mDepthKey;  // of the draw position, without the priority bias
    u32 mTechnique = 0;
    rTexture* mpNoise = nullptr;
};

// mEdgeParts has no initialiser of its own, so the constructor must fill it; parts start with
// their outline on.
uModelEdge::uModelEdge() { setEdgePartsAll(true); }

void uModelEdge::registerProperties(ZePropertyList& list) {
    uModel::registerProperties(list);
    using P = ZeProperty;
    using U = uModelEdge;
    list.addGroup(this, "EdgeInfo");
    list.add(P("mEdgeType", P::TypeU32, 0, this, &mEdgeType));
    list.add(P("SrcBlend", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&U::getSrcBlend>,
               zePropertySetter<&U::setSrcBlend>));
    list.add(P("DstBlend", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&U::getDstBlend>,
               zePropertySetter<&U::setDstBlend>));
    list.add(P("BlendOp", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&U::getBlendOp>,
               zePropertySetter<&U::setBlendOp>));
    list.add(P("mEdgeWidth", P::TypeF32, 0, this, &mEdgeWidth));
    list.add(P("mEdgeFactor", P::TypeVector4, 0, this, &mEdgeFactor));
    list.add(P("mEdgeColor", P::TypeVector4, 0, this, &mEdgeColor));
    list.addGroup(this, "EdgeParts", P::FlagNoWrite);
    list.add(P("AllOn", P::TypeEvent32, P::FlagNoWrite | P::FlagCommand, this, &U::edgePartsEvent, 1));
    list.add(P("AllOff", P::TypeEvent32, P::FlagNoWrite | P::FlagCommand, this, &U::edgePartsEvent, 0));
    list.add(P("EdgeParts", P::TypeBool, P::FlagAccessor | P::FlagArray, this,
               zePropertyGetter<&U::getEdgePartEntry>, zePropertySetter<&U::setEdgePartEntry>,
               zePropertyCountGetter<&U::getEdgePartNum>));
}

// The model as usual, then its outline when an edge type is set. Type 1 gives the width in hundredths,
// type 2 as it stands; other types keep the edge factor the shader holds.
void uModelEdge::draw(cTrans* ctx) {
    uModel::draw(ctx);
    if (mEdgeType == 0 || !mpModel)
        return;
    const s32 mask = cullTest(ctx);
    if (mask < 0)
        return;
    ZeVector3 pos;
    getDrawPos(pos);
    ctx->setVector(gCvEdgeColor, mEdgeColor);
    if (mEdgeType == 1 || mEdgeType == 2) {
        // Only x and y of mEdgeFactor are sent; z is fixed at 1 and w carries the width. The
        // default 0.5 becomes 0.005 for type 1 and stays 0.5 for type 2.
        const f32 width = mEdgeType == 1 ? mEdgeWidth * 0.01f : mEdgeWidth;
        ctx->setVector(gCvEdgeFactor, ZeVector4(mEdgeFactor.x, mEdgeFactor.y, 1.0f, width));
    }
    drawEdge(ctx, pos, mask);
}

// The outline pass, main pass only and for jointed models: the primitives again with the edge technique
// at the level of detail of the unit's depth. Always 0.
s32 uModelEdge::drawEdge(cTrans* ctx, const ZeVector3& pos, s32 mask) {
    if (!mpModel || mJointNum == 0 || ctx->getBlock().getPassKind() != cTrans::Block::PassMain)
        return 0;
    const s32 depth = getViewDepth(ctx, pos);
    EdgePass pass(*this, getDepthKey(depth));
    pass.mLodMask = getLod(depth);
    if (sShader* shader = sShader::spInstance) {
        pass.mTechnique = shader->getTechnique("tCvMaterialEdge");
        pass.mpNoise = shader->getSysTexture(sShader::SysNoise);
    }
    cTrans::Block& block = ctx->getBlock();
    block.mDrawState = kEdgeDepth;
    block.mBlend = getBlendCode();
    // Clears both streams before the loop; beforeFlush then binds stream 0 for each batch.
    bindStream(ctx, 0, nullptr, 0, 0);
    bindStream(ctx, 1, nullptr, 0, 0);
    drawLoop(ctx, mask, pass);
    return 0;
}

// The limits in the setters keep the raised values apart: at most 11 in five bits, 5 in three
// bits, and 11 below the fixed bits of 0x2A200. The defaults, source 4, operation 0 and
// destination 5, give 0x05 | 0x20 | 0x2A206 << 8 = 0x02A20625.
u32 uModelEdge::getBlendCode() const {
    return (getSrcBlend() + 1) | (getBlendOp() + 1) << 5 | ((getDstBlend() + 1) | 0x2A200) << 8;
}

// Clamping before the merge keeps a large value out of the neighbouring fields: 40 is stored as
// 10, while its raw bits would reach into the operation.
void uModelEdge::setSrcBlend(u32 blend) {
    mEdgeBlend = (mEdgeBlend & ~0x1Fu) | std::min(blend, kBlendFactorMax);
}

void uModelEdge::setDstBlend(u32 blend) {
    mEdgeBlend = (mEdgeBlend & ~0xFF00u) | std::min(blend, kBlendFactorMax) << 8;
}

void uModelEdge::setBlendOp(u32 op) { mEdgeBlend = (mEdgeBlend & ~0xE0u) | std::min(op, kBlendOpMax) << 5; }

// Part 37 is bit 5 of word 1. Numbers from kPartMax up read as off here and are ignored by
// setEdgePart, so neither indexes the array with them.
bool uModelEdge::isEdgePart(u32 part) const {
    return part < kPartMax && (mEdgeParts[part / 32] >> (part % 32) & 1) != 0;
}

void uModelEdge::setEdgePart(u32 part, bool on) {
    if (part >= kPartMax)
        return;
    const u32 bit = 1u << (part % 32);
    mEdgeParts[part / 32] = on ? mEdgeParts[part / 32] | bit : mEdgeParts[part / 32] & ~bit;
}

void uModelEdge::setEdgePartsAll(bool on) { std::memset(mEdgeParts, on ? 0xFF : 0, sizeof(mEdgeParts)); }

// The cast relies on registerProperties passing this as the owner.
void uModelEdge::edgePartsEvent(ZeObject* owner, u32 on) {
    static_cast<uModelEdge*>(owner)->setEdgePartsAll(on != 0);
}
