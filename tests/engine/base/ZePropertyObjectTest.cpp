/*
 * Drives a property object through the entries it publishes, the way a document does: it is
 * created from its class record, registers into a list, and is then read and written by entry
 * name. Storage appears with the first write, and its element count and layout stay fixed
 * afterwards. Reads before that give a per-type empty value and create nothing.
 */
#include "ZePropertyObject.h"

#if ZE_DX10
#include "ZeShapes.h"

#include <gtest/gtest.h>

namespace {

// A property object made the way documents make it, with its entries listed.
class PropertyObject : public testing::Test {
protected:
    void SetUp() override {
        // If the record is missing, the assertion leaves SetUp with mpObject still null, and the
        // delete in TearDown does nothing.
        ZeClassInfo* record = ZeClassInfo::findByName("ZePropertyObject");
        ASSERT_NE(record, nullptr);
        mpObject = static_cast<ZePropertyObject*>(record->create());
        mpObject->registerProperties(mList);
    }
    void TearDown() override {
        // The entries reach their values through the object, so they are dropped before it is
        // deleted.
        mList.clear();
        delete mpObject;
    }
    ZeProperty& entry(const char* name) {
        ZeProperty* found = mList.find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    ZePropertyObject* mpObject = nullptr;
    ZePropertyList mList;
};

TEST_F(PropertyObject, publishesOneIndexedAccessorPerValueType) {
    // Four fixed entries come first, so the 45 value accessors sit at positions 4 to 48.
    ASSERT_EQ(mList.count(), 4u + 45u);
    const char* fixed[] = {"mType", "mName", "mArrayCount", "mIndex"};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_STREQ(mList.at(i)->getName(), fixed[i]);
    for (u32 i = 4; i < mList.count(); ++i) {
        const ZeProperty& value = *mList.at(i);
        EXPECT_EQ(value.getFlags(), ZeProperty::FlagAccessor | ZeProperty::FlagArray) << value.getName();
        // These two entries are named "plane" and "ellipsoid", while the type table spells them
        // "Plane" and "ellpsoid".
        const bool renamed =
            value.getType() == ZeProperty::TypePlane || value.getType() == ZeProperty::TypeEllipsoid;
        if (!renamed) {
            EXPECT_STREQ(value.getName(), ZeProperty::typeName(value.getType()));
        }
    }
    EXPECT_EQ(mList.find("plane")->getType(), ZeProperty::TypePlane);
    EXPECT_EQ(mList.find("ellipsoid")->getType(), ZeProperty::TypeEllipsoid);
    EXPECT_STREQ(mList.at(4)->getName(), "bool");
    EXPECT_STREQ(mList.at(48)->getName(), "string");

    // With a type chosen, registering publishes one value entry instead of 45, which gives 4 + 1 =
    // 5.
    entry("mType").setInteger(ZeProperty::TypeU32);
    ZePropertyList typed;
    mpObject->registerProperties(typed);
    ASSERT_EQ(typed.count(), 5u);
    EXPECT_EQ(typed.at(4)->getType(), ZeProperty::TypeUndefined);
}

TEST_F(PropertyObject, aSingleValueAnswersEveryIndex) {
    ZeProperty& value = entry("f32");
    EXPECT_FALSE(mpObject->isStorageMade());
    // No count was set, so the object holds a single value and index 3 writes the same place that
    // 0, 1 and 7 read.
    value.setIndex(3);
    value.setF32(2.5f);
    EXPECT_TRUE(mpObject->isStorageMade());
    for (u32 index : {0u, 1u, 7u}) {
        value.setIndex(index);
        EXPECT_EQ(value.getF32(), 2.5f) << index;
    }
    EXPECT_EQ(value.getCount(), 0u);
}

TEST_F(PropertyObject, arraysKeepTheirFirstSize) {
    ZeProperty& value = entry("u16");
    value.setCount(3);
    EXPECT_EQ(mpObject->getArrayCount(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        value.setIndex(i);
        value.setInteger(s32(100 + i));
    }
    // Raising the count later does not enlarge the storage: element 5 is dropped on write and
    // reads 0, while element 2 keeps 100 + 2.
    value.setCount(10);
    value.setIndex(5);
    value.setInteger(7);  // past the storage made for three
    EXPECT_EQ(value.getInteger(), 0);
    value.setIndex(2);
    EXPECT_EQ(value.getInteger(), 102);

    // Another layout cannot write into storage made for u16 values.
    ZeProperty& matrix = entry("matrix44");
    matrix.setIndex(0);
    const ZeMatrix identity = ZeMatrix::identity();
    matrix.setValue(&identity);
    // Starting from identity proves that the read filled in zeros; an untouched matrix would still
    // hold 1 at [0][0].
    ZeMatrix read = ZeMatrix::identity();
    EXPECT_TRUE(matrix.getValue(&read));
    EXPECT_EQ(read.m[0][0], 0.0f);
    value.setIndex(0);
    EXPECT_EQ(value.getInteger(), 100);
}

TEST_F(PropertyObject, unsetValuesReadAsTheirEmptyValue) {
    ZeMatrix matrix = ZeMatrix::identity();
    EXPECT_TRUE(entry("matrix44").getValue(&matrix));
    EXPECT_EQ(matrix.m[0][0], 0.0f);
    EXPECT_EQ(matrix.m[3][3], 0.0f);

    // The empty plane is not all zeros: its normal points along y, so it remains a unit vector.
    ZePlane plane;
    EXPECT_TRUE(entry("plane").getValue(&plane));
    EXPECT_EQ(plane.nx, 0.0f);
    EXPECT_EQ(plane.ny, 1.0f);
    EXPECT_EQ(plane.nz, 0.0f);
    EXPECT_EQ(plane.dist, 0.0f);

    EXPECT_STREQ(entry("string").getText(), "");
    ZeProperty copy;
    EXPECT_TRUE(entry("property").getEntry(copy));
    EXPECT_EQ(copy.getType(), ZeProperty::TypeUndefined);
    EXPECT_FALSE(mpObject->isStorageMade());
}

TEST_F(PropertyObject, textsAreSharedAndReleasedWithTheObject) {
    ZeText text("value");
    ZeProperty& value = entry("string");
    value.setCount(3);
    value.setIndex(1);
    value.setText(text);
    // One reference is the local text's, the other belongs to element 1.
    EXPECT_EQ(text.getRefCount(), 2u);
    EXPECT_STREQ(value.getText(), "value");
    value.setIndex(0);
    EXPECT_STREQ(value.getText(), "");

    mList.clear();
    delete mpObject;
    // TearDown deletes mpObject too, so it must be null after this early delete.
    mpObject = nullptr;
    EXPECT_EQ(text.getRefCount(), 1u);
}

TEST_F(PropertyObject, entriesAndVectorsRoundTrip) {
    u32 target = 0;
    // The entry is stored with its address, so the copy read back still writes to target.
    entry("property").setEntry(ZeProperty("mTarget", ZeProperty::TypeU32, 0, nullptr, &target));
    ZeProperty copy;
    ASSERT_TRUE(entry("property").getEntry(copy));
    EXPECT_STREQ(copy.getName(), "mTarget");
    copy.setInteger(9);
    EXPECT_EQ(target, 9u);

    ZePropertyObject other;
    ZePropertyList list;
    other.registerProperties(list);
    // A vector3 keeps three components, so the 4 is lost and w reads 0.
    list.find("vector3")->setVector4(ZeVector4(1, 2, 3, 4));
    const ZeVector4 v = list.find("vector3")->getVector4();
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.z, 3.0f);
    EXPECT_EQ(v.w, 0.0f);
}

}  // namespace
#endif
