// Times the XML writer and parser on a generated object-style document, and property-list build and clear.
#include "ZeProperty.h"
#include "ZeStream.h"
#include "ZeXmlParser.h"
#include "ZeXmlWriter.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Keeps the document in memory, so no disk time enters the figures. Writes append at the end while
// reads advance mPosition on their own, which lets the parser start at the first byte without a
// rewind after writing.
class StringStream : public ZeStream {
public:
    u32 read(void* destination, u32 size) override {
        // Clamps the request to what is left: asking for 4096 with 100 bytes remaining yields 100,
        // and at the end 0. As mPosition never passes the size here, the subtraction can't wrap.
        const size_t n = size < mBytes.size() - mPosition ? size : mBytes.size() - mPosition;
        std::memcpy(destination, mBytes.data() + mPosition, n);
        mPosition += n;
        return u32(n);
    }
    u32 write(const void* source, u32 size) override {
        mBytes.append(static_cast<const char*>(source), size);
        return size;
    }
    std::string mBytes;
    size_t mPosition = 0;
};

// Does as little as possible per event so that the parser dominates the time. The sum can be
// checked by hand: 8 attributes per object (2 + 4 + 2) and 1 on the root make 320,001.
class Counter : public ZeXmlHandler {
public:
    void startElement(const char*, const ZeXmlAttribute*, u32 count) override { mAttributes += count; }
    void text(const char*, u32) override {}
    u64 mAttributes = 0;
};

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    constexpr u32 kObjects = 40000;
    StringStream stream;
    stream.mBytes.reserve(16u << 20);  // time the writer, not the string's growth
    auto start = std::chrono::steady_clock::now();
    {
        // The inner scope destroys the writer before the clock is read, so whatever its destructor
        // does counts as writing.
        ZeXmlWriter writer(stream);
        writer.beginDocument();
        writer.beginElement("class");
        writer.addAttribute("name", "bench");
        char number[16];
        for (u32 i = 0; i < kObjects; ++i) {
            std::snprintf(number, sizeof(number), "%u", i);
            writer.beginElement("classref");
            writer.addAttribute("type", "uModel");
            writer.addAttribute("id", number);
            writer.beginElement("vector3");
            writer.addAttribute("name", "mPos");
            writer.addAttribute("x", "1.000000");
            writer.addAttribute("y", "-2.500000");
            writer.addAttribute("z", "300.250000");
            writer.endElement();
            writer.beginElement("string");
            writer.addAttribute("name", "mName");
            // Quotes, angle brackets and an ampersand make the writer escape characters and the
            // parser turn them back.
            writer.addAttribute("value", "a <quoted> & \"escaped\" name");
            writer.endElement();
            writer.endElement();
        }
        writer.endElement();
    }
    const double writeTime = seconds(start);
    const double megabytes = double(stream.mBytes.size()) / (1024.0 * 1024.0);

    Counter counter;
    start = std::chrono::steady_clock::now();
    ZeXmlParser parser(stream);
    const bool ok = parser.parse(counter);
    const double parseTime = seconds(start);

    constexpr u32 kLists = 200000;
    constexpr u32 kEntries = 32;
    u32 value = 0;
    start = std::chrono::steady_clock::now();
    for (u32 i = 0; i < kLists; ++i) {
        // Declared inside the loop so that each pass also pays for destroying a filled list.
        ZePropertyList list;
        for (u32 e = 0; e < kEntries; ++e)
            list.add(ZeProperty("mValue", ZeProperty::TypeU32, 0, nullptr, &value));
        // Every entry has the same name, so the search has a match at whichever end it begins.
        value += list.find("mValue") ? 1 : 0;
    }
    const double listTime = seconds(start);

    std::printf("document: %.1f MB, %llu attributes, parse %s\n", megabytes,
                static_cast<unsigned long long>(counter.mAttributes), ok ? "ok" : "FAILED");
    std::printf("XML write: %.1f MB/s\n", megabytes / writeTime);
    std::printf("XML parse: %.1f MB/s\n", megabytes / parseTime);
    // Spreads the whole time over 200,000 x 32 = 6.4 million entries; 0.064 s would print as 10
    // ns.
    std::printf("property lists of %u entries built, searched and cleared: %.0f ns per entry\n", kEntries,
                listTime * 1e9 / (double(kLists) * kEntries));
    return ok ? 0 : 1;
}
