#pragma once
// Object graphs shared by the object-format tests: one class per property kind they exercise.
#include "ZeCubic.h"
#include "ZeMemoryStream.h"
#include "ZeObject.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "ZeText.h"
#include "ZeTime.h"

#include <gtest/gtest.h>

#include <string>

/// Registers the custom type of `SerAll` for the life of each test, before any entry of it is made.
class SerObjectTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

/// A small leaf object, met embedded, through pointers and in arrays.
class SerLeaf : public ZeObject {
    ZE_CLASS(SerLeaf, ZeObject)
public:
    void registerProperties(ZePropertyList& list) override;

    s32 mValue = 0;
    ZeText mLabel;
    ZeObject* mpBack = nullptr;  // closes a cycle back to the root
};

/// A leaf subclass whose class the tests can remove from the registry's view by its id.
class SerOther : public SerLeaf {
    ZE_CLASS(SerOther, SerLeaf)
public:
    void registerProperties(ZePropertyList& list) override;

    u32 mExtra = 0;
};

/// Custom values held as a pointer to one of a few named things, as resource references are.
class SerNamedType : public ZePropertyCustomType {
public:
    const char* getName() const override { return "sernamed"; }
    u32 writeValue(const ZeProperty& entry, ZeXmlAttribute* pairs, u32 max) override;
    void readValue(ZeProperty& entry, const ZeXmlAttribute* pairs, u32 count) override;
};

/// Every property type with a value form, nested objects, arrays of objects and a shared reference.
class SerAll : public ZeObject {
    ZE_CLASS(SerAll, ZeObject)
public:
    ~SerAll() override;
    void registerProperties(ZePropertyList& list) override;

    u32 getFloatNum() const { return mFloatNum; }
    void setFloatNum(u32 n) { mFloatNum = n < 8 ? n : 8; }
    f32 getFloat(u32 i) const { return mFloats[i]; }
    void setFloat(f32 value, u32 i) { mFloats[i] = value; }

    u8 mBool = 0;
    u8 mU8 = 0;
    u16 mU16 = 0;
    u32 mU32 = 0;
    u64 mU64 = 0;
    s8 mS8 = 0;
    s16 mS16 = 0;
    s32 mS32 = 0;
    s64 mS64 = 0;
    f32 mF32 = 0;
    f64 mF64 = 0;
    ZeText mString;
    u32 mColor = 0;
    s32 mPoint[2] = {};
    s32 mSize[2] = {};
    s32 mRect[4] = {};
    ZeMatrix mMatrix;
    ZeVector3 mVector3;
    ZeVector4 mVector4;
    ZeQuaternion mQuaternion;
    ZeProperty mProperty;
    ZeTime mTime;
    ZeFloat2 mFloat2;
    ZeFloat3 mFloat3;
    ZeFloat4 mFloat4;
    ZeEaseCurve mEase;
    ZeLine mLine;
    ZeLineSegment mSegment;
    ZeRay mRay;
    ZePlane mPlane;
    ZeSphere mSphere;
    ZeCapsule mCapsule;
    ZeAabb mAabb;
    ZeObb mObb;
    ZeCylinder mCylinder;
    ZeTriangle mTriangle;
    ZeCone mCone;
    ZeTorus mTorus;
    ZeEllipsoid mEllipsoid;
    ZeRange mRange;
    ZeRangeF mRangeF;
    ZeRangeU16 mRangeU16;
    const char* mpNamed = nullptr;  // custom value
    u16 mU16s[3] = {};
    SerLeaf mEmbedded;
    SerLeaf* mpShared = nullptr;
    SerLeaf* mpSharedAgain = nullptr;
    SerLeaf* mpNull = nullptr;
    ZeObject* mpList[3] = {};
    f32 mFloats[8] = {};
    u32 mFloatNum = 0;
    SerLeaf* mpOwned[4] = {};  // objects the destructor deletes
};

/// Live objects of the counted classes below: a load must neither lose nor leak one.
extern s32 gSerLive;

/// Counted; owns what its pointers hold. One pointer of each kind: a field, a field array, accessors.
class SerCounted : public ZeObject {
    ZE_CLASS(SerCounted, ZeObject)
public:
    SerCounted() { ++gSerLive; }
    ~SerCounted() override;
    void registerProperties(ZePropertyList& list) override;

    u32 getItemNum() const { return mItemNum; }
    void setItemNum(u32 n) { mItemNum = n < 2 ? n : 2; }
    SerCounted* getItem(u32 i) const { return mpItem[i]; }
    void setItem(SerCounted* item, u32 i) { mpItem[i] = item; }

    s32 mValue = 0;
    SerCounted* mpBack = nullptr;
    SerCounted* mpList[2] = {};
    SerCounted* mpItem[2] = {};
    u32 mItemNum = 0;
    SerCounted* mpTwin = nullptr;  // published by SerTwin
};

/// Publishes `mpTwin` as a second "mpBack": files and documents then carry two values for one pointer.
class SerTwin : public SerCounted {
    ZE_CLASS(SerTwin, SerCounted)
public:
    void registerProperties(ZePropertyList& list) override;
};

/// Counted; its pointers are references: it deletes nothing they hold.
class SerRef : public SerCounted {
    ZE_CLASS(SerRef, SerCounted)
public:
    ~SerRef() override;
};

/// Counted and owning; its constructor makes the object its "mpBack" holds.
class SerNest : public SerCounted {
    ZE_CLASS(SerNest, SerCounted)
public:
    SerNest() { mpBack = new SerRef; }
};

/// Counted, and of no class a pointer of SerCounted may hold.
class SerStray : public ZeObject {
    ZE_CLASS(SerStray, ZeObject)
public:
    SerStray() { ++gSerLive; }
    ~SerStray() override { --gSerLive; }
};

/// SerCounted's properties with untyped pointers, whose objects it owns: writes graphs in which those
/// pointers hold any class.
class SerLoose : public ZeObject {
    ZE_CLASS(SerLoose, ZeObject)
public:
    ~SerLoose() override;
    void registerProperties(ZePropertyList& list) override;

    u32 getItemNum() const { return mItemNum; }
    void setItemNum(u32 n) { mItemNum = n < 2 ? n : 2; }
    ZeObject* getItem(u32 i) const { return mpItem[i]; }
    void setItem(ZeObject* item, u32 i) { mpItem[i] = item; }

    s32 mValue = 0;
    ZeObject* mpBack = nullptr;
    ZeObject* mpList[2] = {};
    ZeObject* mpItem[2] = {};
    u32 mItemNum = 0;
};

/// Fills every field of `all` with distinct values and links a shared leaf, a list and a cycle.
void fillGraph(SerAll& all);
/// Every field of `b` equals that of `a`, and the pointers have the same shape (sharing included).
void expectSameGraph(const SerAll& a, const SerAll& b);

/// The bytes written to an owning memory stream.
std::string streamBytes(ZeMemoryStream& stream);

/// Deletes the leaves a load made below `root` through their back pointers, each once; not `root`.
void deleteBackChain(SerLeaf& root);
