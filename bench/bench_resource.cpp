// Resource manager figures: key lookups of registered resources, and the archive pass inflating packed
// entries through the ring buffer with the decompression workers, beside inflating the same entries
// one after the other on one thread.
#include "BenchClock.h"
#include "ZeFile.h"
#include "ZeFileStream.h"
#include "ZeStream.h"
#include "cResource.h"
#include "sResource.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr u32 kNameNum = 4000;
constexpr u32 kLookups = 1000000;
constexpr u32 kEntryNum = 64;
constexpr u32 kEntrySize = 1u << 20;
constexpr int kRounds = 5;

/// Reads its whole stream and keeps a checksum.
class rBench : public cResource {
    ZE_CLASS(rBench, cResource)
public:
    const char* getExtension() const override { return "bin"; }
    bool load(ZeStream& stream) override {
        // One buffer per thread lets several workers load at once without sharing bytes, and it is
        // allocated only on a thread's first load. It holds exactly one entry of kEntrySize.
        static thread_local std::vector<u8> buffer(kEntrySize);
        const u32 got = stream.read(buffer.data(), u32(buffer.size()));
        mSum = adler32(1, buffer.data(), got);
        // A short read fails the load, and so does a stream longer than the buffer, since the rest
        // is never read.
        return got == stream.getSize();
    }

    u32 mSum = 0;
};

// Zero padding keeps names below 10000 at one length: 7 gives "stage\s0007", 11 characters, well
// within the 32.
std::string nameOf(u32 i) {
    char name[32];
    std::snprintf(name, sizeof(name), "stage\\s%04u", i);
    return name;
}

}  // namespace

ZE_CLASS_DEFINE(rBench, cResource, Resource)

int main() {
    sResource manager(2097152);
    std::vector<std::string> names;
    std::vector<cResource*> held;
    for (u32 i = 0; i < kNameNum; ++i) {
        names.push_back(nameOf(i));
        // The held pointers keep every resource registered, so the timed lookups below find each
        // one.
        held.push_back(manager.createFromEntry(&rBench::sClassRecord, names.back().c_str(), 0, 2));
    }
    std::vector<double> lookups;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        // A million lookups over 4000 names visit each name 250 times a round. The figure is
        // nanoseconds per pair of find and release, so a round of 0.1 s gives 100 ns.
        for (u32 i = 0; i < kLookups; ++i) {
            cResource* found = manager.getResource(&rBench::sClassRecord, names[i % kNameNum].c_str(),
                                                   sResource::RequestFindOnly);
            manager.release(found);
        }
        lookups.push_back(secondsSince(start) * 1e9 / kLookups);
    }
    // Let go before the archive part, whose 64 entries use the first 64 of these names again.
    for (cResource* resource : held)
        resource->release();
    std::printf("find and release of one of %u registered resources: %.1f ns (median of %d)\n", kNameNum,
                median(lookups), kRounds);

    // Entries of mildly compressible bytes, deflated at level 6.
    std::vector<u8> plain(kEntrySize);
    std::vector<std::vector<u8>> packed(kEntryNum);
    std::string file;
    for (u32 e = 0; e < kEntryNum; ++e) {
        // The factor e + 3 gives each entry different bytes. The shifts bind before the exclusive
        // or: for e = 0 and i = 4096 it is 384 ^ 2 = 386, stored as 130.
        for (u32 i = 0; i < kEntrySize; ++i)
            plain[i] = u8((i * (e + 3)) >> 5 ^ (i >> 11));
        // compressBound gives the worst case, compress2 then writes the real length into size, and
        // the second resize cuts the buffer to it.
        uLongf size = compressBound(kEntrySize);
        packed[e].resize(size);
        compress2(packed[e].data(), &size, plain.data(), kEntrySize, 6);
        packed[e].resize(size);
        // Entries lie back to back with no header or padding, so the pass can find each one from
        // the packed sizes alone.
        file.append(reinterpret_cast<const char*>(packed[e].data()), size);
    }
    const std::string path = (std::filesystem::temp_directory_path() / "hv-bench-archive.bin").string();
    {
        ZeFile out(path.c_str(), ZeFile::ModeWrite);
        out.write(file.data(), u32(file.size()));
    }

    std::vector<double> pass;
    std::vector<double> single;
    rBench archive;
    for (int round = 0; round < kRounds; ++round) {
        ZeFile in(path.c_str(), ZeFile::ModeRead | ZeFile::ModeAsync);
        ZeFileStream stream(&in);
        const auto start = std::chrono::steady_clock::now();
        manager.beginArchive(&stream);
        std::vector<cResource*> entries;
        // Running sum of packed sizes, which must follow the order in which the file was written.
        // With sizes of 300000 and 310000, the third entry starts at 610000.
        u32 offset = 0;
        for (u32 e = 0; e < kEntryNum; ++e) {
            entries.push_back(manager.addArchiveEntry(&rBench::sClassRecord, nameOf(e).c_str(), offset,
                                                      kEntrySize, u32(packed[e].size()), 2));
            offset += u32(packed[e].size());
        }
        const bool isLoaded = manager.readArchive(&archive);
        // The clock covers registering the entries as well as reading them, but not opening the
        // file. 64 MB in 0.2 s gives 320 MB/s.
        pass.push_back(kEntryNum * (kEntrySize / 1048576.0) / secondsSince(start));
        if (!isLoaded)
            std::printf("the archive pass failed\n");
        // Released each round, so that the next one can add the same names afresh.
        for (cResource* entry : entries)
            entry->release();

        const auto one = std::chrono::steady_clock::now();
        for (u32 e = 0; e < kEntryNum; ++e) {
            // uncompress takes the room available in size and overwrites it with the length
            // produced, so it is set again for each entry. The source bytes in plain are no longer
            // needed and serve as output.
            uLongf size = kEntrySize;
            uncompress(plain.data(), &size, packed[e].data(), uLong(packed[e].size()));
        }
        single.push_back(kEntryNum * (kEntrySize / 1048576.0) / secondsSince(one));
    }
    std::printf("archive pass, %u entries of 1 MB (%.1f MB packed), %u workers: %.0f MB/s unpacked\n",
                kEntryNum, file.size() / 1048576.0, manager.getWorkerNum(), median(pass));
    std::printf("inflating the same entries on one thread from memory: %.0f MB/s\n", median(single));
    std::filesystem::remove(path);
    return 0;
}
