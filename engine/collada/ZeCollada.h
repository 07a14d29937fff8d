#pragma once
// COLLADA 1.1.0 document: a tree of element objects read from XML and written back as XML.
#include "ZeObject.h"
#include "ZeText.h"

class ZeStream;
class ZeXmlWriter;

class ZeCollada : public ZeObject {
    ZE_CLASS(ZeCollada, ZeObject)
public:
    class Element;
    class COLLADA;
    class Reader;
    // Unregistered bases: elements with "id" and "name", and the transform elements.
    class Named;
    class Transform;
    // Document structure and scene graph.
    class Asset;
    class Library;
    class Scene;
    class Node;
    class Instance;
    class Extra;
    class Technique;
    class LookAt;
    class Matrix;
    class Rotate;
    class Scale;
    class Skew;
    class Translate;
    class Perspective;
    class BoundingBox;
    // Data sources, geometry, skins and animation.
    class Source;
    class Array;
    class Accessor;
    class Param;
    class Input;
    class Vertices;
    class Joints;
    class Geometry;
    class Mesh;
    class Primitive;
    class Controller;
    class Skin;
    class Animation;
    class Sampler;
    class Channel;
    // Shading, programs and viewing.
    class Material;
    class Shader;
    class Texture;
    class Image;
    class Program;
    class Code;
    class Entry;
    class Pass;
    class Optics;
    class Imager;
    class Combiner;
    class Camera;
    class Light;

    /// Abstract base of every element: the tree links and the five operations the reader and writer use.
    class Element : public ZeObject {
        ZE_CLASS(Element, ZeObject)
    public:
        Element() = default;
        /// Deletes every child, first to last.
        ~Element() override;
        Element(const Element&) = delete;
        Element& operator=(const Element&) = delete;

        /// Writes the element and its children; true.
        virtual bool write(ZeXmlWriter& writer);
        /// A new, unlinked element for a child tag, the element itself for a tag it absorbs into its own
        /// fields, or null for a tag it does not take.
        virtual Element* createChild(const char* name);
        /// The element that is current after the end tag `name`: the parent, or itself after one of the
        /// tags it absorbs.
        virtual Element* endElement(const char* name);
        /// False for an attribute or a value the element does not take.
        virtual bool setAttribute(const char* name, const char* value);
        /// One run of text, white space collapsed; `length` counts the terminator. An element may get
        /// several runs. False when the element takes no such text.
        virtual bool setText(const char* text, u32 length);

        /// Makes `element` the last child, detaching it from its old parent first; null is ignored.
        void appendChild(Element* element);
        /// Unlinks the element from its parent.
        void detach();
        /// The first child after `after` (from the first child when null) whose class is `record`'s or
        /// derives from it; the base record matches every child.
        Element* findChild(const Element* after, const ZeClassInfo* record) const;
        template <class T>
        T* findChild(const Element* after = nullptr) const {
            return static_cast<T*>(findChild(after, &T::sClassRecord));
        }
        u32 getChildNum() const;

        ZeCollada* getDocument() const { return mpDocument; }
        const ZeText& getId() const { return mId; }
        Element* getParent() const { return mpParent; }
        Element* getFirstChild() const { return mpChild; }
        Element* getNext() const { return mpNext; }
        Element* getPrev() const { return mpPrev; }

    protected:
        template <class T>
        void writeEvery(ZeXmlWriter& writer) const {
            for (T* child = findChild<T>(); child; child = findChild<T>(child))
                child->write(writer);
        }
        template <class T>
        void writeFirst(ZeXmlWriter& writer) const {
            if (T* child = findChild<T>())
                child->write(writer);
        }

        ZeText mId;  // "id"; empty when absent

    private:
        friend class ZeCollada;

        ZeCollada* mpDocument = nullptr;
        Element* mpNext = nullptr;
        Element* mpPrev = nullptr;
        Element* mpParent = nullptr;
        Element* mpChild = nullptr;  // first child
    };

    /// The document's root element, "COLLADA".
    class COLLADA : public Element {
        ZE_CLASS(COLLADA, Element)
    public:
        enum LibraryType : u32 {
            LibraryAnimation,
            LibraryCamera,
            LibraryCode,
            LibraryController,
            LibraryGeometry,
            LibraryImage,
            LibraryLight,
            LibraryMaterial,
            LibraryProgram,
            LibraryTexture,
            LibraryTypeNum
        };

        COLLADA();

        bool write(ZeXmlWriter& writer) override;
        Element* createChild(const char* name) override;
        bool setAttribute(const char* name, const char* value) override;
        void registerProperties(ZePropertyList& list) override;

        Asset* getAsset() const;
        Scene* getScene() const;
        /// The first library child of that type; null when there is none.
        Library* getLibrary(u32 type) const;
        const ZeText& getVersion() const { return mVersion; }
        const ZeText& getXmlns() const { return mXmlns; }

        /// "ANIMATION" … "TEXTURE"; empty for another value.
        static const char* getLibraryTypeName(u32 type);
        /// The type of an upper-case library name, compared exactly; -1 for another name.
        static s32 findLibraryType(const char* name);

    private:
        template <u32 Type>
        Library* libraryOf() const {
            return getLibrary(Type);
        }

        ZeText mVersion;
        ZeText mXmlns;  // the namespace
    };

    ZeCollada();
    ~ZeCollada() override = default;

    /// Adds what the stream holds to the tree (nothing is cleared first). False when the XML is
    /// malformed, cut short or beyond the parser's limits; the tree keeps what was built.
    virtual bool load(ZeStream& stream);
    /// Writes the tree as XML without a declaration line.
    virtual bool save(ZeStream& stream);
    void registerProperties(ZePropertyList& list) override;

    COLLADA& getRoot() { return mRoot; }
    const COLLADA& getRoot() const { return mRoot; }

private:
    COLLADA mRoot;
};
