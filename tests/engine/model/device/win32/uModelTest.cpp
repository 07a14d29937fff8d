/*
 * Tests uModel, the unit that ties a model, motion lists, materials and a shape together, against
 * resources built in memory. The helpers at the top describe those resources: a four-joint rig
 * with awkward values, a model without joints and a motion list with a gap. The tests go from a
 * detached unit's defaults to what attaching builds, what reattaching, detaching and failing give
 * back, and on to lookups, guards, property writes, shape textures and stream-out. Reference
 * counts and objectBlocks are the evidence for ownership, so a unit is detached or destroyed
 * before the last release of what it used.
 */
#include "ModelTestSupport.h"
#include "ModelUnitTestSupport.h"
#include "ShapeBuilder.h"
#include "ZeHeapAllocator.h"
#include "ZePropertyTable.h"
#include "ZeRoundTrip.h"
#include "cMaterialStandard.h"
#include "cTransTexture.h"
#include "rShape.h"
#include "sShaderNames.h"

#include <cmath>
#include <memory>

namespace {

// Puts the turn about y and the position, in row 3 with w 1, into one bind matrix. Joint 0 uses an
// angle of 1.5707964, for which the attach test expects a quaternion y of sin(0.7853982), about
// 0.707, so the angle has to stay in the y slot.
ZeMatrix rotationY(f32 angle, const ZeVector3& translation) {
    ZeMatrix m;
    m.setRotationZYX(ZeVector3(0.0f, angle, 0.0f));
    m.setRow(3, translation, 1.0f);
    return m;
}

// Same layout as rotationY with the angle in the x slot. The rig mixes both axes and different
// angles, so a joint that was given another joint's matrix fails the comparison.
ZeMatrix rotationX(f32 angle, const ZeVector3& translation) {
    ZeMatrix m;
    m.setRotationZYX(ZeVector3(angle, 0.0f, 0.0f));
    m.setRow(3, translation, 1.0f);
    return m;
}

/// A material record of a kind with its flag bits and the texture indices of base, normal and detail.
cModelData::Material material(u32 kind, u32 flags, u32 pipelineWord, u32 blend, u32 alphaRef,
                              std::initializer_list<u32> textures) {
    cModelData::Material m = modelMaterial(kTechnique, pipelineWord, 0, textures);
    // The kind is a single bit that starts at bit 2: kind 8 gives 8 << 2 = 0x20 and kind 64 gives
    // 0x100. The two parts are simply or-ed, so the caller's flags have to stay clear of bits 2 to
    // 8.
    m.mFlags = kind << 2 | flags;
    m.mBlend = blend;
    m.mAlphaRef = alphaRef;
    return m;
}

/// Four joints (numbers 0, 3, 7, 200) with parents, mirror indices (the last one past the joints) and
/// rotated bind matrices; palettes of the given joint counts; six materials, one per kind and blend rule;
/// 40 primitives over four vertices.
ModelDesc jointedModel(std::initializer_list<u32> palettes = {2, 2, 1}) {
    ModelDesc d;
    // The arguments are the joint number, parent index, mirror index, offset and length. The
    // numbers are sparse so that number and array index cannot be mixed up unnoticed: number 7
    // sits at index 2. Joints 1 and 2 mirror each other, and mirror index 9 lies past the four
    // joints, which attaching has to turn into 0xFF.
    d.mJoints = {modelJoint(0, 0xFF, 0, {0, 10, 0}, 5), modelJoint(3, 0, 2, {1, 2, 3}, 6),
                 modelJoint(7, 1, 1, {-1, 2, 3}, 7), modelJoint(200, 0, 9, {0, 0, 4}, 8)};
    // Joint 2 has an identity matrix although its offset is (-1, 2, 3). This separates the two
    // sources: the attach test expects mTrans to follow the offset and mWorldMat to follow this
    // matrix.
    d.mLocal = {rotationY(1.5707964f, {0, 10, 0}), rotationX(0.5235988f, {1, 2, 3}), ZeMatrix::identity(),
                rotationY(-0.7853982f, {0, 0, 4})};
    d.mInverse.assign(4, ZeMatrix::identity());
    const u8 numbers[] = {0, 3, 7, 200};
    // The map leads from joint number to array index, so entry 200 holds 3. It has to agree with
    // the order of mJoints above, because getJoint is expected to find joint number 200 at index
    // 3.
    for (u8 j = 0; j < 4; ++j)
        d.mJointMap[numbers[j]] = j;
    // The number of palettes matters to the tests, not the sum of their joint counts: {2, 2, 1}
    // makes a unit take three shader slots and {4} makes it take one.
    for (u32 count : palettes) {
        cModelData::Palette palette = {};
        palette.mJointNum = count;
        // Indices start again at 0 after 3, so a palette with more than four entries still names
        // existing joints.
        for (u32 i = 0; i < count; ++i)
            palette.mJoint[i] = u8(i % 4);
        d.mPalettes.push_back(palette);
    }
    // Texture indices in the records below count from 1, and 0 means no texture: 1 is the alpha
    // texture and 2 is beta. Record 0 uses alpha twice and beta once, record 1 uses each once,
    // which gives the three and two references that the attach test counts.
    d.mTextures = {"tex\\alpha", "tex\\beta"};
    // Flag bits: 0 fog, 1 depth write, 14-21 id, 22-24 environment bias, 30 UV offset.
    d.mMaterials = {
        material(1, 0x3, 2u << 10, 0x02A20225, 0, {1, 1, 0, 0, 0, 2}),
        material(8, 0x2 | 0x5Au << 14 | 7u << 22, 0, 0, 0x140, {2, 0, 0, 0, 0, 1}),
        material(16, 1u << 30, 1u << 22 | 3u << 6 | 4, 0, 0, {}),
        material(32, 0x1, 0, 0x02A20265, 0, {}),
        material(64, 0x3, 0, 0x12345, 0x10, {}),
        material(2, 0x3, 0, 0, 0, {}),
    };
    // Record 1 carries the factors that the attach test reads back. Two of them change form on the
    // way: mNormalMapSign of 1 has to give a normal map flip of false, and mBaseMapAlpha has to
    // arrive as the w of the base map factor while its x stays 1.
    cModelData::Material& factors = d.mMaterials[1];
    factors.mDetailPower = 1.5f;
    factors.mDetailWrap = 20.0f;
    factors.mParallaxFactor[0] = 0.25f;
    factors.mParallaxFactor[1] = 0.5f;
    factors.mFresnelBias = 0.125f;
    factors.mFresnelFactor = 0.75f;
    factors.mSpecularPow = 16.0f;
    factors.mNormalMapSign = 1.0f;
    factors.mAmbientOccBias = 0.3f;
    factors.mEnvMapPower = 2.0f;
    factors.mLightMapFactor[0] = 0.5f;
    factors.mLightMapFactor[1] = 0.25f;
    factors.mLightMapFactor[2] = 2.0f;
    factors.mBaseMapAlpha = 0.6f;
    // Forty primitives need more than one 32-bit word of stream-out bits, so a mistake in word
    // indexing shows. Primitive i carries part number i, which the shape test relies on, and
    // cycles through the six materials and the given palettes.
    for (u32 i = 0; i < 40; ++i) {
        d.mPrimitives.push_back(modelPrimitive(u16(i), u16(i % 6), 0, 4, 0, 3));
        d.mPrimitives.back().mPalette = u8(i % palettes.size());
    }
    d.mVertex[0].assign(4 * 32, 0x11);
    d.mIndices = {0, 1, 2, 3};
    d.mVertexNum = 4;
    d.mSphere[0] = 1.0f;
    d.mSphere[1] = 2.0f;
    d.mSphere[2] = 3.0f;
    d.mSphere[3] = 50.0f;
    // The top bit is set on purpose: the unit has to take over the whole 32-bit word, replacing
    // its own default of 3.
    d.mLightGroup = 0x80000011;
    return d;
}

/// One material and primitive, no joints.
ModelDesc rigidModel() {
    // With no joints there is nothing to pose, so a unit that attaches this model is expected to
    // have no joint array, no stream-out record and no motion work, but still one material.
    ModelDesc d;
    d.mMaterials.push_back(modelMaterial(kTechnique, 0, 2));
    d.mPrimitives.push_back(modelPrimitive(3, 0, 0, 4, 0, 3));
    d.mVertex[0].assign(4 * 32, 0x22);
    d.mIndices = {0, 1, 2, 3};
    return d;
}

/// Six motion slots; slot 2 is empty.
std::vector<motion_file::EntryDesc> sixMotions() {
    std::vector<motion_file::EntryDesc> entries(6);
    // The frame counts differ from slot to slot, so a motion can be recognised by its length: slot
    // 5 has 15 frames.
    for (u32 i = 0; i < 6; ++i)
        entries[i].mFrameNum = 10 + i;
    entries[2].mIsPresent = false;
    return entries;
}

/// A model whose joint-number map the test can damage after the load.
class DamagedModel : public rModel {
public:
    // Writes straight into the loaded table, past any check made while loading. The number has to
    // lie within the map, and the index may be any byte, including one past the joints.
    void setMapEntry(u32 number, u8 index) { mJointMap[number] = index; }
};

/// A unit whose stream-out record the test writes as the stream-out step would.
class StreamOutUnit : public uModel {
public:
    // Gives write access to the record itself, not a copy. It is null until a model with joints is
    // attached, and attaching again or detaching ends the use of an earlier pointer.
    SOInfo* streamOut() { return mpSOInfo; }
};

// Compares bytes, not values, so 0.0 and -0.0 count as different and no rounding is forgiven. That
// suits matrices which are expected to be copied unchanged.
bool sameMatrix(const ZeMatrix& a, const ZeMatrix& b) { return std::memcmp(&a, &b, sizeof(ZeMatrix)) == 0; }

}  // namespace

// Pins the state of a unit that has no model, since the property list, the matrix lookup and the
// bounding sphere have to work in that state too. The second half goes through the published
// properties and checks that their writes land in the same fields the accessors read.
TEST_F(ModelUnitTest, aNewUnitIsDetachedWithItsDefaults) {
    auto unit = std::make_unique<uModel>();
    ZeSphere sphere;
    EXPECT_FALSE(unit->getBoundingSphere(sphere));
    EXPECT_STREQ(unit->getUnitName(), "uModel");
    EXPECT_EQ(unit->getTransMode(), 0x27);
    for (u32 part = 0; part < uModel::kPartMax; ++part)
        ASSERT_TRUE(unit->isPartsDisp(part)) << part;
    EXPECT_EQ(unit->mLightGroup, 3u);
    EXPECT_EQ(unit->mShadowCastGroup, 1u);
    EXPECT_EQ(unit->mShadowRecvGroup, 1u);
    EXPECT_EQ(unit->getShaderSlot(63), 0xFFFFFFFFu);
    // A detached unit points at a shared stand-by map instead of null, so a joint lookup needs no
    // special case for a missing model.
    EXPECT_EQ(unit->getJointMap(), uModel::kNoJointMap);
    EXPECT_EQ(unit->mBasePlane.y, 1.0f);
    EXPECT_EQ(unit->mWaistAdjustCurve.p1, 0.33333f);
    EXPECT_EQ(unit->mWaistAdjustCurve.p2, 0.66666f);
    EXPECT_EQ(unit->mWaistAdjustSpeed, 2.0f);
    EXPECT_EQ(unit->mRotInverseWeight, 1.0f);
    EXPECT_TRUE(unit->mAnkleAdjust && unit->mFootAdjust);
    const uModel::RenderInfo& info = unit->getRenderInfo();
    EXPECT_EQ(info.mRenderMode, 1u);
    EXPECT_EQ(info.mVFCullLevel, 3u);
    EXPECT_EQ(info.mZPrepassDist, 2000);
    EXPECT_EQ(info.mMotionBlurDist, 5000);
    EXPECT_EQ(info.mLOD, -1);
    EXPECT_TRUE(info.mSOEnable);
    EXPECT_EQ(info.mMotionBlurWait, 2u);
    EXPECT_EQ(info.mpOwner, unit.get());
    for (u32 layer = 0; layer < uModel::kMotionMax; ++layer) {
        const uModel::Motion& motion = unit->getMotion(layer);
        // 0xFFFF is the number of a layer with no motion. findMotion returns null for it, as the
        // bank and index test shows.
        EXPECT_EQ(motion.mMotionNo, 0xFFFF);
        EXPECT_EQ(motion.mBlend, 1.0f);
        EXPECT_EQ(motion.mSpeed, 1.0f);
        EXPECT_EQ(motion.mInterCurve.p1, 0.0f);
        EXPECT_EQ(motion.mpWork, nullptr);
    }

    ZePropertyList list;
    unit->registerProperties(list);
    EXPECT_EQ(list.find("mBlendNum")->getU32(), 4u);
    EXPECT_EQ(list.find("mpModelInfo")->getPointer(), nullptr);
    EXPECT_EQ(list.find("mTransparency")->getF32(), 1.0f) << "no materials";
    EXPECT_EQ(list.find("mLightMapScale")->getVector4().x, 1.0f);
    EXPECT_EQ(list.find("PartsDisp")->getCount(), 128u);
    // The events reach further than the list does: PartsDisp publishes 128 elements, but AllOff
    // and AllOn also have to switch part 511.
    list.find("AllOff")->callEvent();
    EXPECT_FALSE(unit->isPartsDisp(0));
    EXPECT_FALSE(unit->isPartsDisp(511));
    list.find("AllOn")->callEvent();
    EXPECT_TRUE(unit->isPartsDisp(511));
    ZeProperty* parts = list.find("PartsDisp");
    // An array property works on the element chosen last, so setIndex has to come before the
    // write. Part 101 is checked as the neighbour that must not change.
    parts->setIndex(100);
    parts->setU8(0);
    EXPECT_FALSE(unit->isPartsDisp(100));
    EXPECT_TRUE(unit->isPartsDisp(101));

    // The field holds the level in its low bits and other flags above them. Writing 1 over 0x303
    // must replace only the level, giving 0x301, and reading through the property must mask the
    // flags off again, giving 1.
    unit->getRenderInfo().mVFCullLevel = 0x303;
    list.find("mVFCullLevel")->setU32(1);
    EXPECT_EQ(unit->getRenderInfo().mVFCullLevel, 0x301u) << "bits 8 and 9 stay";
    EXPECT_EQ(list.find("mVFCullLevel")->getU32(), 1u);

    // The qualified call skips uModel's override and fetches the unit's own coordinate matrix.
    // Number -1 and a number without a joint both have to fall back to this same pointer.
    const ZeMatrix* own = unit->uCoord::getWorldMatrix(-1);
    EXPECT_EQ(unit->getWorldMatrix(-1), own);
    EXPECT_EQ(unit->getWorldMatrix(5), own);
    EXPECT_EQ(unit->getJoint(5), nullptr);
    uModel::Joint joint;
    EXPECT_FALSE(unit->extraQuery(joint, ZeVector3()));
}

// Checks that objects can be made from their class records alone, with the right heap slot and
// alignment. An abstract record has to answer create with null instead of an object.
TEST_F(ModelUnitTest, classRecordsMakeTheirObjectsFromTheirHeaps) {
    EXPECT_STREQ(uModel::Joint::sClassRecord.getName(), "uModel::Joint");
    EXPECT_EQ(uModel::Joint::sClassRecord.getAlignment(), 32u);
    EXPECT_EQ(uModel::Motion::sClassRecord.getAlignment(), 32u);
    EXPECT_EQ(uModel::Joint::sClassRecord.getSlot(), ZeHeapSlot::Unit);
    EXPECT_EQ(uModel::RenderInfo::sClassRecord.getSlot(), ZeHeapSlot::Resource);
    EXPECT_EQ(uModel::sClassRecord.getSlot(), ZeHeapSlot::Unit);
    EXPECT_TRUE(uModel::Constraint::sClassRecord.isAbstract());
    EXPECT_EQ(uModel::Constraint::sClassRecord.create(), nullptr);
    EXPECT_EQ(ZeClassInfo::findById(ZeClassInfo::hashName("uModel::Motion")), &uModel::Motion::sClassRecord);
    // The casts give both entries one pointer type, which a braced list needs before the loop can
    // deduce its element type.
    for (const ZeClassInfo* record : {static_cast<const ZeClassInfo*>(&uModel::Joint::sClassRecord),
                                      static_cast<const ZeClassInfo*>(&uModel::Motion::sClassRecord)}) {
        ZeObject* object = record->create();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % 32, 0u) << record->getName();
        delete object;
    }
    // A RenderInfo made from its record belongs to no unit, unlike the one inside a uModel, which
    // points back at it. Its getters that ask the owner therefore need neutral answers:
    // transparency 1 and UV offset 0.
    auto* info = zeCast<uModel::RenderInfo>(uModel::RenderInfo::sClassRecord.create());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->mpOwner, nullptr);
    EXPECT_EQ(info->mZPrepassDist, 2000);
    EXPECT_EQ(info->getTransparency(), 1.0f) << "no owner";
    EXPECT_EQ(info->getUVOffset(1).x, 0.0f);
    delete info;
}

// Fixes the order, type and attribute word of the published rows. Order is part of the contract,
// since a group row applies to the rows after it and documents are read back through the same
// list.
TEST_F(ModelUnitTest, publishedListsFollowTheirTables) {
    using P = ZeProperty;
    const u16 kResource = kZeResourceRow;
    {
        uModel unit;
        ZePropertyList list;
        unit.registerProperties(list);
        // The base class publishes its rows first, so the comparison starts after them. The Joint
        // and Motion lists further down have no such rows in front and start at 0.
        expectPropertyRows(list, basePropertyCount<uCoord>(),
                           {{"ModelData", P::TypeGroup, 6},
                            {"mpModel", kResource, 0x80},
                            {"mpModelInfo", kResource, 0x83},
                            {"MotionData", P::TypeGroup, 6},
                            {"mpMotionList", kResource, 0xA0},
                            {"", P::TypeGroupEnd, 2},
                            {"Parts", P::TypeGroup, 2},
                            {"AllOn", P::TypeEvent32, 0x0A},
                            {"AllOff", P::TypeEvent32, 0x0A},
                            {"PartsDisp", P::TypeBool, 0xA0},
                            {"Light", P::TypeGroup, 6},
                            {"mLightGroup", P::TypeU32, 0},
                            {"mLightMapScale", P::TypeVector3, 0x80},
                            {"BaseMapFactor", P::TypeVector3, 0x80},
                            {"", P::TypeGroupEnd, 2},
                            {"Shadow", P::TypeGroup, 6},
                            {"mShadowCastGroup", P::TypeU32, 0},
                            {"mShadowRecvGroup", P::TypeU32, 0},
                            {"", P::TypeGroupEnd, 2},
                            {"Render", P::TypeGroup, 6},
                            {"mRenderMode", P::TypeU32, 0},
                            {"mZPrepassDist", P::TypeS32, 0},
                            {"mMotionBlurDist", P::TypeS32, 0},
                            {"mMotionBlurLimite", P::TypeF32, 0},
                            {"mTransparency", P::TypeF32, 0x80},
                            {"mPriorityBias", P::TypeS32, 0},
                            {"mLOD", P::TypeS32, 0},
                            {"mSOEnable", P::TypeBool, 0},
                            {"mVFCullLevel", P::TypeU32, 0x80},
                            {"mUVOffset", P::TypeFloat2, 0xA0},
                            {"mUVScroll", P::TypeVector4, 0x83},
                            {"mShowBoundingBox", P::TypeBool, 0},
                            {"mShowBoundingSphere", P::TypeBool, 0},
                            {"mShowBoundingCapsule", P::TypeBool, 0},
                            {"", P::TypeGroupEnd, 2},
                            {"Motion", P::TypeGroup, 6},
                            {"mMotion", P::TypeClass, 0x20},
                            {"", P::TypeGroupEnd, 2},
                            {"mBlendNum", P::TypeU32, 0x80},
                            {"MotionAdjust", P::TypeGroup, 2},
                            {"mWaistOffset", P::TypeF32, 0},
                            {"mWaistAdjustCurve", P::TypeEaseCurve, 0},
                            {"mWaistAdjustFactor", P::TypeF32, 0},
                            {"mWaistAdjustSpeed", P::TypeF32, 0},
                            {"mWaistAdjust", P::TypeF32, 1},
                            {"mHeelHeight", P::TypeF32, 0},
                            {"mAnkleAdjust", P::TypeBool, 0},
                            {"mFootAdjust", P::TypeBool, 0},
                            {"mBasePlane", P::TypeVector4, 1},
                            {"mRotInverseWeight", P::TypeF32, 0},
                            {"Material", P::TypeGroup, 6},
                            {"mpMaterial", P::TypeClassRef, 0xA3},
                            {"Joint", P::TypeGroup, 6},
                            {"mJoint", P::TypeClass, 0xA2},
                            {"", P::TypeGroupEnd, 2},
                            {"mShowJointIndex", P::TypeBool, 0},
                            {"mShowJointNo", P::TypeBool, 0},
                            {"mShape", P::TypeClass, 0}});
        EXPECT_EQ(list.find("mpMotionList")->getCount(), 16u);
        EXPECT_EQ(list.find("mMotion")->getCount(), 8u);
    }
    {
        uModel::Joint joint;
        ZePropertyList list;
        joint.registerProperties(list);
        expectPropertyRows(list, 0,
                           {{"State", P::TypeGroup, 6},
                            {"mAttr", P::TypeU32, 0x82},
                            {"mParent", P::TypeU32, 0x82},
                            {"mSymmetry", P::TypeU32, 0x82},
                            {"mType", P::TypeU32, 0x82},
                            {"mNo", P::TypeU32, 0x83},
                            {"mLength", P::TypeF32, 2},
                            {"mOffset", P::TypeFloat3, 2},
                            {"Constraint", P::TypeGroup, 6},
                            {"mpConstraint", P::TypeClassRef, 0},
                            {"Coord", P::TypeGroup, 6},
                            {"WorldMat", P::TypeMatrix44, 0x82},
                            {"mQuat", P::TypeQuaternion, 0},
                            {"mScale", P::TypeVector3, 0},
                            {"mTrans", P::TypeVector3, 0}});
    }
    uModel::Motion motion;
    ZePropertyList list;
    motion.registerProperties(list);
    expectPropertyRows(list, 0, {{"Param", P::TypeGroup, 6},
                                 {"mMotionNo", P::TypeU32, 0x80},
                                 {"mMotionNoHex", P::TypeU32, 0x82},
                                 {"mFrame", P::TypeF32, 0x80},
                                 {"mFrameMax", P::TypeF32, 1},
                                 {"mSpeed", P::TypeF32, 0},
                                 {"mBlend", P::TypeF32, 0},
                                 {"mInterCount", P::TypeF32, 1},
                                 {"mInterFrame", P::TypeF32, 0},
                                 {"mLoopFrame", P::TypeF32, 0},
                                 {"mState", P::TypeU16, 3},
                                 {"mAttr", P::TypeU16, 0},
                                 {"mSequence", P::TypeU32, 0x20},
                                 {"mPrevSequence", P::TypeU32, 0x20},
                                 {"mInterCurve", P::TypeEaseCurve, 0},
                                 {"Null", P::TypeGroup, 2},
                                 {"mPrevTrans", P::TypeVector3, 1},
                                 {"mPrevQuat", P::TypeQuaternion, 1},
                                 {"mBaseTrans", P::TypeVector3, 1},
                                 {"mBaseQuat", P::TypeQuaternion, 1}});
    // The blend length has to be set before the motion number, because writing the number copies
    // mInterFrame into mInterCount. Here 12 goes in first, so writing 0x0203 starts a 12-frame
    // blend and marks the layer for a restart.
    motion.mInterFrame = 12.0f;
    list.find("mMotionNo")->setU32(0x0203);
    EXPECT_EQ(motion.mMotionNo, 0x0203);
    EXPECT_EQ(motion.mInterCount, 12.0f);
    EXPECT_EQ(motion.mState, uModel::Motion::StateRestart);
    EXPECT_EQ(list.find("mMotionNoHex")->getU32(), 0x0203u);
}

// Follows one attach from end to end: joints, stream-out record, motion layers and materials are
// compared with the description they came from. At the end the unit is destroyed and the counts
// taken before the attach must be back.
TEST_F(ModelUnitTest, attachingBuildsJointsRecordsAndMaterialsFromTheModel) {
    writeTexture("tex\\alpha", 0x40);
    writeTexture("tex\\beta", 0x80);
    const ModelDesc desc = jointedModel();
    rModel* model = loadModel("chara\\hero", desc);
    ASSERT_NE(model, nullptr);
    // Taken after the model is loaded but before a unit exists, so the later differences count
    // only the references that the unit's materials hold.
    const s32 alpha = refCount<rTexture>("tex\\alpha");
    const s32 beta = refCount<rTexture>("tex\\beta");

    auto unit = std::make_unique<uModel>();
    // Set before attaching, because the blend count decides how many layers get work memory and a
    // restart mark: layers 0 to 2 here. Layer 5 lies past it, so its cleared state has to survive
    // the attach.
    unit->setBlendNum(3);
    unit->getMotion(5).mState = 0;
    unit->setModel(model);
    // One reference belongs to the test and one to the unit.
    EXPECT_EQ(model->getRefCount(), 2);
    EXPECT_STREQ(unit->getUnitName(), "hero");
    EXPECT_EQ(unit->mLightGroup, 0x80000011u);
    ZeSphere sphere;
    ASSERT_TRUE(unit->getBoundingSphere(sphere));
    EXPECT_EQ(sphere.y, 2.0f);
    EXPECT_EQ(sphere.r, 50.0f);
    EXPECT_EQ(unit->getJointMap(), model->getJointMap());

    ASSERT_EQ(unit->getJointNum(), 4u);
    const u8 symmetry[] = {0, 2, 1, 0xFF};
    for (u32 j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        const uModel::Joint& joint = unit->getJoints()[j];
        EXPECT_EQ(reinterpret_cast<uintptr_t>(&joint) % 32, 0u);
        EXPECT_EQ(joint.mNo, desc.mJoints[j].mNo);
        EXPECT_EQ(joint.mParent, desc.mJoints[j].mParent);
        EXPECT_EQ(joint.mSymmetry, symmetry[j]) << "a mirror index past the joints names none";
        EXPECT_EQ(joint.mAttr, 0);
        EXPECT_EQ(joint.mType, 0);
        EXPECT_EQ(joint.mLength, desc.mJoints[j].mLength);
        EXPECT_EQ(joint.mOffset.x, desc.mJoints[j].mOffset[0]);
        EXPECT_EQ(joint.mTrans.z, desc.mJoints[j].mOffset[2]);
        EXPECT_EQ(joint.mScale.x, 1.0f);
        EXPECT_EQ(joint.mpConstraint, nullptr);
        // Directly after attaching, the world matrix is still the plain bind matrix. Joint 1 has
        // joint 0 as its parent, yet the parent's turn and offset are not yet multiplied in.
        EXPECT_TRUE(sameMatrix(joint.mWorldMat, desc.mLocal[j]));
        // Exact comparison works because the expected value runs through the same conversion on
        // the same matrix. The sine check after the loop is independent of that function and so
        // catches an error inside it.
        const ZeQuaternion q = matrixToQuat(desc.mLocal[j]);
        EXPECT_EQ(joint.mQuat.x, q.x);
        EXPECT_EQ(joint.mQuat.w, q.w);
        EXPECT_EQ(unit->getJoint(desc.mJoints[j].mNo), &joint);
        EXPECT_EQ(unit->getWorldMatrix(desc.mJoints[j].mNo), &joint.mWorldMat);
    }
    EXPECT_NEAR(unit->getJoints()[0].mQuat.y, std::sin(0.7853982f), 1e-6f);

    const uModel::SOInfo* so = unit->getSOInfo();
    ASSERT_NE(so, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(so) % 32, 0u);
    // The record, its bit words and its offsets share one block, in this order. The pointers lead
    // into that block, so they are not separate allocations.
    EXPECT_EQ(reinterpret_cast<const u8*>(so->mpBits),
              reinterpret_cast<const u8*>(so) + sizeof(uModel::SOInfo));
    EXPECT_EQ(so->mpOffsets, so->mpBits + 2) << "(40 + 31) / 32 bit words";
    // Two bit words plus one offset for each of the 40 primitives make 42 words, which is why the
    // index runs on past the bits into the offsets. A fresh record marks no primitive as streamed
    // out.
    for (u32 i = 0; i < 42; ++i)
        EXPECT_EQ(so->mpBits[i], 0u);

    for (u32 layer = 0; layer < uModel::kMotionMax; ++layer) {
        SCOPED_TRACE(layer);
        const uModel::Motion& motion = unit->getMotion(layer);
        EXPECT_EQ((motion.mState & uModel::Motion::StateRestart) != 0, layer < 3);
        EXPECT_EQ(motion.mpWork != nullptr, layer < 3);
    }
    // One slot and one object block for each of the three palettes, however many joints a palette
    // holds.
    EXPECT_EQ(unit->getShaderSlotNum(), 3u);
    EXPECT_EQ(objectBlocks(), 3u);

    // The materials: one standard material per record by the build rules.
    struct Expected {
        u32 mType, mBlend, mBlendCode, mDepthCode;
        bool mFog, mUVOffset;
    };
    // The rows follow the material order of jointedModel, whose kinds 1, 8, 16, 32, 64 and 2
    // become types 16, 2, 1, 4, 8 and 1. Only record 3 keeps its own blend word; the words in
    // records 0 and 4 are replaced. The depth-write flag adds 2 to the depth code, as records 0
    // and 2 show. In records 1 and 4 the alpha reference is added times 2048, and 0x140 counts as
    // 0x40.
    const Expected expected[] = {
        {16, 1, 0x01220122, 0x27D042A3, true, false},
        {2, 0, 0x01220122, 0x27D002A5 + 0x40 * 2048 + 2, false, false},
        {1, 0, 0x01220122, 0x27D042A1, false, true},
        {4, 2, 0x02A20265, 0x27D042A5, true, false},
        {8, 0, 0x02A20625, 0x27D002A5 + 0x10 * 2048 + 2, true, false},
        {1, 0, 0x01220122, 0x27D042A3, true, false},
    };
    ASSERT_EQ(unit->getMaterialNum(), 6u);
    for (u32 i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto* m = zeCast<cMaterialStandard>(unit->getMaterial(i));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getRefCount(), 1);
        EXPECT_EQ(m->getType(), expected[i].mType);
        EXPECT_EQ(m->getBlend(), expected[i].mBlend);
        EXPECT_EQ(m->getBlendState(), expected[i].mBlendCode);
        EXPECT_EQ(m->getDepthState(), expected[i].mDepthCode);
        EXPECT_EQ(m->getFog(), expected[i].mFog);
        EXPECT_EQ(m->isUVOffset(), expected[i].mUVOffset);
        EXPECT_EQ(m->getPipeline(), model->getMaterials()[i].mPipeline);
        EXPECT_EQ(m->getTechnique(), s32(tCvMaterialStandard));
    }
    const auto* first = zeCast<cMaterialStandard>(unit->getMaterial(0));
    // The lookups hold a reference of their own, so both are released before the texture counts
    // are compared. Without that, each count would be one too high.
    rTexture* alphaTexture = find<rTexture>("tex\\alpha");
    rTexture* betaTexture = find<rTexture>("tex\\beta");
    EXPECT_EQ(first->getBaseMap(), alphaTexture);
    EXPECT_EQ(first->getMap(cMaterialStandard::MapNormal), alphaTexture);
    EXPECT_EQ(first->getMap(cMaterialStandard::MapDetail), betaTexture) << "pipeline digit d is 2";
    EXPECT_EQ(first->getMap(cMaterialStandard::MapAdditional), nullptr);
    const auto* second = zeCast<cMaterialStandard>(unit->getMaterial(1));
    EXPECT_EQ(second->getBaseMap(), betaTexture);
    // The sixth texture index has two possible targets. In record 0 the pipeline digit is 2 and
    // the texture becomes the detail map; record 1 has a pipeline word of 0 and it becomes the
    // additional map.
    EXPECT_EQ(second->getMap(cMaterialStandard::MapAdditional), alphaTexture);
    EXPECT_EQ(second->getMap(cMaterialStandard::MapDetail), nullptr);
    alphaTexture->release();
    betaTexture->release();
    EXPECT_EQ(refCount<rTexture>("tex\\alpha"), alpha + 3) << "one reference per use";
    EXPECT_EQ(refCount<rTexture>("tex\\beta"), beta + 2);

    EXPECT_EQ(second->getID(), 0x5Au);
    // The record says 0x140, and only its low eight bits arrive.
    EXPECT_EQ(second->getAlphaRef(), 0x40u);
    EXPECT_EQ(second->getEnvMapBias(), 7u);
    const f32 defaultLevels = f32(mpShader->getSysTexture(3)->getTexture()->getLevelCount());
    EXPECT_EQ(second->getEnvMapLod(), defaultLevels + 1.0f) << "the default cube's levels + 7 - 6";
    EXPECT_EQ(second->getDetailPower(), 1.5f);
    EXPECT_EQ(second->getDetailWrap(), 20.0f);
    EXPECT_EQ(second->getParallaxFactor().y, 0.5f);
    EXPECT_EQ(second->getFresnelBias(), 0.125f);
    EXPECT_EQ(second->getFresnelFactor(), 0.75f);
    EXPECT_EQ(second->getSpecularPow(), 16.0f);
    EXPECT_FALSE(second->getNormalMapFlip());
    EXPECT_TRUE(first->getNormalMapFlip());
    EXPECT_EQ(second->getAmbientOccBias(), 0.3f);
    EXPECT_EQ(second->getEnvMapPower(), 2.0f);
    EXPECT_EQ(second->getLightMapFactor().z, 2.0f);
    EXPECT_EQ(second->getBaseMapFactor().w, 0.6f);
    EXPECT_EQ(second->getBaseMapFactor().x, 1.0f);

    ZePropertyList list;
    unit->registerProperties(list);
    EXPECT_EQ(list.find("mpModelInfo")->getPointer(), nullptr) << "also with a model";
    EXPECT_EQ(list.find("mpModel")->getPointer(), model);
    EXPECT_EQ(list.find("mJoint")->getCount(), 4u);
    EXPECT_EQ(list.find("mpMaterial")->getCount(), 6u);

    // The unit goes first, while the test still holds the model, so the counts can be read after
    // everything the unit took has been given back.
    unit.reset();
    EXPECT_EQ(model->getRefCount(), 1);
    EXPECT_EQ(refCount<rTexture>("tex\\alpha"), alpha);
    EXPECT_EQ(refCount<rTexture>("tex\\beta"), beta);
    EXPECT_EQ(objectBlocks(), 0u);
    model->release();
}

// Changes models on a living unit and counts what remains each time. Motion lists belong to the
// unit and not to the model, so they stay attached throughout.
TEST_F(ModelUnitTest, reattachingReleasesWhatTheLastModelMade) {
    rModel* three = loadModel("model\\three", jointedModel({2, 2, 1}));
    rModel* one = loadModel("model\\one", jointedModel({4}));
    rMotionList* list = loadMotionList("motion\\list", sixMotions());
    ASSERT_TRUE(three && one && list);
    {
        uModel unit;
        unit.setMotionList(list, 0);
        // The same list in the first and the last bank counts twice: two references for the banks
        // and one for the test make 3.
        unit.setMotionList(list, 15);
        EXPECT_EQ(list->getRefCount(), 3);
        unit.setModel(three);
        EXPECT_EQ(objectBlocks(), 3u);
        // The three blocks of the first model have to be returned, not just added to. A leak would
        // leave four.
        unit.setModel(one);
        EXPECT_EQ(objectBlocks(), 1u) << "exactly one span stays taken";
        EXPECT_EQ(unit.getShaderSlotNum(), 1u);
        EXPECT_EQ(three->getRefCount(), 1);
        EXPECT_EQ(one->getRefCount(), 2);

        // The unit holding the only reference attaches the same model again.
        one->release();
        unit.setModel(one);
        EXPECT_EQ(unit.getModel(), one);
        EXPECT_EQ(one->getRefCount(), 1);
        EXPECT_EQ(unit.getJointNum(), 4u);
        // Takes back the test's own reference. Without it, detaching below would destroy the
        // model, and the later count and release would use a dead object.
        one->addRef();

        unit.setModel(nullptr);
        EXPECT_EQ(unit.getModel(), nullptr);
        EXPECT_EQ(unit.getJointNum(), 0u);
        EXPECT_EQ(unit.getJoints(), nullptr);
        EXPECT_EQ(unit.getSOInfo(), nullptr);
        EXPECT_EQ(unit.getMaterialNum(), 0u);
        EXPECT_EQ(unit.getJointMap(), uModel::kNoJointMap);
        EXPECT_EQ(objectBlocks(), 0u);
        EXPECT_EQ(unit.getMotion(0).mpWork, nullptr);
        // Attaches once more so that the end of the scope shows the destructor, not only
        // setModel(nullptr), returning the model, the lists and the object blocks.
        unit.setModel(three);
    }
    EXPECT_EQ(three->getRefCount(), 1);
    EXPECT_EQ(one->getRefCount(), 1);
    EXPECT_EQ(list->getRefCount(), 1);
    EXPECT_EQ(objectBlocks(), 0u);
    three->release();
    one->release();
    list->release();
}

// Makes the joint allocation fail in the middle of an attach. The unit must then look as if
// nothing had been attached, with the model's reference dropped and no memory kept.
TEST_F(ModelUnitTest, aJointArrayThatDoesNotFitLeavesTheUnitDetached) {
    ModelDesc desc;
    // A hundred joints cannot fit in the 0x2000 bytes used below. That leaves under 82 bytes a
    // joint, while one needs a 64-byte matrix and a quaternion, which make 80, plus its scale and
    // translation.
    for (u32 j = 0; j < 100; ++j) {
        desc.mJoints.push_back(modelJoint(u8(j), 0xFF, 0xFF, {}, 1.0f));
        desc.mLocal.push_back(ZeMatrix::identity());
        desc.mInverse.push_back(ZeMatrix::identity());
        desc.mJointMap[j] = u8(j);
    }
    desc.mPalettes.push_back({1, {0}});
    desc.mMaterials.push_back(modelMaterial(kTechnique, 0, 0));
    desc.mPrimitives.push_back(modelPrimitive(0, 0, 0, 4, 0, 3));
    desc.mVertex[0].assign(4 * 32, 0);
    desc.mIndices = {0, 1, 2, 3};
    rModel* model = loadModel("model\\large", desc);
    ASSERT_NE(model, nullptr);
    // Created before the slot is switched, so the unit does not come out of the small heap and a
    // used size of 0 there speaks for the attach alone.
    auto unit = std::make_unique<uModel>();
    ZeHeapAllocator small("Unit", 3, 0x2000);
    ZeAllocator* saved = zeGetSlot(ZeHeapSlot::Unit);
    zeSetSlot(ZeHeapSlot::Unit, &small);
    unit->setModel(model);
    // The usual heap returns before the checks, so nothing they allocate can disturb the small
    // heap's used size.
    zeSetSlot(ZeHeapSlot::Unit, saved);
    EXPECT_EQ(unit->getModel(), nullptr);
    EXPECT_EQ(model->getRefCount(), 1);
    EXPECT_EQ(unit->getJointMap(), uModel::kNoJointMap);
    EXPECT_EQ(unit->getJointNum(), 0u);
    EXPECT_EQ(small.getUsedSize(), 0u);
    // The unit was declared before the small heap and would otherwise outlive it at the end of the
    // test.
    unit.reset();
    model->release();
}

// A motion number holds the bank in its high byte and the index in its low byte: 0x0105 is index 5
// of bank 1. A missing bank, a missing entry and an empty slot all have to give null.
TEST_F(ModelUnitTest, motionsAreFoundByBankAndIndex) {
    rMotionList* list = loadMotionList("motion\\list", sixMotions());
    ASSERT_NE(list, nullptr);
    uModel unit;
    unit.setMotionList(list, 1);
    struct Case {
        u32 mNumber;
        const rMotionList::Motion* mpMotion;
    };
    const Case cases[] = {
        {0x0105, list->getMotion(5)},
        {0x0100, list->getMotion(0)},
        {0xFFFF, nullptr},
        {0x0102, nullptr},  // an empty slot
        {0x0106, nullptr},  // past the list
        {0x0305, nullptr},  // an empty bank
    };
    for (const Case& c : cases)
        EXPECT_EQ(unit.findMotion(c.mNumber), c.mpMotion) << std::hex << c.mNumber;
    ASSERT_NE(unit.findMotion(0x0105), nullptr);
    EXPECT_EQ(unit.findMotion(0x0105)->getFrameNum(), 15u);

    // Both states are cleared so that a restart mark can only come from the call below. With the
    // default blend count of 4, removing a list has to restart layer 0 and leave layer 4 alone.
    unit.getMotion(0).mState = 0;
    unit.getMotion(4).mState = 0;
    unit.setMotionList(nullptr, 1);
    EXPECT_EQ(unit.getMotionList(1), nullptr);
    EXPECT_EQ(list->getRefCount(), 1);
    EXPECT_EQ(unit.getMotion(0).mState, uModel::Motion::StateRestart);
    EXPECT_EQ(unit.getMotion(4).mState, 0) << "layers past the blend count";
    list->release();
}

// Feeds values just past the ends of the unit's tables. Each must be ignored, clamped or answered
// with a fallback, and the tables have to stay consistent while models change.
TEST_F(ModelUnitTest, guardsKeepTheUnitsTablesWhole) {
    rMotionList* list = loadMotionList("motion\\list", sixMotions());
    rModel* plain = loadModel("model\\plain", rigidModel());
    ASSERT_TRUE(list && plain);
    uModel unit;
    unit.setMotionList(list, 16);
    EXPECT_EQ(list->getRefCount(), 1) << "bank 16 changes nothing";
    for (u32 bank = 0; bank < 16; ++bank)
        EXPECT_EQ(unit.getMotionList(bank), nullptr);

    // There are eight motion layers, so 9 is clamped to 8.
    unit.setBlendNum(9);
    EXPECT_EQ(unit.getBlendNum(), 8u);
    unit.setBlendNum(2);
    EXPECT_EQ(unit.getMotion(0).mpWork, nullptr) << "a detached unit only stores the count";

    unit.setModel(plain);
    EXPECT_EQ(unit.getJoints(), nullptr) << "no joints, no joint array";
    EXPECT_EQ(unit.getSOInfo(), nullptr);
    EXPECT_EQ(unit.getMaterialNum(), 1u);
    // The model is attached but has no joints, so raising the count still gives the layers no work
    // memory.
    unit.setBlendNum(6);
    EXPECT_EQ(unit.getBlendNum(), 6u);
    EXPECT_EQ(unit.getMotion(5).mpWork, nullptr);

    // A joint-number map entry past the joints names no joint.
    auto* damaged = new DamagedModel();
    damaged->setPath("model\\damaged");
    ASSERT_TRUE(loadBytes(*damaged, buildModel(jointedModel())));
    // Index 4 is the first one past joints 0 to 3 and catches an off-by-one check, while 0xFE is
    // far outside. The map is damaged before attaching, and the lookups still have to test each
    // index they read from it.
    damaged->setMapEntry(9, 4);
    damaged->setMapEntry(10, 0xFE);
    unit.setModel(damaged);
    EXPECT_EQ(unit.getJoint(9), nullptr);
    EXPECT_EQ(unit.getJoint(10), nullptr);
    EXPECT_EQ(unit.getWorldMatrix(9), unit.uCoord::getWorldMatrix(-1));
    // 3 + 256 is 0x103, and its low byte is 3, the number of the joint at index 1.
    EXPECT_EQ(unit.getJoint(3 + 256), &unit.getJoints()[1]) << "the low 8 bits name the joint";
    // The unit was attached with a count of 6, so this is the shrinking case: layers 3 to 5 have
    // to give up their work memory and layers 0 to 2 must still have theirs.
    unit.setBlendNum(3);
    for (u32 layer = 0; layer < 8; ++layer)
        EXPECT_EQ(unit.getMotion(layer).mpWork != nullptr, layer < 3) << layer;
    unit.setModel(nullptr);
    damaged->release();
    list->release();
    plain->release();
}

// Writes a unit out and reads it into a fresh one, in both document forms. The copy has to end up
// with the same resource pointers, not with second copies of the resources.
TEST_F(ModelUnitTest, unitsReadBackFromObjectDocumentsAttachTheSameResources) {
    writeTexture("tex\\alpha", 0x40);
    writeTexture("tex\\beta", 0x80);
    rModel* model = loadModel("chara\\hero", jointedModel());
    rMotionList* walk = loadMotionList("motion\\walk", sixMotions());
    rMotionList* run = loadMotionList("motion\\run", sixMotions());
    ASSERT_TRUE(model && walk && run);
    uModel source;
    source.setModel(model);
    source.setMotionList(walk, 0);
    source.setMotionList(run, 3);
    source.setPartsDisp(5, false);
    source.setPartsDisp(100, false);
    source.getRenderInfo().mRenderMode = 5;
    source.getRenderInfo().mZPrepassDist = 123;
    source.getRenderInfo().mLOD = 2;
    source.getRenderInfo().setVFCullLevel(1);
    source.mShadowCastGroup = 6;
    // Set after the model on purpose, since attaching replaces the light group with the model's
    // 0x80000011. The copy can only show 9 if its model is attached before the light group is
    // read, which the order of the published rows provides.
    source.mLightGroup = 9;

    for (bool isBinary : {false, true}) {
        SCOPED_TRACE(isBinary ? "binary" : "XML");
        uModel copy;
        // roundTrip can fail fatally inside itself, which only returns from the helper. The
        // wrapper stops this test as well, so the checks below never run on a half-read copy.
        ASSERT_NO_FATAL_FAILURE(roundTrip(source, copy, "Unit", isBinary));
        EXPECT_EQ(copy.getModel(), model);
        EXPECT_EQ(copy.getJointNum(), 4u);
        EXPECT_EQ(copy.getMotionList(0), walk);
        EXPECT_EQ(copy.getMotionList(3), run);
        EXPECT_EQ(copy.getMotionList(1), nullptr);
        EXPECT_FALSE(copy.isPartsDisp(5));
        EXPECT_FALSE(copy.isPartsDisp(100));
        EXPECT_TRUE(copy.isPartsDisp(6));
        EXPECT_EQ(copy.getRenderInfo().mRenderMode, 5u);
        EXPECT_EQ(copy.getRenderInfo().mZPrepassDist, 123);
        EXPECT_EQ(copy.getRenderInfo().mLOD, 2);
        EXPECT_EQ(copy.getRenderInfo().getVFCullLevel(), 1u);
        EXPECT_EQ(copy.mShadowCastGroup, 6u);
        EXPECT_EQ(copy.mLightGroup, 9u);
    }
    // Both copies went out of scope in the loop, so once the source lets go the test holds the
    // only references.
    source.setModel(nullptr);
    source.setMotionList(nullptr, 0);
    source.setMotionList(nullptr, 3);
    EXPECT_EQ(model->getRefCount(), 1);
    EXPECT_EQ(walk->getRefCount(), 1);
    model->release();
    walk->release();
    run->release();
}

// Some unit properties stand for a value that lives in the materials. These writes have to reach
// the materials concerned, and a read has to return what was written.
TEST_F(ModelUnitTest, materialWideAccessorsReachEveryMaterial) {
    rModel* model = loadModel("chara\\hero", jointedModel());
    ASSERT_NE(model, nullptr);
    uModel unit;
    unit.setModel(model);
    ZePropertyList list;
    unit.registerProperties(list);
    list.find("mTransparency")->setF32(0.5f);
    for (u32 i = 0; i < unit.getMaterialNum(); ++i)
        EXPECT_EQ(unit.getMaterial(i)->getTransparency(), 0.5f);
    EXPECT_EQ(list.find("mTransparency")->getF32(), 0.5f);

    // Only material 2 has the UV-offset flag.
    ZeProperty* uv = list.find("mUVOffset");
    uv->setIndex(2);
    // Only x and y are used. Materials without the flag ignore the write, so material 1 keeps 0,
    // while the property reads back from the flagged material 2.
    uv->setVector4(ZeVector4(0.25f, 0.75f, 0.0f, 0.0f));
    const auto* flagged = zeCast<cMaterialStandard>(unit.getMaterial(2));
    EXPECT_EQ(flagged->getUVOffset(2).y, 0.75f);
    EXPECT_EQ(zeCast<cMaterialStandard>(unit.getMaterial(1))->getUVOffset(2).y, 0.0f);
    EXPECT_EQ(uv->getVector4().x, 0.25f);
    // The scroll property is UV offset 1 under another name. It has room for four values but
    // carries two, so the 7 in z is dropped and reads as 0.
    list.find("mUVScroll")->setVector4(ZeVector4(0.5f, 0.125f, 7.0f, 7.0f));
    EXPECT_EQ(flagged->getUVOffset(1).x, 0.5f);
    const ZeVector4 scroll = list.find("mUVScroll")->getVector4();
    EXPECT_EQ(scroll.y, 0.125f);
    EXPECT_EQ(scroll.z, 0.0f);

    list.find("mLightMapScale")->setVector4(ZeVector4(2.0f, 3.0f, 4.0f, 0.0f));
    EXPECT_EQ(zeCast<cMaterialStandard>(unit.getMaterial(5))->getLightMapScale().y, 3.0f);
    EXPECT_EQ(unit.getLightMapScale().z, 4.0f);
    // The 9 in w must not arrive: w holds the alpha that came from the record, 0.6 for material 1.
    list.find("BaseMapFactor")->setVector4(ZeVector4(0.5f, 0.5f, 0.5f, 9.0f));
    EXPECT_EQ(unit.getMaterial(1)->getBaseMapFactor().x, 0.5f);
    EXPECT_EQ(unit.getMaterial(1)->getBaseMapFactor().w, 0.6f) << "w is kept";
    EXPECT_EQ(unit.getBaseMapFactor().y, 0.5f);

    // A material written into an element swaps references.
    ZeProperty* materials = list.find("mpMaterial");
    cMaterial* replacement = new cMaterialStandard();
    cMaterial* old = unit.getMaterial(3);
    // Keeps the replaced material alive for the count below. It has two references before the swap
    // and one after it, once the unit has dropped its own.
    old->addRef();
    materials->setIndex(3);
    materials->setObject(replacement);
    EXPECT_EQ(unit.getMaterial(3), replacement);
    EXPECT_EQ(replacement->getRefCount(), 2);
    EXPECT_EQ(old->getRefCount(), 1);
    // The index set above still applies, so this writes element 3 again with the object it already
    // holds. The count must neither grow nor fall.
    materials->setObject(replacement);
    EXPECT_EQ(replacement->getRefCount(), 2) << "the same material changes nothing";
    old->release();
    replacement->release();
    list.find("mJoint")->setIndex(1);
    EXPECT_EQ(list.find("mJoint")->getObject(), &unit.getJoints()[1]);
    unit.setModel(nullptr);
    model->release();
}

// With no shape attached, both samplers still need a valid texture for the draw. The current and
// previous slots take the same default, so there is no difference between them.
TEST_F(ModelUnitTest, withoutAShapeBothShapeSamplersTakeTheDefaultTexture) {
    rModel* model = loadModel("chara\\hero", jointedModel());
    ASSERT_NE(model, nullptr);
    uModel unit;
    unit.setModel(model);
    // The command memory has to outlive the context that records into it, so it is declared first.
    // The shape test uses the same setup.
    std::vector<u8> memory(0x4000);
    cTrans trans;
    trans.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0, nullptr,
                           nullptr, 0, 0);
    trans.resetScene(2, 0);
    const uintptr_t sizeBefore = trans.getSlot(gCvShapeMapSizeInv);
    unit.bindShapeTextures(0, &trans);
    const auto view = reinterpret_cast<uintptr_t>(mpShader->getSysTexture(2)->getTexture()->getView());
    EXPECT_NE(view, 0u);
    EXPECT_EQ(trans.getSlot(CvSamplerShapeMap), view);
    EXPECT_EQ(trans.getSlot(CvSamplerPrevShapeMap), view);
    EXPECT_EQ(trans.getSlot(gCvShapeMapSizeInv), sizeBefore) << "nothing else is written";
    unit.setModel(nullptr);
    model->release();
}

// Walks through the ways a part can be bound: with a target but no previous texture, again with
// nothing changed, without a target, and with a previous texture from double buffering.
TEST_F(ModelUnitTest, shapePartsBindTheirTargetTexturesAndTheirSize) {
    rModel* model = loadModel("chara\\hero", jointedModel());
    ShapeDesc desc;
    // The two targets differ in width and height, so the size constant tells which one was bound.
    desc.addTarget(0, 8, 4, 1, 0);
    desc.addKey(0, DXGI_FORMAT_R32G32B32A32_FLOAT, floatTexels(std::vector<f32>(4 * 8 * 4, 1.0f)));
    desc.addTarget(1, 16, 2, 1, 1);
    desc.addKey(1, DXGI_FORMAT_R32G32B32A32_FLOAT, floatTexels(std::vector<f32>(4 * 16 * 2, 2.0f)));
    auto* shape = new rShape();
    ASSERT_TRUE(model && loadBytes(*shape, buildShape(desc)));
    uModel unit;
    unit.setModel(model);
    unit.getShape().setShape(shape);
    std::vector<u8> memory(0x4000);
    cTrans trans;
    trans.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0, nullptr,
                           nullptr, 0, 0);
    trans.resetScene(2, 0);
    auto view = [](const cTrans::TextureBase* texture) {
        return reinterpret_cast<uintptr_t>(texture->getView());
    };
    // The slot holds the address of the constant, not the constant itself. It is read anew on each
    // call because a bind may point the slot somewhere else.
    auto size = [&] { return *reinterpret_cast<const ZeVector4*>(trans.getSlot(gCvShapeMapSizeInv)); };

    // Primitive p shows part p; parts 0 and 1 have targets.
    unit.bindShapeTextures(1, &trans);
    cTrans::Texture* second = unit.getShape().getShapeMap(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(trans.getSlot(CvSamplerShapeMap), view(second));
    EXPECT_EQ(trans.getSlot(CvSamplerPrevShapeMap), view(second)) << "no previous texture: the current one";
    // The constant holds 1 / (width - 1) and 1 / (height - 1). The 16 by 2 target gives 1/15 and
    // 1/1; the 8 by 4 target at the end gives 1/7 and 1/3.
    EXPECT_FLOAT_EQ(size().x, 1.0f / 15.0f);
    EXPECT_FLOAT_EQ(size().y, 1.0f);
    EXPECT_EQ(size().z, 1.0f);
    EXPECT_EQ(second->getUseMark(cTrans::getRecordIndex()), 1u);
    const u32 used = trans.getUsed();
    unit.bindShapeTextures(1, &trans);
    EXPECT_EQ(trans.getUsed(), used) << "an equal size is not written again";

    unit.bindShapeTextures(5, &trans);
    const cTrans::TextureBase* fallback = mpShader->getSysTexture(2)->getTexture();
    EXPECT_EQ(trans.getSlot(CvSamplerShapeMap), view(fallback)) << "a part without a target";
    EXPECT_EQ(trans.getSlot(CvSamplerPrevShapeMap), view(fallback));
    // The default's own size is written here, unlike in the test without a shape, where the
    // constant stays untouched. It would otherwise still describe the 16 by 2 target bound before.
    EXPECT_FLOAT_EQ(size().x, 1.0f / f32(fallback->getWidth() - 1));

    // A previous texture exists only with double buffering and after an update, so both have to
    // come before the bind that expects two different views.
    unit.getShape().setAttr(cShape::AttrDoubleBuffer);
    unit.getShape().update(1.0f);
    unit.bindShapeTextures(0, &trans);
    cTrans::Texture* previous = unit.getShape().getPrevShapeMap(0);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(trans.getSlot(CvSamplerShapeMap), view(unit.getShape().getShapeMap(0)));
    EXPECT_EQ(trans.getSlot(CvSamplerPrevShapeMap), view(previous));
    EXPECT_FLOAT_EQ(size().x, 1.0f / 7.0f);
    EXPECT_FLOAT_EQ(size().y, 1.0f / 3.0f);
    unit.getShape().setShape(nullptr);
    unit.setModel(nullptr);
    shape->release();
    model->release();
}

// The counters are kept by the context's index, so contexts do not share an entry. Two calls with
// masks 1 and 4 leave 5 in the mask and 2 in the count of entry 5, and entry 0 stays at 0.
TEST_F(ModelUnitTest, drawsAreCountedPerRenderContext) {
    rModel* model = loadModel("chara\\hero", jointedModel());
    ASSERT_NE(model, nullptr);
    uModel unit;
    unit.setModel(model);
    cTrans trans;
    trans.setIndex(5);
    unit.countDraw(&trans, 1);
    unit.countDraw(&trans, 4);
    EXPECT_EQ(unit.getSOInfo()->mLodMask[5], 5u);
    EXPECT_EQ(unit.getSOInfo()->mDrawNum[5], 2u);
    EXPECT_EQ(unit.getSOInfo()->mDrawNum[0], 0u);
    unit.setModel(nullptr);
    model->release();
}

// Data counts as valid only if several conditions hold together: a record exists, the primitive is
// in range and marked, stream-out is enabled and the stamp matches the current frame. The test
// breaks them one at a time.
TEST_F(ModelUnitTest, streamOutDataIsValidForMarkedPrimitivesOfTheCurrentFrame) {
    rModel* model = loadModel("chara\\hero", jointedModel());
    ASSERT_NE(model, nullptr);
    StreamOutUnit unit;
    EXPECT_FALSE(unit.isStreamOutValid(0)) << "no record";
    unit.setModel(model);
    uModel::SOInfo& so = *unit.streamOut();
    so.mFrame = mpRender->getFrameCounter();
    // Primitive 35 is bit 3 of word 1, since 35 = 32 + 3. Its neighbour 34 is bit 2 of the same
    // word and stays clear.
    so.mpBits[1] = 1u << 3;
    EXPECT_TRUE(unit.isStreamOutValid(35));
    EXPECT_FALSE(unit.isStreamOutValid(34));
    EXPECT_FALSE(unit.isStreamOutValid(40)) << "past the primitives";
    mpShader->setStreamOutDisable(true);
    EXPECT_FALSE(unit.isStreamOutValid(35));
    // Enabled again before the stamp changes, so the last check can fail only because of the
    // frame. The stamp has to be equal, and one frame ahead is as wrong as one behind.
    mpShader->setStreamOutDisable(false);
    so.mFrame = mpRender->getFrameCounter() + 1;
    EXPECT_FALSE(unit.isStreamOutValid(35)) << "a stale stamp";
    unit.setModel(nullptr);
    model->release();
}
