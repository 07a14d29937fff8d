/*
 * Exercises the settings store against real files in a test folder: values go in through
 * writeString or a Writer, come back through the read calls, and the file's text is checked
 * separately. Fixture tests use an explicit path, while the setPath tests depend on the current
 * directory and therefore switch it first. Together they fix the rules for replacing a file:
 * values not being written survive, a failed write leaves the old contents, and an unchanged
 * commit does not touch the file.
 */
#include "ZeRegistry.h"
#include "ZePath.h"
#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps line ends as they are on disk, so two reads compare byte for byte. A file that
// cannot be opened yields an empty string, not a failure.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string currentDirectory() {
    char buffer[260];
    getCurrentDirectory(buffer, sizeof(buffer));
    return buffer;
}

// GoogleTest builds a new fixture for each test, so no settings carry over. mFolder is declared
// before mRegistry and so outlives it on destruction.
class RegistryTest : public testing::Test {
protected:
    void SetUp() override { mRegistry.setPath(ZeRegistry::KindPath, mFolder.file("config.ini").c_str()); }

    // The fallback "missing" is what tests look for when a key is absent. An empty stored value
    // gives the same result, so this helper cannot tell the two apart.
    std::string read(const char* key, const char* section) {
        ZeText value;
        mRegistry.readString(key, value, section, "missing");
        return value.c_str();
    }

    ZeTestFolder mFolder;
    ZeRegistry mRegistry;
};

TEST_F(RegistryTest, keysAndSectionsAreWrittenReadAndUpdated) {
    EXPECT_EQ(read("Resolution", "DISPLAY"), "missing");
    EXPECT_EQ(mRegistry.readRefreshRate(), 0);

    ASSERT_TRUE(mRegistry.writeString("Resolution", "1280x720", "DISPLAY"));
    ASSERT_TRUE(mRegistry.writeString("RefreshRate", "60", "DISPLAY"));
    ASSERT_TRUE(mRegistry.writeString("MSAA", "ON", "GRAPHICS"));
    EXPECT_EQ(read("Resolution", "DISPLAY"), "1280x720");
    EXPECT_EQ(mRegistry.readRefreshRate(), 60);
    EXPECT_TRUE(mRegistry.readBool("MSAA", "GRAPHICS", false));

    ASSERT_TRUE(mRegistry.writeString("Resolution", "1920x1080", "DISPLAY"));
    EXPECT_EQ(read("Resolution", "DISPLAY"), "1920x1080");
    EXPECT_EQ(read("RefreshRate", "DISPLAY"), "60");
    // A key belongs to its section: Resolution exists under DISPLAY, yet asking for it under
    // GRAPHICS gives the fallback.
    EXPECT_EQ(read("Resolution", "GRAPHICS"), "missing");
    EXPECT_EQ(read("MSAA", "SOUNDS"), "missing");

    const std::string text = readText(mFolder.file("config.ini"));
    EXPECT_NE(text.find("[DISPLAY]"), std::string::npos);
    EXPECT_NE(text.find("Resolution=1920x1080"), std::string::npos);
    // The update must replace the old line. A second Resolution line appended after it could still
    // read back correctly, so the raw text is searched for the old value.
    EXPECT_EQ(text.find("1280x720"), std::string::npos);
    EXPECT_NE(text.find("[GRAPHICS]"), std::string::npos);
}

TEST_F(RegistryTest, aWritersValuesReachTheFileTogetherAndAFileHoldingThemIsLeftAlone) {
    ASSERT_TRUE(mRegistry.writeString("Resolution", "1280x720", "DISPLAY"));
    ASSERT_TRUE(mRegistry.writeString("MSAA", "ON", "GRAPHICS"));
    const std::filesystem::path file = mFolder.file("config.ini");
    // Moving the file's time back 8760 hours makes a rewrite visible however coarse the file
    // system's clock is; two writes in quick succession could otherwise carry the same time.
    const auto old = std::filesystem::last_write_time(file) - std::chrono::hours(24 * 365);
    std::filesystem::last_write_time(file, old);
    const std::string before = readText(file.string());

    ZeRegistry::Writer same(mRegistry);
    // The lower-case key and section must match the stored "Resolution" and "DISPLAY". If case
    // counted, this would be a new entry and the commit would rewrite the file.
    same.writeString("resolution", "1280x720", "display");
    same.writeString("MSAA", "ON", "GRAPHICS");
    ASSERT_TRUE(same.commit());
    EXPECT_EQ(std::filesystem::last_write_time(file), old) << "nothing changed, nothing written";

    ZeRegistry::Writer writer(mRegistry);
    writer.writeString("Resolution", "1920x1080", "DISPLAY");
    writer.writeString("Volume", "80", "SOUNDS");
    EXPECT_EQ(readText(file.string()), before) << "nothing reaches the file before the commit";
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(read("Resolution", "DISPLAY"), "1920x1080");
    EXPECT_EQ(read("Volume", "SOUNDS"), "80");
    // MSAA was not given to this writer, so the commit has to merge its values into the file's
    // existing ones instead of writing just its own.
    EXPECT_EQ(read("MSAA", "GRAPHICS"), "ON");
    u32 files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "no temporary file is left";
}

TEST_F(RegistryTest, aFileThatCannotBeReplacedStaysWhole) {
    ASSERT_TRUE(mRegistry.writeString("Resolution", "1280x720", "DISPLAY"));
    const std::string before = readText(mFolder.file("config.ini"));
    // A folder where the temporary file goes: the new file cannot be written.
    std::filesystem::create_directory(mFolder.file("config.ini.tmp"));
    EXPECT_FALSE(mRegistry.writeString("Resolution", "1920x1080", "DISPLAY"));
    EXPECT_EQ(readText(mFolder.file("config.ini")), before);
    EXPECT_EQ(read("Resolution", "DISPLAY"), "1280x720");
}

TEST_F(RegistryTest, emptyAndOverlongValues) {
    ASSERT_TRUE(mRegistry.writeString("Empty", "", "GAME"));
    // Writing an empty value succeeds, but reading it acts as if the key were absent: the caller's
    // default comes back, for text and for bool.
    EXPECT_EQ(read("Empty", "GAME"), "missing");
    EXPECT_TRUE(mRegistry.readBool("Empty", "GAME", true));

    const std::string longValue(400, 'v');
    ASSERT_TRUE(mRegistry.writeString("Long", longValue.c_str(), "GAME"));
    // The write of 400 characters reports success, and what comes back is cut to kValueMax - 1
    // characters, so success does not mean the whole value can be read again.
    EXPECT_EQ(read("Long", "GAME"), std::string(ZeRegistry::kValueMax - 1, 'v'));
}

TEST_F(RegistryTest, boolValuesByWordOrNumber) {
    struct Case {
        const char* mText;
        bool mExpected;
    };
    const Case cases[] = {{"on", true}, {"OFF", false}, {"True", true}, {"false", false},
                          {"7", true},  {"0", false},   {"abc", false}, {"-1", true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(mRegistry.writeString("Flag", c.mText, "ETC"));
        // The default passed is the opposite of the expected result, so a read that merely fell
        // back to it would fail. This shows that "abc" is false in its own right: text that is
        // present but not understood does not select the default, unlike an absent or empty value.
        EXPECT_EQ(mRegistry.readBool("Flag", "ETC", !c.mExpected), c.mExpected) << "text " << c.mText;
    }
    EXPECT_TRUE(mRegistry.readBool("Absent", "ETC", true));
    EXPECT_FALSE(mRegistry.readBool("Absent", "ETC", false));
}

TEST(Registry, setPathKinds) {
    ZeTestFolder folder;
    // The switch must come before the registry is constructed, since its default path is built
    // from the current directory. Being declared after the folder, this scope also ends before the
    // folder object is destroyed.
    ZeCurrentDirectoryScope current(folder.path());
    const std::string cwd = currentDirectory();

    ZeRegistry registry;
    EXPECT_EQ(std::string(registry.getPath()), cwd + "\\config.ini");
    EXPECT_EQ(registry.getKind(), u32(ZeRegistry::KindIni));

    registry.setPath(ZeRegistry::KindXml, "save");
    EXPECT_EQ(std::string(registry.getPath()), cwd + "\\save\\config.xml");
    registry.setPath(ZeRegistry::KindXml);
    EXPECT_EQ(std::string(registry.getPath()), cwd + "\\config.xml");
    registry.setPath(ZeRegistry::KindIni, "save");
    EXPECT_EQ(std::string(registry.getPath()), cwd + "\\save\\config.ini");
    registry.setPath(ZeRegistry::KindPath, "D:\\other\\settings.ini");
    EXPECT_STREQ(registry.getPath(), "D:\\other\\settings.ini");
    // An unknown kind is still stored and returned by getKind, but the path stays at its last
    // value and the folder argument has no effect.
    registry.setPath(7, "ignored");
    EXPECT_STREQ(registry.getPath(), "D:\\other\\settings.ini");
    EXPECT_EQ(registry.getKind(), 7u);
}

TEST(Registry, anXmlSettingsFileHoldsSectionsAndKeysAlike) {
    ZeTestFolder folder;
    ZeCurrentDirectoryScope current(folder.path());
    std::filesystem::create_directory(folder.path() / "save");
    ZeRegistry registry;
    registry.setPath(ZeRegistry::KindXml, "save");
    ASSERT_TRUE(registry.writeString("JobThread", "4", "CPU"));
    ZeText value;
    registry.readString("JobThread", value, "CPU", "");
    EXPECT_STREQ(value.c_str(), "4");
    // The XML kind changes the file's name, not its syntax: the section is still written as a
    // bracketed "[CPU]" line.
    EXPECT_NE(readText((folder.path() / "save" / "config.xml").string()).find("[CPU]"), std::string::npos);
}

TEST(Registry, theGlobalStoreStartsAtTheStartUpDirectorysIniFile) {
    EXPECT_EQ(gZeRegistry.getKind(), u32(ZeRegistry::KindIni));
    const std::string path = gZeRegistry.getPath();
    // The suffix is 11 characters long, the backslash plus the ten of "config.ini". The directory
    // before it depends on where the test program was started, so it is not compared.
    EXPECT_EQ(path.substr(path.size() - 11), "\\config.ini");
    EXPECT_NE(ZeClassInfo::findByName("ZeRegistry"), nullptr);
}

}  // namespace
