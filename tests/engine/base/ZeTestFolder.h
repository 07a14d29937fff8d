#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it.
#include <atomic>
#include <filesystem>
#include <process.h>
#include <string>

class ZeTestFolder {
public:
    ZeTestFolder() {
        static std::atomic<int> sCount = 0;
        mPath = std::filesystem::temp_directory_path() /
                ("hv-test-" + std::to_string(_getpid()) + "-" + std::to_string(sCount++));
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~ZeTestFolder() {
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
    }
    ZeTestFolder(const ZeTestFolder&) = delete;
    ZeTestFolder& operator=(const ZeTestFolder&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    /// The full Windows path of `name` inside the folder.
    std::string file(const std::string& name) const { return (mPath / name).string(); }

private:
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
