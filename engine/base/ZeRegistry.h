#pragma once
// The settings store: the path of the settings file and typed reads of its sections and keys.
#include "ZeObject.h"
#include "ZeText.h"

#include <string>
#include <vector>

class ZeRegistry : public ZeObject {
    ZE_CLASS(ZeRegistry, ZeObject)
public:
    /// What the stored path names. Both file kinds use the sections-and-keys format.
    enum Kind : u32 { KindXml = 0, KindIni = 1, KindPath = 2 };
    static constexpr u32 kPathMax = 260;
    static constexpr u32 kValueMax = 256;  // longer values are cut to 255 characters

    /// The current directory's "config.ini".
    ZeRegistry();

    /// Kinds 0 and 1: the current directory, then `text` as a sub-folder when given, then "config.xml"
    /// or "config.ini". Kind 2: `text` is the whole path. Other kinds only change the stored kind.
    void setPath(u32 kind, const char* text = nullptr);
    /// The value of `key` in `section`, or `defaultValue` when it is missing or empty.
    void readString(const char* key, ZeText& value, const char* section, const char* defaultValue) const;
    /// "on"/"true" and "off"/"false" in any case, else the decimal value is not zero; the default when
    /// the key is missing or empty.
    bool readBool(const char* key, const char* section, bool defaultValue) const;
    /// "DISPLAY"/"RefreshRate" as a decimal number; 0 when missing.
    s32 readRefreshRate() const;
    /// Stores `value` under `key` in `section`, creating the file, section and key as needed; false when
    /// the file cannot be written. One writer's commit (below).
    bool writeString(const char* key, const char* value, const char* section) const;

    /// Values that reach the settings file together: the file is read once, changed in memory and, at the
    /// commit, written whole into a temporary file that then takes its place in one step, so that a crash
    /// while writing leaves the old file or the new one.
    class Writer {
    public:
        explicit Writer(const ZeRegistry& registry);

        /// Stores `value` under `key` in `section`, adding the section and the key as needed.
        void writeString(const char* key, const char* value, const char* section);
        /// Replaces the file when a value changed (a file that already holds every value is left alone);
        /// false when it cannot be written, and the file stays as it was.
        bool commit();

    private:
        const ZeRegistry& mRegistry;
        std::vector<std::string> mLines;  // the file's lines, changed in place
        bool mIsChanged = false;
    };

    const char* getPath() const { return mPath; }
    u32 getKind() const { return mKind; }

private:
    /// The value into `buffer` (kValueMax bytes); its length, 0 when missing or empty.
    u32 readValue(const char* key, const char* section, char* buffer) const;

    char mPath[kPathMax] = {};  // the settings file's full path
    u32 mKind = KindIni;
};

/// The program's settings store; its path is set once the save folder is the current directory.
extern ZeRegistry gZeRegistry;
