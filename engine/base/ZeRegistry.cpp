/*
 * Parses the settings file as text lines, edits it through Writer, and turns stored values into
 * strings, flags and numbers. A Writer loads all lines when constructed, changes them in memory,
 * and commit hands the joined text to replaceFile. The typed reads instead fetch one value at a
 * time through readValue and treat length 0 as absent. Both sides use the path that setPath last
 * stored.
 */
#include "ZeRegistry.h"

#include "ZeFile.h"
#include "ZePath.h"
#include "ZeRegistryText.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

ZE_CLASS_DEFINE(ZeRegistry, ZeObject, Default)

namespace {

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone has no first character to keep; past this check the search for the last
    // one must succeed.
    if (first == std::string::npos)
        return "";
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

/// Writes `bytes` into a temporary file beside `path` and puts that in the file's place in one step, as the
/// saves are written: a crash leaves the old file or the new one whole. False, the file as it was, on
/// failure.
bool replaceFile(const char* path, const std::string& bytes) {
    const std::string temporary = std::string(path) + ".tmp";
    bool isWritten = false;
    {
        // The inner block ends the ZeFile's lifetime before the temporary name is replaced or
        // removed.
        ZeFile file;
        if (!file.tryOpen(temporary.c_str(), ZeFile::ModeWrite))
            return false;
        // A short write or a failed flush counts as failure, so an incomplete temporary never
        // takes the real file's place.
        isWritten = file.write(bytes.data(), u32(bytes.size())) == bytes.size() && file.flush();
    }
    if (isWritten && ZeFile::replace(temporary.c_str(), path))
        return true;
    ZeFile::remove(temporary.c_str());
    return false;
}

}  // namespace

std::vector<std::string> zeReadSettingsLines(const char* path) {
    std::vector<std::string> lines;
    ZeFile file;
    if (!file.tryOpen(path, ZeFile::ModeRead))
        return lines;
    std::string bytes(file.getSize(), '\0');
    // Cut to the bytes actually read, so a short read leaves no zero padding to be parsed as text.
    bytes.resize(file.read(bytes.data(), u32(bytes.size())));
    std::string line;
    // Empty lines are kept, so a Writer puts them back: "a\r\n\r\nb" gives "a", "" and "b".
    for (const char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line.push_back(c);
        }
    }
    // A last line without a line end still counts, while a file ending in a newline gains no extra
    // empty line.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool zeSettingsSection(const std::string& line, std::string& name) {
    const std::string text = trim(line);
    if (text.size() < 2 || text.front() != '[')
        return false;
    // Text after the bracket is ignored, and without a closing bracket the name runs to the end:
    // "[DISPLAY" still names DISPLAY.
    const size_t close = text.find(']');
    name = trim(text.substr(1, (close == std::string::npos ? text.size() : close) - 1));
    return true;
}

bool zeSettingsEntry(const std::string& line, std::string& key, std::string& value) {
    // The first equals sign splits, so a value may contain more of them: "a=b=c" gives key "a" and
    // value "b=c".
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    key = trim(line.substr(0, equals));
    value = trim(line.substr(equals + 1));
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

bool zeSettingsNameIs(const std::string& name, const char* other) {
    return strcasecmp(name.c_str(), other) == 0;
}

// The registry is held by reference: it must outlive the writer and keep its path until commit,
// which writes to whatever path it has then.
ZeRegistry::Writer::Writer(const ZeRegistry& registry)
    : mRegistry(registry), mLines(zeReadSettingsLines(registry.getPath())) {}

// Only the first section of that name is searched. insertAt stays just after its last line that is
// not blank: for "[DISPLAY]", "Width=640", "", "[SOUND]" it moves from 1 to 2, so a new key lands
// before the blank separator line.
void ZeRegistry::Writer::writeString(const char* key, const char* value, const char* section) {
    const std::string entry = std::string(key) + "=" + value;
    size_t insertAt = std::string::npos;
    bool inSection = false;
    for (size_t i = 0; i < mLines.size(); ++i) {
        std::string current;
        std::string name;
        std::string old;
        if (zeSettingsSection(mLines[i], current)) {
            if (inSection)
                break;
            inSection = zeSettingsNameIs(current, section);
            if (inSection)
                insertAt = i + 1;
        } else if (inSection) {
            if (zeSettingsEntry(mLines[i], name, old) && zeSettingsNameIs(name, key)) {
                // The key keeps its name as the file spells it, as the profile functions keep it.
                if (old != value) {
                    mLines[i] = name + "=" + value;
                    mIsChanged = true;
                }
                return;
            }
            if (!trim(mLines[i]).empty())
                insertAt = i + 1;
        }
    }
    // The section was never found, so it is appended at the end together with its first key.
    if (insertAt == std::string::npos) {
        mLines.push_back(std::string("[") + section + "]");
        mLines.push_back(entry);
    } else {
        mLines.insert(mLines.begin() + std::ptrdiff_t(insertAt), entry);
    }
    mIsChanged = true;
}

bool ZeRegistry::Writer::commit() {
    if (!mIsChanged)
        return true;
    std::string bytes;
    for (const std::string& line : mLines)
        bytes += line + "\r\n";
    if (!replaceFile(mRegistry.getPath(), bytes))
        return false;
    // Cleared only on success, so a failed commit can be repeated with the same changes.
    mIsChanged = false;
    return true;
}

ZeRegistry gZeRegistry;

ZeRegistry::ZeRegistry() { setPath(KindIni); }

// The directory is read at this call, so later directory changes do not move the path. With
// "D:\game" current, text "save" and KindIni, the result is "D:\game\save\config.ini". Paths
// longer than 259 characters are cut.
void ZeRegistry::setPath(u32 kind, const char* text) {
    mKind = kind;
    if (kind == KindPath) {
        std::snprintf(mPath, sizeof(mPath), "%s", text ? text : "");
        return;
    }
    if (kind != KindXml && kind != KindIni)
        return;
    char current[kPathMax];
    getCurrentDirectory(current, sizeof(current));
    const char* fileName = kind == KindXml ? "config.xml" : "config.ini";
    if (text)
        std::snprintf(mPath, sizeof(mPath), "%s\\%s\\%s", current, text, fileName);
    else
        std::snprintf(mPath, sizeof(mPath), "%s\\%s", current, fileName);
}

void ZeRegistry::readString(const char* key, ZeText& value, const char* section,
                            const char* defaultValue) const {
    char buffer[kValueMax];
    value.assign(readValue(key, section, buffer) ? buffer : defaultValue);
}

bool ZeRegistry::readBool(const char* key, const char* section, bool defaultValue) const {
    char buffer[kValueMax];
    if (!readValue(key, section, buffer))
        return defaultValue;
    if (strcasecmp(buffer, "on") == 0)
        return true;
    if (strcasecmp(buffer, "off") == 0)
        return false;
    if (strcasecmp(buffer, "true") == 0)
        return true;
    if (strcasecmp(buffer, "false") == 0)
        return false;
    // Other words count as 0, so "yes" reads as false and not as the default, while "2" reads as
    // true.
    return std::strtol(buffer, nullptr, 10) != 0;
}

bool ZeRegistry::writeString(const char* key, const char* value, const char* section) const {
    // Each call reads and may replace the whole file; several values belong in one Writer.
    Writer writer(*this);
    writer.writeString(key, value, section);
    return writer.commit();
}

s32 ZeRegistry::readRefreshRate() const {
    char buffer[kValueMax];
    // Parsing stops at the first character that is not a digit, so "60Hz" gives 60 and plain words
    // give 0.
    return readValue("RefreshRate", "DISPLAY", buffer) ? s32(std::strtol(buffer, nullptr, 10)) : 0;
}
