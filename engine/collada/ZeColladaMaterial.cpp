/*
 * Reads and writes the elements that describe appearance and viewing. On reading, createChild()
 * answers a child tag with a new element or null, and setAttribute() answers false for a name it
 * does not know, so the caller can tell what was refused. On writing, each write() opens its tag,
 * adds the attributes, then puts out the children grouped by type and closes the tag, so the order
 * between children of different types is not kept. A tag or attribute added to one direction needs
 * its counterpart in the other, or it is lost in a round trip.
 */
#include "ZeColladaMaterial.h"

#include "ZeColladaLocal.h"
#include "ZeColladaSource.h"
#include "ZeProperty.h"
#include "ZeXmlWriter.h"

ZE_CLASS_DEFINE(ZeCollada::Material, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Shader, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Texture, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Image, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Program, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Code, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Entry, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Pass, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Optics, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Imager, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Combiner, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Camera, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Light, ZeCollada::Element, Static)

using P = ZeProperty;

// Materials, shaders and textures

bool ZeCollada::Material::write(ZeXmlWriter& writer) {
    // beginNamed() leaves the tag open after the id and name; the endElement() below closes it.
    beginNamed(writer, "material");
    writeFirst<Asset>(writer);
    writeEvery<Param>(writer);
    writeEvery<Shader>(writer);
    writer.endElement();
    return true;
}

// The new element is returned without being linked to this one; that is left to the caller. Tags
// are compared exactly, so case matters.
ZeCollada::Element* ZeCollada::Material::createChild(const char* name) {
    if (colIs(name, "asset"))
        return new Asset;
    if (colIs(name, "param"))
        return new Param;
    if (colIs(name, "shader"))
        return new Shader;
    return nullptr;
}

bool ZeCollada::Shader::write(ZeXmlWriter& writer) {
    beginNamed(writer, "shader");
    writeEvery<Param>(writer);
    writeEvery<Technique>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Shader::createChild(const char* name) {
    if (colIs(name, "param"))
        return new Param;
    if (colIs(name, "technique"))
        return new Technique;
    return nullptr;
}

// Same pattern as Material, with techniques in place of shaders.
bool ZeCollada::Texture::write(ZeXmlWriter& writer) {
    beginNamed(writer, "texture");
    writeFirst<Asset>(writer);
    writeEvery<Param>(writer);
    writeEvery<Technique>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Texture::createChild(const char* name) {
    if (colIs(name, "asset"))
        return new Asset;
    if (colIs(name, "param"))
        return new Param;
    if (colIs(name, "technique"))
        return new Technique;
    return nullptr;
}

// Image

bool ZeCollada::Image::write(ZeXmlWriter& writer) {
    writer.beginElement("image");
    colAddPresent(writer, "name", mName);
    colAddPresent(writer, "id", mId);
    colAddPresent(writer, "source", mSource);
    colAddPresent(writer, "format", mFormat);
    // A size of 0 counts as given and is written; only negative values are left out.
    if (mWidth >= 0)
        colAddInteger(writer, "width", mWidth);
    if (mHeight >= 0)
        colAddInteger(writer, "height", mHeight);
    // 1 is the initial depth, so leaving it out reads back as the same value.
    if (mDepth != 1)
        colAddInteger(writer, "depth", mDepth);
    writer.endElement();
    return true;
}

bool ZeCollada::Image::setAttribute(const char* name, const char* value) {
    // The text attributes are tried first; mId is not declared by Image but comes from its base
    // class.
    if (colSetText({{"name", &mName}, {"id", &mId}, {"source", &mSource}, {"format", &mFormat}}, name, value))
        return true;
    // A value that does not start with a number reads as 0, not as -1, so such a width counts as
    // given.
    if (colIs(name, "width"))
        mWidth = colReadInteger(value);
    else if (colIs(name, "height"))
        mHeight = colReadInteger(value);
    else if (colIs(name, "depth"))
        mDepth = colReadInteger(value);
    else
        return false;
    return true;
}

// Each property is given the address of its field, and its name is separate from the XML
// attribute: "mID" here, "id" in the document.
void ZeCollada::Image::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    list.add(P("mName", P::TypeString, 0, this, &mName));
    list.add(P("mID", P::TypeString, 0, this, &mId));
    list.add(P("mSource", P::TypeString, 0, this, &mSource));
    list.add(P("mFormat", P::TypeString, 0, this, &mFormat));
    list.add(P("mWidth", P::TypeS32, 0, this, &mWidth));
    list.add(P("mHeight", P::TypeS32, 0, this, &mHeight));
    list.add(P("mDepth", P::TypeS32, 0, this, &mDepth));
}

// Programs

bool ZeCollada::Program::write(ZeXmlWriter& writer) {
    beginNamed(writer, "program");
    // Still an attribute of the open "program" tag, so it has to come before the first child.
    colAddPresent(writer, "url", mUrl);
    writeFirst<Asset>(writer);
    writeEvery<Param>(writer);
    writeEvery<Entry>(writer);
    writeEvery<Code>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Program::createChild(const char* name) {
    if (colIs(name, "asset"))
        return new Asset;
    if (colIs(name, "code"))
        return new Code;
    if (colIs(name, "entry"))
        return new Entry;
    if (colIs(name, "param"))
        return new Param;
    return nullptr;
}

bool ZeCollada::Program::setAttribute(const char* name, const char* value) {
    // The own attribute is tried first; only when it does not match do the id and name of Named
    // get their turn.
    return colSetText({{"url", &mUrl}}, name, value) || Named::setAttribute(name, value);
}

void ZeCollada::Program::registerProperties(ZePropertyList& list) {
    Named::registerProperties(list);
    list.add(P("mURL", P::TypeString, 0, this, &mUrl));
}

bool ZeCollada::Code::write(ZeXmlWriter& writer) {
    writer.beginElement("code");
    colAddPresent(writer, "id", mId);
    // The language is written even when it is empty, unlike the attributes around it.
    writer.addAttribute("lang", mLang.c_str());
    colAddPresent(writer, "profile", mProfile);
    colAddPresent(writer, "semantic", mSemantic);
    colAddPresent(writer, "url", mUrl);
    if (!mSourceText.isEmpty())
        writer.addExactText(mSourceText.c_str());
    writer.endElement();
    return true;
}

bool ZeCollada::Code::setAttribute(const char* name, const char* value) {
    return colSetText(
        {{"id", &mId}, {"lang", &mLang}, {"profile", &mProfile}, {"semantic", &mSemantic}, {"url", &mUrl}},
        name, value);
}

bool ZeCollada::Code::setText(const char* text, u32) {
    // A long text arrives in runs split at a space; runs are joined with exactly one space between them.
    const u32 length = mSourceText.length();
    // "float4" followed by "main" becomes "float4 main"; a space on either side of the joint means
    // none is added. The length test also keeps length - 1 from wrapping on the first run.
    if (length > 0 && mSourceText.c_str()[length - 1] != ' ' && text[0] != ' ')
        mSourceText.append(" ");
    mSourceText.append(text);
    return true;
}

// The source text is not registered as a property; it is reached through getSourceText().
void ZeCollada::Code::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    list.add(P("mID", P::TypeString, 0, this, &mId));
    list.add(P("mLang", P::TypeString, 0, this, &mLang));
    list.add(P("mProfile", P::TypeString, 0, this, &mProfile));
    list.add(P("mSemantic", P::TypeString, 0, this, &mSemantic));
    list.add(P("mURL", P::TypeString, 0, this, &mUrl));
}

bool ZeCollada::Entry::write(ZeXmlWriter& writer) {
    writer.beginElement("entry");
    // The function name is written even when empty, while the semantic is left out then.
    writer.addAttribute("function", mFunction.c_str());
    colAddPresent(writer, "semantic", mSemantic);
    writeEvery<Param>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Entry::createChild(const char* name) {
    return colIs(name, "param") ? new Param : nullptr;
}

bool ZeCollada::Entry::setAttribute(const char* name, const char* value) {
    return colSetText({{"function", &mFunction}, {"semantic", &mSemantic}}, name, value);
}

void ZeCollada::Entry::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    list.add(P("mFunction", P::TypeString, 0, this, &mFunction));
    list.add(P("mSemantic", P::TypeString, 0, this, &mSemantic));
}

// Rendering stages

bool ZeCollada::Pass::write(ZeXmlWriter& writer) {
    writer.beginElement("pass");
    // A pass writes no attributes of its own, only its children.
    writeEvery<Param>(writer);
    writeEvery<Input>(writer);
    writeFirst<Program>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Pass::createChild(const char* name) {
    if (colIs(name, "param"))
        return new Param;
    if (colIs(name, "input"))
        return new Input;
    if (colIs(name, "program"))
        return new Program;
    return nullptr;
}

// The shared body of "optics" and "imager", which differ only in the tag. Imager inherits
// createChild() as well, so it accepts the same single child tag.
void ZeCollada::Optics::writeAs(ZeXmlWriter& writer, const char* tag) {
    writer.beginElement(tag);
    writeFirst<Program>(writer);
    writer.endElement();
}

bool ZeCollada::Optics::write(ZeXmlWriter& writer) {
    writeAs(writer, "optics");
    return true;
}

ZeCollada::Element* ZeCollada::Optics::createChild(const char* name) {
    return colIs(name, "program") ? new Program : nullptr;
}

bool ZeCollada::Imager::write(ZeXmlWriter& writer) {
    writeAs(writer, "imager");
    return true;
}

// The count is the stored attribute and is not derived from the inputs, so changing the inputs
// leaves it as it was. It is written as signed: 4294967295 goes out as "-1" and wraps back to
// 4294967295 when read.
bool ZeCollada::Combiner::write(ZeXmlWriter& writer) {
    writer.beginElement("combiner");
    colAddInteger(writer, "count", s32(mCount));
    writeEvery<Input>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Combiner::createChild(const char* name) {
    if (colIs(name, "input"))
        return new Input;
    // No object is made for a "v"; the combiner stands in for it, so the text inside arrives at
    // its own setText().
    return colIs(name, "v") ? this : nullptr;
}

// Counterpart of createChild(): after the end tag of a "v" the combiner stays current, and after
// any other end tag, such as its own, the parent does. Returning the parent for "v" would leave
// the combiner too early.
ZeCollada::Element* ZeCollada::Combiner::endElement(const char* name) {
    return colIs(name, "v") ? this : getParent();
}

bool ZeCollada::Combiner::setAttribute(const char* name, const char* value) {
    if (!colIs(name, "count"))
        return false;
    mCount = u32(colReadInteger(value));
    return true;
}

// Returning true reports the text as handled although it is dropped, so write() puts out no "v".
bool ZeCollada::Combiner::setText(const char*, u32) { return true; }

void ZeCollada::Combiner::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    list.add(P("mCount", P::TypeU32, 0, this, &mCount));
}

// Cameras and lights

bool ZeCollada::Camera::write(ZeXmlWriter& writer) {
    beginNamed(writer, "camera");
    writeFirst<Asset>(writer);
    writeEvery<Technique>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Camera::createChild(const char* name) {
    if (colIs(name, "asset"))
        return new Asset;
    if (colIs(name, "technique"))
        return new Technique;
    return nullptr;
}

namespace {

// Indexed by LightType, so the names must keep the order of that enum and number TypeNum.
constexpr const char* kLightTypeName[] = {"AMBIENT", "DIRECTIONAL", "POINT", "SPOT"};

}  // namespace

bool ZeCollada::Light::write(ZeXmlWriter& writer) {
    beginNamed(writer, "light");
    // A point light is the initial state and is left out. The range test guards the table, because
    // mType is a plain u32 that is also registered as a property.
    if (mType != TypePoint)
        writer.addAttribute("type", mType < TypeNum ? kLightTypeName[mType] : "");
    writeFirst<Asset>(writer);
    writeEvery<Param>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Light::createChild(const char* name) {
    if (colIs(name, "asset"))
        return new Asset;
    if (colIs(name, "param"))
        return new Param;
    return nullptr;
}

bool ZeCollada::Light::setAttribute(const char* name, const char* value) {
    if (!colIs(name, "type"))
        return Named::setAttribute(name, value);
    // The index found is the enum value: "SPOT" is at 3, which is TypeSpot. An unknown name
    // returns false and leaves mType unchanged.
    return colSetIndex(colFindName(value, kLightTypeName, TypeNum), mType);
}

// The type is exposed as its number, not as its name.
void ZeCollada::Light::registerProperties(ZePropertyList& list) {
    Named::registerProperties(list);
    list.add(P("mType", P::TypeU32, 0, this, &mType));
}
