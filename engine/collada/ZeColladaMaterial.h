#pragma once
// Appearance and viewing: materials, shaders, textures, images, programs with their code and entries,
// the rendering stages of a technique, cameras and lights.
#include "ZeColladaScene.h"

/// "material": an asset, params and shaders.
class ZeCollada::Material : public ZeCollada::Named {
    ZE_CLASS(Material, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
};

/// "shader": params and techniques.
class ZeCollada::Shader : public ZeCollada::Named {
    ZE_CLASS(Shader, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
};

/// "texture": an asset, params and techniques.
class ZeCollada::Texture : public ZeCollada::Named {
    ZE_CLASS(Texture, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
};

/// "image": a picture file and its size.
class ZeCollada::Image : public ZeCollada::Element {
    ZE_CLASS(Image, Element)
public:
    bool write(ZeXmlWriter& writer) override;
    bool setAttribute(const char* name, const char* value) override;
    void registerProperties(ZePropertyList& list) override;

    s32 getWidth() const { return mWidth; }
    s32 getHeight() const { return mHeight; }
    s32 getDepth() const { return mDepth; }

private:
    ZeText mName;
    ZeText mSource;
    ZeText mFormat;
    s32 mWidth = -1;  // -1: not given
    s32 mHeight = -1;
    s32 mDepth = 1;
};

/// "program": an asset, params, entry points and code.
class ZeCollada::Program : public ZeCollada::Named {
    ZE_CLASS(Program, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
    bool setAttribute(const char* name, const char* value) override;
    void registerProperties(ZePropertyList& list) override;

private:
    ZeText mUrl;
};

/// "code": program source text; its runs are joined with single spaces.
class ZeCollada::Code : public ZeCollada::Element {
    ZE_CLASS(Code, Element)
public:
    bool write(ZeXmlWriter& writer) override;
    bool setAttribute(const char* name, const char* value) override;
    bool setText(const char* text, u32 length) override;
    void registerProperties(ZePropertyList& list) override;

    const ZeText& getSourceText() const { return mSourceText; }

private:
    ZeText mLang;
    ZeText mProfile;
    ZeText mSemantic;
    ZeText mUrl;
    ZeText mSourceText;
};

/// "entry": a program's entry function and its params.
class ZeCollada::Entry : public ZeCollada::Element {
    ZE_CLASS(Entry, Element)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
    bool setAttribute(const char* name, const char* value) override;
    void registerProperties(ZePropertyList& list) override;

private:
    ZeText mFunction;
    ZeText mSemantic;
};

/// "pass": params, inputs and a program.
class ZeCollada::Pass : public ZeCollada::Element {
    ZE_CLASS(Pass, Element)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
};

/// "optics": a program.
class ZeCollada::Optics : public ZeCollada::Element {
    ZE_CLASS(Optics, Element)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;

protected:
    void writeAs(ZeXmlWriter& writer, const char* tag);
};

/// "imager": a program, like optics.
class ZeCollada::Imager : public ZeCollada::Optics {
    ZE_CLASS(Imager, Optics)
public:
    bool write(ZeXmlWriter& writer) override;
};

/// "combiner": inputs; its "v" pseudo-children are read and not kept.
class ZeCollada::Combiner : public ZeCollada::Element {
    ZE_CLASS(Combiner, Element)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
    Element* endElement(const char* name) override;
    bool setAttribute(const char* name, const char* value) override;
    /// Accepted and not kept.
    bool setText(const char* text, u32 length) override;
    void registerProperties(ZePropertyList& list) override;

private:
    u32 mCount = 0;
};

/// "camera": an asset and techniques.
class ZeCollada::Camera : public ZeCollada::Named {
    ZE_CLASS(Camera, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
};

/// "light": its type, an asset and params.
class ZeCollada::Light : public ZeCollada::Named {
    ZE_CLASS(Light, Named)
public:
    enum LightType : u32 { TypeAmbient, TypeDirectional, TypePoint, TypeSpot, TypeNum };

    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
    bool setAttribute(const char* name, const char* value) override;
    void registerProperties(ZePropertyList& list) override;

    u32 getType() const { return mType; }

private:
    u32 mType = TypePoint;
};
