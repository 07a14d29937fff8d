#pragma once
// The layout resources: tables of typed records kept in one array, read and written through the records'
// published fields as a binary object file (the binary class) or an XML object document (its twin, named
// with "Xml"; some tables have only the XML form).
#include "ZeObject.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"
#include "cResource.h"

#include <new>

/// How a table's files look and the attribute words its classes start with.
struct cLayoutForm {
    const char* mpExtension;  // binary form; null for a table with only the XML form
    const char* mpXmlExtension;
    u16 mVersion;  // of the binary form
    u32 mAttr;     // the binary class's, or the only class's
    u32 mXmlAttr;  // the twin's
};

/// A record of a table: a root object with a virtual table, followed by the record's data as one struct.
template <class Data>
class cLayoutRecord : public ZeObject, public Data {
public:
    /// Copies every field; a text is shared, not copied.
    void assignData(const cLayoutRecord& other) { static_cast<Data&>(*this) = other; }
};

/// The binary class of a table `D`, which names its record class `D::LayoutInfo` and its form `D::kForm`.
/// The table publishes "mpLayoutInfoList" (its records), then what `D::registerLayoutProperties` adds, then
/// the resource's properties.
template <class D>
class cLayoutResource : public cResource {
public:
    cLayoutResource() { mAttr = D::kForm.mAttr; }
    ~cLayoutResource() override { destroyInfo(); }

    const char* getExtension() const override {
        return isXmlOnly() ? D::kForm.mpXmlExtension : D::kForm.mpExtension;
    }
    bool load(ZeStream& stream) override {
        if (isXmlOnly())
            return loadDocument(stream);
        return ZeSerializer().loadBinary(stream, D::kForm.mVersion, this) != nullptr;
    }
    /// The binary class writes nothing.
    bool save(ZeStream& stream) override { return isXmlOnly() ? saveDocument(stream) : true; }
    void unload() override { destroyInfo(); }
    void registerProperties(ZePropertyList& list) override {
        using P = ZeProperty;
        list.add(P("mpLayoutInfoList", P::TypeClassRef, P::FlagArray | P::FlagKind2 | P::FlagKind0, this,
                   zePropertyGetter<&cLayoutResource::getInfo>,
                   zePropertySetter<&cLayoutResource::template setInfo<D>>,
                   zePropertyCountGetter<&cLayoutResource::getInfoNum>, &resizeCount));
        static_cast<D*>(this)->registerLayoutProperties(list);
        cResource::registerProperties(list);
    }

    /// Record `index`, or null at or past the count.
    auto* getInfo(u32 index) const {
        using Info = typename D::LayoutInfo;
        return index < mInfoNum ? static_cast<Info*>(mpLayoutInfoList) + index : nullptr;
    }
    u32 getInfoNum() const { return mInfoNum; }
    /// Drops every record, then makes `num` records with their defaults (an empty array for 0). False,
    /// with no array, when the memory cannot be had.
    bool resizeInfo(u32 num) {
        using Info = typename D::LayoutInfo;
        destroyInfo();
        if (num > kSizeMax / sizeof(Info))
            return false;
        const u32 bytes = num ? num * u32(sizeof(Info)) : u32(sizeof(Info));
        void* block = zeAlloc(ZeHeapSlot::Resource, bytes, alignof(Info) > 16 ? alignof(Info) : 16);
        if (!block)
            return false;
        for (u32 i = 0; i < num; ++i)
            new (static_cast<Info*>(block) + i) Info;
        mpLayoutInfoList = block;
        mInfoNum = num;
        return true;
    }
    /// Copies `record` into record `index`; nothing without an array, past the count, or for a record of
    /// another class.
    template <class T = D>
    void setInfo(const typename T::LayoutInfo* record, u32 index) {
        // The property setter hands over any record: its class is asked as a ZeObject, before anything
        // reads it as this table's record.
        const ZeObject* object = record;
        if (!mpLayoutInfoList || index >= mInfoNum || !object ||
            object->getClassInfo() != &T::LayoutInfo::sClassRecord)
            return;
        D::assignInfo(*getInfo(index), *record);
    }
    /// Makes as many records as `other` has and copies each; false when they cannot be made.
    bool copyInfoList(const D& other) {
        if (!resizeInfo(other.getInfoNum()))
            return false;
        for (u32 i = 0; i < mInfoNum; ++i)
            getInfo(i)->assignData(*other.getInfo(i));
        return true;
    }

    /// How `setInfo` copies a record.
    template <class Info>
    static void assignInfo(Info& to, const Info& from) {
        to.assignData(from);
    }
    /// The table's own properties after "mpLayoutInfoList"; none unless `D` has some.
    void registerLayoutProperties(ZePropertyList&) {}

protected:
    static constexpr bool isXmlOnly() { return D::kForm.mpExtension == nullptr; }
    /// The document is named after the binary class.
    static const char* getDocumentName() { return D::sClassRecord.getName(); }

    bool loadDocument(ZeStream& stream) {
        return ZeSerializer().loadXml(stream, getDocumentName(), this) != nullptr;
    }
    bool saveDocument(ZeStream& stream) { return ZeSerializer().saveXml(stream, getDocumentName(), this); }
    bool hasInfoList() const { return mpLayoutInfoList != nullptr; }

    void* mpLayoutInfoList = nullptr;  // the records, owned; null when nothing is loaded
    u32 mInfoNum = 0;
    u32 mReserved = 0;  // always 0

private:
    static constexpr u32 kSizeMax = 0xFFFFFFF0u;  // byte size of the largest array

    static void resizeCount(ZeObject* owner, u32 num) {
        static_cast<cLayoutResource*>(owner)->resizeInfo(num);
    }

    void destroyInfo() {
        using Info = typename D::LayoutInfo;
        for (u32 i = 0; i < mInfoNum; ++i)
            (static_cast<Info*>(mpLayoutInfoList) + i)->~Info();
        zeFreeAndClear(mpLayoutInfoList);
        mInfoNum = 0;
    }
};

/// The source twin of binary class `B`: the same table as an XML object document named after `B`, and
/// the conversion to `B`'s binary form.
template <class B>
class cLayoutResourceXml : public B {
public:
    cLayoutResourceXml() { this->mAttr = B::kForm.mXmlAttr; }

    const char* getExtension() const override { return B::kForm.mpXmlExtension; }
    bool load(ZeStream& stream) override { return this->loadDocument(stream); }
    bool save(ZeStream& stream) override { return this->saveDocument(stream); }
    /// Writes the records through a new object of the binary class; false when that object cannot be
    /// made or the writer fails.
    bool saveNative(ZeStream& stream) override {
        B* copy = new B;
        if (!copy)
            return false;
        const bool isSaved =
            copy->copyInfoList(*this) && ZeSerializer().saveBinary(stream, B::kForm.mVersion, copy);
        delete copy;
        return isSaved;
    }
};
