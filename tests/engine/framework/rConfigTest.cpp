/*
 * Builds small configuration files in memory and checks how rConfig picks a value and which
 * damaged files it refuses. A lookup goes from section and key to a row, then uses the context
 * text to choose a column. The first test loads through the resource manager and covers the lookup
 * rules, while the second calls load() directly on patched or shortened bytes.
 */
#include "rConfig.h"
#include "CfgBuilder.h"
#include "ResFixture.h"
#include "ZeMemoryStream.h"

#include <cstring>

namespace {

std::string sampleConfig(u16 version = 1) {
    // Each section lists its name, its column names and its rows, a row being a key followed by
    // one value per column. Two section names differ only in case, and the last section has no
    // columns.
    return buildConfig({{"GRAPHICS",
                         {"", "Radeon", "GeForce 8800", "GeForce"},
                         {{"ShadowQuality", "2", "1", "3", ""}, {"TextureDetail", "", "", "2", ""}}},
                        {"CPU", {"", "Core2", "Quad"}, {{"JobThread", "1", "2", "4"}}},
                        {"graphics", {""}, {{"Fur", "ON"}}},
                        {"JOYPAD", {"", "ab"}, {{"Deadzone", "10", "20"}}},
                        {"ETC", {}, {{"Nothing"}}}},
                       version);
}

// The bytes are taken by value because the stream needs writable memory. They are gone on return,
// so a loaded config must answer getValue() without them.
bool loadConfig(rConfig& config, std::string bytes) {
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    return config.load(stream);
}

}  // namespace

TEST_F(ResTest, defaultConfigurationPicksVariantColumnsByContext) {
    makeManager();
    EXPECT_EQ(rConfig::requestDefault(), nullptr);  // no file yet
    writeFile("default", "cfg", sampleConfig());
    rConfig* config = rConfig::requestDefault();
    ASSERT_NE(config, nullptr);
    const struct {
        const char* mSection;
        const char* mKey;
        const char* mContext;
        const char* mExpected;  // null: no value
    } cases[] = {
        {"GRAPHICS", "ShadowQuality", "ATI Radeon HD 4870", "1"},
        {"GRAPHICS", "ShadowQuality", "NVIDIA GeForce 8800 GT", "3"},  // the later matching column is empty
        {"GRAPHICS", "ShadowQuality", "", "2"},
        {"GRAPHICS", "ShadowQuality", "Intel", "2"},
        {"graphics", "shadowquality", "radeon", "2"},  // names without case, contexts with
        {"GRAPHICS", "TextureDetail", "GeForce 8800", "2"},
        {"GRAPHICS", "TextureDetail", "", nullptr},
        {"CPU", "JobThread", "Intel Core2 Quad Q6600", "4"},  // the last match wins
        {"CPU", "JobThread", "Intel Core2 Duo", "2"},
        {"Graphics", "Fur", "", "ON"},  // found in the later section of that name
        {"JOYPAD", "Deadzone", "xaby", "20"},
        {"JOYPAD", "Deadzone", "aXb", "10"},
        {"JOYPAD", "Deadzone", "AB", "10"},
        {"ETC", "Nothing", "", nullptr},
        {"SOUNDS", "ShadowQuality", "", nullptr},
        {"GRAPHICS", "Missing", "", nullptr},
    };
    for (const auto& c : cases) {
        const char* value = config->getValue(c.mSection, c.mKey, c.mContext);
        if (!c.mExpected)
            EXPECT_EQ(value, nullptr) << c.mSection << " " << c.mKey << " [" << c.mContext << "]";
        else
            EXPECT_STREQ(value, c.mExpected) << c.mSection << " " << c.mKey << " [" << c.mContext << "]";
    }
    config->release();
}

TEST(Config, otherVersionsAndBrokenOffsetsAreRefused) {
    rConfig config;
    EXPECT_FALSE(loadConfig(config, sampleConfig(2)));
    EXPECT_EQ(config.getValue("CPU", "JobThread", ""), nullptr);

    const std::string good = sampleConfig();
    // The first section follows the 12-byte header. Its name offset is at +0, the column and row
    // counts at +4, and the two table offsets at +8 and +12.
    const u32 firstSection = 12;
    const struct {
        const char* mWhat;
        u32 mOffset;
        u32 mValue;
    } cases[] = {
        {"magic", 0, 0x00474644},
        {"pool beyond the file", 8, 0x7FFFFFFF},
        {"section name beyond the pool", firstSection, 0xFFFFFFF0},
        {"section count far beyond the file", 4, 0xFFFF0001},
        {"column and row counts in the tens of thousands", firstSection + 4, 0xFFFFFFFF},
        {"column table beyond the file", firstSection + 8, 0x80000000},
        {"row table beyond the file", firstSection + 12, u32(good.size()) - 2},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        setU32(bytes, c.mOffset, c.mValue);
        EXPECT_FALSE(loadConfig(config, bytes)) << c.mWhat;
    }
    for (u32 cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(loadConfig(config, good.substr(0, cut))) << "cut at " << cut;
    // The same object refused every file above and must still accept a good one.
    ASSERT_TRUE(loadConfig(config, good));
    EXPECT_STREQ(config.getValue("CPU", "JobThread", "Quad"), "4");
    config.unload();
    EXPECT_EQ(config.getValue("CPU", "JobThread", "Quad"), nullptr);
}
