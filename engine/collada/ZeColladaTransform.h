#pragma once
// Transform elements of scenes and nodes: a scoped id and real values read from and written as text.
#include "ZeCollada.h"
#include "ZeMatrix.h"
#include "ZeVector.h"

/// Base of the transforms: "sid", and the values in the order the text lists them.
class ZeCollada::Transform : public ZeCollada::Element {
public:
    /// A new transform for its tag; null for other tags.
    static Element* create(const char* name);

    bool write(ZeXmlWriter& writer) override;
    /// "sid".
    bool setAttribute(const char* name, const char* value) override;
    /// Reals separated by blanks into the value fields in order; values beyond the fields are ignored and
    /// fields without a value keep theirs.
    bool setText(const char* text, u32 length) override;

protected:
    static constexpr u32 kValueMax = 16;

    /// The value fields in text order; returns how many there are (at most kValueMax).
    virtual u32 getValues(f32** values) = 0;
    virtual const char* getTag() const = 0;
    /// Values per written line, each line ending in a line end; 0 for one line without one.
    virtual u32 getLineLength() const { return 0; }
    /// The values as the element's text.
    void writeValues(ZeXmlWriter& writer);
    /// Publishes "mSID".
    void addSidProperty(ZePropertyList& list);

    ZeText mSid;
};

class ZeCollada::LookAt : public ZeCollada::Transform {
    ZE_CLASS(LookAt, Transform)
public:
    void registerProperties(ZePropertyList& list) override;

    ZeVector3 mPos;
    ZeVector3 mTarget;
    ZeVector3 mUp{0.0f, 1.0f, 0.0f};

protected:
    u32 getValues(f32** values) override;
    const char* getTag() const override { return "lookat"; }
    u32 getLineLength() const override { return 3; }
};

class ZeCollada::Matrix : public ZeCollada::Transform {
    ZE_CLASS(Matrix, Transform)
public:
    void registerProperties(ZePropertyList& list) override;

    ZeMatrix mMat = ZeMatrix::identity();

protected:
    u32 getValues(f32** values) override;
    const char* getTag() const override { return "matrix"; }
};

class ZeCollada::Rotate : public ZeCollada::Transform {
    ZE_CLASS(Rotate, Transform)
public:
    void registerProperties(ZePropertyList& list) override;

    f32 mAngle = 0.0f;  // degrees
    ZeVector3 mAxis{0.0f, 1.0f, 0.0f};

protected:
    u32 getValues(f32** values) override;
    const char* getTag() const override { return "rotate"; }
};

class ZeCollada::Scale : public ZeCollada::Transform {
    ZE_CLASS(Scale, Transform)
public:
    void registerProperties(ZePropertyList& list) override;

    ZeVector3 mScale{1.0f, 1.0f, 1.0f};

protected:
    u32 getValues(f32** values) override;
    const char* getTag() const override { return "scale"; }
};

class ZeCollada::Skew : public ZeCollada::Transform {
    ZE_CLASS(Skew, Transform)
public:
    void registerProperties(ZePropertyList& list) override;

    f32 mAngle = 0.0f;  // degrees
    ZeVector3 mSource;
    ZeVector3 mTarget;

protected:
    u32 getValues(f32** values) override;
    const char* getTag() const override { return "skew"; }
};

class ZeCollada::Translate : public ZeCollada::Transform {
    ZE_CLASS(Translate, Transform)
public:
    void registerProperties(ZePropertyList& list) override;

    ZeVector3 mTranslate;

protected:
    u32 getValues(f32** values) override;
    const char* getTag() const override { return "translate"; }
};

class ZeCollada::Perspective : public ZeCollada::Transform {
    ZE_CLASS(Perspective, Transform)
public:
    void registerProperties(ZePropertyList& list) override;

    f32 mFov = 90.0f;  // degrees

protected:
    u32 getValues(f32** values) override;
    const char* getTag() const override { return "perspective"; }
};

/// "boundingbox": its corners come from the pseudo-children "min" and "max", three reals each; other
/// text is accepted and not kept.
class ZeCollada::BoundingBox : public ZeCollada::Transform {
    ZE_CLASS(BoundingBox, Transform)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
    Element* endElement(const char* name) override;
    void registerProperties(ZePropertyList& list) override;

    ZeVector3 mMin;
    ZeVector3 mMax;

protected:
    /// The corner being read, or none.
    u32 getValues(f32** values) override;
    const char* getTag() const override { return "boundingbox"; }

private:
    enum Corner : u8 { CornerNone, CornerMin, CornerMax };

    u8 mCorner = CornerNone;
};
