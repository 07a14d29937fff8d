// Loads a 10 MB XML object document from memory and reports the reading speed; then loads 10,000 small
// documents of both formats, and the same again with a whole id table cleared before each load, as every
// load once did, and reports the ratio.
#include "ZeHeapAllocator.h"
#include "ZeMemory.h"
#include "ZeMemoryStream.h"
#include "ZeObject.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"
#include "ZeText.h"
#include "ZeVector.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr u32 kTargetBytes = 10u << 20;
constexpr u32 kItemMax = 60000;
constexpr u32 kRuns = 5;
constexpr u32 kSmallDocuments = 10000;

/// One record of a typical data list: numbers, a vector, a name and a short float curve.
class BenchItem : public ZeObject {
    ZE_CLASS(BenchItem, ZeObject)
public:
    void registerProperties(ZePropertyList& list) override {
        ZeObject::registerProperties(list);
        list.add(ZeProperty("mId", ZeProperty::TypeU32, 0, this, &mId));
        list.add(ZeProperty("mWeight", ZeProperty::TypeF32, 0, this, &mWeight));
        list.add(ZeProperty("mPos", ZeProperty::TypeVector3, 0, this, &mPos));
        list.add(ZeProperty("mName", ZeProperty::TypeString, 0, this, &mName));
        list.add(ZeProperty("mKeys", ZeProperty::TypeF32, ZeProperty::FlagArray, this, mKeys, 8));
    }

    u32 mId = 0;
    f32 mWeight = 0;
    ZeVector3 mPos;
    ZeText mName;
    f32 mKeys[8] = {};
};

/// The root: a list of items reached through accessor functions, as growable lists are published.
class BenchList : public ZeObject {
    ZE_CLASS(BenchList, ZeObject)
public:
    ~BenchList() override {
        for (u32 i = 0; i < mCount; ++i)
            delete mpItem[i];
    }
    void registerProperties(ZePropertyList& list) override {
        ZeObject::registerProperties(list);
        list.add(ZeProperty("mItems", ZeProperty::TypeClassRef, ZeProperty::FlagArray, this,
                            zePropertyGetter<&BenchList::getItem>, zePropertySetter<&BenchList::setItem>,
                            zePropertyCountGetter<&BenchList::getCount>,
                            zePropertyCountSetter<&BenchList::setCount>));
    }

    u32 getCount() const { return mCount; }
    void setCount(u32 count) { mCount = count < kItemMax ? count : kItemMax; }
    ZeObject* getItem(u32 i) const { return mpItem[i]; }
    void setItem(ZeObject* item, u32 i) { mpItem[i] = static_cast<BenchItem*>(item); }

    u32 mCount = 0;
    BenchItem* mpItem[kItemMax] = {};
};

ZE_CLASS_DEFINE(BenchItem, ZeObject, Default)
ZE_CLASS_DEFINE(BenchList, ZeObject, Default)

/// Adds items to the list up to `count`.
void fill(BenchList& list, u32 count) {
    while (list.mCount < count) {
        auto* item = new BenchItem;
        const u32 id = list.mCount;
        item->mId = id;
        item->mWeight = f32(id % 1000) * 0.125f;
        item->mPos = ZeVector3(f32(id), -f32(id) * 0.5f, 3.25f);
        item->mName.format("item_%05u", id);
        for (u32 k = 0; k < 8; ++k)
            item->mKeys[k] = f32(k) * 0.25f + f32(id % 7);
        list.mpItem[list.mCount++] = item;
    }
}

bool save(BenchList& list, std::string& document) {
    ZeMemoryStream out;
    ZeSerializer serializer;
    if (!serializer.saveXml(out, "Bench", &list)) {
        std::printf("save failed: %s\n", serializer.getError());
        return false;
    }
    document.assign(reinterpret_cast<const char*>(out.getBuffer()), out.tell());
    return true;
}

/// Seconds for `kSmallDocuments` loads of the document; each load first clears tables as large as the
/// id table's when `clearWholeTable` is set.
double loadSmall(const std::string& document, bool isXml, bool clearWholeTable) {
    constexpr u32 kTableBytes = 65536 * (sizeof(ZeObject*) + 1);
    std::string copy = document;
    const auto start = std::chrono::steady_clock::now();
    for (u32 i = 0; i < kSmallDocuments; ++i) {
        if (clearWholeTable) {
            void* table = zeAlloc(ZeHeapSlot::Temp, kTableBytes, 16);
            std::memset(table, 0, kTableBytes);
            zeFree(table);
        }
        ZeMemoryStream in(copy.data(), u32(copy.size()), ZeMemoryStream::AccessRead);
        ZeSerializer serializer;
        ZeObject* loaded = isXml ? serializer.loadXml(in, "Item") : serializer.loadBinary(in, 1);
        if (!loaded) {
            std::printf("load failed: %s\n", serializer.getError());
            return 0;
        }
        delete loaded;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Best of `kRuns` for both ways, interleaved so that both see the same machine.
bool benchSmall(const char* name, const std::string& document, bool isXml) {
    double best[2] = {1e30, 1e30};
    for (u32 run = 0; run < kRuns; ++run) {
        for (u32 way = 0; way < 2; ++way) {
            const double seconds = loadSmall(document, isXml, way == 1);
            if (seconds == 0)
                return false;
            best[way] = seconds < best[way] ? seconds : best[way];
        }
    }
    std::printf(
        "%s, %zu bytes, %u loads: %.2f us per load; with the whole table cleared %.2f us; ratio %.2f\n", name,
        document.size(), kSmallDocuments, best[0] * 1e6 / kSmallDocuments, best[1] * 1e6 / kSmallDocuments,
        best[1] / best[0]);
    return true;
}

}  // namespace

int main() {
    // Objects, texts and scratch tables come from heaps, as in the game.
    ZeHeapAllocator objects("BenchObjects", 3, 0x8000000);
    ZeHeapAllocator texts("BenchTexts", 3, 0x2000000);
    ZeHeapAllocator temp("BenchTemp", 3, 0x4000000);
    zeSetSlot(ZeHeapSlot::Default, &objects);
    zeSetSlot(ZeHeapSlot::Text, &texts);
    zeSetSlot(ZeHeapSlot::Temp, &temp);

    auto* list = new BenchList;
    std::string document;
    // A first thousand items give the size of one; then the list grows to pass 10 MB.
    fill(*list, 1000);
    if (!save(*list, document))
        return 1;
    const u32 count = u32(u64(kTargetBytes) * 1000 / document.size()) + 100;
    fill(*list, count < kItemMax ? count : kItemMax);
    if (!save(*list, document))
        return 1;
    delete list;

    double best = 1e30;
    for (u32 run = 0; run < kRuns; ++run) {
        ZeMemoryStream in(document.data(), u32(document.size()), ZeMemoryStream::AccessRead);
        ZeSerializer serializer;
        const auto start = std::chrono::steady_clock::now();
        ZeObject* loaded = serializer.loadXml(in, "Bench");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!loaded) {
            std::printf("load failed: %s\n", serializer.getError());
            return 1;
        }
        best = seconds < best ? seconds : best;
        delete loaded;
    }
    const double megabytes = f64(document.size()) / (1024.0 * 1024.0);
    std::printf(
        "loadXml of an XML object document of %.1f MB, %u objects: %.1f MB/s (best of %u runs, %.3f s)\n",
        megabytes, count + 1, megabytes / best, kRuns, best);

    BenchItem item;
    item.mId = 7;
    item.mWeight = 0.5f;
    item.mPos = ZeVector3(1.0f, 2.0f, 3.0f);
    item.mName = ZeText("item_00007");
    ZeMemoryStream xml;
    ZeMemoryStream binary;
    ZeSerializer serializer;
    if (!serializer.saveXml(xml, "Item", &item) || !serializer.saveBinary(binary, 1, &item))
        return 1;
    const std::string xmlDocument(reinterpret_cast<const char*>(xml.getBuffer()), xml.tell());
    const std::string binaryDocument(reinterpret_cast<const char*>(binary.getBuffer()), binary.tell());
    if (!benchSmall("small XML document", xmlDocument, true) ||
        !benchSmall("small binary file", binaryDocument, false))
        return 1;
    for (u32 slot = u32(ZeHeapSlot::Default); slot < u32(ZeHeapSlot::Count); ++slot)
        zeSetSlot(ZeHeapSlot(slot), nullptr);
    return 0;
}
