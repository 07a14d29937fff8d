#pragma once
// Data sources: sources and their value arrays, accessors, params, inputs, vertices and joints.
#include "ZeColladaScene.h"

class ColTextOut;

/// "source": value arrays and techniques.
class ZeCollada::Source : public ZeCollada::Named {
    ZE_CLASS(Source, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
};

/// "bool_array", "int_array", "float_array", "Name_array" and "array": "count" values of one kind.
class ZeCollada::Array : public ZeCollada::Named {
    ZE_CLASS(Array, Named)
public:
    enum Kind : u32 { KindBool, KindInt, KindFloat, KindName, KindToken, KindNum };
    /// Values one array keeps; a larger "count" refuses the text.
    static constexpr u32 kValueMax = 1u << 24;

    explicit Array(u32 kind = KindBool) : mKind(kind) {}
    ~Array() override;

    bool write(ZeXmlWriter& writer) override;
    bool setAttribute(const char* name, const char* value) override;
    /// The first run allocates "count" values; every run stores its tokens from the fill position on.
    /// Tokens beyond "count" are ignored.
    bool setText(const char* text, u32 length) override;
    void registerProperties(ZePropertyList& list) override;

    u32 getCount() const { return mCount; }
    u32 getKind() const { return mKind; }
    /// Values allocated: "count" once text arrived, else 0.
    u32 getValueNum() const { return mValueNum; }
    /// The kind the values were read as.
    u32 getValueKind() const { return mValueKind; }
    u32 getFill() const { return mFill; }
    bool getBool(u32 index) const { return static_cast<const u8*>(mpValues)[index] != 0; }
    s32 getInt(u32 index) const { return static_cast<const s32*>(mpValues)[index]; }
    f32 getFloat(u32 index) const { return static_cast<const f32*>(mpValues)[index]; }
    const ZeText& getText(u32 index) const { return static_cast<const ZeText*>(mpValues)[index]; }

private:
    bool isTextKind() const { return mValueKind == KindName || mValueKind == KindToken; }
    /// Allocates the zeroed values for the kind and count in force.
    bool allocateValues();
    void writeValue(ColTextOut& out, u32 index) const;

    u32 mCount = 0;
    u32 mKind;
    s32 mMinInclusive = -2147483647;
    s32 mMaxInclusive = 2147483647;
    s16 mDigits = 6;
    s16 mMagnitude = 38;
    u32 mFill = 0;              // where the next value goes
    void* mpValues = nullptr;   // bytes for bool, s32, f32 or ZeText handles; element allocator
    u32 mValueNum = 0;          // values allocated
    u32 mValueKind = KindBool;  // the kind in force when the values were allocated
};

/// "accessor": how a technique reads a source's array.
class ZeCollada::Accessor : public ZeCollada::Element {
    ZE_CLASS(Accessor, Element)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
    bool setAttribute(const char* name, const char* value) override;
    void registerProperties(ZePropertyList& list) override;

    u32 getCount() const { return mCount; }
    u32 getStride() const { return mStride; }
    const ZeText& getSource() const { return mSource; }

private:
    u32 mCount = 0;
    u32 mOffset = 0;
    ZeText mSource;
    u32 mStride = 1;
};

/// "param": a typed value with its flow and semantic.
class ZeCollada::Param : public ZeCollada::Named {
    ZE_CLASS(Param, Named)
public:
    enum Flow : u32 { FlowNone, FlowIn, FlowOut, FlowInOut, FlowNum };
    /// What a type's value holds.
    enum ValueKind : u8 { ValueNone, ValueBool, ValueFloat, ValueInt, ValueText, ValueAccepted };
    static constexpr u32 kTypeNum = 30;
    static constexpr u32 kTypeValueMax = 16;

    ~Param() override;

    bool write(ZeXmlWriter& writer) override;
    /// "id", "name", "flow", "semantic", "type"; "qualifier" is accepted and ignored.
    bool setAttribute(const char* name, const char* value) override;
    /// Number types take exactly their value count of tokens; text types keep the whole run; colour
    /// and sampler types accept any text and keep nothing.
    bool setText(const char* text, u32 length) override;
    void registerProperties(ZePropertyList& list) override;

    /// The type's value count and the kind of its values.
    static u32 getTypeValueNum(u32 type);
    static ValueKind getTypeValueKind(u32 type);

    u32 getType() const { return mType; }
    /// Null until a text was accepted: bytes (bool), f32, s32 or a zero-terminated text.
    const void* getValue() const { return mpValue; }
    /// The type the value was read as.
    u32 getValueType() const { return mValueType; }

private:
    u32 mFlow = FlowNone;
    u32 mType = 0;
    ZeText mSemantic;
    void* mpValue = nullptr;  // element allocator
    u32 mValueType = 0;
};

/// "input": a semantic bound to a source.
class ZeCollada::Input : public ZeCollada::Element {
    ZE_CLASS(Input, Element)
public:
    bool write(ZeXmlWriter& writer) override;
    bool setAttribute(const char* name, const char* value) override;
    void registerProperties(ZePropertyList& list) override;

    u32 getIndex() const { return mIndex; }
    const ZeText& getSource() const { return mSource; }

private:
    u32 mIndex = 0;  // "idx"
    ZeText mSemantic;
    ZeText mSource;
};

/// "vertices": the inputs that make up a mesh's or skin's vertices.
class ZeCollada::Vertices : public ZeCollada::Named {
    ZE_CLASS(Vertices, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
    bool setAttribute(const char* name, const char* value) override;
    void registerProperties(ZePropertyList& list) override;

    u32 getCount() const { return mCount; }

protected:
    /// The tag with "id", "name" and "count" (a count of 0 only when `isCountAlways`), then the inputs.
    void writeAs(ZeXmlWriter& writer, const char* tag, bool isCountAlways);

private:
    u32 mCount = 0;
};

/// "joints": laid out and read like vertices; always writes its count.
class ZeCollada::Joints : public ZeCollada::Vertices {
    ZE_CLASS(Joints, Vertices)
public:
    bool write(ZeXmlWriter& writer) override;
};
