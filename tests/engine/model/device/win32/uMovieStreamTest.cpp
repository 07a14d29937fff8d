/*
 * Checks a read-only COM stream over ten digits, once as a view of memory and once as a file. The
 * digit at position n is n itself, so one byte read back proves where the stream stands. The
 * fixture opens both streams and most tests run the same steps on each. Each read moves the
 * position, so the steps within a test build on one another. TearDown expects the last reference
 * to go, which makes any test that leaves one behind fail.
 */
#include "uMovieStream.h"

#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr char kBytes[] = "0123456789";
// Leaves out the terminating zero of the string, which is part of neither view.
constexpr u32 kSize = 10;

/// The ten bytes as a memory view and as a file.
class MovieStream : public testing::Test {
protected:
    void SetUp() override {
        mPath = mFolder.file("clip.wmv");
        std::ofstream(mPath, std::ios::binary).write(kBytes, kSize);
        // A new stream starts with one reference, held by the fixture, and is given up with
        // Release rather than delete.
        mpMemory = new uMovie::Stream();
        mpMemory->openMemory(kBytes, kSize);
        mpFile = new uMovie::Stream();
        ASSERT_TRUE(mpFile->openFile(mPath.c_str()));
    }
    void TearDown() override {
        EXPECT_EQ(mpMemory->Release(), 0u);
        EXPECT_EQ(mpFile->Release(), 0u);
    }
    // Wraps a plain number in the union that Seek takes; negative values move backwards.
    static LARGE_INTEGER move(s64 value) {
        LARGE_INTEGER out;
        out.QuadPart = value;
        return out;
    }
    // Returns the bytes only on S_OK, so an empty string needs a look at `result` to tell why.
    // `size` must not exceed the 32 bytes of the buffer.
    static std::string read(IStream& stream, ULONG size, HRESULT& result) {
        char buffer[32] = {};
        ULONG done = 99;
        result = stream.Read(buffer, size, &done);
        return result == S_OK ? std::string(buffer, done) : std::string();
    }

    ZeTestFolder mFolder;
    std::string mPath;
    uMovie::Stream* mpMemory = nullptr;
    uMovie::Stream* mpFile = nullptr;
};

TEST_F(MovieStream, readsCountTheirBytesAndEndWithSFalse) {
    for (IStream* stream : {static_cast<IStream*>(mpMemory), static_cast<IStream*>(mpFile)}) {
        HRESULT result = E_FAIL;
        EXPECT_EQ(read(*stream, 4, result), "0123");
        EXPECT_EQ(result, S_OK);
        // Six bytes are left of the 20 asked for: a short read still succeeds, and only a read
        // that finds nothing left answers S_FALSE.
        EXPECT_EQ(read(*stream, 20, result), "456789") << "cut at the end";
        EXPECT_EQ(result, S_OK);
        read(*stream, 1, result);
        EXPECT_EQ(result, S_FALSE) << "at the end";
        char byte = 0;
        EXPECT_EQ(stream->Read(&byte, 1, nullptr), S_FALSE) << "without a count";
    }
}

TEST_F(MovieStream, seeksFromEachOriginAndMemoryViewsClampToTheirSize) {
    struct Case {
        DWORD mOrigin;
        s64 mMove;
        u32 mPosition;
        // The memory-only rows fit a move counted by its low 32 bits and then cut to the size:
        // 0x100000004 lands on 4, while -1 becomes a huge offset and stops at 10.
        bool mBothViews;  // else the memory view only
    } const cases[] = {
        {STREAM_SEEK_SET, 3, 3, true},
        {STREAM_SEEK_CUR, 2, 5, true},
        {STREAM_SEEK_END, -4, 6, true},
        {STREAM_SEEK_END, 0, 10, true},
        {STREAM_SEEK_SET, 0, 0, true},
        {STREAM_SEEK_SET, 25, 10, false},
        {STREAM_SEEK_SET, -1, 10, false},
        {STREAM_SEEK_END, 0x100000002LL, 10, false},
        {STREAM_SEEK_SET, 0x100000004LL, 4, false},
    };
    // Rows run in order and depend on the one before: the move by 2 reaches 5 only because the
    // stream stands at 3.
    for (uMovie::Stream* stream : {mpMemory, mpFile}) {
        for (const Case& c : cases) {
            if (!c.mBothViews && stream == mpFile)
                continue;
            ULARGE_INTEGER position;
            // A value no seek here gives, so a position left unwritten fails the comparison.
            position.QuadPart = ~0ull;
            ASSERT_EQ(stream->Seek(move(c.mMove), c.mOrigin, &position), S_OK);
            EXPECT_EQ(position.QuadPart, c.mPosition) << c.mOrigin << " " << c.mMove;
            HRESULT result = E_FAIL;
            const std::string next = read(*stream, 1, result);
            EXPECT_EQ(next, c.mPosition < kSize ? std::string(1, kBytes[c.mPosition]) : std::string());
            // Takes back the byte just read; otherwise the next relative move would start one too
            // far.
            ASSERT_EQ(stream->Seek(move(c.mPosition), STREAM_SEEK_SET, nullptr), S_OK);
        }
    }
    ULARGE_INTEGER position;
    mpMemory->Seek(move(4), STREAM_SEEK_SET, nullptr);
    // 7 is none of the three seek origins. The call succeeds, moves nothing and reports where the
    // stream stands.
    ASSERT_EQ(mpMemory->Seek(move(1), 7, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 4u) << "another origin leaves the position";
    uMovie::Stream* closed = new uMovie::Stream();
    EXPECT_EQ(closed->Seek(move(0), STREAM_SEEK_SET, &position), E_FAIL);
    closed->Release();
}

TEST_F(MovieStream, statGivesTheTypeAndSizeWithoutTheName) {
    for (uMovie::Stream* stream : {mpMemory, mpFile}) {
        STATSTG record;
        // Filled with a pattern so that the null name and the zero mode below prove that Stat
        // wrote them.
        std::memset(&record, 0xAB, sizeof(record));
        ASSERT_EQ(stream->Stat(&record, STATFLAG_NONAME), S_OK);
        EXPECT_EQ(record.type, DWORD(STGTY_STREAM));
        EXPECT_EQ(record.cbSize.QuadPart, kSize);
        EXPECT_EQ(record.pwcsName, nullptr);
        EXPECT_EQ(record.grfMode, 0u);
        // The default flag would ask for the name as well and is refused, as is a null record.
        EXPECT_EQ(stream->Stat(&record, STATFLAG_DEFAULT), E_INVALIDARG);
        EXPECT_EQ(stream->Stat(nullptr, STATFLAG_NONAME), E_INVALIDARG);
    }
    uMovie::Stream* empty = new uMovie::Stream();
    STATSTG record;
    // With nothing open the answer is an error, not a size of 0.
    EXPECT_EQ(empty->Stat(&record, STATFLAG_NONAME), E_UNEXPECTED);
    empty->Release();
}

TEST_F(MovieStream, theInterfacesAndReferencesOfAReadStream) {
    // All three interfaces lead to the same pointer, and each successful query must be paired with
    // a Release.
    for (REFIID id : {IID_IUnknown, IID_ISequentialStream, IID_IStream}) {
        void* out = nullptr;
        ASSERT_EQ(mpMemory->QueryInterface(id, &out), S_OK);
        EXPECT_EQ(out, static_cast<IStream*>(mpMemory));
        EXPECT_EQ(mpMemory->Release(), 1u) << "the query took a reference";
    }
    // Starts non-null, so the check below shows that a refused query clears the pointer.
    void* out = mpMemory;
    EXPECT_EQ(mpMemory->QueryInterface(IID_IStorage, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(mpMemory->AddRef(), 2u);
    EXPECT_EQ(mpMemory->Release(), 1u);

    ULARGE_INTEGER size = {};
    ULONG count = 0;
    IStream* clone = nullptr;
    // All that would write, copy, lock or clone is refused, so the stream can only be read, moved
    // and asked for its size.
    EXPECT_EQ(mpMemory->Write(kBytes, 1, &count), E_NOTIMPL);
    EXPECT_EQ(mpMemory->SetSize(size), E_NOTIMPL);
    EXPECT_EQ(mpMemory->CopyTo(mpFile, size, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(mpMemory->Commit(0), E_NOTIMPL);
    EXPECT_EQ(mpMemory->Revert(), E_NOTIMPL);
    EXPECT_EQ(mpMemory->LockRegion(size, size, 0), E_NOTIMPL);
    EXPECT_EQ(mpMemory->UnlockRegion(size, size, 0), E_NOTIMPL);
    EXPECT_EQ(mpMemory->Clone(&clone), E_NOTIMPL);
}

TEST_F(MovieStream, aMissingOrDeletedFileFailsToOpenAndTheStreamStaysEmpty) {
    uMovie::Stream* stream = new uMovie::Stream();
    EXPECT_FALSE(stream->openFile(mFolder.file("missing.wmv").c_str()));
    EXPECT_FALSE(stream->openFile(nullptr));
    HRESULT result = E_FAIL;
    read(*stream, 1, result);
    // A read on an empty stream looks like the end of the data, while Stat reports an error.
    EXPECT_EQ(result, S_FALSE);
    STATSTG record;
    EXPECT_EQ(stream->Stat(&record, STATFLAG_NONAME), E_UNEXPECTED);
    // Opening a file drops the memory view; a failed open leaves neither.
    stream->openMemory(kBytes, kSize);
    ASSERT_TRUE(stream->openFile(mPath.c_str()));
    EXPECT_EQ(read(*stream, 3, result), "012");
    // Each successful open starts at position 0 of its own source, here the second half of the
    // digits.
    stream->openMemory(kBytes + 5, 5);
    EXPECT_EQ(read(*stream, 9, result), "56789") << "the file is closed for the view";
    EXPECT_FALSE(stream->openFile(mFolder.file("gone.wmv").c_str()));
    EXPECT_EQ(stream->Stat(&record, STATFLAG_NONAME), E_UNEXPECTED);
    stream->Release();
}

}  // namespace
