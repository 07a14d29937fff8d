// Loads a 200 MB archive of compressible entries through the loader's pass with 1 and 4 decompression
// workers and on the calling thread, and prints the throughputs next to single-threaded zlib inflate of
// the same entries.
#include "BenchScratch.h"
#include "ZeFile.h"
#include "ZeHeapAllocator.h"
#include "ZeMemoryStream.h"
#include "ZeOs.h"
#include "ZePath.h"
#include "rArchive.h"
#include "rArchiveWriter.h"
#include "sMain.h"
#include "sResource.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr u32 kEntrySize = 1u << 20;
constexpr u32 kEntryNum = 200;
constexpr int kRounds = 5;

/// Holds an entry's bytes, read whole as resources do.
class rBenchBlob : public cResource {
    ZE_CLASS(rBenchBlob, cResource)
public:
    rBenchBlob() { mAttr = AttrNative; }
    ~rBenchBlob() override { unload(); }
    const char* getExtension() const override { return "blob"; }
    bool load(ZeStream& stream) override {
        const u32 size = stream.getSize();
        // The block comes from the Resource slot, so main() must have put its heap there before an
        // archive is loaded. A null block or a short read makes the load fail.
        mpData = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size, 16));
        return mpData && stream.read(mpData, size) == size;
    }
    void unload() override {
        // The destructor unloads too, so the pointer is cleared to keep a block that is already
        // freed from being freed again.
        zeFree(mpData);
        mpData = nullptr;
    }

private:
    u8* mpData = nullptr;
};

ZE_CLASS_DEFINE(rBenchBlob, cResource, Resource)

/// Text-like bytes: words of a small vocabulary with numbers, about 4:1 under deflate.
std::vector<u8> makeEntry(u32 seed) {
    static const char* const kWords[] = {"mech",  "stage", "creature", "shadow", "water", "effect", "motion",
                                         "model", "joint", "texture",  "sound",  "light", "camera", "unit"};
    std::vector<u8> bytes;
    bytes.reserve(kEntrySize);
    // The seed is the entry's index, so each entry has its own text and the text is the same on
    // every run.
    u32 state = seed * 2654435761u + 1;
    while (bytes.size() < kEntrySize) {
        state = state * 1664525u + 1013904223u;
        // The word and the number are taken from the higher bits of the state, because the lowest
        // bits of such a generator repeat after a few steps.
        const char* word = kWords[(state >> 16) % 14];
        bytes.insert(bytes.end(), word, word + std::strlen(word));
        char number[16];
        // The mask keeps the number between 0 and 4095, so the text is at most 6 characters and
        // fits the buffer.
        const int length = std::snprintf(number, sizeof(number), " %u ", (state >> 8) & 0xFFF);
        bytes.insert(bytes.end(), number, number + length);
    }
    // The last word and number may run up to 13 bytes over; the cut makes every entry exactly
    // kEntrySize long.
    bytes.resize(kEntrySize);
    return bytes;
}

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double megabytes() { return double(kEntrySize) * kEntryNum / (1 << 20); }

/// Best of the rounds, in MB/s of unpacked data, for loading the archive with `flags`.
double timeLoad(const std::string& root, u32 processors, u32 flags) {
    // The main object is needed only while the manager is made: it carries the processor count,
    // and the processor query is replaced by one that answers zeros, so the count given here
    // decides instead of the machine.
    auto* main = new sMain;
    main->detectProcessor([](u32, u32, sMain::CpuidRegs& out) { out = {}; }, "", processors);
    auto* manager = new sResource(0x200000);
    delete main;
    manager->setRootDirectory(root.c_str());
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        cResource* archive = manager->getResource(&rArchive::sClassRecord, "bench", flags);
        // The request returns before the archive is ready, so its state is polled. A null archive
        // ends the wait at once and is reported below, as is a failed load.
        while (archive && !(archive->getState() & (cResource::StateLoaded | cResource::StateFailed)))
            ZeOsThread::sleep(1);
        const double time = seconds(start);
        if (!archive || !archive->isLoaded()) {
            std::printf("archive failed to load\n");
            std::exit(1);
        }
        // Whatever the loader still has to finish is waited for outside the measured time, so it
        // does not run into the next round.
        while (manager->isLoading())
            ZeOsThread::sleep(1);
        archive->release();
        best = time < best ? time : best;
    }
    std::printf("  (%u decompression workers)\n", manager->getWorkerNum());
    delete manager;
    // The shortest round counts: 200 MB in a best time of 0.5 s gives 400 MB/s.
    return megabytes() / best;
}

}  // namespace

int main() {
    // Unbuffered output shows each result as soon as it is measured.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    BenchScratch scratch;
    const std::string root = scratch.folder().path().string();
    const std::string native = root + "\\nativePC\\";
    // The folder must exist before the archive is written into it. The manager gets only the root,
    // and the request names the archive "bench", without folder or extension.
    ZeFile::createDirectory(native.c_str());

    rArchiveWriter writer;
    for (u32 i = 0; i < kEntryNum; ++i) {
        const std::vector<u8> entry = makeEntry(i);
        char name[32];
        std::snprintf(name, sizeof(name), "bench\\entry%03u", i);
        writer.add(&rBenchBlob::sClassRecord, name, entry.data(), kEntrySize);
    }
    ZeMemoryStream packed;
    writer.write(packed);
    // Nothing has moved the stream since the write, so its position is the size of the archive.
    const u32 fileSize = packed.tell();
    {
        // The block ends the file object before the loads open the archive.
        ZeFile file((native + "bench.arc").c_str(), ZeFile::ModeWrite);
        file.write(packed.getBuffer(), fileSize);
    }
    std::printf("archive: %u entries, %.1f MB unpacked, %.1f MB packed\n", kEntryNum, megabytes(),
                fileSize / double(1 << 20));

    // Single-threaded zlib inflate of the same entry streams, from memory.
    std::vector<u8> out(kEntrySize);
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (u32 i = 0; i < kEntryNum; ++i) {
            rArchive::Entry entry;
            // The entry table follows the header directly, and entry offsets count from the start
            // of the archive. Copying the entry out avoids any demand on the buffer's alignment.
            std::memcpy(&entry, packed.getBuffer() + sizeof(rArchive::Header) + i * sizeof(entry),
                        sizeof(entry));
            // uncompress() takes the room in the output here and overwrites it with the unpacked
            // length, so it is set anew for each entry.
            uLongf size = kEntrySize;
            uncompress(out.data(), &size, packed.getBuffer() + entry.mOffset, entry.mPackedSize);
        }
        const double time = seconds(start);
        best = time < best ? time : best;
    }
    const double inflateRate = megabytes() / best;
    std::printf("zlib inflate, 1 thread:             %8.1f MB/s\n", inflateRate);
    packed.close();

    // The game's heaps for resources and temporary blocks, locked as the main object makes them.
    ZeHeapAllocator resourceHeap("Resource", 3, 0x10000000);
    ZeHeapAllocator tempHeap("Temp", 3, 0x1600000);
    // The lock is set before the heaps go into their slots, since the loader and its workers
    // allocate from several threads. The casts give the list one element type.
    for (ZeAllocator* heap : {static_cast<ZeAllocator*>(&resourceHeap), static_cast<ZeAllocator*>(&tempHeap)})
        heap->setAttr(heap->getAttr() | ZeAllocator::AttrLock);
    zeSetSlot(ZeHeapSlot::Resource, &resourceHeap);
    zeSetSlot(ZeHeapSlot::Temp, &tempHeap);

    // The processor count is that of the 4-worker run, so the two differ only in where the
    // unpacking is done.
    const double here = timeLoad(root, 5, sResource::RequestQueue | sResource::RequestUnpackHere);
    std::printf("archive on the loader thread itself: %7.1f MB/s (%.2fx)\n", here, here / inflateRate);
    // The worker count follows the processor count: 2 for one worker here, 5 for four below.
    // timeLoad() prints the number the manager really has.
    const double one = timeLoad(root, 2, sResource::RequestQueue);
    std::printf("archive pass, 1 worker:             %8.1f MB/s (%.2fx)\n", one, one / inflateRate);
    const double four = timeLoad(root, 5, sResource::RequestQueue);
    std::printf("archive pass, 4 workers:            %8.1f MB/s (%.2fx)\n", four, four / inflateRate);
    // The heaps are locals of this function, so the slots are emptied while both still exist.
    zeSetSlot(ZeHeapSlot::Resource, nullptr);
    zeSetSlot(ZeHeapSlot::Temp, nullptr);
    return 0;
}
