/*
 * Reads and writes the structural elements: the asset header, typed libraries, the scene graph,
 * extras and techniques, plus the id and name handling that named elements share. While reading,
 * createChild() picks the element that receives what follows. Most classes return a new object,
 * but an asset returns itself, remembers the tag, and lets that tag decide where later attributes
 * and text go. A library depends on order too, since its type must be set before it can accept
 * children. Library, Scene and Node write their children through one generic call, while Extra and
 * Technique go type by type.
 */
#include "ZeColladaScene.h"

#include "ZeColladaGeometry.h"
#include "ZeColladaLocal.h"
#include "ZeColladaMaterial.h"
#include "ZeColladaSource.h"
#include "ZeColladaTransform.h"
#include "ZeProperty.h"
#include "ZeXmlWriter.h"

#include <cstdio>
#include <iterator>

ZE_CLASS_DEFINE(ZeCollada::Asset, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Library, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Scene, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Node, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Instance, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Extra, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Technique, ZeCollada::Element, Static)

using P = ZeProperty;

// Derived classes with further attributes try their own first and then call this.
bool ZeCollada::Named::setAttribute(const char* name, const char* value) {
    return colSetText({{"id", &mId}, {"name", &mName}}, name, value);
}

void ZeCollada::Named::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    list.add(P("mID", P::TypeString, 0, this, &mId));
    list.add(P("mName", P::TypeString, 0, this, &mName));
}

// Opens the tag and leaves it open, so that the caller can add further attributes before its
// children. The caller must close it with endElement(). An empty id or name is left out.
void ZeCollada::Named::beginNamed(ZeXmlWriter& writer, const char* tag) const {
    writer.beginElement(tag);
    colAddPresent(writer, "id", mId);
    colAddPresent(writer, "name", mName);
}

// Asset

namespace {

// Pseudo-children after whose end tag the asset stays current.
constexpr const char* kAssetPseudoChild[] = {
    "author", "authoring_tool", "created",  "modified", "revision", "source_data", "copyright",
    "title",  "subject",        "keywords", "comments", "comment",  "unit",        "up_axis"};
// Pseudo-children whose text is accepted and not kept.
constexpr const char* kAssetListChild[] = {"author", "copyright", "keywords", "comments", "comment"};
// The index of a name is the value stored in mUpAxis, so "Y_UP" must stay at the position of
// AxisY.
constexpr const char* kUpAxisName[] = {"X_UP", "Y_UP", "Z_UP"};

}  // namespace

// Freeing the block runs no destructors, so each text is destroyed by hand before its memory goes
// back through colFree().
ZeCollada::Asset::TextList::~TextList() {
    for (u32 i = 0; i < mNum; ++i)
        mpEntry[i].~ZeText();
    colFree(mpEntry);
}

// An index past the end gives a shared empty text instead of failing, so the result can always be
// used as a reference.
const ZeText& ZeCollada::Asset::TextList::at(u32 index) const {
    static const ZeText sEmpty;
    return index < mNum ? mpEntry[index] : sEmpty;
}

// With a factor of 1, this name makes up the default unit that write() leaves out.
ZeCollada::Asset::Asset() { mUnitName.set("meter"); }

// Maps a child tag to the text that stores it, through one constant table of member pointers
// applied to this object. Returns null for tags without a single text of their own, such as
// "author", "unit" or "up_axis"; setText() handles or refuses those itself.
ZeText* ZeCollada::Asset::findTextField(const char* name) {
    struct Field {
        const char* mpName;
        ZeText Asset::*mpText;
    };
    static constexpr Field kFields[] = {
        {"authoring_tool", &Asset::mAuthoringTool},
        {"created", &Asset::mCreated},
        {"modified", &Asset::mModified},
        {"revision", &Asset::mRevision},
        {"source_data", &Asset::mSourceData},
        {"title", &Asset::mTitle},
        {"subject", &Asset::mSubject},
    };
    for (const Field& field : kFields) {
        if (colIs(name, field.mpName))
            return &(this->*field.mpText);
    }
    return nullptr;
}

// Accepts every tag and makes no object: the asset stays current and keeps the tag in mPseudoName,
// which setAttribute() and setText() consult next. snprintf cuts a tag that is too long for the
// buffer and still terminates it.
ZeCollada::Element* ZeCollada::Asset::createChild(const char* name) {
    std::snprintf(mPseudoName, sizeof(mPseudoName), "%s", name);
    return this;
}

// A listed child's end tag, such as that of "title", keeps the asset current, while the end tag of
// "asset" itself goes back to the parent. A new child tag must therefore be added to
// kAssetPseudoChild, or its end would leave the asset too early.
ZeCollada::Element* ZeCollada::Asset::endElement(const char* name) {
    return colFindName(name, kAssetPseudoChild, std::size(kAssetPseudoChild)) >= 0 ? this : getParent();
}

bool ZeCollada::Asset::setAttribute(const char* name, const char* value) {
    // Attributes are taken only while "unit" is the last child tag seen. For instance, name
    // "centimeter" with meter "0.01" sets both unit fields.
    if (!colIs(mPseudoName, "unit"))
        return false;
    if (colIs(name, "name"))
        mUnitName.assign(value);
    else if (colIs(name, "meter"))
        mUnitMeter = colReadReal(value);
    else
        return false;
    return true;
}

bool ZeCollada::Asset::setText(const char* text, u32) {
    // Text goes to the field of the last child tag seen and replaces what was there.
    if (ZeText* field = findTextField(mPseudoName)) {
        field->assign(text);
        return true;
    }
    if (colIs(mPseudoName, "up_axis")) {
        // The match is exact, with no trimming: "Z_UP" stores 2, while any other spelling returns
        // false and keeps the present axis.
        const s32 axis = colFindName(text, kUpAxisName, std::size(kUpAxisName));
        if (axis < 0)
            return false;
        mUpAxis = u32(axis);
        return true;
    }
    // True for the list tags although nothing is stored, so their text counts as handled. Any tag
    // left over is refused.
    return colFindName(mPseudoName, kAssetListChild, std::size(kAssetListChild)) >= 0;
}

// Writes one element per entry, so an empty list leaves no trace, whereas an empty entry still
// gives an element.
void ZeCollada::Asset::writeList(ZeXmlWriter& writer, const TextList& list, const char* tag) const {
    for (u32 i = 0; i < list.mNum; ++i) {
        writer.beginElement(tag);
        writer.addExactText(list.mpEntry[i].c_str());
        writer.endElement();
    }
}

// Writes only the fields that are set: empty texts, a unit of one metre and a y up axis are left out,
// being the class's defaults.
bool ZeCollada::Asset::write(ZeXmlWriter& writer) {
    // Unlike writeList(), this leaves out the whole element when its text is empty.
    auto writePresent = [&](const char* tag, const ZeText& text) {
        if (text.isEmpty())
            return;
        writer.beginElement(tag);
        writer.addExactText(text.c_str());
        writer.endElement();
    };
    writer.beginElement("asset");
    writeList(writer, mAuthor, "author");
    writePresent("authoring_tool", mAuthoringTool);
    writePresent("created", mCreated);
    writePresent("modified", mModified);
    writePresent("revision", mRevision);
    writePresent("source_data", mSourceData);
    writeList(writer, mCopyright, "copyright");
    writePresent("title", mTitle);
    writePresent("subject", mSubject);
    writeList(writer, mKeyword, "keywords");
    writeList(writer, mComment, "comments");
    // Name and factor belong together, so a change in either one writes both. A unit "centimeter"
    // of 0.01 goes out with meter "0.010000".
    if (!(colIs(mUnitName.c_str(), "meter") && mUnitMeter == 1.0f)) {
        writer.beginElement("unit");
        writer.addAttribute("name", mUnitName.c_str());
        colAddReal(writer, "meter", mUnitMeter);
        writer.endElement();
    }
    if (mUpAxis != AxisY) {
        writer.beginElement("up_axis");
        // mUpAxis is a plain u32 that is also registered as a property, so it is checked before it
        // indexes the names. A value out of range gives an element without text.
        if (mUpAxis < std::size(kUpAxisName))
            writer.addExactText(kUpAxisName[mUpAxis]);
        writer.endElement();
    }
    writer.endElement();
    return true;
}

void ZeCollada::Asset::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    // A list has no single field to point at, so its property works through three functions: get
    // an entry, set an entry and count the entries. The member pointer in the template arguments
    // selects the list, which lets all four lists share the same accessors.
    auto addList = [&](const char* name, P::Getter getter, P::Setter setter, P::CountGetter count) {
        list.add(P(name, P::TypeString, P::FlagArray, this, getter, setter, count));
    };
    addList("mAuthor", zePropertyGetter<&Asset::getListEntry<&Asset::mAuthor>>,
            zePropertySetter<&Asset::setListEntry<&Asset::mAuthor>>,
            zePropertyCountGetter<&Asset::getListNum<&Asset::mAuthor>>);
    list.add(P("mAuthoringTool", P::TypeString, 0, this, &mAuthoringTool));
    list.add(P("mCreated", P::TypeString, 0, this, &mCreated));
    list.add(P("mModified", P::TypeString, 0, this, &mModified));
    list.add(P("mRevision", P::TypeString, 0, this, &mRevision));
    list.add(P("mSourceData", P::TypeString, 0, this, &mSourceData));
    addList("mCopyright", zePropertyGetter<&Asset::getListEntry<&Asset::mCopyright>>,
            zePropertySetter<&Asset::setListEntry<&Asset::mCopyright>>,
            zePropertyCountGetter<&Asset::getListNum<&Asset::mCopyright>>);
    list.add(P("mTitle", P::TypeString, 0, this, &mTitle));
    list.add(P("mSubject", P::TypeString, 0, this, &mSubject));
    addList("mKeyword", zePropertyGetter<&Asset::getListEntry<&Asset::mKeyword>>,
            zePropertySetter<&Asset::setListEntry<&Asset::mKeyword>>,
            zePropertyCountGetter<&Asset::getListNum<&Asset::mKeyword>>);
    addList("mComment", zePropertyGetter<&Asset::getListEntry<&Asset::mComment>>,
            zePropertySetter<&Asset::setListEntry<&Asset::mComment>>,
            zePropertyCountGetter<&Asset::getListNum<&Asset::mComment>>);
    list.add(P("mUnitName", P::TypeString, 0, this, &mUnitName));
    list.add(P("mUnitMeter", P::TypeF32, 0, this, &mUnitMeter));
    list.add(P("mUpAxis", P::TypeU32, 0, this, &mUpAxis));
}

// Library

namespace {

// Indexed by the library type, so the order must follow the type enum and match the cases in
// createChild().
constexpr const char* kLibraryChildTag[] = {"animation", "camera", "code",     "controller", "geometry",
                                            "image",     "light",  "material", "program",    "texture"};

}  // namespace

bool ZeCollada::Library::write(ZeXmlWriter& writer) {
    writer.beginElement("library");
    colAddPresent(writer, "id", mId);
    colAddPresent(writer, "name", mName);
    // The type is written every time, because createChild() needs it to accept any child when the
    // text is read again.
    writer.addAttribute("type", COLLADA::getLibraryTypeName(mType));
    writeEvery<Element>(writer);
    writer.endElement();
    return true;
}

// A library takes only the one child tag of its type.
ZeCollada::Element* ZeCollada::Library::createChild(const char* name) {
    // The type must already be set, so setAttribute() has to run before the first child. The range
    // test comes first because it guards the table look-up. A library of type LibraryCamera
    // accepts "camera" and refuses "light".
    if (mType >= COLLADA::LibraryTypeNum || !colIs(name, kLibraryChildTag[mType]))
        return nullptr;
    switch (mType) {
    case COLLADA::LibraryAnimation:
        return new Animation;
    case COLLADA::LibraryCamera:
        return new Camera;
    case COLLADA::LibraryCode:
        return new Code;
    case COLLADA::LibraryController:
        return new Controller;
    case COLLADA::LibraryGeometry:
        return new Geometry;
    case COLLADA::LibraryImage:
        return new Image;
    case COLLADA::LibraryLight:
        return new Light;
    case COLLADA::LibraryMaterial:
        return new Material;
    case COLLADA::LibraryProgram:
        return new Program;
    // Only the texture type is left here, since values out of range returned null above. A type
    // added to the enum without its own case would end up as a Texture.
    default:
        return new Texture;
    }
}

bool ZeCollada::Library::setAttribute(const char* name, const char* value) {
    if (!colIs(name, "type"))
        return colSetText({{"name", &mName}, {"id", &mId}}, name, value);
    // An unknown type name returns false and leaves mType as it was.
    return colSetIndex(COLLADA::findLibraryType(value), mType);
}

// Walks the sibling links from the first child, so the cost grows with the index. Returns null
// when the index is past the last child.
ZeCollada::Element* ZeCollada::Library::getElement(u32 index) const {
    Element* child = getFirstChild();
    for (u32 i = 0; child && i < index; ++i)
        child = child->getNext();
    return child;
}

void ZeCollada::Library::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    list.add(P("mName", P::TypeString, 0, this, &mName));
    list.add(P("mID", P::TypeString, 0, this, &mId));
    list.add(P("mType", P::TypeU32, 0, this, &mType));
    // The children appear as a read-only array, hence no setter; adding them is left to the
    // reading path.
    list.add(P("Element", P::TypeClassRef, P::FlagReadOnly | P::FlagArray, this,
               zePropertyGetter<&Library::getElement>, nullptr,
               zePropertyCountGetter<&Library::getChildNum>));
}

// Scene graph

namespace {

// The index is stored as the node type, so "JOINT" must stay at TypeJoint.
constexpr const char* kNodeTypeName[] = {"NODE", "JOINT"};

/// The children a scene and a node both take: transforms, nodes and extras.
ZeCollada::Element* sceneChild(const char* name) {
    // Transforms are tried first; a null result means that the tag names none of them, and the
    // search goes on.
    if (ZeCollada::Element* transform = ZeCollada::Transform::create(name))
        return transform;
    if (colIs(name, "node"))
        return new ZeCollada::Node;
    if (colIs(name, "extra"))
        return new ZeCollada::Extra;
    return nullptr;
}

}  // namespace

bool ZeCollada::Scene::write(ZeXmlWriter& writer) {
    writer.beginElement("scene");
    colAddPresent(writer, "name", mName);
    colAddPresent(writer, "id", mId);
    // One call covers every child type, so transforms are not regrouped by kind. Their order
    // matters, since COLLADA composes them in sequence.
    writeEvery<Element>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Scene::createChild(const char* name) { return sceneChild(name); }

bool ZeCollada::Node::write(ZeXmlWriter& writer) {
    writer.beginElement("node");
    // A node keeps its id in a field of its own, mNodeId, which is also the one that
    // setAttribute() fills and the "mID" property exposes.
    colAddPresent(writer, "id", mNodeId);
    colAddPresent(writer, "name", mName);
    // Only joints carry the attribute; a plain node is written without a type.
    if (mType == TypeJoint)
        writer.addAttribute("type", kNodeTypeName[TypeJoint]);
    writeEvery<Element>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Node::createChild(const char* name) {
    // Everything a scene takes is accepted here too, nested nodes included; "instance" is what a
    // node takes in addition.
    if (Element* child = sceneChild(name))
        return child;
    if (colIs(name, "instance"))
        return new Instance;
    return nullptr;
}

bool ZeCollada::Node::setAttribute(const char* name, const char* value) {
    if (!colIs(name, "type"))
        return colSetText({{"name", &mName}, {"id", &mNodeId}}, name, value);
    // "JOINT" gives index 1, and a name not in the table returns false and keeps the present type.
    return colSetIndex(colFindName(value, kNodeTypeName, std::size(kNodeTypeName)), mType);
}

void ZeCollada::Node::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    list.add(P("mID", P::TypeString, 0, this, &mNodeId));
    list.add(P("mName", P::TypeString, 0, this, &mName));
    list.add(P("mType", P::TypeU32, 0, this, &mType));
}

bool ZeCollada::Instance::write(ZeXmlWriter& writer) {
    writer.beginElement("instance");
    // The url is written even when it is empty.
    writer.addAttribute("url", mUrl.c_str());
    writer.endElement();
    return true;
}

bool ZeCollada::Instance::setAttribute(const char* name, const char* value) {
    return colSetText({{"url", &mUrl}}, name, value);
}

void ZeCollada::Instance::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    list.add(P("mURL", P::TypeString, 0, this, &mUrl));
}

// Extras and techniques

bool ZeCollada::Extra::write(ZeXmlWriter& writer) {
    beginNamed(writer, "extra");
    // Here the type is free text, stored and written as given, not an index into a table of names
    // as in Node or Library.
    colAddPresent(writer, "type", mType);
    writeEvery<Technique>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Extra::createChild(const char* name) {
    return colIs(name, "technique") ? new Technique : nullptr;
}

bool ZeCollada::Extra::setAttribute(const char* name, const char* value) {
    // "type" is tried first, then the id and name of Named.
    return colSetText({{"type", &mType}}, name, value) || Named::setAttribute(name, value);
}

void ZeCollada::Extra::registerProperties(ZePropertyList& list) {
    Named::registerProperties(list);
    list.add(P("mType", P::TypeString, 0, this, &mType));
}

bool ZeCollada::Technique::write(ZeXmlWriter& writer) {
    writer.beginElement("technique");
    // The profile is written even when empty, and it is the only attribute of a technique.
    writer.addAttribute("profile", mProfile.c_str());
    // Children go out in this fixed order of types whatever order they were read in.
    writeEvery<Accessor>(writer);
    writeFirst<Asset>(writer);
    writeEvery<Input>(writer);
    writeEvery<Param>(writer);
    writeFirst<Program>(writer);
    writeEvery<Pass>(writer);
    writeFirst<Optics>(writer);
    writeEvery<Imager>(writer);
    writeFirst<Combiner>(writer);
    writeFirst<Joints>(writer);
    writer.endElement();
    return true;
}

// Accepts the same ten kinds of children that write() puts out. A kind added only here would be
// read and then missing from the output. The number of children per tag is not limited here.
ZeCollada::Element* ZeCollada::Technique::createChild(const char* name) {
    if (colIs(name, "accessor"))
        return new Accessor;
    if (colIs(name, "asset"))
        return new Asset;
    if (colIs(name, "input"))
        return new Input;
    if (colIs(name, "param"))
        return new Param;
    if (colIs(name, "program"))
        return new Program;
    if (colIs(name, "pass"))
        return new Pass;
    if (colIs(name, "optics"))
        return new Optics;
    if (colIs(name, "imager"))
        return new Imager;
    if (colIs(name, "combiner"))
        return new Combiner;
    if (colIs(name, "joints"))
        return new Joints;
    return nullptr;
}

bool ZeCollada::Technique::setAttribute(const char* name, const char* value) {
    return colSetText({{"profile", &mProfile}}, name, value);
}

void ZeCollada::Technique::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    list.add(P("mProfile", P::TypeString, 0, this, &mProfile));
}
