/*
 * Creates transform elements from their tags, fills their real values from element text and writes
 * them back as text. The elements hand out pointers to their own fields in text order through
 * getValues, and the shared reader and writer work through those pointers, so one list fixes the
 * order in both directions. A bounding box carries one more piece of state, the corner currently
 * open, which picks the vector that text is read into or written from.
 */
#include "ZeColladaTransform.h"

#include "ZeColladaLocal.h"
#include "ZeProperty.h"
#include "ZeXmlWriter.h"

#include <initializer_list>

ZE_CLASS_DEFINE(ZeCollada::LookAt, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Matrix, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Rotate, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Scale, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Skew, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Translate, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Perspective, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::BoundingBox, ZeCollada::Element, Static)

using P = ZeProperty;

namespace {

/// The three components of a vector in order; returns 3.
u32 vectorValues(ZeVector3& vector, f32** values) {
    values[0] = &vector.x;
    values[1] = &vector.y;
    values[2] = &vector.z;
    return 3;
}

void addVector(ZePropertyList& list, ZeObject* owner, const char* name, ZeVector3& vector) {
    list.add(P(name, P::TypeVector3, 0, owner, &vector));
}

}  // namespace

ZeCollada::Element* ZeCollada::Transform::create(const char* name) {
    // These names have to agree with the tags the classes write, or a saved document would not
    // read back into the same elements.
    if (colIs(name, "lookat"))
        return new LookAt;
    if (colIs(name, "matrix"))
        return new Matrix;
    if (colIs(name, "perspective"))
        return new Perspective;
    if (colIs(name, "rotate"))
        return new Rotate;
    if (colIs(name, "scale"))
        return new Scale;
    if (colIs(name, "skew"))
        return new Skew;
    if (colIs(name, "translate"))
        return new Translate;
    if (colIs(name, "boundingbox"))
        return new BoundingBox;
    return nullptr;
}

bool ZeCollada::Transform::setAttribute(const char* name, const char* value) {
    return colSetText({{"sid", &mSid}}, name, value);
}

bool ZeCollada::Transform::setText(const char* text, u32 length) {
    // A matrix fills all 16 entries, so an element with more values needs a larger kValueMax; the
    // getValues overrides do not check the array's size.
    f32* values[kValueMax];
    const u32 count = getValues(values);
    ColTokens tokens(text, length);
    const char* token = nullptr;
    // The count is tested before the next token is fetched, so surplus text is not parsed. Each
    // call starts again at the first field, so the text has to arrive in one piece: for a
    // translate, "1 2" followed by a second call with "3" leaves x = 3 and y = 2.
    for (u32 i = 0; i < count && (token = tokens.next()) != nullptr; ++i)
        *values[i] = colReadReal(token);
    return true;
}

void ZeCollada::Transform::writeValues(ZeXmlWriter& writer) {
    f32* values[kValueMax];
    const u32 count = getValues(values);
    const u32 line = getLineLength();
    ColTextOut out(writer);
    for (u32 i = 0; i < count; ++i) {
        out.putReal(*values[i]);
        // With 3 values per line, the nine of a lookat get a line end after values 3, 6 and 9, the
        // last included. With 0 the first test keeps the modulo from dividing by zero, and blanks
        // go between values but not after the last.
        if (line != 0 && (i + 1) % line == 0)
            out.put('\n');
        else if (i + 1 < count)
            out.put(' ');
    }
}

bool ZeCollada::Transform::write(ZeXmlWriter& writer) {
    writer.beginElement(getTag());
    colAddPresent(writer, "sid", mSid);
    writeValues(writer);
    writer.endElement();
    return true;
}

void ZeCollada::Transform::addSidProperty(ZePropertyList& list) {
    // Calls the element base directly, so an override that starts with this helper must not
    // register the base properties again.
    Element::registerProperties(list);
    list.add(P("mSID", P::TypeString, 0, this, &mSid));
}

// Nine values: position in entries 0 to 2, target in 3 to 5, up in 6 to 8.
u32 ZeCollada::LookAt::getValues(f32** values) {
    vectorValues(mPos, values);
    vectorValues(mTarget, values + 3);
    return 6 + vectorValues(mUp, values + 6);
}

void ZeCollada::LookAt::registerProperties(ZePropertyList& list) {
    addSidProperty(list);
    addVector(list, this, "mPos", mPos);
    addVector(list, this, "mTarget", mTarget);
    addVector(list, this, "mUp", mUp);
}

// Four values per row of m: entry 6, counted from 0, points at m[1][2].
u32 ZeCollada::Matrix::getValues(f32** values) {
    for (u32 i = 0; i < 16; ++i)
        values[i] = &mMat.m[i / 4][i % 4];
    return 16;
}

void ZeCollada::Matrix::registerProperties(ZePropertyList& list) {
    addSidProperty(list);
    list.add(P("mMat", P::TypeMatrix44, 0, this, &mMat));
}

// The axis comes before the angle: "0 1 0 90" sets mAxis to (0, 1, 0) and mAngle to 90.
u32 ZeCollada::Rotate::getValues(f32** values) {
    vectorValues(mAxis, values);
    values[3] = &mAngle;
    return 4;
}

void ZeCollada::Rotate::registerProperties(ZePropertyList& list) {
    addSidProperty(list);
    list.add(P("mAngle", P::TypeF32, 0, this, &mAngle));
}

u32 ZeCollada::Scale::getValues(f32** values) { return vectorValues(mScale, values); }

void ZeCollada::Scale::registerProperties(ZePropertyList& list) {
    addSidProperty(list);
    addVector(list, this, "mScale", mScale);
}

// Seven values: target in entries 0 to 2, angle in 3, source in 4 to 6.
u32 ZeCollada::Skew::getValues(f32** values) {
    vectorValues(mTarget, values);
    values[3] = &mAngle;
    return 4 + vectorValues(mSource, values + 4);
}

void ZeCollada::Skew::registerProperties(ZePropertyList& list) {
    addSidProperty(list);
    // The angle is published as "mRotate", unlike the field's own name.
    list.add(P("mRotate", P::TypeF32, 0, this, &mAngle));
    addVector(list, this, "mSource", mSource);
    addVector(list, this, "mTarget", mTarget);
}

u32 ZeCollada::Translate::getValues(f32** values) { return vectorValues(mTranslate, values); }

void ZeCollada::Translate::registerProperties(ZePropertyList& list) {
    addSidProperty(list);
    addVector(list, this, "mTranslate", mTranslate);
}

u32 ZeCollada::Perspective::getValues(f32** values) {
    values[0] = &mFov;
    return 1;
}

void ZeCollada::Perspective::registerProperties(ZePropertyList& list) {
    addSidProperty(list);
    list.add(P("mFov", P::TypeF32, 0, this, &mFov));
}

// No object is made for a corner: returning this element itself lets the corner's text reach its
// own setText, with mCorner saying where it belongs.
ZeCollada::Element* ZeCollada::BoundingBox::createChild(const char* name) {
    if (colIs(name, "min"))
        mCorner = CornerMin;
    else if (colIs(name, "max"))
        mCorner = CornerMax;
    else
        return nullptr;
    return this;
}

// Closing a corner stays on this element, ready for the other one; closing any other name hands
// control back to the parent.
ZeCollada::Element* ZeCollada::BoundingBox::endElement(const char* name) {
    if (!colIs(name, "min") && !colIs(name, "max"))
        return getParent();
    mCorner = CornerNone;
    return this;
}

u32 ZeCollada::BoundingBox::getValues(f32** values) {
    // With no corner open the count is 0, so setText stores nothing and blanks between the corners
    // cannot overwrite one.
    if (mCorner == CornerNone)
        return 0;
    return vectorValues(mCorner == CornerMin ? mMin : mMax, values);
}

bool ZeCollada::BoundingBox::write(ZeXmlWriter& writer) {
    writer.beginElement("boundingbox");
    colAddPresent(writer, "sid", mSid);
    // getValues follows mCorner, so writing sets it to each corner in turn and then restores the
    // value it had before.
    const u8 corner = mCorner;
    for (u8 c : {CornerMin, CornerMax}) {
        mCorner = c;
        writer.beginElement(c == CornerMin ? "min" : "max");
        writeValues(writer);
        writer.endElement();
    }
    mCorner = corner;
    writer.endElement();
    return true;
}

void ZeCollada::BoundingBox::registerProperties(ZePropertyList& list) {
    addSidProperty(list);
    addVector(list, this, "mMin", mMin);
    addVector(list, this, "mMax", mMax);
}
