#pragma once
// Document structure: named elements, the asset, the typed libraries, the scene graph, extras and
// techniques.
#include "ZeCollada.h"

/// Base of the elements that take "id" and "name": the name beside the base id.
class ZeCollada::Named : public ZeCollada::Element {
public:
    /// "id" and "name".
    bool setAttribute(const char* name, const char* value) override;
    /// "mID", "mName".
    void registerProperties(ZePropertyList& list) override;

    const ZeText& getName() const { return mName; }

protected:
    /// Opens `tag` with "id" and "name", each when present.
    void beginNamed(ZeXmlWriter& writer, const char* tag) const;

    ZeText mName;
};

/// "asset": descriptive texts, the unit and the up axis, all read from pseudo-children.
class ZeCollada::Asset : public ZeCollada::Element {
    ZE_CLASS(Asset, Element)
public:
    enum UpAxis : u32 { AxisX, AxisY, AxisZ };
    static constexpr u32 kPseudoNameMax = 256;  // with the terminator

    Asset();

    bool write(ZeXmlWriter& writer) override;
    /// Every tag is a pseudo-child: its name is kept (cut to 255 characters) and the asset stays current.
    Element* createChild(const char* name) override;
    Element* endElement(const char* name) override;
    /// "name" and "meter" of a "unit" pseudo-child.
    bool setAttribute(const char* name, const char* value) override;
    bool setText(const char* text, u32 length) override;
    void registerProperties(ZePropertyList& list) override;

    const ZeText& getAuthoringTool() const { return mAuthoringTool; }
    const ZeText& getTitle() const { return mTitle; }
    const ZeText& getUnitName() const { return mUnitName; }
    f32 getUnitMeter() const { return mUnitMeter; }
    u32 getUpAxis() const { return mUpAxis; }
    u32 getAuthorNum() const { return mAuthor.mNum; }

private:
    /// Texts of repeated pseudo-children; nothing the reader sees fills them.
    struct TextList {
        ~TextList();
        const ZeText& at(u32 index) const;

        ZeText* mpEntry = nullptr;  // from the element allocator
        u32 mNum = 0;
    };

    /// The text field that a pseudo-child of this name replaces; null for other names.
    ZeText* findTextField(const char* name);
    template <TextList Asset::*List>
    const ZeText& getListEntry(u32 index) const {
        return (this->*List).at(index);
    }
    template <TextList Asset::*List>
    void setListEntry(const ZeText& text, u32 index) {
        if (index < (this->*List).mNum)
            (this->*List).mpEntry[index].assign(text);
    }
    template <TextList Asset::*List>
    u32 getListNum() const {
        return (this->*List).mNum;
    }
    void writeList(ZeXmlWriter& writer, const TextList& list, const char* tag) const;

    TextList mAuthor;
    ZeText mAuthoringTool;
    ZeText mCreated;
    ZeText mModified;
    ZeText mRevision;
    ZeText mSourceData;
    TextList mCopyright;
    ZeText mTitle;
    ZeText mSubject;
    TextList mKeyword;
    TextList mComment;
    ZeText mUnitName;
    f32 mUnitMeter = 1.0f;  // metres per unit
    u32 mUpAxis = AxisY;
    char mPseudoName[kPseudoNameMax] = {};  // the pseudo-child being read
};

/// "library": children of the one tag its type names.
class ZeCollada::Library : public ZeCollada::Element {
    ZE_CLASS(Library, Element)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
    bool setAttribute(const char* name, const char* value) override;
    void registerProperties(ZePropertyList& list) override;

    u32 getType() const { return mType; }
    const ZeText& getName() const { return mName; }

private:
    Element* getElement(u32 index) const;

    u32 mType = COLLADA::LibraryAnimation;
    ZeText mName;
};

/// "scene": transforms, nodes and extras.
class ZeCollada::Scene : public ZeCollada::Named {
    ZE_CLASS(Scene, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
};

/// "node": a scene-graph node or joint.
class ZeCollada::Node : public ZeCollada::Element {
    ZE_CLASS(Node, Element)
public:
    enum NodeType : u32 { TypeNode, TypeJoint };

    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
    bool setAttribute(const char* name, const char* value) override;
    void registerProperties(ZePropertyList& list) override;

    const ZeText& getNodeId() const { return mNodeId; }
    u32 getType() const { return mType; }

private:
    ZeText mNodeId;  // "id"
    ZeText mName;
    u32 mType = TypeNode;
};

/// "instance": a reference by URL.
class ZeCollada::Instance : public ZeCollada::Element {
    ZE_CLASS(Instance, Element)
public:
    bool write(ZeXmlWriter& writer) override;
    bool setAttribute(const char* name, const char* value) override;
    void registerProperties(ZePropertyList& list) override;

private:
    ZeText mUrl;
};

/// "extra": techniques outside the common profile.
class ZeCollada::Extra : public ZeCollada::Named {
    ZE_CLASS(Extra, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
    bool setAttribute(const char* name, const char* value) override;
    void registerProperties(ZePropertyList& list) override;

private:
    ZeText mType;
};

/// "technique": the content of one profile.
class ZeCollada::Technique : public ZeCollada::Element {
    ZE_CLASS(Technique, Element)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
    bool setAttribute(const char* name, const char* value) override;
    void registerProperties(ZePropertyList& list) override;

private:
    ZeText mProfile;
};
