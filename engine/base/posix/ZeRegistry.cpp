#include "ZeRegistry.h"

#include "ZePosixPath.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

// The settings file as the system's profile functions see it: "[section]" lines, "key=value" lines,
// names compared without regard to case, blanks around names and values ignored.
namespace {

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> readLines(const char* path) {
    std::vector<std::string> lines;
    std::FILE* file = std::fopen(zePosixPath(path).c_str(), "rb");
    if (!file)
        return lines;
    std::string line;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line.push_back(char(c));
        }
    }
    if (!line.empty())
        lines.push_back(line);
    std::fclose(file);
    return lines;
}

/// The section named by a "[name]" line, or false for any other line.
bool sectionOf(const std::string& line, std::string& name) {
    const std::string text = trim(line);
    if (text.size() < 2 || text.front() != '[')
        return false;
    const size_t close = text.find(']');
    name = trim(text.substr(1, (close == std::string::npos ? text.size() : close) - 1));
    return true;
}

/// The key and value of a "key=value" line, or false for any other line.
bool entryOf(const std::string& line, std::string& key, std::string& value) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    key = trim(line.substr(0, equals));
    value = trim(line.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

bool same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

u32 ZeRegistry::readValue(const char* key, const char* section, char* buffer) const {
    buffer[0] = '\0';
    std::string current;
    bool inSection = false;
    for (const std::string& line : readLines(mPath)) {
        std::string name;
        std::string value;
        if (sectionOf(line, current)) {
            inSection = same(current, section);
        } else if (inSection && entryOf(line, name, value) && same(name, key)) {
            std::snprintf(buffer, kValueMax, "%s", value.c_str());
            return u32(std::strlen(buffer));
        }
    }
    return 0;
}

bool ZeRegistry::writeString(const char* key, const char* value, const char* section) const {
    std::vector<std::string> lines = readLines(mPath);
    const std::string entry = std::string(key) + "=" + value;
    size_t insertAt = std::string::npos;
    bool inSection = false;
    bool written = false;
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        std::string name;
        std::string old;
        std::string current;
        if (sectionOf(lines[i], current)) {
            if (inSection)
                break;
            inSection = same(current, section);
            if (inSection)
                insertAt = i + 1;
        } else if (inSection) {
            if (entryOf(lines[i], name, old) && same(name, key)) {
                lines[i] = entry;
                written = true;
            } else if (!trim(lines[i]).empty()) {
                insertAt = i + 1;
            }
        }
    }
    if (!written) {
        if (insertAt == std::string::npos) {
            lines.push_back(std::string("[") + section + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + std::ptrdiff_t(insertAt), entry);
        }
    }
    std::FILE* file = std::fopen(zePosixPath(mPath).c_str(), "wb");
    if (!file)
        return false;
    for (const std::string& line : lines)
        std::fprintf(file, "%s\r\n", line.c_str());
    return std::fclose(file) == 0;
}
