/*
 * Turns an XML stream into a tree of elements and writes such a tree back. On load the parser
 * sends its events to a Reader, which asks the current element to create, absorb or refuse each
 * child tag and moves up again at end tags. On save the root writes its children in a fixed order,
 * and each child writes itself. Parents own their children through a doubly linked sibling list,
 * and typed lookups walk that list by class record.
 */
#include "ZeCollada.h"

#include "ZeColladaLocal.h"
#include "ZeColladaScene.h"
#include "ZeProperty.h"
#include "ZeXmlParser.h"
#include "ZeXmlWriter.h"

ZE_CLASS_DEFINE(ZeCollada, ZeObject, Default)
ZE_CLASS_DEFINE_EX(ZeCollada::Element, ZeObject, Static, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(ZeCollada::COLLADA, ZeCollada::Element, Static)

/// Builds the tree from the parser's events. Child tags that the current element does not take are
/// skipped with everything inside them.
class ZeCollada::Reader final : public ZeXmlHandler {
public:
    explicit Reader(Element& root) : mpRoot(&root) {}

    void startElement(const char* name, const ZeXmlAttribute* attributes, u32 count) override;
    void endElement(const char* name) override;
    void text(const char* chars, u32 length) override;

private:
    Element* mpRoot;
    Element* mpCurrent = nullptr;  // null before the first tag and after the root's end
    u32 mSkipDepth = 0;            // open tags of a skipped subtree
};

void ZeCollada::Reader::startElement(const char* name, const ZeXmlAttribute* attributes, u32 count) {
    // Inside a refused subtree tags are only counted. For a refused tag holding one child the
    // depth goes 1, 2, 1, 0, and mpCurrent still names the element that refused it.
    if (mSkipDepth > 0) {
        ++mSkipDepth;
        return;
    }
    // The root is a member of the document, so the first tag creates and appends nothing.
    if (!mpCurrent) {
        mpCurrent = mpRoot;
    } else {
        Element* child = mpCurrent->createChild(name);
        if (!child) {
            mSkipDepth = 1;
            return;
        }
        // An element that returns itself has absorbed the tag: it stays current, and linking it
        // would make it its own child. A new child is linked before its attributes are set, so it
        // already has its parent and document by then.
        if (child != mpCurrent) {
            mpCurrent->appendChild(child);
            mpCurrent = child;
        }
    }
    for (u32 i = 0; i < count; ++i)
        mpCurrent->setAttribute(attributes[i].mpName, attributes[i].mpValue);
}

void ZeCollada::Reader::endElement(const char* name) {
    if (mSkipDepth > 0) {
        --mSkipDepth;
        return;
    }
    // The root has no parent, so its end tag leaves mpCurrent null and later text is dropped.
    if (mpCurrent)
        mpCurrent = mpCurrent->endElement(name);
}

void ZeCollada::Reader::text(const char* chars, u32 length) {
    if (mSkipDepth == 0 && mpCurrent)
        mpCurrent->setText(chars, length);
}

// The root is never appended to anything, so its document pointer is set here; other elements get
// theirs in appendChild.
ZeCollada::ZeCollada() { mRoot.mpDocument = this; }

bool ZeCollada::load(ZeStream& stream) {
    Reader reader(mRoot);
    ZeXmlParser parser(stream);
    return parser.parse(reader);
}

bool ZeCollada::save(ZeStream& stream) {
    ZeXmlWriter writer(stream);
    const bool result = mRoot.write(writer);
    writer.writeBuffer();
    return result;
}

void ZeCollada::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(ZeProperty("mRoot", ZeProperty::TypeClass, 0, this, &mRoot));
}

// Children are deleted with their parent, so they must come from new. The destructor does not
// unlink the element itself: detach one before deleting it on its own.
ZeCollada::Element::~Element() {
    Element* child = mpChild;
    while (child) {
        // The link is read first because the child is gone after the delete.
        Element* next = child->mpNext;
        delete child;
        child = next;
    }
}

bool ZeCollada::Element::write(ZeXmlWriter&) { return true; }

// Refusing is the default, so for an element without its own createChild the reader skips any
// nested tag.
ZeCollada::Element* ZeCollada::Element::createChild(const char*) { return nullptr; }

ZeCollada::Element* ZeCollada::Element::endElement(const char*) { return mpParent; }

bool ZeCollada::Element::setAttribute(const char*, const char*) { return false; }

bool ZeCollada::Element::setText(const char*, u32) { return false; }

void ZeCollada::Element::appendChild(Element* element) {
    if (!element)
        return;
    // Detaching comes before the search for the last child. With children A and B, appending A
    // again leaves B, finds B as last and yields B, A; searching first could link an element to
    // itself.
    if (element->mpParent)
        element->detach();
    Element* last = mpChild;
    while (last && last->mpNext)
        last = last->mpNext;
    if (last)
        last->mpNext = element;
    else
        mpChild = element;
    element->mpPrev = last;
    element->mpNext = nullptr;
    element->mpParent = this;
    // Descendants are not visited. The reader links each element before its children exist, so the
    // pointer passes down level by level.
    element->mpDocument = mpDocument;
}

void ZeCollada::Element::detach() {
    // The neighbours and the parent's first-child link are mended while this element's own links
    // are still valid. Nothing is freed, so the caller owns the element afterwards.
    if (mpParent && mpParent->mpChild == this)
        mpParent->mpChild = mpNext;
    if (mpPrev)
        mpPrev->mpNext = mpNext;
    if (mpNext)
        mpNext->mpPrev = mpPrev;
    mpNext = nullptr;
    mpPrev = nullptr;
    mpParent = nullptr;
}

ZeCollada::Element* ZeCollada::Element::findChild(const Element* after, const ZeClassInfo* record) const {
    const u32 id = record->getId();
    for (Element* child = after ? after->mpNext : mpChild; child; child = child->mpNext) {
        // Walking up the class records lets a base record match derived elements, which is what
        // makes the static_cast in the typed findChild valid.
        for (const ZeClassInfo* info = child->getClassInfo(); info; info = info->getParent()) {
            if (info->getId() == id)
                return child;
        }
    }
    return nullptr;
}

u32 ZeCollada::Element::getChildNum() const {
    u32 count = 0;
    for (const Element* child = mpChild; child; child = child->mpNext)
        ++count;
    return count;
}

namespace {

// Indexed by LibraryType, so the names must keep the order of that enum.
constexpr const char* kLibraryTypeName[] = {"ANIMATION", "CAMERA", "CODE",     "CONTROLLER", "GEOMETRY",
                                            "IMAGE",     "LIGHT",  "MATERIAL", "PROGRAM",    "TEXTURE"};

}  // namespace

ZeCollada::COLLADA::COLLADA() {
    // A document built in memory is saved with these values; loading replaces them when the root
    // tag carries the attributes.
    mVersion.set("1.1.0");
    mXmlns.set("http://www.collada.org/2004/COLLADASchema");
}

bool ZeCollada::COLLADA::write(ZeXmlWriter& writer) {
    // The order of the libraries in the output, independent of the enum and of the order they were
    // read in. A new library type has to be added here too, or it is not written.
    static constexpr u32 kLibraryOrder[] = {
        LibraryTexture,   LibraryCode,   LibraryProgram,    LibraryMaterial, LibraryImage,
        LibraryAnimation, LibraryCamera, LibraryController, LibraryLight,    LibraryGeometry};
    writer.beginElement("COLLADA");
    writer.addAttribute("xmlns", mXmlns.c_str());
    writer.addAttribute("version", mVersion.c_str());
    writeFirst<Asset>(writer);
    for (u32 type : kLibraryOrder) {
        if (Library* library = getLibrary(type))
            library->write(writer);
    }
    writeFirst<Scene>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::COLLADA::createChild(const char* name) {
    if (colIs(name, "asset"))
        return new Asset;
    if (colIs(name, "library"))
        return new Library;
    if (colIs(name, "scene"))
        return new Scene;
    return nullptr;
}

bool ZeCollada::COLLADA::setAttribute(const char* name, const char* value) {
    return colSetText({{"xmlns", &mXmlns}, {"version", &mVersion}}, name, value);
}

ZeCollada::Asset* ZeCollada::COLLADA::getAsset() const { return findChild<Asset>(); }

ZeCollada::Scene* ZeCollada::COLLADA::getScene() const { return findChild<Scene>(); }

ZeCollada::Library* ZeCollada::COLLADA::getLibrary(u32 type) const {
    // Passing the last hit back to findChild resumes the search just after it.
    for (Library* library = findChild<Library>(); library; library = findChild<Library>(library)) {
        if (library->getType() == type)
            return library;
    }
    return nullptr;
}

void ZeCollada::COLLADA::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kReadOnly = P::FlagReadOnly;
    list.add(P("mXmlns", P::TypeString, 0, this, &mXmlns));
    list.add(P("mVersion", P::TypeString, 0, this, &mVersion));
    list.add(P("Asset", P::TypeClassRef, kReadOnly, this, zePropertyGetter<&COLLADA::getAsset>, nullptr));
    struct Entry {
        const char* mpName;
        P::Getter mpGetter;
    };
    // A getter takes no type argument, so libraryOf binds the type at compile time and gives each
    // library its own function. The property looks the library up in the tree when read, rather
    // than holding a pointer to it.
    static constexpr Entry kLibraries[] = {
        {"Animation", zePropertyGetter<&COLLADA::libraryOf<LibraryAnimation>>},
        {"Camera", zePropertyGetter<&COLLADA::libraryOf<LibraryCamera>>},
        {"Code", zePropertyGetter<&COLLADA::libraryOf<LibraryCode>>},
        {"Controller", zePropertyGetter<&COLLADA::libraryOf<LibraryController>>},
        {"Geometry", zePropertyGetter<&COLLADA::libraryOf<LibraryGeometry>>},
        {"Image", zePropertyGetter<&COLLADA::libraryOf<LibraryImage>>},
        {"Light", zePropertyGetter<&COLLADA::libraryOf<LibraryLight>>},
        {"Material", zePropertyGetter<&COLLADA::libraryOf<LibraryMaterial>>},
        {"Program", zePropertyGetter<&COLLADA::libraryOf<LibraryProgram>>},
        {"Texture", zePropertyGetter<&COLLADA::libraryOf<LibraryTexture>>},
    };
    for (const Entry& entry : kLibraries)
        list.add(P(entry.mpName, P::TypeClassRef, kReadOnly, this, entry.mpGetter, nullptr));
    list.add(P("Scene", P::TypeClassRef, kReadOnly, this, zePropertyGetter<&COLLADA::getScene>, nullptr));
}

const char* ZeCollada::COLLADA::getLibraryTypeName(u32 type) {
    return type < LibraryTypeNum ? kLibraryTypeName[type] : "";
}

s32 ZeCollada::COLLADA::findLibraryType(const char* name) {
    return colFindName(name, kLibraryTypeName, LibraryTypeNum);
}
