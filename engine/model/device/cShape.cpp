#include "cShape.h"

#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cRenderRelease.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "rShape.h"
#include "rShapeWeight.h"
#include "sRender.h"
#include "sShaderNames.h"

#include <cstring>

ZE_CLASS_DEFINE(cShape, ZeObject, Resource)
ZE_CLASS_DEFINE(cShape::WeightNode, ZeObject, Resource)

namespace {

using VD = cTrans::VertexDecl;

#if ZE_DX10
/// The blend quad's vertex: position (x, y, 0, 0) and texture coordinates (u, v, s, t).
struct BlendVertex {
    f32 mPosition[4];
    f32 mTexCoord[4];
};

constexpr u32 kBlendDecl[] = {VD::makeWord(0, 0, 4, VD::SemanticPosition, 0),
                              VD::makeWord(0, 16, 4, VD::SemanticTexCoord, 0), 0};
constexpr u32 kWeightComponent = 0;

BlendVertex blendVertex(f32 x, f32 y, f32 u, f32 v, f32 s, f32 t) {
    return {{x, y, 0.0f, 0.0f}, {u, v, s, t}};
}
#else
/// The blend quad's vertex: the 32-byte screen vertex, position (x, y, 0), colour 0 and the texture
/// coordinates (u, v) and (s, t).
struct BlendVertex {
    f32 mPosition[3];
    u32 mColour;
    f32 mTexCoord0[2];
    f32 mTexCoord1[2];
};

constexpr u32 kBlendDecl[] = {
    VD::makeWord(0, 0, 3, VD::SemanticPosition, 0), VD::makeWord(0, 12, 19, VD::SemanticColor, 0),
    VD::makeWord(0, 16, 2, VD::SemanticTexCoord, 0), VD::makeWord(0, 24, 2, VD::SemanticTexCoord, 1), 0};
constexpr u32 kWeightComponent = 3;

BlendVertex blendVertex(f32 x, f32 y, f32 u, f32 v, f32 s, f32 t) {
    return {{x, y, 0.0f}, 0, {u, v}, {s, t}};
}
#endif
static_assert(sizeof(BlendVertex) == 32);

constexpr u32 kBlendCode = 0x01220122;
constexpr u32 kDrawStateCode = 0x07C842A0;

template <class T>
T* allocArray(u32 count) {
    auto* block = static_cast<T*>(zeAlloc(ZeHeapSlot::Resource, (count + 1) * sizeof(T), 16));
    std::memset(block, 0, (count + 1) * sizeof(T));
    return block;
}

}  // namespace

cShape::WeightNode::~WeightNode() {
    if (mpWeight)
        mpWeight->release();
}

void cShape::WeightNode::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.addResource(this, "mpWeight", zePropertyGetter<&WeightNode::getWeight>,
                     zePropertySetter<&WeightNode::setWeight>);
    list.add(P("mFrame", P::TypeF32, P::FlagAccessor, this, zePropertyGetter<&WeightNode::getFrame>,
               zePropertySetter<&WeightNode::setFrame>));
    list.add(P("mFrameMax", P::TypeF32, P::FlagReadOnly, this, &mFrameMax));
    list.add(P("mSpeed", P::TypeF32, 0, this, &mSpeed));
    list.add(P("mInterRate", P::TypeF32, 0, this, &mInterRate));
    list.add(P("mAttr", P::TypeU16, 0, this, &mAttr));
    list.add(P("mState", P::TypeU16, P::FlagReadOnly, this, &mState));
}

// A new weight resource restarts the node at frame 0 with the resource's frame count; it is usable only
// once it has a weight for every key of the shape.
void cShape::WeightNode::setWeight(rShapeWeight* weight) {
    if (weight == mpWeight)
        return;
    mState = StateUnusable;
    cResource::replaceRef(mpWeight, weight);
    mFrame = 0.0f;
    if (!weight) {
        mFrameMax = 0.0f;
        return;
    }
    weight->addRef();
    mFrameMax = f32(weight->getFrameNum());
    checkUsable();
}

void cShape::WeightNode::setFrame(f32 frame) {
    mFrame = frame;
    clampFrame();
}

void cShape::WeightNode::checkUsable() {
    const rShape* shape = mpOwner ? mpOwner->mpShape : nullptr;
    const bool isUsable = mpWeight && shape && mpWeight->getWeightNum() >= shape->getTotalKeyNum();
    mState = isUsable ? u16(mState & ~StateUnusable) : u16(mState | StateUnusable);
}

// With `AttrStop` the frame holds at the end it ran past and the node is marked stopped; otherwise it wraps
// to the other end, so the weight animation loops either way round.
void cShape::WeightNode::clampFrame() {
    if (mAttr & AttrStop) {
        if (mSpeed >= 0.0f && mFrame > mFrameMax) {
            mFrame = mFrameMax;
            mState |= StateStopped;
        } else if (mSpeed < 0.0f && mFrame < 0.0f) {
            mFrame = 0.0f;
            mState |= StateStopped;
        }
        return;
    }
    mState &= u16(~StateStopped);
    if (mSpeed >= 0.0f && mFrame > mFrameMax)
        mFrame = 0.0f;
    else if (mSpeed < 0.0f && mFrame < 0.0f)
        mFrame = mFrameMax;
}

cShape::cShape() {
    for (WeightNode& node : mWeightList)
        node.mpOwner = this;
}

cShape::~cShape() {
    releaseTargetTextures(mpShapeMap);
    releaseTargetTextures(mpPrevShapeMap);
    if (mpShape)
        mpShape->release();
    zeFree(mpKeyWeight);
}

void cShape::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.addResource(this, "mpShape", zePropertyGetter<&cShape::getShape>,
                     zePropertySetter<&cShape::setShape>);
    list.add(P("mAttr", P::TypeU16, P::FlagAccessor, this, zePropertyGetter<&cShape::getAttr>,
               zePropertySetter<&cShape::setAttr>));
    list.add(P("mState", P::TypeU16, P::FlagReadOnly, this, &mState));
    list.addGroup(this, "Motion", P::FlagNoWrite);
    list.add(P("mWeightList", P::TypeClass, P::FlagArray, this, &mWeightList[0], kWeightNodeNum));
    list.addGroupEnd(this);
    list.add(P("mPause", P::TypeBool, 0, this, &mPause));
}

f32 cShape::getKeyWeight(u32 key) const {
    return mpShape && mpKeyWeight && key < mpShape->getTotalKeyNum() ? mpKeyWeight[key] : 0.0f;
}

// Each key's weight is the usable nodes' weights at their frames, each by its share of the nodes' total
// inter rate; every weight is 0 while no node is usable.
void cShape::computeWeights() {
    const u32 keyNum = mpShape->getTotalKeyNum();
    std::memset(mpKeyWeight, 0, keyNum * sizeof(f32));
    f32 total = 0.0f;
    for (const WeightNode& node : mWeightList)
        total += node.isUsable() ? node.mInterRate : 0.0f;
    if (total <= 0.0f)
        return;
    for (u32 key = 0; key < keyNum; ++key) {
        for (const WeightNode& node : mWeightList) {
            if (node.isUsable())
                mpKeyWeight[key] += node.mpWeight->evalWeight(key, node.mFrame) * node.mInterRate / total;
        }
    }
}

// Once per update: the key weights from the nodes' frames, then the frames advance by their speeds. With
// double buffering the current and previous target textures swap. A paused shape still takes updates
// with a delta time of 0.
void cShape::update(f32 deltaTime) {
    if (!mpShape || (mAttr & AttrDisabled) || (mPause && deltaTime != 0.0f))
        return;
    mState |= StateUnrendered;
    computeWeights();
    if (!(mAttr & AttrNoAdvance)) {
        for (WeightNode& node : mWeightList) {
            if (node.mAttr & WeightNode::AttrNoAdvance)
                continue;
            node.mFrame += node.mSpeed * deltaTime;
            node.clampFrame();
        }
    }
    if ((mAttr & AttrDoubleBuffer) && mpPrevShapeMap) {
        for (u32 t = 0; t < mpShape->getTargetNum(); ++t) {
            cTrans::Texture* current = mpShapeMap[t];
            mpShapeMap[t] = mpPrevShapeMap[t];
            mpPrevShapeMap[t] = current;
        }
        mState &= u16(~StatePrevInvalid);
    }
}

bool cShape::isPartDisplayed(u32 part) const {
    return mpPartsDisp && part < kPartMax && (mpPartsDisp[part / 32] >> (part % 32) & 1) != 0;
}

void cShape::blend(cTrans& context) {
    if (!(mState & StateUnrendered) || (mAttr & (AttrNoAdvance | AttrDisabled)) || !mpShape ||
        mpShape->getTargetNum() == 0)
        return;
    const cShapeData::Target* targets = mpShape->getTargets();
    const u32 targetNum = mpShape->getTargetNum(), keyNum = mpShape->getTotalKeyNum();
    u32 displayed = 0;
    for (u32 t = 0; t < targetNum; ++t)
        displayed += isPartDisplayed(targets[t].mPart) ? 1 : 0;
    mState &= u16(~StateUnrendered);
    sRender* render = sRender::spInstance;
    if (displayed == 0 || !render)
        return;
    const u32 samplers[kKeyMax] = {ShapeSampler0,  ShapeSampler1,  ShapeSampler2,  ShapeSampler3,
                                   ShapeSampler4,  ShapeSampler5,  ShapeSampler6,  ShapeSampler7,
                                   ShapeSampler8,  ShapeSampler9,  ShapeSampler10, ShapeSampler11,
                                   ShapeSampler12, ShapeSampler13, ShapeSampler14};
    cTrans::VertexDecl* decl = render->getVertexDecl(kBlendDecl);
    u32 number = cTrans::allocSubScene(displayed);
    for (u32 t = 0; t < targetNum; ++t) {
        const cShapeData::Target& target = targets[t];
        if (!isPartDisplayed(target.mPart))
            continue;
        if (!context.beginSubScene(number++, cTrans::Block::PassMain, "ShapeBlend", 0xFFFFFFFF))
            continue;
        cTrans::Texture* texture = mpShapeMap[t];
        const u32 w = texture->getWidth(), h = texture->getHeight();
        context.setRenderTarget(texture, nullptr, 0, 0, 0, -1, -1);
        context.addClear(nullptr, cTrans::ClearColour, rShape::kClearColour, 1.0f, 0);
        ZeVector4 weights[kKeyMax];
        u32 taken = 0;
        for (u32 i = 0; i < target.mKeyNum && taken < kKeyMax; ++i) {
            const u32 key = target.mFirstKey + i;
            if (key >= keyNum || mpKeyWeight[key] == 0.0f)
                continue;
            context.setTexture(samplers[taken], mpShape->getKeyTexture(key));
            weights[taken] = ZeVector4();
            weights[taken++][kWeightComponent] = mpKeyWeight[key];
        }
        if (taken > 0) {
            context.setTechnique(tCvShapeBlend, taken - 1);
            // The weights go into the command memory; the by-reference record names that copy.
            context.copyVectors(gCvShapeQuant, weights, taken);
            context.setArray(gCvShapeQuant, taken,
                             reinterpret_cast<const ZeVector4*>(context.getSlot(gCvShapeQuant)));
            context.setViewport({0, 0, s32(w), s32(h)});
            context.getBlock().mBlend = kBlendCode;
            context.getBlock().mDrawState = kDrawStateCode;
            context.setVertexDecl(decl);
            u32 start = 0;
            if (auto* quad = static_cast<BlendVertex*>(context.allocVertices(4, start))) {
                const f32 u0 = 0.5f / f32(w), u1 = (f32(w) + 0.5f) / f32(w);
                const f32 v0 = 0.5f / f32(h), v1 = (f32(h) + 0.5f) / f32(h);
                quad[0] = blendVertex(-1.0f, 1.0f, u0, v0, 0.0f, 0.0f);
                quad[1] = blendVertex(-1.0f, -1.0f, u0, v1, 0.0f, 1.0f);
                quad[2] = blendVertex(1.0f, 1.0f, u1, v0, 1.0f, 0.0f);
                quad[3] = blendVertex(1.0f, -1.0f, u1, v1, 1.0f, 1.0f);
                context.draw(false, cTrans::TopologyTriangleStrip, cTrans::kQuadCount, start);
            }
        }
        context.endSubScene();
    }
    render->releaseElement(decl);
}

cTrans::Texture* cShape::getShapeMap(u32 part) const {
    if ((mAttr & AttrDisabled) || !hasMaskBit(part) || !mpShape)
        return nullptr;
    for (u32 t = 0; t < mpShape->getTargetNum(); ++t) {
        if (mpShape->getTargets()[t].mPart == part)
            return mpShapeMap[t];
    }
    return nullptr;
}

// The previous update's target texture of the part; null unless double buffering is on, the shape is
// enabled and the previous textures hold an image.
cTrans::Texture* cShape::getPrevShapeMap(u32 part) const {
    if ((mAttr & (AttrDoubleBuffer | AttrDisabled)) != AttrDoubleBuffer || (mState & StatePrevInvalid) ||
        !mpPrevShapeMap || !hasMaskBit(part))
        return nullptr;
    for (u32 t = 0; t < mpShape->getTargetNum(); ++t) {
        if (mpShape->getTargets()[t].mPart == part)
            return mpPrevShapeMap[t];
    }
    return nullptr;
}

cTrans::Texture** cShape::createTargetTextures() const {
    const u32 targetNum = mpShape->getTargetNum();
    auto** textures = allocArray<cTrans::Texture*>(targetNum);
    for (u32 t = 0; t < targetNum; ++t) {
        const cShapeData::Target& target = mpShape->getTargets()[t];
        textures[t] = new cTrans::Texture(target.mWidth, target.mHeight, 1, kTargetFormat,
                                          cTrans::Element::FlagRenderTarget, rShape::kClearColour);
    }
    return textures;
}

void cShape::releaseTargetTextures(cTrans::Texture**& textures) const {
    if (!textures)
        return;
    for (u32 t = 0; mpShape && t < mpShape->getTargetNum(); ++t) {
        releaseElementToRenderer(textures[t]);
    }
    zeFreeAndClear(textures);
}

// Takes a new shape resource (null drops it): the target textures, the key weights and the mask of morphed
// parts are rebuilt for it, the weight nodes are checked against it, and the maps count as unrendered.
void cShape::setShape(rShape* shape) {
    if (shape == mpShape)
        return;
    mState = StateUnrendered;
    releaseTargetTextures(mpShapeMap);
    releaseTargetTextures(mpPrevShapeMap);
    if (mpShape)
        mpShape->release();
    zeFreeAndClear(mpKeyWeight);
    std::memset(mTargetMask, 0, sizeof(mTargetMask));
    mpShape = shape;
    if (!shape) {
        for (WeightNode& node : mWeightList)
            node.checkUsable();
        return;
    }
    shape->addRef();
    mpKeyWeight = allocArray<f32>(shape->getTotalKeyNum());
    for (WeightNode& node : mWeightList)
        node.checkUsable();
    computeWeights();
    mpShapeMap = createTargetTextures();
    for (u32 t = 0; t < shape->getTargetNum(); ++t) {
        const u32 part = shape->getTargets()[t].mPart;
        if (part < kPartMax)
            mTargetMask[part / 32] |= 1u << (part % 32);
    }
    if (mAttr & AttrDoubleBuffer) {
        mState |= StatePrevInvalid;
        mpPrevShapeMap = createTargetTextures();
    }
}

// Turning double buffering on makes the previous target textures, holding no image yet; turning it off
// frees them.
void cShape::setAttr(u16 attr) {
    const u16 changed = u16(mAttr ^ attr);
    mAttr = attr;
    if (!mpShape || !(changed & AttrDoubleBuffer))
        return;
    if ((attr & AttrDoubleBuffer) && !mpPrevShapeMap) {
        mState |= StatePrevInvalid;
        mpPrevShapeMap = createTargetTextures();
    } else {
        releaseTargetTextures(mpPrevShapeMap);
    }
}
