/*
 * Holds a surface's render attributes, shader choice and base texture, and turns them into draw
 * state and a sort key. The attributes are packed into one word, and their setters here rebuild
 * the blend and depth words that apply later copies into the context. The shader variant is one
 * number, mPipeline, whose mixed-radix digits are the technique's options; mFragment holds such
 * digits one by one. A material is reference counted and owns one reference to its base map.
 */
#include "cMaterial.h"

#include "ZeProperty.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <atomic>
#include <strings.h>

ZE_CLASS_DEFINE(cMaterial, ZeObject, Material)

cMaterial::cMaterial() {
    // Derives the blend and depth words from the initial attributes, so they agree before any
    // setter runs.
    updateRenderState();
    if (sShader::spInstance)
        mAlphaRefSlot = sShader::spInstance->getParameter("gCvAlphaRef", sShader::TypeFloat, 1);
}

cMaterial::~cMaterial() {
    // Gives back the reference that replaceTexture took.
    if (mpBaseMap)
        mpBaseMap->release();
}

void cMaterial::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    // Attributes with accessors go through their setters, so an edit of Type, Blend, ZWrite or
    // mAlphaRef also rebuilds the render state. Entries that point at a field bypass any setter.
    list.addGroup(this, "Material");
    list.add(P("TechniqueName", P::TypeString, P::FlagAccessor | P::FlagReadOnly | P::FlagNoWrite, this,
               zePropertyGetter<&cMaterial::getTechniqueName>,
               zePropertySetter<&cMaterial::setTechniqueName>));
    list.add(P("mPipeline", P::TypeU32, P::FlagNoWrite, this, &mPipeline));
    list.add(P("Pipeline", P::TypeString, P::FlagAccessor | P::FlagArray | P::FlagReadOnly, this,
               zePropertyGetter<&cMaterial::getPipelineName>,
               zePropertySetter<&cMaterial::setPipelineNameEntry>,
               zePropertyCountGetter<&cMaterial::getFragmentNum>));
    list.add(P("Skin", P::TypeU32, P::FlagAccessor | P::FlagReadOnly | P::FlagNoWrite, this,
               zePropertyGetter<&cMaterial::getSkin>, zePropertySetter<&cMaterial::setSkin>));
    list.add(P("ID", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&cMaterial::getID>,
               zePropertySetter<&cMaterial::setID>));
    list.add(P("mRefCount", P::TypeS32, P::FlagReadOnly | P::FlagNoWrite, this, &mRefCount));
    list.add(P("Type", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&cMaterial::getType>,
               zePropertySetter<&cMaterial::setType>));
    list.add(P("Blend", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&cMaterial::getBlend>,
               zePropertySetter<&cMaterial::setBlend>));
    list.add(P("ZWrite", P::TypeBool, P::FlagAccessor, this, zePropertyGetter<&cMaterial::getZWrite>,
               zePropertySetter<&cMaterial::setZWrite>));
    list.add(P("ZThrough", P::TypeBool, P::FlagAccessor, this, zePropertyGetter<&cMaterial::getZThrough>,
               zePropertySetter<&cMaterial::setZThrough>));
    list.add(P("mAlphaRef", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&cMaterial::getAlphaRef>,
               zePropertySetter<&cMaterial::setAlphaRef>));
    list.add(P("SolidPriority", P::TypeU32, P::FlagAccessor, this,
               zePropertyGetter<&cMaterial::getSolidPriority>,
               zePropertySetter<&cMaterial::setSolidPriority>));
    list.add(P("Fragment", P::TypeU32, P::FlagAccessor | P::FlagArray | P::FlagNoWrite, this,
               zePropertyGetter<&cMaterial::getFragment>, zePropertySetter<&cMaterial::setFragmentEntry>,
               zePropertyCountGetter<&cMaterial::getFragmentNum>));
    list.addGroupEnd(this);
    list.addGroup(this, "Base");
    list.addResource(this, "BaseMap", zePropertyGetter<&cMaterial::getBaseMapResource>,
                     zePropertySetter<&cMaterial::setBaseMapResource>);
    list.add(P("BaseMapFactor", P::TypeVector4, P::FlagAccessor, this,
               zePropertyGetter<&cMaterial::getBaseMapFactor>,
               zePropertySetter<&cMaterial::setBaseMapFactor>));
    list.add(P("Transparency", P::TypeF32, P::FlagAccessor, this,
               zePropertyGetter<&cMaterial::getTransparency>, zePropertySetter<&cMaterial::setTransparency>));
}

void cMaterial::addRef() { std::atomic_ref<s32>(mRefCount).fetch_add(1); }

void cMaterial::release() {
    // fetch_sub returns the count before the subtraction, so 1 means the last reference is gone.
    // The caller must not use the material afterwards.
    if (std::atomic_ref<s32>(mRefCount).fetch_sub(1) == 1)
        delete this;
}

// atomic_ref needs a non-const object, hence the cast; the count is only read.
s32 cMaterial::getRefCount() const { return std::atomic_ref<s32>(const_cast<s32&>(mRefCount)).load(); }

// The blend and depth words of the material's type: opaque and alpha-tested draw without blending; blended
// types take the add, subtract or alpha blend that `getBlend` names.
void cMaterial::updateRenderState() {
    const u32 write = getZWrite() ? 2 : 0;
    // Multiplying by 2048 puts the reference at bit 11, where apply reads it back: 128 becomes
    // 262144, and apply passes 128 / 255, about 0.5, to the shader.
    const u32 reference = getAlphaRef() * 2048;
    switch (getType()) {
    case TypeOpaque:
        mBlendState = kBlendOff;
        mDepthState = kDepthOpaque | write;
        return;
    case TypeAlphaTest:
        mBlendState = kBlendOff;
        mDepthState = kDepthAlphaRef | reference | write;
        return;
    case TypeBlend:
        // The write bit is left out, so ZWrite has no effect on this type.
        mDepthState = kDepthOverlap;
        break;
    case TypeBlendAlphaTest:
        mDepthState = kDepthAlphaRef | reference | write;
        break;
    default:
        // An unknown type keeps the blend and depth words of the type before it.
        return;
    }
    const u32 blend = getBlend();
    mBlendState = blend == 1 ? kBlendAdd : blend == 2 ? kBlendSubtract : kBlendAlpha;
}

void cMaterial::setType(u32 type) {
    setBits(0, 8, type);
    updateRenderState();
}

void cMaterial::setAlphaRef(u32 alphaRef) {
    setBits(8, 8, alphaRef);
    updateRenderState();
}

void cMaterial::setBlend(u32 blend) {
    setBits(24, 3, blend);
    updateRenderState();
}

void cMaterial::setZWrite(bool on) {
    setBits(27, 1, on ? 1 : 0);
    updateRenderState();
}

// Replaces one field of mRenderAttr and cuts off value bits that do not fit. The type takes bits 0
// to 7, the alpha reference 8 to 15, the blend 24 to 26 and the depth write 27. This does not
// refresh the render state; the setters call updateRenderState after it.
void cMaterial::setBits(u32 shift, u32 bits, u32 value) {
    const u32 mask = ((1u << bits) - 1) << shift;
    mRenderAttr = (mRenderAttr & ~mask) | ((value << shift) & mask);
}

// Sets the layer and order bits (the low 24) of the context's key. Materials with `mTransparency` below 1
// and blended alpha-tested ones sort by `order`; solid and alpha-tested ones by priority, skin and pipeline;
// other blended ones by the low byte of `order`, then pipeline.
void cMaterial::setSortKey(cTrans* context, u32 order) const {
    u32 layer;
    u32 bits;
    if (mTransparency < 1.0f) {
        // At equal order an opaque material's key is one below that of other types.
        const u32 d = order + (getType() == TypeOpaque ? 1 : 2);
        layer = getZThrough() ? LayerTransparentNZ : LayerTransparent;
        // Materials drawn through depth set bit 19 and keep 19 bits of the order instead of 20.
        bits = getZThrough() ? 0x80000 | (d & 0x7FFFF) : d & 0xFFFFF;
    } else {
        switch (getType()) {
        case TypeOpaque:
        case TypeAlphaTest:
            layer = getType() == TypeOpaque ? LayerSolid : LayerNuki;
            // Priority 1, skin 3 and pipeline 0x12 give 0x40000 | 0x20000 | 0x12 = 0x60012. The
            // skin takes three bits, and only the low two bits of the priority survive the mask
            // below.
            bits = getSolidPriority() << 18 | (7 - getSkin()) << 15 | (mPipeline & 0x7FFF);
            break;
        case TypeBlendAlphaTest:
            layer = LayerTransparent;
            bits = order & 0xFFFFF;
            break;
        default:
            layer = LayerOverlap;
            bits = (order & 0xFF) << 10 | (mPipeline & 0x3FF);
            break;
        }
    }
    // The top byte of the key is kept. The layer sits above the 20 sort bits, so it has to stay
    // below 16 to leave that byte alone.
    context->setKey((context->getKey() & 0xFF000000) | layer << 20 | (bits & 0xFFFFF));
}

// Writes the material into the context for the next draw. The depth and blend words are taken as
// they stand, so they must already match the attributes.
void cMaterial::apply(cTrans* context, u8 passSelector) const {
    const u32 select = context->getSelect();
    const u32 pipeline = mPipeline & 0x1FFFFF;
    // The technique and pass are set again only if the technique, pass or pipeline differs from
    // the context's current selection.
    if (context->getTechnique() != u32(mTechnique) || (select & cTrans::SelectPassMask) != passSelector ||
        ((select >> cTrans::SelectVariantShift) & 0x1FFFFF) != pipeline) {
        context->setTechnique(u32(mTechnique), pipeline);
        context->setPass(passSelector);
    }
    cTrans::Block& block = context->getBlock();
    block.mDrawState = mDepthState;
    // A material faded by mTransparency blends by alpha whatever its type, opaque included.
    block.mBlend = mTransparency < 1.0f ? kBlendAlpha : mBlendState;
    context->setFloat(gCvBlendFactor, mBaseMapFactor.w * mTransparency);
    // Direct3D 10 has no alpha test: the shaders discard below the depth code's reference while its test
    // bit is set.
    context->setFloat(mAlphaRefSlot,
                      (mDepthState & kDepthAlphaTest) ? f32((mDepthState >> 11) & 0xFF) / 255.0f : 0.0f);
    if (mpBaseMap) {
        const cTrans::TextureBase* texture = mpBaseMap->getTexture();
        const ZeVector4 range = texture ? texture->getRange() : ZeVector4(1.0f, 1.0f, 1.0f, 1.0f);
        // The factor's w is not part of this scale; it went into the blend factor above, so the
        // last component carries only the texture's own range.
        context->setVector(gCvBaseMapScale, ZeVector4(mBaseMapFactor.x * range.x, mBaseMapFactor.y * range.y,
                                                      mBaseMapFactor.z * range.z, range.w));
        bindMap(context, CvSamplerAlbedoMap, mpBaseMap);
    } else {
        context->setVector(gCvBaseMapScale, ZeVector4(1.0f, 1.0f, 1.0f, 1.0f));
        // System texture 0 stands in for the missing map, with a scale of 1.
        bindMap(context, CvSamplerAlbedoMap, getSysTexture(0));
    }
}

cMaterial* cMaterial::clone() const { return cloneBase(); }

cMaterial* cMaterial::cloneBase() const {
    // Creating through the class info gives a copy of the object's actual class, so derived
    // materials keep their type.
    auto* copy = static_cast<cMaterial*>(getClassInfo()->create());
    if (!copy)
        return nullptr;
    copy->mRenderAttr = mRenderAttr;
    copy->mDepthState = mDepthState;
    copy->mBlendState = mBlendState;
    copy->mPipeline = mPipeline;
    copy->mTechnique = mTechnique;
    copy->mBaseMapFactor = mBaseMapFactor;
    // The copy takes its own reference to the base map, so either material can be destroyed first.
    replaceTexture(copy->mpBaseMap, mpBaseMap);
    return copy;
}

// Null when there is no shader system or mTechnique is out of range. getFragmentNum then gives 0,
// which keeps the option loops below from touching a null technique.
const cTrans::Technique* cMaterial::getTechniqueHandle() const {
    const sShader* shader = sShader::spInstance;
    if (!shader || mTechnique < 0 || u32(mTechnique) >= sShader::kTechniqueMax)
        return nullptr;
    return shader->getTechniqueHandle(u32(mTechnique));
}

u32 cMaterial::getFragmentNum() const {
    const cTrans::Technique* technique = getTechniqueHandle();
    if (!technique)
        return 0;
    const u32 num = technique->getOptionNum();
    return num < kFragmentMax ? num : kFragmentMax;
}

// Splits the number into option digits, from the largest stride down. With 7 and 3 values the
// strides are 1 and 7, so 16 gives digit 2 for option 1 and leaves 2 for option 0.
void cMaterial::setPipeline(u32 pipeline) {
    mPipeline = pipeline;
    const cTrans::Technique* technique = getTechniqueHandle();
    for (u32 i = getFragmentNum(); i-- > 0;) {
        const u32 stride = technique->getOptionStride(i);
        mFragment[i] = u8(pipeline / stride);
        pipeline %= stride;
    }
}

// Sets every option whose value list holds `name` (case ignored) to that value; the other options keep
// theirs.
void cMaterial::setPipelineName(const char* name) {
    const cTrans::Technique* technique = getTechniqueHandle();
    const u32 num = getFragmentNum();
    if (num == 0)
        return;
    if (!name)
        name = "";
    u32 p = mPipeline;
    u32 result = 0;
    for (u32 i = num; i-- > 0;) {
        const u32 stride = technique->getOptionStride(i);
        u32 digit = p / stride;
        p %= stride;
        const u32 valueNum = technique->getOptionValueNum(i);
        // The first matching value wins within an option, but the search goes on in the others, so
        // one name can set several. With strides 1 and 7, pipeline 16 and a match on value 1 of
        // option 1 give 1 * 7 + 2 = 9.
        for (u32 v = 0; v < valueNum; ++v) {
            if (strcasecmp(technique->getOptionValueName(i, v), name) == 0) {
                digit = v;
                break;
            }
        }
        result += digit * stride;
    }
    mPipeline = result;
}

void cMaterial::setFragment(u32 value, u32 index) {
    if (index < kFragmentMax)
        mFragment[index] = u8(value);
    const cTrans::Technique* technique = getTechniqueHandle();
    u32 pipeline = 0;
    // The reverse of setPipeline: digits 2 and 2 with strides 1 and 7 add up to 16. The sum covers
    // all digits in mFragment, and without a technique it is 0.
    for (u32 i = 0; i < getFragmentNum(); ++i)
        pipeline += mFragment[i] * technique->getOptionStride(i);
    mPipeline = pipeline;
}

void cMaterial::setSkin(u32 value) {
    mFragment[0] = u8(value);
    // Option 0 is the lowest digit and has seven values: pipeline 16 with skin 4 becomes 14 + 4 =
    // 18. A value above 6 would carry into the next option.
    mPipeline = mPipeline / 7 * 7 + value;
}

void cMaterial::setBaseMap(rTexture* texture) { replaceTexture(mpBaseMap, texture); }

void cMaterial::replaceTexture(rTexture*& held, rTexture* texture) {
    // Setting the texture already held leaves its reference count alone.
    if (texture == held)
        return;
    cResource::replaceRef(held, texture);
    if (texture)
        texture->addRef();
}

void cMaterial::bindMap(cTrans* context, u32 parameter, const rTexture* texture) {
    context->setTexture(parameter, texture ? texture->getTexture() : nullptr);
}

rTexture* cMaterial::getSysTexture(u32 index) {
    return sShader::spInstance ? sShader::spInstance->getSysTexture(index) : nullptr;
}

const ZeText& cMaterial::getTechniqueName() const {
    const sShader* shader = sShader::spInstance;
    const char* name = "";
    if (shader && mTechnique >= 0 && u32(mTechnique) < shader->getTechniqueNum()) {
        const char* recorded = shader->getTechniqueRecord(u32(mTechnique))->mpName;
        name = recorded ? recorded : "";
    }
    // mText is shared with getPipelineName, so the returned reference holds this name only until
    // either method is called again.
    mText.assign(name);
    return mText;
}

const ZeText& cMaterial::getPipelineName(u32 index) const {
    const cTrans::Technique* technique = getTechniqueHandle();
    const char* name = "";
    if (technique && index < getFragmentNum()) {
        // Takes one digit directly: with strides 1 and 7 and three values, pipeline 16 gives (16 /
        // 7) % 3 = 2 for option 1.
        const u32 selection =
            (mPipeline / technique->getOptionStride(index)) % technique->getOptionValueNum(index);
        name = technique->getOptionValueName(index, selection);
    }
    mText.assign(name);
    return mText;
}

cResource* cMaterial::getBaseMapResource() const { return mpBaseMap; }

void cMaterial::setBaseMapResource(cResource* resource) { setBaseMap(zeCast<rTexture>(resource)); }
