/*
 * Builds the objects that the serializer tests save and load, and compares the results. Each
 * registerProperties adds its base's entries and then binds names and types to the fields or
 * accessors of one instance, so an entry list belongs to the object it came from. fillGraph makes
 * a SerAll whose leaf is shared and points back to its root; expectSameGraph checks a loaded copy
 * against it. The destructors settle ownership where pointers repeat, and gSerLive keeps the
 * balance of the counted classes. The custom type has to be registered before a SerAll publishes
 * its entries.
 */
#include "ZeSerializerTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

ZE_CLASS_DEFINE(SerLeaf, ZeObject, Default)
ZE_CLASS_DEFINE(SerOther, SerLeaf, Default)
ZE_CLASS_DEFINE(SerAll, ZeObject, Default)
ZE_CLASS_DEFINE(SerCounted, ZeObject, Default)
ZE_CLASS_DEFINE(SerTwin, SerCounted, Default)
ZE_CLASS_DEFINE(SerRef, SerCounted, Default)
ZE_CLASS_DEFINE(SerNest, SerCounted, Default)
ZE_CLASS_DEFINE(SerStray, ZeObject, Default)
ZE_CLASS_DEFINE(SerLoose, ZeObject, Default)

s32 gSerLive = 0;

namespace {

// The pointers themselves are the custom values, so a loaded value must be the very pointer in
// this table, not an equal string elsewhere.
const char* const kNames[] = {"alpha", "beta"};

SerNamedType sNamedType;

using P = ZeProperty;

/// Deletes each distinct object once.
template <u32 N>
void deleteOnce(ZeObject* const (&objects)[N]) {
    // For {A, null, A}, index 0 deletes A, index 1 is null, and index 2 finds A at index 0 and is
    // skipped. The array holds copies, so the owner's fields are not cleared.
    for (u32 i = 0; i < N; ++i) {
        bool isFirst = objects[i] != nullptr;
        for (u32 j = 0; j < i; ++j)
            isFirst = isFirst && objects[j] != objects[i];
        if (isFirst)
            delete objects[i];
    }
}

/// The entries SerCounted and SerLoose share, each with its own pointer types.
template <class C>
void addPointers(C& owner, ZePropertyList& list) {
    // Both classes get the same names and types, so what a SerLoose writes can be read into a
    // SerCounted. An entry changed for one class alone would break that.
    list.add(P("mValue", P::TypeS32, 0, &owner, &owner.mValue));
    list.add(P("mpBack", P::TypeClassRef, 0, &owner, &owner.mpBack));
    list.add(P("mpList", P::TypeClassRef, P::FlagArray, &owner, owner.mpList, 2));
    // The number of elements comes from getItemNum, so an item is published only when mItemNum
    // covers it. setItemNum caps the number at 2, the length of mpItem.
    list.add(P("Item", P::TypeClassRef, P::FlagArray, &owner, zePropertyGetter<&C::getItem>,
               zePropertySetter<&C::setItem>, zePropertyCountGetter<&C::getItemNum>,
               zePropertyCountSetter<&C::setItemNum>));
}

}  // namespace

SerCounted::~SerCounted() {
    // Owning objects must not form a cycle, or each would delete the other again. A cycle has to
    // pass through a SerRef, which lets go of its pointers first.
    deleteOnce({mpBack, mpList[0], mpList[1], mpItem[0], mpItem[1], mpTwin});
    --gSerLive;
}

void SerCounted::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    addPointers(*this, list);
}

// This body runs before the base destructor, so deleteOnce finds nothing but nulls there and just
// the count goes down. A pointer field added to SerCounted has to be cleared here too.
SerRef::~SerRef() {
    mpBack = mpTwin = nullptr;
    mpList[0] = mpList[1] = mpItem[0] = mpItem[1] = nullptr;
}

void SerTwin::registerProperties(ZePropertyList& list) {
    SerCounted::registerProperties(list);
    // The base has already added an "mpBack" bound to the field of that name, so the list now
    // holds two entries with one name and different addresses.
    list.add(P("mpBack", P::TypeClassRef, 0, this, &mpTwin));
}

SerLoose::~SerLoose() { deleteOnce({mpBack, mpList[0], mpList[1], mpItem[0], mpItem[1]}); }

void SerLoose::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    addPointers(*this, list);
}

void SerLeaf::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(P("mValue", P::TypeS32, 0, this, &mValue));
    list.add(P("mLabel", P::TypeString, 0, this, &mLabel));
    // SerLeaf publishes this pointer but does not delete what it holds. Whoever loads a chain of
    // leaves must free it, as deleteBackChain does.
    list.add(P("mpBack", P::TypeClassRef, 0, this, &mpBack));
}

void SerOther::registerProperties(ZePropertyList& list) {
    SerLeaf::registerProperties(list);
    list.add(P("mExtra", P::TypeU32, 0, this, &mExtra));
}

u32 SerNamedType::writeValue(const ZeProperty& entry, ZeXmlAttribute* pairs, u32 max) {
    const char* name = static_cast<const char*>(entry.getPointer());
    if (max < 1)
        return 0;
    // Null is written as "none", which is not in kNames, so readValue turns it back into null. The
    // result is the number of pairs filled.
    pairs[0] = ZeXmlAttribute{"path", name ? name : "none"};
    return 1;
}

void SerNamedType::readValue(ZeProperty& entry, const ZeXmlAttribute* pairs, u32 count) {
    void* found = nullptr;
    // With no pairs or an unknown name, found stays null and the entry is cleared. For "beta" it
    // ends as kNames[1] itself.
    for (const char* name : kNames) {
        if (count >= 1 && std::strcmp(pairs[0].mpValue, name) == 0)
            found = const_cast<char*>(name);
    }
    entry.setPointer(found);
}

SerAll::~SerAll() {
    // After fillGraph this is {shared, shared, null, shared, other, null}: index 0 deletes the
    // shared leaf, 1 and 3 are skipped as repeats, and 4 deletes the SerOther.
    ZeObject* owned[] = {mpShared, mpSharedAgain, mpNull, mpList[0], mpList[1], mpList[2]};
    for (u32 i = 0; i < 6; ++i) {
        // A cyclic graph may lead back to this object or to its embedded leaf. Neither is a
        // separate allocation, so neither may be deleted here.
        bool isFirst = owned[i] && owned[i] != this && owned[i] != &mEmbedded;
        for (u32 j = 0; j < i; ++j)
            isFirst = isFirst && owned[j] != owned[i];
        if (isFirst)
            delete owned[i];
    }
}

void SerAll::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(P("mBool", P::TypeBool, 0, this, &mBool));
    list.add(P("mU8", P::TypeU8, 0, this, &mU8));
    list.add(P("mU16", P::TypeU16, 0, this, &mU16));
    list.add(P("mU32", P::TypeU32, 0, this, &mU32));
    list.add(P("mU64", P::TypeU64, 0, this, &mU64));
    list.add(P("mS8", P::TypeS8, 0, this, &mS8));
    list.add(P("mS16", P::TypeS16, 0, this, &mS16));
    list.add(P("mS32", P::TypeS32, 0, this, &mS32));
    list.add(P("mS64", P::TypeS64, 0, this, &mS64));
    list.add(P("mF32", P::TypeF32, 0, this, &mF32));
    list.add(P("mF64", P::TypeF64, 0, this, &mF64));
    list.add(P("mString", P::TypeString, 0, this, &mString));
    list.add(P("mColor", P::TypeColor, 0, this, &mColor));
    list.add(P("mPoint", P::TypePoint, 0, this, mPoint));
    list.add(P("mSize", P::TypeSize, 0, this, mSize));
    list.add(P("mRect", P::TypeRect, 0, this, mRect));
    list.add(P("mMatrix", P::TypeMatrix44, 0, this, &mMatrix));
    list.add(P("mVector3", P::TypeVector3, 0, this, &mVector3));
    list.add(P("mVector4", P::TypeVector4, 0, this, &mVector4));
    list.add(P("mQuaternion", P::TypeQuaternion, 0, this, &mQuaternion));
    list.add(P("mTime", P::TypeTime, 0, this, &mTime));
    list.add(P("mFloat2", P::TypeFloat2, 0, this, &mFloat2));
    list.add(P("mFloat3", P::TypeFloat3, 0, this, &mFloat3));
    list.add(P("mFloat4", P::TypeFloat4, 0, this, &mFloat4));
    list.add(P("mEase", P::TypeEaseCurve, 0, this, &mEase));
    list.add(P("mLine", P::TypeLine, 0, this, &mLine));
    list.add(P("mSegment", P::TypeLineSegment, 0, this, &mSegment));
    list.add(P("mRay", P::TypeRay, 0, this, &mRay));
    list.add(P("mPlane", P::TypePlane, 0, this, &mPlane));
    list.add(P("mSphere", P::TypeSphere, 0, this, &mSphere));
    list.add(P("mCapsule", P::TypeCapsule, 0, this, &mCapsule));
    list.add(P("mAabb", P::TypeAabb, 0, this, &mAabb));
    list.add(P("mObb", P::TypeObb, 0, this, &mObb));
    list.add(P("mCylinder", P::TypeCylinder, 0, this, &mCylinder));
    list.add(P("mTriangle", P::TypeTriangle, 0, this, &mTriangle));
    list.add(P("mCone", P::TypeCone, 0, this, &mCone));
    list.add(P("mTorus", P::TypeTorus, 0, this, &mTorus));
    list.add(P("mEllipsoid", P::TypeEllipsoid, 0, this, &mEllipsoid));
    list.add(P("mRange", P::TypeRange, 0, this, &mRange));
    list.add(P("mRangeF", P::TypeRangeF, 0, this, &mRangeF));
    list.add(P("mRangeU16", P::TypeRangeU16, 0, this, &mRangeU16));
    ZeProperty named;
    // "sernamed" must match what SerNamedType::getName returns.
    named.initCustom(this, "mpNamed", "sernamed", &mpNamed, 0, 0);
    list.add(named);
    list.add(P("mU16s", P::TypeU16, P::FlagArray, this, mU16s, 3));
    list.add(P("mEmbedded", P::TypeClass, 0, this, &mEmbedded));
    list.add(P("mpShared", P::TypeClassRef, 0, this, &mpShared));
    list.add(P("mpSharedAgain", P::TypeClassRef, 0, this, &mpSharedAgain));
    list.add(P("mpNull", P::TypeClassRef, 0, this, &mpNull));
    list.add(P("mpList", P::TypeClassRef, P::FlagArray, this, mpList, 3));
    // The element count is mFloatNum, not the array's length; setFloatNum cuts anything above 8
    // down to 8.
    list.add(P("mFloats", P::TypeF32, P::FlagArray, this, zePropertyGetter<&SerAll::getFloat>,
               zePropertySetter<&SerAll::setFloat>, zePropertyCountGetter<&SerAll::getFloatNum>,
               zePropertyCountSetter<&SerAll::setFloatNum>));
    // Last, so that the entry it copies belongs to an object read before it.
    list.add(P("mProperty", P::TypeProperty, 0, this, &mProperty));
    list.add(P("mHidden", P::TypeU32, P::FlagNoWrite, this, &mU32));
    list.add(P("mCaption", P::TypeGroup, 0, this));
}

// A fatal failure here skips the test body, but TearDown still runs.
void SerObjectTest::SetUp() { ASSERT_GE(ZeProperty::addCustomType(&sNamedType), 0); }

void SerObjectTest::TearDown() { ZeProperty::removeCustomType(&sNamedType); }

// Expects a new `all`: its object pointers are overwritten without a delete, so a second call
// would lose the first leaves.
void fillGraph(SerAll& all) {
    all.mBool = 1;
    // 200 is above the s8 limit of 127, 60000 above 32767 and 4000000000 above 2147483647, so a
    // conversion through the signed type of the same width would change the number.
    all.mU8 = 200;
    all.mU16 = 60000;
    all.mU32 = 4000000000u;
    all.mU64 = 0xFEDCBA9876543210ull;
    all.mS8 = -100;
    all.mS16 = -30000;
    all.mS32 = -2000000000;
    all.mS64 = -0x123456789ABCDEFll;
    all.mF32 = 0.5f;
    all.mF64 = -1234.25;
    all.mString = ZeText("tab\there <&> \"q\" 'a'");
    all.mColor = 0x80FF4001u;
    all.mPoint[0] = -3;
    all.mPoint[1] = 4;
    all.mSize[0] = 640;
    all.mSize[1] = 480;
    for (s32 i = 0; i < 4; ++i)
        all.mRect[i] = i * 10 - 5;
    // Values with few binary digits survive six decimals.
    auto fill = [](f32* floats, u32 count, f32 first) {
        // Walks consecutive floats from the first field, so count must not exceed those in the
        // record. From 1.0 the 16 matrix elements run up to 4.75.
        for (u32 i = 0; i < count; ++i)
            floats[i] = first + f32(i) * 0.25f;
    };
    fill(&all.mMatrix.m[0][0], 16, 1.0f);
    fill(&all.mVector3.x, 3, 2.0f);
    fill(&all.mVector4.x, 4, 3.0f);
    fill(&all.mQuaternion.x, 4, -0.5f);
    all.mTime = makeTime(2007, 6, 1, 12, 30, 15);
    fill(&all.mFloat2.x, 2, 5.0f);
    fill(&all.mFloat3.x, 3, 6.0f);
    fill(&all.mFloat4.x, 4, 7.0f);
    fill(&all.mEase.p1, 2, 0.125f);
    all.mLine = ZeLine({1, 2, 3}, {0, 1, 0});
    all.mSegment = ZeLineSegment({1, 2, 3}, {4, 5, 6});
    all.mRay = ZeRay({-1, -2, -3}, {0, 0, 1});
    fill(&all.mPlane.nx, 4, 0.25f);
    fill(&all.mSphere.x, 4, 8.0f);
    all.mCapsule = ZeCapsule({1, 1, 1}, {2, 2, 2}, 0.75f);
    all.mAabb = ZeAabb({-1, -1, -1}, {1, 1, 1});
    all.mObb = ZeObb({1, 2, 3}, all.mMatrix);
    fill(&all.mCylinder.x0, 8, 9.0f);
    // The cylinder is compared as raw bytes, pad included, so the pad gets a fixed value after the
    // fill.
    all.mCylinder.pad = 0;
    all.mTriangle = ZeTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    fill(&all.mCone.x0, 8, 10.0f);
    fill(&all.mTorus.x, 8, 11.0f);
    all.mEllipsoid.center = ZeVector3(1, 2, 3);
    all.mEllipsoid.radius = ZeVector3(4, 5, 6);
    all.mRange = ZeRange{-7, 7};
    all.mRangeF = ZeRangeF{0.5f, 1.5f};
    all.mRangeU16 = ZeRangeU16{65535, 2};
    all.mpNamed = kNames[1];
    all.mU16s[0] = 1;
    all.mU16s[1] = 2;
    all.mU16s[2] = 65535;
    all.mEmbedded.mValue = 42;
    all.mEmbedded.mLabel = ZeText("inside");
    auto* shared = new SerLeaf;
    shared->mValue = 7;
    shared->mLabel = ZeText("shared");
    shared->mpBack = &all;
    all.mpShared = shared;
    all.mpSharedAgain = shared;
    auto* other = new SerOther;
    other->mValue = -1;
    other->mExtra = 99;
    all.mpList[0] = shared;
    all.mpList[1] = other;
    // Three floats are in use: -2, -1.75 and -1.5. The other five stay zero, as in a new object,
    // so expectSameGraph can compare all eight.
    all.mFloatNum = 3;
    fill(all.mFloats, 3, -2.0f);
    // The list serves to get an entry bound to the shared leaf. The copy in mProperty names that
    // leaf as owner, and a load has to bind it to the loaded leaf instead.
    ZePropertyList list;
    shared->registerProperties(list);
    all.mProperty = *list.find("mValue");
}

namespace {

// Compares to the last bit. For an array field T is the whole array, so sizeof covers every
// element.
template <class T>
void expectBytes(const T& a, const T& b, const char* what) {
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof(T))) << what;
}

}  // namespace

// The two sides are not interchangeable: `a` must come from fillGraph, because some checks on `b`
// use its literal values, such as -1 and 99.
void expectSameGraph(const SerAll& a, const SerAll& b) {
    EXPECT_EQ(a.mBool, b.mBool);
    EXPECT_EQ(a.mU8, b.mU8);
    EXPECT_EQ(a.mU16, b.mU16);
    EXPECT_EQ(a.mU32, b.mU32);
    EXPECT_EQ(a.mU64, b.mU64);
    EXPECT_EQ(a.mS8, b.mS8);
    EXPECT_EQ(a.mS16, b.mS16);
    EXPECT_EQ(a.mS32, b.mS32);
    EXPECT_EQ(a.mS64, b.mS64);
    EXPECT_EQ(a.mF32, b.mF32);
    EXPECT_EQ(a.mF64, b.mF64);
    EXPECT_STREQ(a.mString.c_str(), b.mString.c_str());
    EXPECT_EQ(a.mColor, b.mColor);
    expectBytes(a.mPoint, b.mPoint, "point");
    expectBytes(a.mSize, b.mSize, "size");
    expectBytes(a.mRect, b.mRect, "rect");
    expectBytes(a.mMatrix, b.mMatrix, "matrix44");
    expectBytes(a.mVector3, b.mVector3, "vector3");
    expectBytes(a.mVector4, b.mVector4, "vector4");
    expectBytes(a.mQuaternion, b.mQuaternion, "quaternion");
    EXPECT_EQ(a.mTime.mValue, b.mTime.mValue);
    expectBytes(a.mFloat2, b.mFloat2, "float2");
    expectBytes(a.mFloat3, b.mFloat3, "float3");
    expectBytes(a.mFloat4, b.mFloat4, "float4");
    expectBytes(a.mEase, b.mEase, "easecurve");
    expectBytes(a.mLine, b.mLine, "line");
    expectBytes(a.mSegment, b.mSegment, "linesegment");
    expectBytes(a.mRay, b.mRay, "ray");
    expectBytes(a.mPlane, b.mPlane, "Plane");
    expectBytes(a.mSphere, b.mSphere, "sphere");
    // The capsule's record ends in padding, so its fields are compared.
    expectBytes(a.mCapsule.p0, b.mCapsule.p0, "capsule p0");
    expectBytes(a.mCapsule.p1, b.mCapsule.p1, "capsule p1");
    EXPECT_EQ(a.mCapsule.r, b.mCapsule.r) << "capsule r";
    expectBytes(a.mAabb, b.mAabb, "aabb");
    expectBytes(a.mObb, b.mObb, "obb");
    expectBytes(a.mCylinder, b.mCylinder, "cylinder");
    expectBytes(a.mTriangle, b.mTriangle, "triangle");
    expectBytes(a.mCone, b.mCone, "cone");
    expectBytes(a.mTorus, b.mTorus, "torus");
    expectBytes(a.mEllipsoid, b.mEllipsoid, "ellpsoid");
    expectBytes(a.mRange, b.mRange, "range");
    expectBytes(a.mRangeF, b.mRangeF, "rangef");
    expectBytes(a.mRangeU16, b.mRangeU16, "rangeu16");
    EXPECT_EQ(a.mpNamed, b.mpNamed);
    expectBytes(a.mU16s, b.mU16s, "u16 array");
    EXPECT_EQ(a.mEmbedded.mValue, b.mEmbedded.mValue);
    EXPECT_STREQ(a.mEmbedded.mLabel.c_str(), b.mEmbedded.mLabel.c_str());
    EXPECT_EQ(b.mEmbedded.mpBack, nullptr);

    // The checks below go through this pointer. A failed ASSERT leaves this function only; the
    // caller carries on.
    ASSERT_NE(b.mpShared, nullptr);
    EXPECT_EQ(b.mpShared, b.mpSharedAgain) << "the shared leaf is one object";
    EXPECT_EQ(b.mpShared->mValue, a.mpShared->mValue);
    EXPECT_STREQ(b.mpShared->mLabel.c_str(), a.mpShared->mLabel.c_str());
    EXPECT_EQ(b.mpShared->mpBack, &b) << "the cycle leads back to the root";
    EXPECT_EQ(b.mpNull, nullptr);
    EXPECT_EQ(b.mpList[0], b.mpShared);
    const auto* other = zeCast<SerOther>(b.mpList[1]);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->mValue, -1);
    EXPECT_EQ(other->mExtra, 99u);
    EXPECT_EQ(b.mpList[2], nullptr);
    ASSERT_EQ(b.mFloatNum, a.mFloatNum);
    expectBytes(a.mFloats, b.mFloats, "accessor floats");
    EXPECT_STREQ(b.mProperty.getName(), "mValue");
    EXPECT_EQ(b.mProperty.getType(), ZeProperty::TypeS32);
    EXPECT_EQ(b.mProperty.getOwner(), b.mpShared);
    EXPECT_EQ(b.mProperty.getAddress(), &b.mpShared->mValue);
}

// The length is the stream's position, so the stream must stand at the end of what was written.
// Zero bytes are kept.
std::string streamBytes(ZeMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
}

void deleteBackChain(SerLeaf& root) {
    // The root is in the chain from the start, so a link back to it ends the walk. For root ->
    // child -> root the chain is {root, child}, and the child alone is deleted.
    std::vector<ZeObject*> chain{&root};
    for (ZeObject* next = root.mpBack; next && std::find(chain.begin(), chain.end(), next) == chain.end();) {
        chain.push_back(next);
        const SerLeaf* leaf = zeCast<SerLeaf>(next);
        next = leaf ? leaf->mpBack : nullptr;
    }
    // Deletion waits until the walk is over, because each step reads mpBack from the object just
    // added.
    for (size_t i = 1; i < chain.size(); ++i)
        delete chain[i];
}
