#include "ZeColladaSource.h"

#include "ZeColladaLocal.h"
#include "ZeColladaMaterial.h"
#include "ZeProperty.h"
#include "ZeXmlWriter.h"

#include <new>
#include <strings.h>

ZE_CLASS_DEFINE(ZeCollada::Source, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Array, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Accessor, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Param, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Input, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Vertices, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Joints, ZeCollada::Element, Static)

using P = ZeProperty;

// Source

bool ZeCollada::Source::write(ZeXmlWriter& writer) {
    beginNamed(writer, "source");
    writeEvery<Array>(writer);
    writeEvery<Technique>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Source::createChild(const char* name) {
    if (colIs(name, "technique"))
        return new Technique;
    if (colIs(name, "array") || colIs(name, "bool_array"))
        return new Array(Array::KindBool);
    if (colIs(name, "int_array"))
        return new Array(Array::KindInt);
    if (colIs(name, "float_array"))
        return new Array(Array::KindFloat);
    if (colIs(name, "Name_array"))
        return new Array(Array::KindName);
    return nullptr;
}

// Array

namespace {

constexpr const char* kArrayTag[] = {"bool_array", "int_array", "float_array", "Name_array", "array"};
// "type" values by kind; bool has none.
constexpr const char* kArrayTypeName[] = {"", "int", "float", "Name", "token"};

}  // namespace

ZeCollada::Array::~Array() {
    if (mpValues && isTextKind()) {
        for (u32 i = 0; i < mValueNum; ++i)
            static_cast<ZeText*>(mpValues)[i].~ZeText();
    }
    colFree(mpValues);
}

bool ZeCollada::Array::setAttribute(const char* name, const char* value) {
    if (colIs(name, "count")) {
        mCount = u32(colReadInteger(value));
    } else if (colIs(name, "type")) {
        const s32 kind = colFindName(value, kArrayTypeName, KindNum);
        if (kind <= 0)
            return false;
        mKind = u32(kind);
    } else if (colIs(name, "minInclusive")) {
        mMinInclusive = colReadInteger(value);
    } else if (colIs(name, "maxInclusive")) {
        mMaxInclusive = colReadInteger(value);
    } else if (colIs(name, "digits")) {
        mDigits = s16(colReadInteger(value));
    } else if (colIs(name, "magnitude")) {
        mMagnitude = s16(colReadInteger(value));
    } else {
        return Named::setAttribute(name, value);
    }
    return true;
}

bool ZeCollada::Array::allocateValues() {
    if (mCount > kValueMax)
        return false;
    mValueKind = mKind < KindNum ? mKind : KindToken;
    if (mCount == 0)
        return true;
    const size_t size = mValueKind == KindBool ? 1 : isTextKind() ? sizeof(ZeText) : 4;
    mpValues = colAlloc(size * mCount);
    if (!mpValues)
        return false;
    std::memset(mpValues, 0, size * mCount);
    if (isTextKind()) {
        for (u32 i = 0; i < mCount; ++i)
            new (static_cast<ZeText*>(mpValues) + i) ZeText;
    }
    mValueNum = mCount;
    mFill = 0;
    return true;
}

// Each run of text goes on from the last value filled; tokens beyond the array's room are dropped. Only
// "true" reads as true.
bool ZeCollada::Array::setText(const char* text, u32 length) {
    if (!mpValues && !allocateValues())
        return false;
    ColTokens tokens(text, length);
    for (const char* token = tokens.next(); token && mFill < mValueNum; token = tokens.next()) {
        switch (mValueKind) {
        case KindBool:
            static_cast<u8*>(mpValues)[mFill] = colIs(token, "true") ? 1 : 0;
            break;
        case KindInt:
            static_cast<s32*>(mpValues)[mFill] = colReadInteger(token);
            break;
        case KindFloat:
            static_cast<f32*>(mpValues)[mFill] = colReadReal(token);
            break;
        default:
            static_cast<ZeText*>(mpValues)[mFill].assign(token);
            break;
        }
        ++mFill;
    }
    return true;
}

void ZeCollada::Array::writeValue(ColTextOut& out, u32 index) const {
    switch (mValueKind) {
    case KindBool:
        out.put(getBool(index) ? "true" : "false");
        break;
    case KindInt:
        out.putInteger(getInt(index));
        break;
    case KindFloat:
        out.putReal(getFloat(index));
        break;
    default:
        out.put(getText(index).c_str());
        break;
    }
}

// The count is always written; the range and precision attributes only when they differ from their
// defaults. At most `mCount` values go out, sixteen to a line.
bool ZeCollada::Array::write(ZeXmlWriter& writer) {
    writer.beginElement(kArrayTag[mKind < KindNum ? mKind : KindToken]);
    colAddInteger(writer, "count", s32(mCount));
    colAddPresent(writer, "id", mId);
    colAddPresent(writer, "name", mName);
    if (mKind == KindToken)
        writer.addAttribute("type", kArrayTypeName[KindToken]);
    if (mKind == KindInt) {
        if (mMinInclusive != -2147483647)
            colAddInteger(writer, "minInclusive", mMinInclusive);
        if (mMaxInclusive != 2147483647)
            colAddInteger(writer, "maxInclusive", mMaxInclusive);
    }
    if (mKind == KindFloat) {
        if (mDigits != 6)
            colAddInteger(writer, "digits", mDigits);
        if (mMagnitude != 38)
            colAddInteger(writer, "magnitude", mMagnitude);
    }
    const u32 count = mCount < mValueNum ? mCount : mValueNum;
    if (count > 0) {
        ColTextOut out(writer);
        for (u32 i = 0; i < count; ++i) {
            out.put(i % 16 == 0 ? '\n' : ' ');
            writeValue(out, i);
        }
    }
    writer.endElement();
    return true;
}

void ZeCollada::Array::registerProperties(ZePropertyList& list) {
    Named::registerProperties(list);
    list.add(P("mType", P::TypeU32, 0, this, &mKind));
    list.add(P("mMinInclusive", P::TypeS32, 0, this, &mMinInclusive));
    list.add(P("mMaxInclusive", P::TypeS32, 0, this, &mMaxInclusive));
    list.add(P("mDigits", P::TypeS16, 0, this, &mDigits));
    list.add(P("mMagnitude", P::TypeS16, 0, this, &mMagnitude));
}

// Accessor

bool ZeCollada::Accessor::write(ZeXmlWriter& writer) {
    writer.beginElement("accessor");
    colAddPresent(writer, "id", mId);
    colAddInteger(writer, "count", s32(mCount));
    if (mOffset != 0)
        colAddInteger(writer, "offset", s32(mOffset));
    writer.addAttribute("source", mSource.c_str());
    if (mStride != 1)
        colAddInteger(writer, "stride", s32(mStride));
    writeEvery<Param>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Accessor::createChild(const char* name) {
    return colIs(name, "param") ? new Param : nullptr;
}

bool ZeCollada::Accessor::setAttribute(const char* name, const char* value) {
    if (colIs(name, "offset"))
        mOffset = u32(colReadInteger(value));
    else if (colIs(name, "stride"))
        mStride = u32(colReadInteger(value));
    else if (colIs(name, "count"))
        mCount = u32(colReadInteger(value));
    else
        return colSetText({{"id", &mId}, {"source", &mSource}}, name, value);
    return true;
}

void ZeCollada::Accessor::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    list.add(P("mID", P::TypeString, 0, this, &mId));
    list.add(P("mCount", P::TypeU32, 0, this, &mCount));
    list.add(P("mOffset", P::TypeU32, 0, this, &mOffset));
    list.add(P("mStride", P::TypeU32, 0, this, &mStride));
    list.add(P("mSource", P::TypeString, 0, this, &mSource));
}

// Param

namespace {

struct ParamType {
    const char* mpName;
    u8 mValueNum;
    ZeCollada::Param::ValueKind mKind;
    u8 mRowLength;  // values per matrix row; 0 for other types
};

using V = ZeCollada::Param::ValueKind;
constexpr ParamType kParamType[ZeCollada::Param::kTypeNum] = {
    {"", 0, V::ValueNone, 0},
    {"bool", 1, V::ValueBool, 0},
    {"bool2", 2, V::ValueBool, 0},
    {"bool3", 3, V::ValueBool, 0},
    {"bool4", 4, V::ValueBool, 0},
    {"float", 1, V::ValueFloat, 0},
    {"float2", 2, V::ValueFloat, 0},
    {"float3", 3, V::ValueFloat, 0},
    {"float4", 4, V::ValueFloat, 0},
    {"float7", 7, V::ValueFloat, 0},
    {"float2x2", 4, V::ValueFloat, 2},
    {"float3x3", 9, V::ValueFloat, 3},
    {"float4x4", 16, V::ValueFloat, 4},
    {"int", 1, V::ValueInt, 0},
    {"int2", 2, V::ValueInt, 0},
    {"int3", 3, V::ValueInt, 0},
    {"int4", 4, V::ValueInt, 0},
    {"int2x2", 4, V::ValueInt, 2},
    {"int3x3", 9, V::ValueInt, 3},
    {"int4x4", 16, V::ValueInt, 4},
    {"Name", 0, V::ValueText, 0},
    {"string", 0, V::ValueText, 0},
    {"token", 0, V::ValueText, 0},
    {"ColorRGB", 0, V::ValueAccepted, 0},
    {"ColorRGBA", 0, V::ValueAccepted, 0},
    {"sampler", 0, V::ValueAccepted, 0},
    {"sampler1D", 0, V::ValueAccepted, 0},
    {"sampler2D", 0, V::ValueAccepted, 0},
    {"sampler3D", 0, V::ValueAccepted, 0},
    {"samplerCUBE", 0, V::ValueAccepted, 0},
};

constexpr const char* kFlowName[] = {"", "IN", "OUT", "INOUT"};

const ParamType& paramType(u32 type) { return kParamType[type < ZeCollada::Param::kTypeNum ? type : 0]; }

}  // namespace

u32 ZeCollada::Param::getTypeValueNum(u32 type) { return paramType(type).mValueNum; }

ZeCollada::Param::ValueKind ZeCollada::Param::getTypeValueKind(u32 type) { return paramType(type).mKind; }

ZeCollada::Param::~Param() { colFree(mpValue); }

bool ZeCollada::Param::setAttribute(const char* name, const char* value) {
    if (colIs(name, "flow")) {
        const s32 flow = colFindName(value, kFlowName, FlowNum);
        if (flow < 0)
            return false;
        mFlow = u32(flow);
    } else if (colIs(name, "qualifier")) {
        return true;
    } else if (colIs(name, "type")) {
        for (u32 type = 0; type < kTypeNum; ++type) {
            if (colIs(value, kParamType[type].mpName)) {
                mType = type;
                return true;
            }
        }
        return false;
    } else {
        return colSetText({{"semantic", &mSemantic}}, name, value) || Named::setAttribute(name, value);
    }
    return true;
}

bool ZeCollada::Param::setText(const char* text, u32 length) {
    const ParamType& type = paramType(mType);
    void* value = nullptr;
    switch (type.mKind) {
    case ValueNone:
        return false;
    case ValueAccepted:
        return true;
    case ValueText: {
        const size_t size = std::strlen(text) + 1;
        value = colAlloc(size);
        if (!value)
            return false;
        std::memcpy(value, text, size);
        break;
    }
    default: {
        // Tokens are counted up to one past the type's count; more than that is refused anyway.
        union {
            u8 mBool[kTypeValueMax];
            f32 mFloat[kTypeValueMax];
            s32 mInt[kTypeValueMax];
        } parsed;
        u32 count = 0;
        ColTokens tokens(text, length);
        for (const char* token = tokens.next(); token; token = tokens.next()) {
            if (count == type.mValueNum)
                return false;
            if (type.mKind == ValueBool)
                parsed.mBool[count] = strcasecmp(token, "true") == 0 ? 1 : 0;
            else if (type.mKind == ValueFloat)
                parsed.mFloat[count] = colReadReal(token);
            else
                parsed.mInt[count] = colReadInteger(token);
            ++count;
        }
        if (count != type.mValueNum)
            return false;
        const size_t size = type.mKind == ValueBool ? count : count * 4;
        value = colAlloc(size);
        if (!value)
            return false;
        std::memcpy(value, &parsed, size);
        break;
    }
    }
    colFree(mpValue);
    mpValue = value;
    mValueType = mType;
    return true;
}

bool ZeCollada::Param::write(ZeXmlWriter& writer) {
    beginNamed(writer, "param");
    if (mFlow != FlowNone && mFlow < FlowNum)
        writer.addAttribute("flow", kFlowName[mFlow]);
    colAddPresent(writer, "semantic", mSemantic);
    if (mType != 0 && mType < kTypeNum)
        writer.addAttribute("type", kParamType[mType].mpName);
    const ParamType& type = paramType(mValueType);
    if (mpValue && type.mKind == ValueText) {
        writer.addExactText(static_cast<const char*>(mpValue));
    } else if (mpValue) {
        ColTextOut out(writer);
        for (u32 i = 0; i < type.mValueNum; ++i) {
            if (type.mKind == ValueBool)
                out.put(static_cast<const u8*>(mpValue)[i] ? "true" : "false");
            else if (type.mKind == ValueFloat)
                out.putReal(static_cast<const f32*>(mpValue)[i]);
            else
                out.putInteger(static_cast<const s32*>(mpValue)[i]);
            if (i + 1 < type.mValueNum)
                out.put(' ');
            if (type.mRowLength != 0 && (i + 1) % type.mRowLength == 0)
                out.put('\n');
        }
    }
    writer.endElement();
    return true;
}

void ZeCollada::Param::registerProperties(ZePropertyList& list) {
    Named::registerProperties(list);
    list.add(P("mSemantic", P::TypeString, 0, this, &mSemantic));
    list.add(P("mType", P::TypeU32, 0, this, &mType));
    list.add(P("mFlow", P::TypeU32, 0, this, &mFlow));
}

// Input

bool ZeCollada::Input::write(ZeXmlWriter& writer) {
    writer.beginElement("input");
    writer.addAttribute("semantic", mSemantic.c_str());
    writer.addAttribute("source", mSource.c_str());
    const Element* parent = getParent();
    const bool isIndexed = !ZeClassInfo::isKindOf(parent, &Joints::sClassRecord) &&
                           !ZeClassInfo::isKindOf(parent, &Vertices::sClassRecord) &&
                           !ZeClassInfo::isKindOf(parent, &Pass::sClassRecord) &&
                           !ZeClassInfo::isKindOf(parent, &Technique::sClassRecord);
    if (isIndexed)
        colAddInteger(writer, "idx", s32(mIndex));
    writer.endElement();
    return true;
}

bool ZeCollada::Input::setAttribute(const char* name, const char* value) {
    if (!colIs(name, "idx"))
        return colSetText({{"semantic", &mSemantic}, {"source", &mSource}}, name, value);
    mIndex = u32(colReadInteger(value));
    return true;
}

void ZeCollada::Input::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    list.add(P("mIdx", P::TypeU32, 0, this, &mIndex));
    list.add(P("mSemantic", P::TypeString, 0, this, &mSemantic));
    list.add(P("mSource", P::TypeString, 0, this, &mSource));
}

// Vertices and joints

void ZeCollada::Vertices::writeAs(ZeXmlWriter& writer, const char* tag, bool isCountAlways) {
    beginNamed(writer, tag);
    if (isCountAlways || mCount != 0)
        colAddInteger(writer, "count", s32(mCount));
    writeEvery<Input>(writer);
    writer.endElement();
}

bool ZeCollada::Vertices::write(ZeXmlWriter& writer) {
    writeAs(writer, "vertices", false);
    return true;
}

ZeCollada::Element* ZeCollada::Vertices::createChild(const char* name) {
    return colIs(name, "input") ? new Input : nullptr;
}

bool ZeCollada::Vertices::setAttribute(const char* name, const char* value) {
    if (!colIs(name, "count"))
        return Named::setAttribute(name, value);
    mCount = u32(colReadInteger(value));
    return true;
}

void ZeCollada::Vertices::registerProperties(ZePropertyList& list) {
    Named::registerProperties(list);
    list.add(P("mCount", P::TypeU32, 0, this, &mCount));
}

bool ZeCollada::Joints::write(ZeXmlWriter& writer) {
    writeAs(writer, "joints", true);
    return true;
}
