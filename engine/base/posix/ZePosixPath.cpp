/*
 * Turns an engine path into one the system can open. Backslashes become slashes, and only a path
 * that then does not exist is rebuilt from the left, each missing component being looked up in its
 * parent folder without regard to case.
 */
#include "ZePosixPath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

bool present(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

/// The entry of `folder` named `name` in any case; empty when there is none.
std::string findInAnyCase(const std::string& folder, const std::string& name) {
    // An empty folder stands for the start of a relative path, so the current directory is
    // searched.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return "";
    std::string found;
    while (const dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

std::string zePosixPath(const char* path) {
    std::string text = path ? path : "";
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    if (text.empty() || present(text))
        return text;
    // Rebuild the path component by component, keeping what exists and matching the rest without case.
    std::string resolved = text[0] == '/' ? "/" : "";
    size_t start = text[0] == '/' ? 1 : 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string name = text.substr(start, end - start);
        if (!name.empty()) {
            std::string next = resolved + name;
            if (!present(next)) {
                const std::string other = findInAnyCase(resolved, name);
                // Without a match the rest is kept as written, so a new file still lands in the
                // right folder: "Data\New.txt" with only "data" on disk gives "data/New.txt".
                if (other.empty())
                    return resolved + text.substr(start);
                next = resolved + other;
            }
            resolved = next;
            if (end < text.size())
                resolved += '/';
        }
        start = end + 1;
    }
    return resolved;
}
