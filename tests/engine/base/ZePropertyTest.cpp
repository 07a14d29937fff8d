/*
 * Pins down how a property entry converts, copies, indexes and lists values, whether it points
 * straight at a field or goes through accessor functions. Most tests let an owner register entries
 * in a list, look one up by name, write through it and then inspect the owner's field, or do the
 * reverse. Mismatched types and indexes out of range are expected to leave the field alone and
 * read as zero, null or empty text. The custom type table and the entry pool are shared by the
 * whole process, so tests that use them measure from a baseline or undo their registrations.
 */
#include "ZeProperty.h"

#include "ZeCubic.h"
#include "ZeObject.h"
#include "ZeShapes.h"
#include "ZeText.h"
#include "ZeTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

// Compares exactly, walking on from the first float, so a caller may pass a structure's first
// member when its floats lie next to each other.
void expectFloats(const f32* actual, std::initializer_list<f32> expected) {
    u32 i = 0;
    for (f32 value : expected) {
        EXPECT_EQ(actual[i], value) << "float " << i;
        ++i;
    }
}

// One field of every scalar kind, published by name.
struct Scalars : ZeObject {
    // A bool property takes one byte, so a u8 field lets a test see the exact byte stored.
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
    u32 mColor = 0;
    ZeVector3 mVector3;
    ZeVector4 mVector4;
    ZeQuaternion mQuaternion;
    ZeFloat2 mFloat2;
    ZeFloat3 mFloat3;
    ZeEaseCurve mEase;
    ZeLineSegment mSegment;
    ZeMatrix mMatrix;
    ZeTime mTime;
    ZeText mString;
    // Starts null so that reading the text of an unset pointer is covered.
    const char* mpCString = nullptr;
    u32 mArray[3] = {};

    void registerProperties(ZePropertyList& list) override {
        list.add(ZeProperty("mBool", ZeProperty::TypeBool, 0, this, &mBool));
        list.add(ZeProperty("mU8", ZeProperty::TypeU8, 0, this, &mU8));
        list.add(ZeProperty("mU16", ZeProperty::TypeU16, 0, this, &mU16));
        list.add(ZeProperty("mU32", ZeProperty::TypeU32, 0, this, &mU32));
        list.add(ZeProperty("mU64", ZeProperty::TypeU64, 0, this, &mU64));
        list.add(ZeProperty("mS8", ZeProperty::TypeS8, 0, this, &mS8));
        list.add(ZeProperty("mS16", ZeProperty::TypeS16, 0, this, &mS16));
        list.add(ZeProperty("mS32", ZeProperty::TypeS32, 0, this, &mS32));
        list.add(ZeProperty("mS64", ZeProperty::TypeS64, 0, this, &mS64));
        list.add(ZeProperty("mF32", ZeProperty::TypeF32, 0, this, &mF32));
        list.add(ZeProperty("mF64", ZeProperty::TypeF64, 0, this, &mF64));
        list.add(ZeProperty("mColor", ZeProperty::TypeColor, 0, this, &mColor));
        list.add(ZeProperty("mVector3", ZeProperty::TypeVector3, 0, this, &mVector3));
        list.add(ZeProperty("mVector4", ZeProperty::TypeVector4, 0, this, &mVector4));
        list.add(ZeProperty("mQuaternion", ZeProperty::TypeQuaternion, 0, this, &mQuaternion));
        list.add(ZeProperty("mFloat2", ZeProperty::TypeFloat2, 0, this, &mFloat2));
        list.add(ZeProperty("mFloat3", ZeProperty::TypeFloat3, 0, this, &mFloat3));
        list.add(ZeProperty("mEase", ZeProperty::TypeEaseCurve, 0, this, &mEase));
        list.add(ZeProperty("mSegment", ZeProperty::TypeLineSegment, 0, this, &mSegment));
        list.add(ZeProperty("mMatrix", ZeProperty::TypeMatrix44, 0, this, &mMatrix));
        list.add(ZeProperty("mTime", ZeProperty::TypeTime, 0, this, &mTime));
        list.add(ZeProperty("mString", ZeProperty::TypeString, 0, this, &mString));
        list.add(ZeProperty("mpCString", ZeProperty::TypeCString, 0, this, &mpCString));
        // The last argument is the element count; the index is checked against it, so it must
        // match the size of mArray.
        list.add(ZeProperty("mArray", ZeProperty::TypeU32, ZeProperty::FlagArray, this, mArray, 3));
    }
};

class PropertyAccess : public testing::Test {
protected:
    // The entries hold addresses inside mObject. Being declared after it, mList is destroyed
    // first, so no entry outlives its field.
    void SetUp() override { mObject.registerProperties(mList); }
    // The lookup returns the entry inside the list, so an index or a count set through it stays in
    // force for later calls in the same test.
    ZeProperty& entry(const char* name) {
        ZeProperty* found = mList.find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    Scalars mObject;
    ZePropertyList mList;
};

TEST(PropertyType, everyCodeHasItsNameAndSize) {
    struct Case {
        u16 mCode;
        const char* mpName;
        u32 mSize;
    };
    // The codes are written as numbers so that reordering the constants fails here. "Plane" and
    // "ellpsoid" are the spellings the lookup knows. The sizes reflect the stored layout: vector3
    // takes 16 bytes because of its pad float while float3 takes 12, and a line segment is two
    // such vectors, 32 bytes.
    const Case cases[] = {
        {0, "undefined", 0},  {1, "class", 4},      {2, "classref", 4},      {3, "bool", 1},
        {4, "u8", 1},         {5, "u16", 2},        {6, "u32", 4},           {7, "u64", 8},
        {8, "s8", 1},         {9, "s16", 2},        {10, "s32", 4},          {11, "s64", 8},
        {12, "f32", 4},       {13, "f64", 8},       {14, "string", 4},       {15, "color", 4},
        {16, "point", 8},     {17, "size", 8},      {18, "rect", 16},        {19, "matrix44", 64},
        {20, "vector3", 16},  {21, "vector4", 16},  {22, "quaternion", 16},  {23, "property", 40},
        {24, "event", 0},     {25, "group", 0},     {26, "pagebegin", 0},    {27, "pageend", 0},
        {28, "event32", 0},   {29, "array", 0},     {30, "propertylist", 0}, {31, "groupend", 0},
        {32, "cstring", 4},   {33, "time", 8},      {34, "float2", 8},       {35, "float3", 12},
        {36, "float4", 16},   {37, "float3x3", 36}, {38, "float4x3", 48},    {39, "float4x4", 64},
        {40, "easecurve", 8}, {41, "line", 32},     {42, "linesegment", 32}, {43, "ray", 32},
        {44, "Plane", 16},    {45, "sphere", 16},   {46, "capsule", 48},     {47, "aabb", 32},
        {48, "obb", 80},      {49, "cylinder", 32}, {50, "triangle", 48},    {51, "cone", 32},
        {52, "torus", 32},    {53, "ellpsoid", 32}, {54, "range", 8},        {55, "rangef", 8},
        {56, "rangeu16", 4},  {57, "custom", 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZeProperty::typeFromName(c.mpName), c.mCode) << c.mpName;
        EXPECT_STREQ(ZeProperty::typeName(c.mCode), c.mpName) << c.mCode;
        EXPECT_EQ(ZeProperty::valueSize(c.mCode), c.mSize) << c.mpName;
    }
}

TEST(PropertyType, namesMatchExactlyAndUnknownOnesMapToZero) {
    // Matching is by whole string and case, so a capital letter or a trailing space is enough to
    // miss. The result 0 is also the code of "undefined", so a caller cannot tell an unknown name
    // from that one.
    for (const char* name : {"plane", "ellipsoid", "U32", "vector", "", "u32 "})
        EXPECT_EQ(ZeProperty::typeFromName(name), 0) << name;
    EXPECT_EQ(ZeProperty::typeFromName(nullptr), 0);
    // Codes from 57 up stand for custom types. 58 still gets the shared name but has no size of
    // its own, and 80 lies beyond the named range and yields null.
    EXPECT_STREQ(ZeProperty::typeName(58), "custom");
    EXPECT_EQ(ZeProperty::typeName(80), nullptr);
    EXPECT_EQ(ZeProperty::valueSize(58), 0u);
    EXPECT_EQ(ZeProperty::valueSize(200), 0u);
}

TEST_F(PropertyAccess, integersConvertByTheEntrysType) {
    struct Case {
        const char* mpName;
        s32 mSet;
        s32 mGet;
    };
    // Narrow types keep the low bits: 0x1FF becomes 0xFF = 255 in a u8, 200 becomes 200 - 256 =
    // -56 in an s8, and -1 reads back as 65535 from a u16. Bool turns any nonzero value into 1. A
    // u32 returns -5 because the same 32 bits are read as signed. Color, vector and string entries
    // take no integers and read 0.
    const Case cases[] = {
        {"mBool", 7, 1},     {"mBool", 0, 0},    {"mU8", 0x1FF, 255}, {"mS8", 200, -56},
        {"mU16", -1, 65535}, {"mS16", -1, -1},   {"mU32", -5, -5},    {"mS32", 123456, 123456},
        {"mU64", -2, -2},    {"mS64", 77, 77},   {"mF32", -9, -9},    {"mF64", 1 << 30, 1 << 30},
        {"mColor", 5, 0},    {"mVector3", 5, 0}, {"mString", 5, 0},
    };
    // The rows share one object, so the second mBool row overwrites the 1 left by the first and
    // proves that 0 is really written.
    for (const Case& c : cases) {
        ZeProperty& property = entry(c.mpName);
        property.setInteger(c.mSet);
        EXPECT_EQ(property.getInteger(), c.mGet) << c.mpName << " " << c.mSet;
    }
}

TEST_F(PropertyAccess, integerReadsTruncateWidenAndNarrow) {
    // The fields are set directly, so only the reading side converts. Floats are cut toward zero
    // (-2.9 gives -2, not -3), s16 extends its sign, u16 does not, and u64 keeps its low 32 bits,
    // here 5.
    mObject.mF32 = 2.9f;
    mObject.mF64 = -2.9;
    mObject.mS16 = -1;
    mObject.mU16 = 0xFFFF;
    mObject.mU64 = 0x100000005ull;
    EXPECT_EQ(entry("mF32").getInteger(), 2);
    EXPECT_EQ(entry("mF64").getInteger(), -2);
    EXPECT_EQ(entry("mS16").getInteger(), -1);
    EXPECT_EQ(entry("mU16").getInteger(), 65535);
    EXPECT_EQ(entry("mU64").getInteger(), 5);
    // 1e20 does not fit in an s32, and a plain C++ cast would be undefined. The expected
    // 0x80000000 is what the x86 conversion instructions return for such values.
    mObject.mF32 = 1e20f;
    EXPECT_EQ(entry("mF32").getInteger(), s32(0x80000000u));

    // The value is sign-extended to 64 bits, which sets all of them; extending with zeros would
    // give 0xFFFFFFFF.
    entry("mU64").setInteger(-1);
    EXPECT_EQ(mObject.mU64, ~0ull);
    entry("mBool").setInteger(-1);
    EXPECT_EQ(mObject.mBool, 1);
    entry("mF32").setInteger(-3);
    EXPECT_EQ(mObject.mF32, -3.0f);
}

TEST_F(PropertyAccess, widthReadersServeOnlyTheirTypes) {
    // The 32-bit setter serves u32 and color, and the 64-bit one also serves time. Used on an f32,
    // setU32 and setF64 do nothing: the field stays 0, neither converted nor filled with the raw
    // bits.
    entry("mU32").setU32(0xDEADBEEF);
    entry("mColor").setU32(0x80FF0010);
    entry("mF32").setU32(7);
    entry("mTime").setU64(0x123456789ull);
    entry("mU16").setU16(0xABCD);
    entry("mS8").setU8(0x80);
    entry("mF64").setF64(0.25);
    entry("mF32").setF64(9.0);
    EXPECT_EQ(mObject.mU32, 0xDEADBEEFu);
    EXPECT_EQ(mObject.mColor, 0x80FF0010u);
    EXPECT_EQ(mObject.mF32, 0.0f);
    EXPECT_EQ(entry("mTime").getU64(), 0x123456789ull);
    EXPECT_EQ(entry("mU16").getU16(), 0xABCD);
    // Signedness does not matter to the 8-bit setter: the byte 0x80 is stored as it is and reads
    // as -128 in the s8 field.
    EXPECT_EQ(mObject.mS8, -128);
    EXPECT_EQ(entry("mF64").getF64(), 0.25);
    // The field holds 0xDEADBEEF at this point, so 0 shows that a reader of the wrong type neither
    // converts nor reinterprets the bits.
    EXPECT_EQ(entry("mU32").getF32(), 0.0f);
    EXPECT_EQ(entry("mF64").getU32(), 0u);
}

TEST_F(PropertyAccess, vectorsConvertByType) {
    // The color word holds alpha, red, green and blue from the top byte down, while the vector is
    // ordered red, green, blue, alpha. 0xFF8000FF therefore gives x = 0x80 / 255 = 0.50196, y = 0,
    // z = 1 and w = 1.
    mObject.mColor = 0xFF8000FF;
    ZeVector4 v = entry("mColor").getVector4();
    EXPECT_FLOAT_EQ(v.x, 0.5019608f);
    expectFloats(&v.y, {0, 1, 1});
    // Components are limited to 1 and then cut, not rounded: 0.5 * 255 = 127.5 becomes 0x7F, and
    // the alpha of 2.0 becomes 0xFF.
    entry("mColor").setVector4(ZeVector4(1.0f, 0.5f, 0.0f, 2.0f));
    EXPECT_EQ(mObject.mColor, 0xFFFF7F00u);

    const ZeVector4 in(1, 2, 3, 4);
    // The 9 marks the pad float: a vector3 write must leave it alone, and a read must report w as
    // 0 and not pass the pad on.
    mObject.mVector3.pad = 9;
    entry("mVector3").setVector4(in);
    expectFloats(&mObject.mVector3.x, {1, 2, 3, 9});
    v = entry("mVector3").getVector4();
    expectFloats(&v.x, {1, 2, 3, 0});

    // Each type takes as many leading components as it has, two for float2 and the ease curve and
    // three for float3; the rest read back as 0.
    for (const char* name : {"mFloat2", "mFloat3", "mEase", "mVector4"})
        entry(name).setVector4(in);
    expectFloats(&mObject.mFloat2.x, {1, 2});
    expectFloats(&mObject.mFloat3.x, {1, 2, 3});
    v = entry("mEase").getVector4();
    expectFloats(&v.x, {1, 2, 0, 0});
    v = entry("mFloat3").getVector4();
    expectFloats(&v.x, {1, 2, 3, 0});
    v = entry("mVector4").getVector4();
    expectFloats(&v.x, {1, 2, 3, 4});

    // A quaternion also has four floats, yet the vector functions do not serve it: the read gives
    // zeros and the write changes nothing.
    mObject.mQuaternion = ZeQuaternion(1, 2, 3, 4);
    v = entry("mQuaternion").getVector4();
    expectFloats(&v.x, {0, 0, 0, 0});
    entry("mQuaternion").setVector4(ZeVector4(5, 5, 5, 5));
    expectFloats(&mObject.mQuaternion.x, {1, 2, 3, 4});
}

TEST_F(PropertyAccess, fixedSizeValuesCopyWholeOrOnlyTheSlotVectors) {
    ZeMatrix matrix;
    for (int i = 0; i < 16; ++i)
        matrix.m[i / 4][i % 4] = f32(i);
    // A matrix has no padding, so all 64 bytes are copied and a byte comparison is valid.
    entry("mMatrix").setValue(&matrix);
    EXPECT_EQ(std::memcmp(&mObject.mMatrix, &matrix, sizeof(ZeMatrix)), 0);

    ZeLineSegment segment;
    segment.p0 = ZeVector3(1, 2, 3);
    segment.p0.pad = 4;
    segment.p1 = ZeVector3(5, 6, 7);
    segment.p1.pad = 8;
    // Different pad values in source and target show that only x, y and z of each point are
    // copied: -1 and -2 must survive the write of 4 and 8.
    mObject.mSegment.p0.pad = -1;
    mObject.mSegment.p1.pad = -2;
    entry("mSegment").setValue(&segment);
    expectFloats(&mObject.mSegment.p0.x, {1, 2, 3, -1, 5, 6, 7, -2});
    ZeLineSegment out;
    // The same holds in the other direction: the caller's own pads, 40 and 80, must still be there
    // after the read.
    out.p0.pad = 40;
    out.p1.pad = 80;
    EXPECT_TRUE(entry("mSegment").getValue(&out));
    expectFloats(&out.p0.x, {1, 2, 3, 40, 5, 6, 7, 80});

    // A string is not a plain fixed-size value, so the copy is refused with false.
    EXPECT_FALSE(entry("mString").getValue(&out));
}

TEST_F(PropertyAccess, textsAreSharedAndNeverNull) {
    // An empty ZeText, a null C string and an entry that is no text at all each give "", so a
    // caller can use the result without a null check.
    EXPECT_STREQ(entry("mString").getText(), "");
    EXPECT_STREQ(entry("mpCString").getText(), "");
    EXPECT_STREQ(entry("mU32").getText(), "");

    ZeText text("shared");
    entry("mString").setText(text);
    // Equal records mean that the characters are shared and not duplicated; the second reference
    // is the field's.
    EXPECT_EQ(mObject.mString.record(), text.record());
    EXPECT_EQ(text.getRefCount(), 2u);
    EXPECT_STREQ(entry("mString").getText(), "shared");

    mObject.mpCString = "fixed";
    EXPECT_STREQ(entry("mpCString").getText(), "fixed");
    // A C string field is a bare pointer that could not hold a reference to the text, so writing a
    // ZeText to it is ignored.
    entry("mpCString").setText(text);
    EXPECT_STREQ(mObject.mpCString, "fixed");
}

TEST_F(PropertyAccess, arrayFieldsAddressTheIndexedElementOnly) {
    ZeProperty& array = entry("mArray");
    EXPECT_EQ(array.getCount(), 3u);
    array.setIndex(2);
    array.setInteger(42);
    EXPECT_EQ(mObject.mArray[2], 42u);
    // Index 3 is one past the last element. The write is dropped and the read gives 0, without
    // touching the neighbours.
    array.setIndex(3);
    array.setInteger(7);
    EXPECT_EQ(array.getInteger(), 0);
    EXPECT_EQ(mObject.mArray[0] + mObject.mArray[1], 0u);

    // The array's memory is fixed at three elements, so a larger count is ignored, while a smaller
    // one is accepted.
    array.setCount(10);
    EXPECT_EQ(array.getCount(), 3u);
    array.setCount(2);
    // mArray[2] still contains 42, but with a count of 2 the index is out of range and reads 0.
    array.setIndex(2);
    EXPECT_EQ(array.getInteger(), 0);

    ZeProperty& scalar = entry("mU32");
    // Without the array flag the index is ignored, and the write reaches the one value there is.
    scalar.setIndex(5);
    scalar.setInteger(9);
    EXPECT_EQ(mObject.mU32, 9u);
}

}  // namespace

// Values reached through member functions, one of them indexed; outside the file's namespace, since the
// accessor templates are instantiated on its members.
class PropertyMixer : public ZeObject {
public:
    f32 getGain() const { return mGain; }
    // Doubling makes the call visible: a value written straight to the field would read back
    // unchanged.
    void setGain(f32 gain) { mGain = gain * 2; }
    // Neither indexed function checks its index, so callers must keep it below the four elements
    // of mLevel.
    u16 getLevel(u32 index) const { return mLevel[index]; }
    void setLevel(u16 level, u32 index) { mLevel[index] = level; }
    u32 getLevelNum() const { return mLevelNum; }
    void setLevelNum(u32 count) { mLevelNum = count; }
    const ZeText& getLabel() const { return mLabel; }
    void setLabel(const ZeText& label) { mLabel = label; }
    // The extra 1 makes an event with argument 0 count too.
    void fire(u32 argument) { mFired += argument + 1; }

    void registerProperties(ZePropertyList& list) override {
        list.add(ZeProperty("Gain", ZeProperty::TypeF32, 0, this, zePropertyGetter<&PropertyMixer::getGain>,
                            zePropertySetter<&PropertyMixer::setGain>));
        // An indexed accessor brings its own count functions, because the entry has no array in
        // memory from which a size could be given.
        list.add(ZeProperty("Level", ZeProperty::TypeU16, ZeProperty::FlagArray, this,
                            zePropertyGetter<&PropertyMixer::getLevel>,
                            zePropertySetter<&PropertyMixer::setLevel>,
                            zePropertyCountGetter<&PropertyMixer::getLevelNum>,
                            zePropertyCountSetter<&PropertyMixer::setLevelNum>));
        list.add(ZeProperty("Label", ZeProperty::TypeString, 0, this,
                            zePropertyGetter<&PropertyMixer::getLabel>,
                            zePropertySetter<&PropertyMixer::setLabel>));
        // This shares the getter of Gain but has no setter, so a write has nothing to call.
        list.add(ZeProperty("Peak", ZeProperty::TypeF32, ZeProperty::FlagReadOnly, this,
                            zePropertyGetter<&PropertyMixer::getGain>, nullptr));
        list.add(ZeProperty("Fire", ZeProperty::TypeEvent, 0, this, &fireEvent));
        // The trailing 9 is the argument handed to the callback when the event is called.
        list.add(ZeProperty("Fire32", ZeProperty::TypeEvent32, 0, this, &fireEvent, 9));
    }

    f32 mGain = 0;
    u16 mLevel[4] = {};
    u32 mLevelNum = 4;
    ZeText mLabel;
    u32 mFired = 0;

private:
    // The cast is valid because both event entries are registered with this mixer as their owner.
    static void fireEvent(ZeObject* owner, u32 argument) {
        static_cast<PropertyMixer*>(owner)->fire(argument);
    }
};

namespace {

TEST(PropertyAccessor, readsAndWritesGoThroughTheFunctions) {
    PropertyMixer mixer;
    ZePropertyList list;
    mixer.registerProperties(list);

    ZeProperty& gain = *list.find("Gain");
    EXPECT_EQ(gain.getFlags(), ZeProperty::FlagAccessor);
    // 3 is converted to 3.0 for the setter, which stores 6; the getter does not double again, so 6
    // comes back.
    gain.setInteger(3);
    EXPECT_EQ(mixer.mGain, 6.0f);
    EXPECT_EQ(gain.getInteger(), 6);
    gain.setF32(1.25f);
    EXPECT_EQ(gain.getF32(), 2.5f);

    ZeProperty& level = *list.find("Level");
    EXPECT_EQ(level.getCount(), 4u);
    level.setIndex(3);
    // The value is cut to 16 bits on its way to the setter, so 0x12345 arrives as 0x2345.
    level.setInteger(0x12345);
    EXPECT_EQ(mixer.mLevel[3], 0x2345);
    EXPECT_EQ(level.getInteger(), 0x2345);
    // Here the new count goes to the owner's count setter, unlike an entry on a field, which keeps
    // it itself.
    level.setCount(2);
    EXPECT_EQ(mixer.mLevelNum, 2u);

    ZeText label("mix");
    list.find("Label")->setText(label);
    // The setter receives the ZeText itself and not just its characters, otherwise the records
    // would differ.
    EXPECT_EQ(mixer.mLabel.record(), label.record());
    EXPECT_STREQ(list.find("Label")->getText(), "mix");

    ZeProperty& peak = *list.find("Peak");
    EXPECT_EQ(peak.getFlags(), ZeProperty::FlagAccessor | ZeProperty::FlagReadOnly);
    // The 2.5 left by the Gain write above must remain.
    peak.setF32(100.0f);
    EXPECT_EQ(peak.getF32(), 2.5f);

    // Fire passes 0 and adds 1, Fire32 passes 9 and adds 10, which makes 11.
    list.find("Fire")->callEvent();
    list.find("Fire32")->callEvent();
    EXPECT_EQ(mixer.mFired, 11u);
}

// Its own fields make it larger than ZeObject, so stepping through an array by the size of the
// base would miss every element after the first.
class PropertyTestPart : public ZeObject {
    ZE_CLASS(PropertyTestPart, ZeObject)
public:
    u32 mId = 0;
    u64 mPad = 0;
};
ZE_CLASS_DEFINE(PropertyTestPart, ZeObject, Default)

class Assembly : public ZeObject {
public:
    // mPart embeds its objects while mpLink only points to them, which are the two ways an entry
    // can lead to an object: by address or by stored pointer.
    PropertyTestPart mPart[3];
    ZeObject* mpLink[2] = {};
    ZeProperty mEntry[2];
    ZePropertyList mEntries;

    static u32 linkNum(ZeObject* owner) { return static_cast<Assembly*>(owner)->mLinkNum; }
    // A getter returns the address of a value, not the value. The pointer is therefore copied into
    // scratch, which must have room for one, and scratch is returned.
    static const void* link(ZeObject* owner, u32 index, void* scratch) {
        ZeObject* object = static_cast<Assembly*>(owner)->mpLink[index];
        std::memcpy(scratch, &object, sizeof(object));
        return scratch;
    }
    // Starts at 0, so Link has no elements until a test raises it, although mpLink always has two
    // slots.
    u32 mLinkNum = 0;

    void registerProperties(ZePropertyList& list) override {
        list.add(ZeProperty("mPart", ZeProperty::TypeClass, ZeProperty::FlagArray, this, mPart, 3));
        list.add(ZeProperty("mpLink", ZeProperty::TypeClassRef, ZeProperty::FlagArray, this, mpLink, 2));
        list.add(ZeProperty("Link", ZeProperty::TypeClassRef, ZeProperty::FlagArray, this, &link, nullptr,
                            &linkNum));
        list.add(ZeProperty("mEntry", ZeProperty::TypeProperty, ZeProperty::FlagArray, this, mEntry, 2));
        list.add(ZeProperty("mEntries", ZeProperty::TypePropertyList, 0, this, &mEntries));
    }
};

TEST(PropertyObjects, classElementsLieOneObjectSizeApart) {
    Assembly assembly;
    ZePropertyList list;
    assembly.registerProperties(list);
    ZeProperty& part = *list.find("mPart");
    for (u32 i = 0; i < 3; ++i) {
        part.setIndex(i);
        EXPECT_EQ(part.getObject(), &assembly.mPart[i]) << i;
    }
    // Past the end the result is null and not the address where a fourth part would lie.
    part.setIndex(3);
    EXPECT_EQ(part.getObject(), nullptr);

    assembly.mpLink[1] = &assembly.mPart[2];
    ZeProperty& link = *list.find("mpLink");
    link.setIndex(1);
    EXPECT_EQ(link.getObject(), &assembly.mPart[2]);
    link.setIndex(0);
    link.setObject(&assembly.mPart[1]);
    EXPECT_EQ(assembly.mpLink[0], &assembly.mPart[1]);
    // An embedded object cannot be swapped for another, so setting null has no effect and the
    // element's own address is still returned.
    part.setIndex(0);
    part.setObject(nullptr);
    EXPECT_EQ(part.getObject(), &assembly.mPart[0]);

    ZeProperty& linkAccessor = *list.find("Link");
    linkAccessor.setIndex(1);
    EXPECT_EQ(linkAccessor.getObject(), nullptr);  // no elements yet
    // The index is not set again. The same index 1 resolves as soon as the owner reports two
    // elements, so the count is asked for at the time of the read.
    assembly.mLinkNum = 2;
    EXPECT_EQ(linkAccessor.getObject(), &assembly.mPart[2]);
}

TEST(PropertyObjects, entriesAreCopiedAndListsGrowAtTheirEnd) {
    Assembly assembly;
    ZePropertyList list;
    assembly.registerProperties(list);
    u32 value = 0;
    // The source points at the local value, which makes it easy to see whether a copy still leads
    // to the same place.
    const ZeProperty source("mValue", ZeProperty::TypeU32, 0, &assembly, &value);

    ZeProperty& embedded = *list.find("mEntry");
    embedded.setIndex(1);
    embedded.setEntry(source);
    EXPECT_STREQ(assembly.mEntry[1].getName(), "mValue");
    ZeProperty copy;
    EXPECT_TRUE(embedded.getEntry(copy));
    // The write travels through two copies, from source into mEntry[1] and from there into copy,
    // and still lands in value.
    copy.setInteger(17);
    EXPECT_EQ(value, 17u);

    // Gives the list three entries, so positions 0 to 2 exist and anything from 3 on is past its
    // end.
    for (const char* name : {"a", "b", "c"})
        assembly.mEntries.add(ZeProperty(name, ZeProperty::TypeU8, 0, nullptr));
    ZeProperty& entries = *list.find("mEntries");
    // Reading at 5 fails, while writing there appends: the entry lands at position 3, the current
    // end, and no gap is left up to 5.
    entries.setIndex(5);
    EXPECT_FALSE(entries.getEntry(copy));
    entries.setEntry(source);
    EXPECT_EQ(assembly.mEntries.count(), 4u);
    EXPECT_STREQ(assembly.mEntries.at(3)->getName(), "mValue");
    // Position 1 exists, so the entry there is replaced in place; the count stays 4 and "c" keeps
    // its position.
    entries.setIndex(1);
    entries.setEntry(source);
    EXPECT_EQ(assembly.mEntries.count(), 4u);
    EXPECT_STREQ(assembly.mEntries.at(1)->getName(), "mValue");
    EXPECT_STREQ(assembly.mEntries.at(2)->getName(), "c");
}

// The smallest possible handler: only its name matters to these tests. It keeps the pointer it is
// given, so the name must outlive it, as the literals used here do.
class NamedType : public ZePropertyCustomType {
public:
    explicit NamedType(const char* name) : mpName(name) {}
    const char* getName() const override { return mpName; }
    u32 writeValue(const ZeProperty&, ZeXmlAttribute*, u32) override { return 0; }
    void readValue(ZeProperty&, const ZeXmlAttribute*, u32) override {}

private:
    const char* mpName;
};

TEST(PropertyCustomType, codesFollowTheHandlersSlot) {
    NamedType resource("resource");
    NamedType curve("curve");
    // The expected slots 0 and 1 hold only if no earlier test left a handler registered, which is
    // why each test here removes its own.
    ASSERT_EQ(ZeProperty::addCustomType(&resource), 0);
    ASSERT_EQ(ZeProperty::addCustomType(&curve), 1);

    ZeProperty entry;
    void* field = nullptr;
    // The name "resource" is looked up at this moment, and its slot gives the code: 57 + 0.
    entry.initCustom(nullptr, "mpModel", "resource", &field, 0, 0);
    EXPECT_EQ(entry.getType(), 57);
    EXPECT_EQ(entry.getCustomType(), &resource);
    EXPECT_EQ(entry.getValueSize(), 4u);
    // Any address would do; the handler is used only as a pointer whose arrival in field can be
    // checked.
    entry.setPointer(&curve);
    EXPECT_EQ(field, &curve);
    EXPECT_EQ(entry.getPointer(), &curve);
    // Slot 1 gives 57 + 1 = 58. The flags argument is 0, yet the entry carries the accessor flag,
    // since this call adds it. The size of 4 belongs to code 57 alone, so it is 0 here.
    entry.initCustomAccessor(nullptr, "mCurve", "curve", nullptr, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(entry.getType(), 58);
    EXPECT_EQ(entry.getFlags(), ZeProperty::FlagAccessor);
    EXPECT_EQ(entry.getValueSize(), 0u);
    // An unknown name also gets 57, the code of slot 0, so the type alone does not prove that a
    // handler was found.
    entry.initCustom(nullptr, "mOther", "unknown", &field, 0, 0);
    EXPECT_EQ(entry.getType(), 57);
    EXPECT_EQ(ZeProperty::findCustomType("curve"), &curve);
    EXPECT_EQ(ZeProperty::findCustomType("unknown"), nullptr);

    ZeProperty::removeCustomType(&resource);
    ZeProperty::removeCustomType(&curve);
    EXPECT_EQ(ZeProperty::findCustomType("curve"), nullptr);
    // With its handler gone the entry is still made and typed 57, but its handler reads as null,
    // which callers have to expect.
    entry.initCustom(nullptr, "mpModel", "resource", &field, 0, 0);
    EXPECT_EQ(entry.getType(), 57);
    EXPECT_EQ(entry.getCustomType(), nullptr);
}

TEST(PropertyCustomType, resourceEntriesAreResourceFieldsAndAccessors) {
    NamedType resource("resource");
    // The entries are made by the name "resource", so the handler must be registered before the
    // first addResource call.
    ASSERT_EQ(ZeProperty::addCustomType(&resource), 0);
    ZePropertyList list;
    void* fields[3] = {};
    // Lambdas without captures convert to plain function pointers, so the entries can be checked
    // for holding exactly these two.
    const ZeProperty::Setter setter = [](ZeObject*, const void*, u32) {};
    const ZeProperty::CountSetter countSetter = [](ZeObject*, u32) {};
    list.addResource(nullptr, "mpOne", &fields[0]);
    list.addResource(nullptr, "mpList", fields, ZeProperty::FlagArray | ZeProperty::FlagNoWrite, 3);
    // The null and the setter pick the accessor form of addResource; passing the address of a
    // field picks the other one. The accessor flag is then added to whatever flags are given, as
    // the rows below expect.
    list.addResource(nullptr, "mpShown", nullptr, setter);
    list.addResource(nullptr, "mpShownList", nullptr, nullptr, ZeProperty::FlagArray, nullptr, countSetter);
    const struct {
        const char* mpName;
        u16 mFlags;
        void* mpAddress;
        u32 mCount;
        ZeProperty::Setter mpSetter;
        ZeProperty::CountSetter mpCountSetter;
    } cases[] = {
        {"mpOne", 0, &fields[0], 0, nullptr, nullptr},
        {"mpList", ZeProperty::FlagArray | ZeProperty::FlagNoWrite, fields, 3, nullptr, nullptr},
        {"mpShown", ZeProperty::FlagAccessor, nullptr, 0, setter, nullptr},
        {"mpShownList", ZeProperty::FlagAccessor | ZeProperty::FlagArray, nullptr, 0, nullptr, countSetter},
    };
    // The rows follow the order of the calls above, because at() counts from the first entry
    // registered.
    for (u32 i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].mpName);
        const ZeProperty& entry = *list.at(i);
        EXPECT_STREQ(entry.getName(), cases[i].mpName);
        EXPECT_EQ(entry.getType(), 57);
        EXPECT_EQ(entry.getCustomType(), &resource);
        EXPECT_EQ(entry.getFlags(), cases[i].mFlags);
        EXPECT_EQ(entry.getAddress(), cases[i].mpAddress);
        EXPECT_EQ(entry.getCount(), cases[i].mCount);
        EXPECT_EQ(entry.getSetter(), cases[i].mpSetter);
        EXPECT_EQ(entry.getCountSetter(), cases[i].mpCountSetter);
    }
    ZeProperty::removeCustomType(&resource);
}

TEST(PropertyList, pagesAndGroupsOpenWithTheirCaptionAndCloseWithoutName) {
    Scalars owner;
    ZePropertyList list;
    list.addPage(&owner, "Config");
    list.addGroup(&owner, "Common");
    list.addGroupEnd(&owner);
    // Flags that are passed replace the default instead of adding to it: "Hidden" loses the
    // section flag that "Common" has.
    list.addGroup(&owner, "Hidden", ZeProperty::FlagNoWrite);
    list.addGroupEnd(&owner, 0);
    list.addPageEnd(&owner);
    // Passing 0 clears the default flags, so this page has neither the no-write nor the section
    // flag.
    list.addPage(&owner, "Jump", 0);
    list.addPageEnd(&owner, 0);
    const struct {
        const char* mpName;
        u16 mType;
        u16 mFlags;
    } cases[] = {
        {"Config", ZeProperty::TypePageBegin, ZeProperty::FlagNoWrite | ZeProperty::FlagSection},
        {"Common", ZeProperty::TypeGroup, ZeProperty::FlagNoWrite | ZeProperty::FlagSection},
        {"", ZeProperty::TypeGroupEnd, ZeProperty::FlagNoWrite},
        {"Hidden", ZeProperty::TypeGroup, ZeProperty::FlagNoWrite},
        {"", ZeProperty::TypeGroupEnd, 0},
        {"", ZeProperty::TypePageEnd, ZeProperty::FlagNoWrite},
        {"Jump", ZeProperty::TypePageBegin, 0},
        {"", ZeProperty::TypePageEnd, 0},
    };
    ASSERT_EQ(list.count(), std::size(cases));
    for (u32 i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const ZeProperty& entry = *list.at(i);
        // A closing entry has an empty name, not a null one; EXPECT_STREQ would tell the two
        // apart.
        EXPECT_STREQ(entry.getName(), cases[i].mpName);
        EXPECT_EQ(entry.getType(), cases[i].mType);
        EXPECT_EQ(entry.getFlags(), cases[i].mFlags);
        EXPECT_EQ(entry.getOwner(), &owner);
        EXPECT_EQ(entry.getAddress(), nullptr);
    }
}

TEST(PropertyList, keepsRegistrationOrderAndFindsTheNewestName) {
    // The pool is shared by all lists, so usage is compared with this starting figure and not with
    // 0.
    const u32 inUse = ZePropertyList::getPoolInUse();
    {
        ZePropertyList list;
        u32 base = 0, own = 0;
        list.add(ZeProperty("mSize", ZeProperty::TypeU32, 0, nullptr, &base));
        list.add(ZeProperty("mName", ZeProperty::TypeString, 0, nullptr));
        list.add(ZeProperty("mSize", ZeProperty::TypeU16, 0, nullptr, &own));
        EXPECT_EQ(list.count(), 3u);
        EXPECT_EQ(list.at(0)->getAddress(), &base);
        EXPECT_STREQ(list.at(1)->getName(), "mName");
        EXPECT_EQ(list.at(2)->getAddress(), &own);
        EXPECT_EQ(list.at(3), nullptr);
        EXPECT_EQ(list.first(), list.at(0));
        EXPECT_EQ(list.first()->getNewer(), list.at(1));
        // Two entries are named "mSize". The plain lookup returns the one added last, so an entry
        // of a derived class hides that of its base, while findTyped can still reach the older
        // u32.
        EXPECT_EQ(list.find("mSize")->getAddress(), &own);
        EXPECT_EQ(list.findTyped("mSize", ZeProperty::TypeU32)->getAddress(), &base);
        EXPECT_EQ(list.findTyped("mSize", ZeProperty::TypeS32), nullptr);
        EXPECT_EQ(list.find("mMissing"), nullptr);
        EXPECT_EQ(list.find(nullptr), nullptr);
        EXPECT_EQ(ZePropertyList::getPoolInUse(), inUse + 3);
        list.clear();
        EXPECT_EQ(list.count(), 0u);
        EXPECT_EQ(list.at(0), nullptr);
        // A cleared list can be filled again. This entry is left in place on purpose, so the check
        // after the block also covers the release by the destructor.
        list.add(ZeProperty("mAgain", ZeProperty::TypeU8, 0, nullptr));
    }
    EXPECT_EQ(ZePropertyList::getPoolInUse(), inUse);
}

TEST(PropertyList, entriesBeyondThePoolStillWork) {
    const u32 inUse = ZePropertyList::getPoolInUse();
    ZePropertyList list;
    // Each entry gets a buffer of its own, and 8 bytes are enough for the longest name, "m8199",
    // with its terminator.
    static char names[ZePropertyList::kPoolSize + 8][8];
    // The last eight entries exceed the pool; adding them must still succeed, and order and lookup
    // must not change.
    for (u32 i = 0; i < ZePropertyList::kPoolSize + 8; ++i) {
        std::snprintf(names[i], sizeof(names[i]), "m%u", i);
        ASSERT_NE(list.add(ZeProperty(names[i], ZeProperty::TypeU32, 0, nullptr)), nullptr);
    }
    EXPECT_EQ(list.count(), ZePropertyList::kPoolSize + 8);
    // This is position kPoolSize + 7, so the name also fixes the pool size at 8192.
    EXPECT_STREQ(list.at(ZePropertyList::kPoolSize + 7)->getName(), "m8199");
    EXPECT_EQ(list.find("m0"), list.first());
    // Clearing has to release pooled and extra entries alike and bring the count back to the
    // starting figure.
    list.clear();
    EXPECT_EQ(ZePropertyList::getPoolInUse(), inUse);
}

}  // namespace
