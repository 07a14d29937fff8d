// Attaching a model, motion-list banks and the layer count to a model unit, and its own materials.
#include "uModel.h"

#include "cMaterialStandard.h"
#include "cTransTexture.h"
#include "rModel.h"
#include "rTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <cstring>

namespace {

/// The shader system's texture for shape samplers without a target: black, no displacement.
constexpr u32 kShapeDefaultTexture = 2;

/// Material kinds of the model file and the material types they give.
struct KindType {
    u32 mKind;
    u32 mType;
};
using Record = rModel::Material;
// Both sides of a lookup are shifted down by the same amount: these rows here, and the record's
// flags in `buildMaterials`, so the two compare directly.
constexpr KindType kKindTypes[] = {
    {Record::KindStretchOnly >> Record::kKindShift, cMaterial::TypeStretchOnly},
    {Record::KindAlphaTest >> Record::kKindShift, cMaterial::TypeAlphaTest},
    {Record::KindOpaque >> Record::kKindShift, cMaterial::TypeOpaque},
    {Record::KindBlend >> Record::kKindShift, cMaterial::TypeBlend},
    {Record::KindBlendAlphaTest >> Record::kKindShift, cMaterial::TypeBlendAlphaTest},
};

// Compared with the whole blend word of a record, so a word that differs in a single bit selects
// neither mode.
constexpr u32 kBlendWordAdd = 0x02A20225;
constexpr u32 kBlendWordSubtract = 0x02A20265;

// Null when there is no shader system or it has no such texture; `bindShapeTextures` passes that
// null on to the samplers and skips the size constant.
cTrans::TextureBase* shapeDefaultTexture() {
    const sShader* shader = sShader::spInstance;
    const rTexture* texture = shader ? shader->getSysTexture(kShapeDefaultTexture) : nullptr;
    return texture ? texture->getTexture() : nullptr;
}

}  // namespace

// Tears down what was sized for the old model, then rebuilds joints, layer work, shader spans,
// stream-output record and materials for the new one. A null model only detaches.
void uModel::setModel(rModel* model) {
    // The new reference comes first, so that attaching the model the unit holds alone keeps it alive.
    if (model)
        model->addRef();
    cResource::replaceRef(mpModel);
    // Must run while the joint and slot counts still describe the old model, since it frees by
    // those counts.
    releaseAttachment();
    mRenderInfo.mMotionBlurWait = 2;
    mpModel = model;
    if (!model) {
        mpJointMap = kNoJointMap;
        // With no model this only releases the old materials.
        buildMaterials();
        return;
    }
    mLightGroup = model->getLightGroup();
    mpJointMap = model->getJointMap();

    const u32 jointNum = model->getJointNum();
    if (jointNum > 0) {
        // On a cache line, each joint of 192 bytes takes exactly three.
        mpJoint = static_cast<Joint*>(zeAlloc(ZeHeapSlot::Unit, sizeof(Joint) * jointNum, 64));
        // Without joint memory the attach is undone: the reference taken at the top is given back
        // and the unit is left with no model. The joint count is already 0 from
        // `releaseAttachment`.
        if (!mpJoint) {
            mpModel = nullptr;
            mpJointMap = kNoJointMap;
            model->release();
            return;
        }
        // The allocation is raw memory, so each joint is constructed in place; `destroyJoints`
        // runs the matching destructors.
        for (u32 j = 0; j < jointNum; ++j)
            new (&mpJoint[j]) Joint();
    }
    // The layers' work is sized by the joint count and was freed with the old attachment, so each
    // layer gets a new one and restarts.
    for (u32 i = 0; i < mBlendNum; ++i) {
        mMotion[i].allocWork(jointNum);
        mMotion[i].mState |= Motion::StateRestart;
    }
    mJointNum = jointNum & 0xFF;

    sShader* shader = sShader::spInstance;
    mShaderSlotNum = model->getPaletteNum();
    // One span per palette, as long as the palette's joint count. Without the shader system the
    // slot is marked empty instead.
    for (u32 i = 0; i < mShaderSlotNum; ++i)
        mShaderSlot[i] = shader ? shader->allocObjectSpan(model->getPalettes()[i].mJointNum) : kNoSlot;

    const rModel::Joint* records = model->getJoints();
    const ZeMatrix* bind = model->getLocalMatrices();
    for (u32 j = 0; j < mJointNum; ++j) {
        const rModel::Joint& record = records[j];
        Joint& joint = mpJoint[j];
        joint.mAttr = 0;
        joint.mType = 0;
        joint.mParent = record.mParent;
        joint.mNo = record.mNo;
        // A mirror index past the joints names no partner.
        joint.mSymmetry = record.mSymmetry < mJointNum ? record.mSymmetry : kNoJoint;
        joint.mOffset = ZeVector3(record.mOffset[0], record.mOffset[1], record.mOffset[2]);
        joint.mLength = record.mLength;
        // The model's local matrix stands here as a starting value, and the same matrix gives the
        // starting rotation below; the starting translation comes from the record's offset.
        joint.mWorldMat = bind[j];
        joint.mpConstraint = nullptr;
        joint.mTrans = joint.mOffset;
        joint.mQuat = matrixToQuat(bind[j]);
        joint.mScale = ZeVector3(1.0f, 1.0f, 1.0f);
    }
    mBoundingSphere = model->getSphere();

#if ZE_DX10
    if (jointNum > 0) {
        const u32 primitiveNum = model->getPrimitiveNum();
        // Rounded up to whole words, one bit per primitive: 70 primitives give (70 + 31) / 32 = 3
        // words.
        const u32 wordNum = (primitiveNum + 31) / 32;
        // Header, bit words and one offset per primitive share a single block, so freeing
        // `mpSOInfo` frees all three. With 70 primitives, 73 words follow the header.
        const size_t size = sizeof(SOInfo) + sizeof(u32) * (wordNum + primitiveNum);
        mpSOInfo = static_cast<SOInfo*>(zeAlloc(ZeHeapSlot::Unit, size, 32));
        if (mpSOInfo) {
            // Zeroing clears every primitive's bit, so `isStreamOutValid` answers false until a
            // bit is set.
            std::memset(static_cast<void*>(mpSOInfo), 0, size);
            mpSOInfo->mpBits = reinterpret_cast<u32*>(mpSOInfo + 1);
            mpSOInfo->mpOffsets = mpSOInfo->mpBits + wordNum;
        }
    }
#endif
    buildMaterials();
}

// Frees what depends on the model's joints and palettes but leaves `mpModel` and the materials
// alone; `setModel` deals with those.
void uModel::releaseAttachment() {
    if (sShader* shader = sShader::spInstance) {
        for (u32 i = 0; i < mShaderSlotNum; ++i)
            shader->freeObjectSpan(mShaderSlot[i]);
    }
    for (u32 i = 0; i < mShaderSlotNum; ++i)
        mShaderSlot[i] = kNoSlot;
    mShaderSlotNum = 0;
    for (u32 i = 0; i < mBlendNum; ++i)
        mMotion[i].freeWork();
    // Comes before the count is zeroed, because the destructor loop runs up to `mJointNum`.
    destroyJoints();
    zeFreeAndClear(mpSOInfo);
    mJointNum = 0;
}

void uModel::destroyJoints() {
    for (u32 j = 0; mpJoint && j < mJointNum; ++j)
        mpJoint[j].~Joint();
    zeFreeAndClear(mpJoint);
}

void uModel::releaseMaterials() {
    for (u32 i = 0; i < mMaterialNum; ++i) {
        // An entry is null where creating its material failed.
        if (mpMaterial[i])
            mpMaterial[i]->release();
    }
    zeFreeAndClear(mpMaterial);
    mMaterialNum = 0;
}

// Run when a model is attached: one standard material per model material, holding the model's textures
// and the values of its record.
void uModel::buildMaterials() {
    releaseMaterials();
    const u32 num = mpModel ? mpModel->getMaterialNum() : 0;
    if (num == 0)
        return;
    mpMaterial = static_cast<cMaterial**>(zeAlloc(ZeHeapSlot::Unit, sizeof(cMaterial*) * num, 32));
    if (!mpMaterial)
        return;
    // Set only once the array exists, so a failed allocation leaves a count of 0 and a null array.
    mMaterialNum = num;
    const rModel::Material* records = mpModel->getMaterials();
    for (u32 i = 0; i < num; ++i) {
        const rModel::Material& record = records[i];
        auto* material = new cMaterialStandard();
        // Stored even when null, because the array comes from raw memory and `releaseMaterials`
        // reads every entry.
        mpMaterial[i] = material;
        if (!material)
            continue;
        auto texture = [&](u32 slot) { return mpModel->getMaterialTexture(i, slot); };
        using S = cMaterialStandard;
        material->setBaseMap(texture(rModel::SlotBase));
        material->setMap(S::MapNormal, texture(rModel::SlotNormal));
        material->setMap(S::MapMask, texture(rModel::SlotMask));
        material->setMap(S::MapEnv, texture(rModel::SlotEnvironment));
        material->setMap(S::MapLight, texture(rModel::SlotLight));
        material->setMap(S::MapShadow, texture(rModel::SlotShadow));
        material->setMap(S::MapOcclusion, texture(rModel::SlotOcclusion));
        material->setMap(S::MapGloss, texture(rModel::SlotGloss));
        // The detail slot holds a detail map when the pipeline's detail digit is 2, else an additional map.
        const u32 detailDigit = (record.mPipelineWord >> 10) & 0xF;
        // The digit is bits 10 to 13 of the pipeline word: 0x0800 gives 2 and so a detail map,
        // 0x0400 gives 1 and so an additional map.
        material->setMap(detailDigit == 2 ? S::MapDetail : S::MapAdditional, texture(rModel::SlotDetail));

        // A kind the table does not list keeps the material's own type; of repeated kinds the last row wins.
        const u32 kind = (record.mFlags >> Record::kKindShift) & 0xFFF;
        u32 type = material->getType();
        for (const KindType& entry : kKindTypes) {
            if (entry.mKind == kind)
                type = entry.mType;
        }
        material->setType(type);
        material->setAlphaRef(record.mAlphaRef & 0xFF);
        // A blend word that matches neither constant leaves the material's own blend mode in
        // place.
        if (record.mBlend == kBlendWordAdd)
            material->setBlend(1);
        else if (record.mBlend == kBlendWordSubtract)
            material->setBlend(2);
        material->setDetailPower(record.mDetailPower);
        material->setDetailWrap(record.mDetailWrap);
        material->setParallaxFactor({record.mParallaxFactor[0], record.mParallaxFactor[1]});
        material->setFresnelBias(record.mFresnelBias);
        material->setFresnelFactor(record.mFresnelFactor);
        material->setSpecularPow(record.mSpecularPow);
        material->setNormalMapFlip(record.mNormalMapSign < 0.0f);
        // Several settings are packed in `mFlags`. For 0x01C04003 the bias is 7 (bits 22 to 24),
        // the ID below is 1 (bits 14 to 21), and depth write and fog are both on (bits 1 and 0).
        material->setEnvMapBias((record.mFlags >> 22) & 7);
        material->setAmbientOccBias(record.mAmbientOccBias);
        material->setEnvMapPower(record.mEnvMapPower);
        material->setID((record.mFlags >> 14) & 0xFF);
        material->setLightMapFactor(
            ZeVector3(record.mLightMapFactor[0], record.mLightMapFactor[1], record.mLightMapFactor[2]));
        material->setPipeline(record.mPipeline);
        // The record supplies only the alpha; the colour factor starts at one.
        material->setBaseMapFactor(ZeVector4(1.0f, 1.0f, 1.0f, record.mBaseMapAlpha));
        material->setZWrite((record.mFlags >> 1) & 1);
        material->setFog(record.mFlags & 1);
        material->setUVOffsetFlag((record.mFlags >> 30) & 1);
    }
}

void uModel::setMotionList(rMotionList* list, u32 bank) {
    if (bank >= kMotionListMax)
        return;
    // Every layer restarts afterwards, whichever bank it plays from, as no check is made of which
    // layers use this one.
    cResource::holdRef(mpMotionList[bank], list);
    for (u32 i = 0; i < mBlendNum; ++i)
        mMotion[i].mState |= Motion::StateRestart;
}

const rMotionList::Motion* uModel::findMotion(u32 number) const {
    if (number == kNoMotion)
        return nullptr;
    // The number packs the bank in bits 8 to 11 and the index in the low byte: 0x0312 is motion 18
    // of bank 3. An empty bank or an index past the list gives null.
    const rMotionList* list = mpMotionList[(number >> 8) & 0xF];
    const u32 index = number & 0xFF;
    if (!list || index >= list->getMotionNum())
        return nullptr;
    return list->getMotion(index);
}

void uModel::setBlendNum(u32 num) {
    if (num > kMotionMax)
        num = kMotionMax;
    // Without joints there is no work to size, so only the count is kept; `setModel` allocates for
    // that many layers later.
    if (!mpModel || mJointNum == 0) {
        mBlendNum = num;
        return;
    }
    // Freed under the old count and allocated under the new one, so going from 4 layers to 2 also
    // frees the work of the two dropped.
    for (u32 i = 0; i < mBlendNum; ++i)
        mMotion[i].freeWork();
    mBlendNum = num;
    for (u32 i = 0; i < mBlendNum; ++i)
        mMotion[i].allocWork(mJointNum);
}

// Binds the shape maps of the primitive's part and the previous update's maps (the current ones when
// there are none); the default texture stands in where there is no shape or map.
void uModel::bindShapeTextures(u32 primitive, cTrans* context) const {
    cTrans::TextureBase* fallback = shapeDefaultTexture();
    // On this path the size constant is not written and keeps its earlier value.
    if (!mShape.getShape() || !mpModel || primitive >= mpModel->getPrimitiveNum()) {
        context->setTexture(CvSamplerShapeMap, fallback);
        context->setTexture(CvSamplerPrevShapeMap, fallback);
        return;
    }
    const u32 part = mpModel->getPrimitives()[primitive].mPart;
    cTrans::TextureBase* current = mShape.getShapeMap(part);
    if (!current)
        current = fallback;
    // Using the current map for a missing previous one makes both samplers read the same shape, so
    // no change between updates appears.
    cTrans::TextureBase* previous = mShape.getPrevShapeMap(part);
    if (!previous)
        previous = current;
    context->setTexture(CvSamplerShapeMap, current);
    context->setTexture(CvSamplerPrevShapeMap, previous);
    if (current) {
        // Divides by size less one, so the last texel index maps to 1: for a map 256 wide, 255 ×
        // 1/255. When the default texture stands in, its own size is used.
        context->setVector(gCvShapeMapSizeInv,
                           ZeVector4(1.0f / f32(s32(current->getWidth()) - 1),
                                     1.0f / f32(s32(current->getHeight()) - 1), 1.0f, 1.0f));
    }
}

bool uModel::isStreamOutValid(u32 primitive) const {
    const sShader* shader = sShader::spInstance;
    const sRender* render = sRender::spInstance;
    // `mpModel` needs no test of its own: `mpSOInfo` is allocated only for an attached model with
    // joints and is freed on every detach.
    if (!mpSOInfo || !shader || !render || primitive >= mpModel->getPrimitiveNum())
        return false;
#if ZE_DX10
    // Primitive 37 is bit 5 of word 1. The frame must match too, so output recorded in an earlier
    // frame does not count.
    return (mpSOInfo->mpBits[primitive / 32] >> (primitive % 32) & 1) != 0 && shader->getStreamOutBuffer() &&
           mpSOInfo->mFrame == render->getFrameCounter();
#else
    // Direct3D 9 has no stream output.
    return false;
#endif
}
