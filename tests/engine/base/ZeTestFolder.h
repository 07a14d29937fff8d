#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it; the
// whole-file read and the fatal-error handler of the tests that use one.
#include "ZeTypes.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

/// The whole file's bytes; none when it cannot be read.
inline std::vector<u8> readTestFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The fatal-error handler of the death tests: the text on standard error.
inline void fatalToStderr(const char* text, uintptr_t) { std::fputs(text, stderr); }

class ZeTestFolder {
public:
    /// Called before a folder is removed, when a test rig sets it: the Windows tests' rig points the
    /// allocator slots that the game's heaps left empty at its heap, so that the walk over the folder does
    /// not take a block of its own from the system for every path.
    static inline void (*spBeforeRemoval)() = nullptr;

    /// A folder unique to this process.
    ZeTestFolder() {
        static std::atomic<int> sCount = 0;
        create("hv-test-" + std::to_string(getpid()) + "-" + std::to_string(sCount++));
    }
    /// A folder of a fixed name, for death tests: their child process runs the test again and ends
    /// without cleaning up, so it must reuse the parent's folder.
    explicit ZeTestFolder(const std::string& name) { create(name); }
    ~ZeTestFolder() { removeAll(); }
    ZeTestFolder(const ZeTestFolder&) = delete;
    ZeTestFolder& operator=(const ZeTestFolder&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    /// The full Windows path of `name` inside the folder.
    std::string file(const std::string& name) const { return (mPath / name).string(); }

private:
    void create(const std::string& name) {
        mPath = std::filesystem::temp_directory_path() / name;
        removeAll();
        std::filesystem::create_directories(mPath);
    }

    // Read-only files are made writable first: the system refuses to delete them.
    void removeAll() {
        if (spBeforeRemoval)
            spBeforeRemoval();
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mPath, error))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(mPath, error);
    }

    std::filesystem::path mPath;
};

/// Makes a folder the current directory for a scope.
class ZeCurrentDirectoryScope {
public:
    explicit ZeCurrentDirectoryScope(const std::filesystem::path& path)
        : mPrevious(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~ZeCurrentDirectoryScope() { std::filesystem::current_path(mPrevious); }
    ZeCurrentDirectoryScope(const ZeCurrentDirectoryScope&) = delete;
    ZeCurrentDirectoryScope& operator=(const ZeCurrentDirectoryScope&) = delete;

private:
    std::filesystem::path mPrevious;
};
