/*
 * Reads and writes the mesh, skin and animation elements of the tree. Most of them only choose
 * which child tags they take and write their children grouped by kind. A primitive does more: it
 * absorbs its "p" tags, gathers their integers in growing scratch blocks, and at its own end tag
 * copies them into blocks of exact size. Its index list is flat, and a second list holds how many
 * indices belong to each "p", so the two must always be changed together.
 */
#include "ZeColladaGeometry.h"

#include "ZeColladaLocal.h"
#include "ZeColladaSource.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "ZeXmlWriter.h"

// The C++ base of most of these classes is Named, but the records name Element because Named has
// no record of its own. A search by class therefore steps from them straight to Element.
ZE_CLASS_DEFINE(ZeCollada::Geometry, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Mesh, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Primitive, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Controller, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Skin, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Animation, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Sampler, ZeCollada::Element, Static)
ZE_CLASS_DEFINE(ZeCollada::Channel, ZeCollada::Element, Static)

using P = ZeProperty;

// Geometry and mesh

bool ZeCollada::Geometry::write(ZeXmlWriter& writer) {
    beginNamed(writer, "geometry");
    writeFirst<Mesh>(writer);
    writeEvery<Extra>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Geometry::createChild(const char* name) {
    if (colIs(name, "mesh"))
        return new Mesh;
    if (colIs(name, "extra"))
        return new Extra;
    return nullptr;
}

ZeCollada::Mesh* ZeCollada::Geometry::getMesh() const { return findChild<Mesh>(); }

void ZeCollada::Geometry::registerProperties(ZePropertyList& list) {
    Named::registerProperties(list);
    list.add(
        P("Mesh", P::TypeClassRef, P::FlagReadOnly, this, zePropertyGetter<&Geometry::getMesh>, nullptr));
}

namespace {

// Indexed by Primitive::Type in both directions: reading turns "triangles" into 2, TypeTriangles,
// and writing turns 2 back into the tag. Keep both in the same order.
constexpr const char* kPrimitiveTag[] = {"lines",     "linestrips", "triangles",
                                         "tristrips", "trifans",    "polygons"};

}  // namespace

bool ZeCollada::Mesh::write(ZeXmlWriter& writer) {
    beginNamed(writer, "mesh");
    writeEvery<Source>(writer);
    writeFirst<Vertices>(writer);
    // All six primitive tags share one class, so this single pass keeps their order relative to
    // each other.
    writeEvery<Primitive>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Mesh::createChild(const char* name) {
    if (colIs(name, "source"))
        return new Source;
    if (colIs(name, "vertices"))
        return new Vertices;
    // A name not in the table gives -1, which must be ruled out before the cast to u32.
    const s32 type = colFindName(name, kPrimitiveTag, Primitive::TypeNum);
    return type >= 0 ? new Primitive(u32(type)) : nullptr;
}

// Primitive

template <class T>
T* ZeCollada::Primitive::Gather<T>::at(u32 index, u32 max) {
    // Callers ask for entries in sequence, so index is at most mCapacity and one doubling is
    // enough to reach it. The capacity runs 256, 512, 1024 and so on up to max. Growing moves the
    // block, so a pointer from an earlier call on the same Gather is no longer valid.
    if (index < mCapacity)
        return mpEntry + index;
    if (index >= max)
        return nullptr;
    u32 capacity = mCapacity ? mCapacity * 2 : 256;
    if (capacity > max)
        capacity = max;
    T* grown = static_cast<T*>(zeAlloc(ZeHeapSlot::Temp, size_t(capacity) * sizeof(T), 16));
    // The old block is still in place here, so a failed growth loses none of the entries gathered
    // so far.
    if (!grown)
        return nullptr;
    if (mpEntry)
        std::memcpy(grown, mpEntry, size_t(mCapacity) * sizeof(T));
    // New entries must start at zero, because setText increments the per-"p" counts without
    // setting them first.
    std::memset(grown + mCapacity, 0, size_t(capacity - mCapacity) * sizeof(T));
    zeFree(mpEntry);
    mpEntry = grown;
    mCapacity = capacity;
    return mpEntry + index;
}

template <class T>
void ZeCollada::Primitive::Gather<T>::clear() {
    zeFreeAndClear(mpEntry);
    mCapacity = 0;
}

// Only the finished lists need freeing here; the scratch blocks are freed by the destructors of
// the two Gather members.
ZeCollada::Primitive::~Primitive() { clearLists(); }

const char* ZeCollada::Primitive::getTag(u32 type) {
    // mType is registered as a property without the read-only flag, so a value outside the enum is
    // possible; it is treated as polygons instead of indexing past the table.
    return kPrimitiveTag[type < TypeNum ? type : TypePolygons];
}

void ZeCollada::Primitive::clearReading() {
    mGatherIndex.clear();
    mGatherPIndexNum.clear();
}

void ZeCollada::Primitive::clearLists() {
    // The finished lists come from colAlloc and go back through colFree, while scratch blocks use
    // zeAlloc and zeFree; the two kinds must not be mixed.
    colFree(mpIndex);
    colFree(mpPIndexNum);
    mpIndex = nullptr;
    mpPIndexNum = nullptr;
}

bool ZeCollada::Primitive::setAttribute(const char* name, const char* value) {
    // The attribute's value is not used: the count comes from the "p" tags actually met. Scratch,
    // finished lists and both totals are reset together so that they keep describing the same
    // data.
    if (colIs(name, "count")) {
        clearReading();
        clearLists();
        mIndexTotal = 0;
        mPCount = 0;
        return true;
    }
    return colSetText({{"material", &mMaterial}}, name, value);
}

ZeCollada::Element* ZeCollada::Primitive::createChild(const char* name) {
    if (colIs(name, "input"))
        return new Input;
    if (colIs(name, "param"))
        return new Param;
    // Returning itself keeps the primitive current, so the text and the end tag of the "p" arrive
    // here.
    if (colIs(name, "p"))
        return this;
    return nullptr;
}

bool ZeCollada::Primitive::setText(const char* text, u32 length) {
    ColTokens tokens(text, length);
    for (const char* token = tokens.next(); token; token = tokens.next()) {
        // Both slots are obtained before either total changes, so a full or failed block cannot
        // leave an index that no "p" counts. "0 1 2" in one "p" and "3 4" in the next give five
        // indices and the counts 3 and 2. Several runs of text in one "p" add to the same count,
        // since mPCount moves on only at the end tag.
        s32* index = mGatherIndex.at(mIndexTotal, kIndexMax);
        u32* num = mGatherPIndexNum.at(mPCount, kIndexMax);
        if (!index || !num)
            break;
        *index = colReadInteger(token);
        ++mIndexTotal;
        ++*num;
    }
    return true;
}

// Each closing "p" ends one index list. The primitive's own end copies the gathered indices and list
// sizes into blocks of their exact size, or keeps none when memory runs out.
ZeCollada::Element* ZeCollada::Primitive::endElement(const char* name) {
    if (colIs(name, "p")) {
        // For an empty "p" this call provides the zeroed count, so it is kept as a list of no
        // indices. Without a slot the "p" is not counted.
        if (mGatherPIndexNum.at(mPCount, kIndexMax))
            ++mPCount;
        return this;
    }
    // Without gathered data there is nothing to copy, and the finished lists stay as they are.
    if (mGatherIndex.mpEntry || mGatherPIndexNum.mpEntry) {
        clearLists();
        const size_t indexSize = size_t(mIndexTotal) * sizeof(s32);
        const size_t numSize = size_t(mPCount) * sizeof(u32);
        mpIndex = indexSize ? static_cast<s32*>(colAlloc(indexSize)) : nullptr;
        mpPIndexNum = numSize ? static_cast<u32*>(colAlloc(numSize)) : nullptr;
        // If either block is missing, both are dropped and the totals go to zero, so no total is
        // left describing a list that does not exist. The scratch is released in both cases.
        if ((indexSize && !mpIndex) || (numSize && !mpPIndexNum)) {
            clearLists();
            mIndexTotal = 0;
            mPCount = 0;
        } else {
            if (indexSize)
                std::memcpy(mpIndex, mGatherIndex.mpEntry, indexSize);
            if (numSize)
                std::memcpy(mpPIndexNum, mGatherPIndexNum.mpEntry, numSize);
        }
        clearReading();
    }
    return getParent();
}

bool ZeCollada::Primitive::write(ZeXmlWriter& writer) {
    writer.beginElement(getTag(mType));
    colAddInteger(writer, "count", s32(mPCount));
    // The material is kept on reading and would be lost without it.
    colAddPresent(writer, "material", mMaterial);
    writeEvery<Input>(writer);
    writeEvery<Param>(writer);
    // A primitive still being read writes what it has gathered.
    const s32* indices = mpIndex ? mpIndex : mGatherIndex.mpEntry;
    const u32* nums = mpPIndexNum ? mpPIndexNum : mGatherPIndexNum.mpEntry;
    // Runs on across all "p" elements, as the index list is flat: with counts 3 and 2 the second
    // "p" starts at index 3. The check against mIndexTotal keeps it inside the list.
    u32 at = 0;
    for (u32 p = 0; nums && p < mPCount; ++p) {
        writer.beginElement("p");
        if (nums[p] > 0) {
            ColTextOut out(writer);
            for (u32 i = 0; i < nums[p] && at < mIndexTotal; ++i, ++at) {
                out.putInteger(indices[at]);
                out.put(' ');
            }
        }
        writer.endElement();
    }
    writer.endElement();
    return true;
}

void ZeCollada::Primitive::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    list.add(P("mType", P::TypeU32, 0, this, &mType));
    list.add(P("mCount", P::TypeU32, 0, this, &mPCount));
    list.add(P("mMaterial", P::TypeString, 0, this, &mMaterial));
}

// Skins

bool ZeCollada::Controller::write(ZeXmlWriter& writer) {
    beginNamed(writer, "controller");
    writer.addAttribute("target", mTarget.c_str());
    writeFirst<Skin>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Controller::createChild(const char* name) {
    return colIs(name, "skin") ? new Skin : nullptr;
}

bool ZeCollada::Controller::setAttribute(const char* name, const char* value) {
    // The element tries its own attribute first and leaves any other name to Named.
    return colSetText({{"target", &mTarget}}, name, value) || Named::setAttribute(name, value);
}

void ZeCollada::Controller::registerProperties(ZePropertyList& list) {
    Named::registerProperties(list);
    list.add(P("mTarget", P::TypeString, 0, this, &mTarget));
}

bool ZeCollada::Skin::write(ZeXmlWriter& writer) {
    beginNamed(writer, "skin");
    writeEvery<Source>(writer);
    writeFirst<Vertices>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Skin::createChild(const char* name) {
    if (colIs(name, "source"))
        return new Source;
    if (colIs(name, "vertices"))
        return new Vertices;
    return nullptr;
}

// Animation

bool ZeCollada::Animation::write(ZeXmlWriter& writer) {
    beginNamed(writer, "animation");
    // Children are grouped by kind on writing: source, channel, source, sampler comes out as
    // source, source, sampler, channel. The order within one kind is kept.
    writeEvery<Source>(writer);
    writeEvery<Sampler>(writer);
    writeEvery<Channel>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Animation::createChild(const char* name) {
    if (colIs(name, "source"))
        return new Source;
    if (colIs(name, "sampler"))
        return new Sampler;
    if (colIs(name, "channel"))
        return new Channel;
    return nullptr;
}

bool ZeCollada::Sampler::write(ZeXmlWriter& writer) {
    beginNamed(writer, "sampler");
    writeEvery<Input>(writer);
    writer.endElement();
    return true;
}

ZeCollada::Element* ZeCollada::Sampler::createChild(const char* name) {
    return colIs(name, "input") ? new Input : nullptr;
}

bool ZeCollada::Channel::write(ZeXmlWriter& writer) {
    beginNamed(writer, "channel");
    // Both references are kept and written as plain text; nothing here resolves them to elements.
    writer.addAttribute("source", mSource.c_str());
    writer.addAttribute("target", mTarget.c_str());
    writer.endElement();
    return true;
}

bool ZeCollada::Channel::setAttribute(const char* name, const char* value) {
    return colSetText({{"source", &mSource}, {"target", &mTarget}}, name, value) ||
           Named::setAttribute(name, value);
}

void ZeCollada::Channel::registerProperties(ZePropertyList& list) {
    Named::registerProperties(list);
    list.add(P("mSource", P::TypeString, 0, this, &mSource));
    list.add(P("mTarget", P::TypeString, 0, this, &mTarget));
}
