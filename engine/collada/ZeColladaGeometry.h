#pragma once
// Geometry, skins and animation: meshes with their primitives, controllers, animations, samplers and
// channels.
#include "ZeColladaScene.h"

/// "geometry": a mesh and its extras.
class ZeCollada::Geometry : public ZeCollada::Named {
    ZE_CLASS(Geometry, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
    void registerProperties(ZePropertyList& list) override;

    Mesh* getMesh() const;
};

/// "mesh": sources, vertices and primitives.
class ZeCollada::Mesh : public ZeCollada::Named {
    ZE_CLASS(Mesh, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
};

/// "lines", "linestrips", "triangles", "tristrips", "trifans" and "polygons": inputs, params and the
/// indices of its "p" pseudo-children.
class ZeCollada::Primitive : public ZeCollada::Element {
    ZE_CLASS(Primitive, Element)
public:
    enum Type : u32 {
        TypeLines,
        TypeLineStrips,
        TypeTriangles,
        TypeTriStrips,
        TypeTriFans,
        TypePolygons,
        TypeNum
    };
    /// Indices, and "p" elements, one primitive keeps; further ones are ignored.
    static constexpr u32 kIndexMax = 1u << 24;

    explicit Primitive(u32 type = TypePolygons) : mType(type) {}
    ~Primitive() override;

    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
    /// After a "p" the primitive stays current; its own end tag keeps exactly the indices read.
    Element* endElement(const char* name) override;
    /// "count" starts the reading over; "material".
    bool setAttribute(const char* name, const char* value) override;
    /// Integers added to the indices of the current "p".
    bool setText(const char* text, u32 length) override;
    void registerProperties(ZePropertyList& list) override;

    static const char* getTag(u32 type);

    u32 getType() const { return mType; }
    /// The number of "p" elements read.
    u32 getCount() const { return mPCount; }
    u32 getIndexNum() const { return mIndexTotal; }
    const s32* getIndices() const { return mpIndex; }
    /// Indices in each "p" element.
    const u32* getPIndexNums() const { return mpPIndexNum; }
    const ZeText& getMaterial() const { return mMaterial; }

private:
    /// Scratch block of the temporary allocator that doubles as it fills, up to `max` entries.
    template <class T>
    struct Gather {
        ~Gather() { clear(); }
        /// A slot for entry `index`; null when it cannot be had.
        T* at(u32 index, u32 max);
        void clear();

        T* mpEntry = nullptr;
        u32 mCapacity = 0;
    };

    void clearReading();
    void clearLists();

    s32* mpIndex = nullptr;      // the indices of every "p", one after the other; element allocator
    u32* mpPIndexNum = nullptr;  // per "p" its index count; element allocator
    u32 mIndexTotal = 0;
    u32 mType;
    u32 mPCount = 0;
    ZeText mMaterial;
    Gather<s32> mGatherIndex;  // while reading
    Gather<u32> mGatherPIndexNum;
};

/// "controller": a skin bound to a target.
class ZeCollada::Controller : public ZeCollada::Named {
    ZE_CLASS(Controller, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
    bool setAttribute(const char* name, const char* value) override;
    void registerProperties(ZePropertyList& list) override;

    const ZeText& getTarget() const { return mTarget; }

private:
    ZeText mTarget;
};

/// "skin": sources and vertices.
class ZeCollada::Skin : public ZeCollada::Named {
    ZE_CLASS(Skin, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
};

/// "animation": sources, samplers and channels.
class ZeCollada::Animation : public ZeCollada::Named {
    ZE_CLASS(Animation, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
};

/// "sampler": its inputs.
class ZeCollada::Sampler : public ZeCollada::Named {
    ZE_CLASS(Sampler, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    Element* createChild(const char* name) override;
};

/// "channel": a sampler bound to a target.
class ZeCollada::Channel : public ZeCollada::Named {
    ZE_CLASS(Channel, Named)
public:
    bool write(ZeXmlWriter& writer) override;
    bool setAttribute(const char* name, const char* value) override;
    void registerProperties(ZePropertyList& list) override;

    const ZeText& getSource() const { return mSource; }
    const ZeText& getTarget() const { return mTarget; }

private:
    ZeText mSource;
    ZeText mTarget;
};
