/*
 * Holds the generated game data to what the game's own readers make of it: the tests take the
 * files as byte arrays, feed them through ZeMemoryStream to the resource loaders or copy their
 * headers out, and check the result. builtGameData builds the whole list once a flavour and shares
 * it between the tests that compare the two renderers' files, while the others call the smaller
 * generators directly. The GameDataMessages fixture loads and attaches the English messages before
 * each of its tests. Several checks go by position in the list, so the order of the files counts
 * as much as their bytes. The first test also reads the installed copies from disk, so both data
 * folders have to be filled before it runs.
 */
#include "GameData.h"
#include "CharacterData.h"
#include "CreatureData.h"
#include "FlierData.h"
#include "GeneratedFiles.h"
#include "HumanFiles.h"
#include "MechData.h"
#include "MessageVoiceFiles.h"
#include "OnlineStageData.h"
#include "PropData.h"
#include "ScreenData.h"
#include "StageData.h"
#include "SystemTextures.h"
#include "TrialStageData.h"
#include "WeaponData.h"
#include "ZeMemoryStream.h"
#include "cMessageSet.h"
#include "cModelData.h"
#include "rMessage.h"
#include "rScheduler.h"
#include "rSoundPackage.h"
#include "rSoundRequest.h"
#include "rSprLayout.h"
#include "rTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

namespace {

// Puts the drive in front of a path from the build's macros: "/a/b" becomes "Z:/a/b". The path has
// to start with its own slash, since none is added.
std::string folder(const char* path) { return std::string("Z:") + path; }

/// The data folder's files for `flavour` as `gameDataFiles` gives them, built once in this process; each call
/// hands out a copy of its own.
bool builtGameData(DataFlavour flavour, std::vector<DataFile>& files, std::string& error) {
    // Lives as long as the process, so a later test finds what an earlier one built. The key is
    // the flavour, as the two renderers' lists differ in their bytes.
    static std::map<DataFlavour, std::vector<DataFile>> built;
    auto found = built.find(flavour);
    if (found == built.end()) {
        std::vector<DataFile> made;
        // On failure nothing has been stored and `files` is untouched: the caller gets the reason
        // in `error`, and the next call for this flavour builds again.
        if (!gameDataFiles(flavour, folder(HV_GAME_SHADERS), folder(HV_ENGINE_SHADERS), made, error))
            return false;
        // Only a complete list gets here. emplace hands back the new entry's iterator, so both
        // paths leave `found` on a valid entry for the copy below.
        found = built.emplace(flavour, std::move(made)).first;
    }
    // A copy, so a test may hand mutable pointers into its files to a stream without touching what
    // the next test compares.
    files = found->second;
    return true;
}

/// A loaded request table with the package paths its records name.
class GeneratedRequestTable : public rSoundRequest {
public:
    using rSoundRequest::getPackagePath;
};

/// The build's English message set, attached.
class GameDataMessages : public ::testing::Test {
protected:
    // Runs before each test of the fixture on a fresh mSet. A fatal failure in here keeps the
    // test's body from running, so the bodies can use mSet without asking whether it was attached.
    void SetUp() override {
        // These bytes are gone when SetUp returns, while the tests go on using the messages, so
        // the load has to have taken all it needs by then. The const_cast below only meets the
        // stream's pointer type; the stream is opened for reading.
        const std::vector<u8> bytes = englishMessages();
        auto* resource = new rMessage;
        ZeMemoryStream stream(const_cast<u8*>(bytes.data()), u32(bytes.size()), ZeMemoryStream::AccessRead);
        ASSERT_TRUE(resource->load(stream));
        ASSERT_TRUE(mSet.attach(resource));
    }

    // Reached by the test bodies directly, as they are classes derived from the fixture.
    cMessageSet mSet;
};

}  // namespace

// For each flavour this compares three things: the shared list against a second, separate build,
// the list's paths against an expected order put together here, and the bytes against the
// installed files. A generator that let a time, an address or an unordered container into its
// output would differ between the two builds.
TEST(GameData, theFilesAreTheSameOnEveryRunAndAsInstalledInTheirProgramsFolder) {
    // The order is part of the check. The shader package goes in front of these, so entry k here
    // is files[k + 1]: CvTempTexture00.rtex, entry 1, is files[2], and the six coating textures,
    // entries 7 to 12, are files[8] to files[13]. The index loops at the end of the test rest on
    // this, so a path added in the middle moves them too.
    const char* const shared[] = {"nativePC/system/filter/thermo.tex",
                                  "nativePC/system/filter/CvTempTexture00.rtex",
                                  "nativePC/movie/fullscreen.rtex",
                                  "nativePC/message/font_tex/font_eng_BM.tex",
                                  "nativePC/message/mes_usa/msg_eng_00.msg",
                                  "nativePC/etc/fade/fade_in.sdl",
                                  "nativePC/etc/fade/fade_out.sdl",
                                  "nativePC/model/ice_BM-01.tex",
                                  "nativePC/model/ice_NM-01.tex",
                                  "nativePC/model/ice_MM-01.tex",
                                  "nativePC/model/carbon_CMM-01.tex",
                                  "nativePC/model/carbon_NM-01.tex",
                                  "nativePC/model/carbon_MM-01.tex"};
    // The path is the same in both programs' folders; only the package's bytes depend on the
    // renderer.
    const char* const thermo = "nativePC/system/shader/CvThermo.bfx";
    // Each program's folder has the thermal-vision package of its own renderer.
    const struct {
        DataFlavour mFlavour;
        const char* mpFolder;
        // Zero means there is no version to check, as for the Direct3D 10 package.
        u32 mPackageVersion;
    } cases[] = {{DataFlavour::Dx10, HV_DATA_FOLDER_DX10, 0}, {DataFlavour::Dx9, HV_DATA_FOLDER_DX9, 5}};
    // Declared outside the loop because the checks after it read the list again. They see the last
    // case's files, those of Direct3D 9.
    std::vector<DataFile> files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpFolder);
        std::vector<DataFile> again;
        std::string error;
        // Fatal, because everything below indexes into the list. The generator's own reason is
        // printed with the failure.
        ASSERT_TRUE(builtGameData(c.mFlavour, files, error)) << error;
        // A build of its own, to hold against the one every case shares.
        ASSERT_TRUE(
            gameDataFiles(c.mFlavour, folder(HV_GAME_SHADERS), folder(HV_ENGINE_SHADERS), again, error))
            << error;
        std::vector<std::string> paths(std::begin(shared), std::end(shared));
        // Goes to the front, which makes files[0] the shader package that the version check reads.
        paths.insert(paths.begin(), thermo);
        if (c.mPackageVersion) {
            u16 version = 0;  // after "BFX" and a zero byte
            // The version takes bytes 4 and 5, so six bytes are the least that the copy below may
            // read from.
            ASSERT_GE(files[0].mBytes.size(), 6u);
            std::memcpy(&version, files[0].mBytes.data() + 4, 2);
            EXPECT_EQ(version, c.mPackageVersion);
        }
        // The screens' starter files follow.
        for (const DataFile& screen : screenDataFiles())
            paths.push_back(screen.mPath);
        // Then the soldier's sound banks.
        for (const DataFile& sound : soldierSoundFiles())
            paths.push_back(sound.mPath);
        // Then the soldier's own files.
        for (const DataFile& file : madeOnce(soldierFiles, c.mFlavour))
            paths.push_back(file.mPath);
        // The remaining groups go on in the order of the generated list. A new group needs its own
        // loop here at the same place: put elsewhere, the sizes would still agree but every path
        // from there on would be compared with the wrong one.
        for (const DataFile& file : madeOnce(weaponFiles, c.mFlavour))
            paths.push_back(file.mPath);
        for (const DataFile& file : madeOnce(enemySoldierFiles, c.mFlavour))
            paths.push_back(file.mPath);
        for (const DataFile& file : madeOnce(clawedCreatureFiles, c.mFlavour))
            paths.push_back(file.mPath);
        for (const DataFile& file : madeOnce(lightMechFiles, c.mFlavour))
            paths.push_back(file.mPath);
        for (const DataFile& file : madeOnce(flierFiles, c.mFlavour))
            paths.push_back(file.mPath);
        for (const DataFile& file : madeOnce(stageFiles, c.mFlavour))
            paths.push_back(file.mPath);
        for (const DataFile& file : madeOnce(trialStageFiles, c.mFlavour))
            paths.push_back(file.mPath);
        for (const DataFile& file : madeOnce(arenaFiles, c.mFlavour))
            paths.push_back(file.mPath);
        for (const DataFile& file : madeOnce(onlineSoldierFiles, c.mFlavour))
            paths.push_back(file.mPath);
        for (const DataFile& file : madeOnce(onlineWeaponFiles, c.mFlavour))
            paths.push_back(file.mPath);
        for (const DataFile& file : madeOnce(quayPropFiles, c.mFlavour))
            paths.push_back(file.mPath);
        // Fatal, since the loop below uses one index for both lists and would run past the end of
        // the shorter.
        ASSERT_EQ(files.size(), paths.size());
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i].mPath, paths[i]);
            EXPECT_EQ(files[i].mBytes, again[i].mBytes) << paths[i];
            // Binary, so that no line ending is translated on the way in. A file that can't be
            // opened reads as an empty vector and so fails against its generated bytes, just like
            // one left over from an earlier build.
            std::ifstream installed(folder(c.mpFolder) + "/" + paths[i], std::ios::binary);
            EXPECT_EQ(
                std::vector<u8>(std::istreambuf_iterator<char>(installed), std::istreambuf_iterator<char>()),
                files[i].mBytes)
                << paths[i];
        }
    }

    // The render targets of the filter and the full-screen movies: one level of the screen's size, relative.
    for (size_t i : {2u, 3u}) {
        rTexture::Header target;
        // The header is the whole file: a render target has no texels to store, as they are drawn
        // while the program runs.
        ASSERT_EQ(files[i].mBytes.size(), sizeof(target)) << files[i].mPath;
        std::memcpy(&target, files[i].mBytes.data(), sizeof(target));
        EXPECT_EQ(target.mMagic, rRenderTargetTexture::kMagic);
        EXPECT_EQ(target.mFlags, rRenderTargetTexture::FlagRelative | rRenderTargetTexture::FlagRenderTarget);
        EXPECT_EQ(target.mWidth, 4096);
        EXPECT_EQ(target.mHeight, 4096);
    }

    // The coating textures read as 16 x 16 textures of one level (the device's format test aside).
    for (size_t i = 8; i < 14; ++i) {
        // Indices 8 to 13, the three ice and the three carbon textures.
        ZeMemoryStream stream(files[i].mBytes.data(), u32(files[i].mBytes.size()),
                              ZeMemoryStream::AccessRead);
        rTexture::FileLayout layout;
        // Only the layout is read here, so no texture is created and the test needs no graphics
        // device.
        EXPECT_TRUE(rTexture::readLayout(stream, 0, 0, layout)) << files[i].mPath;
        EXPECT_EQ(layout.mWidth, 16u) << files[i].mPath;
        EXPECT_EQ(layout.mHeight, 16u) << files[i].mPath;
        EXPECT_EQ(layout.mKind, u32(rTexture::Kind2D)) << files[i].mPath;
    }

    // The fades' timelines: 30 frames without tracks.
    for (size_t i : {6u, 7u}) {
        // The resource is made with new and given back through release(), not delete, as are the
        // others that these tests load for themselves.
        auto* timeline = new rScheduler;
        ZeMemoryStream stream(files[i].mBytes.data(), u32(files[i].mBytes.size()),
                              ZeMemoryStream::AccessRead);
        ASSERT_TRUE(timeline->load(stream)) << files[i].mPath;
        EXPECT_EQ(timeline->getFrameNum(), 30u) << files[i].mPath;
        EXPECT_EQ(timeline->getTrackNum(), 0u) << files[i].mPath;
        timeline->release();
    }
}

// Undoes the difference and compares: the Direct3D 9 model gets red and blue swapped in each
// vertex and must then equal the Direct3D 10 one byte for byte. That also covers what the swap
// leaves alone, such as the header, the positions and the indices.
TEST(GameData, theDirect3D9ModelsHoldEachFiguresVertexColourBlueFirstAndAreOtherwiseTheSame) {
    // The Direct3D 9 program reads a vertex colour as the word 0xAARRGGBB, the Direct3D 10 one as the bytes
    // red, green, blue, alpha: a figure's model of the one is that of the other with red and blue swapped
    // in each vertex, and a model without vertex colours (a stage's sky) is the same in both.
    std::vector<DataFile> dx10, dx9;
    std::string error;
    ASSERT_TRUE(builtGameData(DataFlavour::Dx10, dx10, error)) << error;
    ASSERT_TRUE(builtGameData(DataFlavour::Dx9, dx9, error)) << error;
    // The two lists are walked with one index, so they must be equally long and, as the path check
    // in the loop asks, in the same order.
    ASSERT_EQ(dx10.size(), dx9.size());
    size_t figures = 0, same = 0;
    for (size_t i = 0; i < dx10.size(); ++i) {
        const std::string& path = dx10[i].mPath;
        ASSERT_EQ(path, dx9[i].mPath);
        if (!path.ends_with(".mod"))
            continue;
        SCOPED_TRACE(path);
        // A copy, because the untouched Direct3D 9 bytes are looked at once more for the soldier's
        // skin at the end.
        std::vector<u8> swapped = dx9[i].mBytes;
        cModelData::Header h = {};
        ASSERT_GE(swapped.size(), sizeof(h));
        std::memcpy(&h, swapped.data(), sizeof(h));
        // The first vertex buffer has to end inside the file before the loop below writes into it.
        // The sum is made in size_t, so a large offset can't wrap round and pass.
        ASSERT_LE(size_t(h.mVertexOffset[0]) + h.mVertexSize[0], swapped.size());
        // Compared before any swap: files already equal have no colour that depends on the
        // renderer. A model whose every colour had the same red and blue, a pure grey for
        // instance, would land here too and upset the count of three.
        if (swapped == dx10[i].mBytes) {
            ++same;
            continue;
        }
        ++figures;
        // Starts at the colour of the first vertex and steps one vertex at a time, so `at` is
        // always a colour's first byte. A colour of red D6, green A2, blue 7C lies in the Direct3D
        // 9 file as 7C A2 D6 and then alpha, the low byte of its word first; swapping bytes 0 and
        // 2 gives D6 A2 7C, and green and alpha stay put.
        for (size_t at = h.mVertexOffset[0] + figure_file::kFigureColourOffset;
             at < size_t(h.mVertexOffset[0]) + h.mVertexSize[0]; at += figure_file::kFigureStride)
            std::swap(swapped[at], swapped[at + 2]);
        EXPECT_EQ(swapped, dx10[i].mBytes);
    }
    // An exact count, so a further stage with a sky has to raise it. It also catches a figure
    // whose colours were written the same way for both renderers.
    EXPECT_EQ(same, 3u) << "the yard's, the quay's and the arena's skies";
    // Only a lower bound, so new models can be added freely. It fails if the loop found hardly any
    // models to compare.
    EXPECT_GE(figures, 10u) << "the characters', weapons' and stage's models";
    // The soldier's skin: its red the first byte of its colour in the one, the third in the other.
    const auto skinVertices = [](const std::vector<DataFile>& files, u8 first, u8 third) {
        // The swap test alone would pass if both flavours had the colours the wrong way round.
        // This one pins each flavour to a known colour instead.
        for (const DataFile& file : files) {
            if (file.mPath != nativeDataPath(cHumanFiles::kHm00Model, "mod"))
                continue;
            cModelData::Header h = {};
            std::memcpy(&h, file.mBytes.data(), sizeof(h));
            size_t count = 0;
            // The same walk over the colours as above. Only the first and third bytes are
            // compared, as those are the two that change places; green and alpha don't matter
            // here.
            for (size_t at = h.mVertexOffset[0] + figure_file::kFigureColourOffset;
                 at < size_t(h.mVertexOffset[0]) + h.mVertexSize[0]; at += figure_file::kFigureStride)
                count += file.mBytes[at] == first && file.mBytes[at + 2] == third;
            return count;
        }
        // Without the soldier's model in the list the count is zero, which fails the checks below.
        return size_t(0);
    };
    // Written as red, green, blue: shifting right by 16 leaves the red D6, and the cast to u8
    // keeps only the blue 7C. They differ, which the test needs to tell the two byte orders apart.
    constexpr u32 kGeneratedSoldierSkin = 0xD6A27C;
    EXPECT_GT(skinVertices(dx10, u8(kGeneratedSoldierSkin >> 16), u8(kGeneratedSoldierSkin)), 0u);
    EXPECT_GT(skinVertices(dx9, u8(kGeneratedSoldierSkin), u8(kGeneratedSoldierSkin >> 16)), 0u);
}

// The list holds pairs, each bank's package directly followed by its request table, and both are
// put through their loaders.
TEST(GameData, eachSoldierBankIsAPackageOfOneToneAndATableOfItsRequestsOverIt) {
    std::vector<DataFile> files = soldierSoundFiles();
    // Three banks of two files. The even number also keeps files[i + 1] inside the list.
    ASSERT_EQ(files.size(), 6u);
    for (size_t i = 0; i < files.size(); i += 2) {
        DataFile& package = files[i];
        DataFile& table = files[i + 1];
        SCOPED_TRACE(package.mPath);
        ASSERT_EQ(package.mPath.substr(package.mPath.size() - 4), ".spc");
        // The path without its ending, "nativePC/SoundN/se/" and the bank's name. The table's path
        // and the package path stored inside the table are both checked against it.
        const std::string stem = package.mPath.substr(0, package.mPath.size() - 4);
        EXPECT_EQ(table.mPath, stem + ".srq");

        auto* sounds = new rSoundPackage;
        ZeMemoryStream packageIn(package.mBytes.data(), u32(package.mBytes.size()),
                                 ZeMemoryStream::AccessRead);
        ASSERT_TRUE(sounds->load(packageIn));
        EXPECT_EQ(sounds->getProgramNum(), 1u);
        EXPECT_EQ(sounds->getSplitNum(), 1u);
        EXPECT_EQ(sounds->getSourceNum(), 1u);
        sounds->release();

        // The derived class is needed for its using declaration, which lets the test call
        // getPackagePath. Loading works as in the base class.
        auto* requests = new GeneratedRequestTable;
        ZeMemoryStream tableIn(table.mBytes.data(), u32(table.mBytes.size()), ZeMemoryStream::AccessRead);
        ASSERT_TRUE(requests->load(tableIn));
        ASSERT_EQ(requests->getRecordNum(), u32(kBankRequestNum));
        // Fatal, because path 0 is read just below.
        ASSERT_EQ(requests->getPackagePathNum(), 1u);
        // The table names its package by the resource path the game asks for: "SoundN\se\<bank>".
        std::string resourcePath = stem.substr(std::string("nativePC/").size());
        // File paths have forward slashes and resource paths backslashes. With "nativePC/" and the
        // ending gone, "SoundN/se/x" turns into "SoundN\se\x", which must match the stored path
        // exactly.
        for (char& c : resourcePath) {
            if (c == '/')
                c = '\\';
        }
        EXPECT_EQ(requests->getPackagePath(0), resourcePath);
        // Request numbers run from 0 to kBankRequestNum - 1 without a gap, and all of them lead to
        // the bank's one tone.
        for (u16 number = 0; number < kBankRequestNum; ++number) {
            const rSoundRequest::Record* record = requests->findRequest(number);
            ASSERT_NE(record, nullptr) << number;
            EXPECT_EQ(record->mProgramNo, 1) << number;
            EXPECT_EQ(record->mSplitNo, 1) << number;
            // An index into the table's package paths, counted from zero, so 0 is the single path
            // checked above.
            EXPECT_EQ(record->mPackageIndex, 0) << number;
        }
        requests->release();
    }
}

TEST(GameData, eachMissionsVoiceBankLoadsWithARequestForTheWindowsCuesAndEveryLine) {
    std::vector<DataFile> files = screenDataFiles();
    // Gives a pointer into `files`, or null when no file has the path. The pointers hold only
    // while `files` is neither changed nor resized.
    const auto bytesOf = [&](const std::string& path) -> std::vector<u8>* {
        for (DataFile& file : files) {
            if (file.mPath == path)
                return &file.mBytes;
        }
        return nullptr;
    };
    for (const char* bank : cMessageVoiceFiles::kBanks) {
        // The bank's resource path, with backslashes. nativeDataPath makes the file path for each
        // ending from it.
        const std::string path = std::string("SoundN\\se\\") + bank;
        SCOPED_TRACE(path);
        std::vector<u8>* package = bytesOf(nativeDataPath(path, "spc"));
        std::vector<u8>* table = bytesOf(nativeDataPath(path, "srq"));
        ASSERT_NE(package, nullptr);
        ASSERT_NE(table, nullptr);
        auto* sounds = new rSoundPackage;
        ZeMemoryStream packageIn(package->data(), u32(package->size()), ZeMemoryStream::AccessRead);
        // Not fatal, so the release below still runs and the request table is checked as well. The
        // table's own load is fatal, because the loop after it looks requests up in it.
        EXPECT_TRUE(sounds->load(packageIn));
        sounds->release();
        auto* requests = new rSoundRequest;
        ZeMemoryStream tableIn(table->data(), u32(table->size()), ZeMemoryStream::AccessRead);
        ASSERT_TRUE(requests->load(tableIn));
        // Checks from 1 up to and including the highest sound. The counter is an s32 and is
        // narrowed to the lookup's u16 only at the call.
        for (s32 number = 1; number <= cMessageVoiceFiles::kHighestSound; ++number)
            EXPECT_NE(requests->findRequest(u16(number)), nullptr) << number;
        requests->release();
    }
}

TEST_F(GameDataMessages, theEnglishMessagesHoldOneGlyphPerCharacterOnTheSystemFontsCell) {
    // The highest number used, plus one, as messages count from zero. Numbers between the texts
    // count too, as empty messages.
    EXPECT_EQ(mSet.getMessageNum(), u32(screenTexts().rbegin()->first + 1));
    EXPECT_EQ(mSet.getTextureWidth(), 128);
    u32 glyphs = 0;
    for (u32 byte = 0; byte < 256; ++byte) {
        // A negative number means that the byte has no glyph message. The loop runs over all 256
        // bytes, so it also finds bytes that have one and shouldn't.
        const s32 number = cMessageSet::charMessage(u8(byte));
        if (number < 0)
            continue;
        ++glyphs;
        ASSERT_TRUE(mSet.hasMessage(number)) << byte;
        const cMessageSet::Instruction& glyph = *mSet.getMessageStart(number);
        // A glyph's value is its place in the font counted from the space, character 32: "A", 65,
        // has the value 33.
        EXPECT_EQ(glyph.value(), byte - 32) << byte;
        EXPECT_EQ(glyph.mSize, 118);
        EXPECT_TRUE(glyph.isHalf());
        // The message is this one glyph, with its end right behind it.
        EXPECT_TRUE(mSet.isEnd(&glyph + 1));
    }
    // Characters 33 to 126, which makes 126 - 33 + 1 = 94.
    EXPECT_EQ(glyphs, 94u) << "every printable character but the space";
    // An unused number inside the range has no message yet still gives a start that isn't null.
    // Code that wants to know whether there is a text has to ask hasMessage and not test the
    // pointer.
    EXPECT_FALSE(mSet.hasMessage(1018)) << "numbers between are empty";
    EXPECT_NE(mSet.getMessageStart(1018), nullptr);
    // A screen text: the glyphs of its characters.
    const std::string quit = screenTexts().at(2183);
    const cMessageSet::Instruction* text = mSet.getMessageStart(2183);
    ASSERT_NE(text, nullptr);
    for (size_t i = 0; i < quit.size(); ++i)
        EXPECT_EQ(text[i].value(), u32(u8(quit[i]) - 32)) << i;
    // The end follows the last character directly, so the text has exactly as many instructions as
    // its string has characters.
    EXPECT_TRUE(mSet.isEnd(text + quit.size()));
}

// Compares three descriptions of each character: the pixels of the font texture, the box the
// message set would draw, and the rows of debugGlyph that the ink is counted against.
TEST_F(GameDataMessages, everyCharactersInkLiesInsideTheTexelsItsMessageGlyphShowsOfTheFont) {
    const std::vector<u8> font = messageFont();
    rTexture::Header header;
    // 128 x 64 texels of four bytes are 32768 bytes. The check also makes the step back from the
    // file's end below stay inside the file.
    ASSERT_GE(font.size(), sizeof(header) + 128u * 64u * 4u);
    std::memcpy(&header, font.data(), sizeof(header));
    ASSERT_EQ(header.mWidth, 128u);
    ASSERT_EQ(header.mHeight, 64u);
    // Counted back from the end, so the test needn't know what lies between the header and the
    // texels. This holds as long as the texels are the last thing in the file.
    const u8* texels = font.data() + font.size() - 128u * 64u * 4u;
    // The fourth byte of a texel is its alpha; anything above zero counts as ink, however faint.
    const auto isInk = [&](u32 x, u32 y) { return texels[(y * 128u + x) * 4 + 3] != 0; };
    for (u32 character = 33; character < 127; ++character) {
        SCOPED_TRACE(character);
        const cMessageSet::Box box =
            mSet.glyphTexels(*mSet.getMessageStart(cMessageSet::charMessage(u8(character))));
        // Sixteen cells of 8 x 8 texels fill a row of 128. For "A", 65, the place is 33: 33 % 16 =
        // 1 gives x 8 and 33 / 16 = 2 gives y 16. The last character, 126, is at place 94 and so
        // at x 112, y 40.
        const u32 x0 = (character - 32) % 16 * 8, y0 = (character - 32) / 16 * 8;
        EXPECT_EQ(box.x, f32(x0));
        EXPECT_EQ(box.y, f32(y0));
        u32 ink = 0, outside = 0;
        for (u32 y = y0; y < y0 + 8; ++y) {
            for (u32 x = x0; x < x0 + 8; ++x) {
                // The box may be smaller than the cell. It starts at the cell's corner, as just
                // checked, so only its right and lower edges need testing.
                const bool isShown = f32(x) < box.x + box.w && f32(y) < box.y + box.h;
                ink += isInk(x, y);
                outside += isInk(x, y) && !isShown;
            }
        }
        u32 glyphInk = 0;
        for (u32 row = 0; row < 8; ++row)
            glyphInk += u32(__builtin_popcount(debugGlyph(character)[row]));
        // Each set bit of the glyph's eight rows is one pixel of ink. Ink cut off at the cell's
        // edge makes the cell's count too small, and ink spilling in from a neighbour makes it too
        // large.
        EXPECT_EQ(ink, glyphInk) << "the whole glyph is in its cell";
        EXPECT_EQ(outside, 0u) << "the message shows all of it";
    }
}

TEST_F(GameDataMessages, everyMissionLineThePdaAndTheBriefingDrawIsOneLineInsideItsPanel) {
    // Nine lines for each of the chapters 1 to 11, then the five of chapter 7's second stage.
    std::vector<s32> lines;
    for (s32 chapter = 1; chapter <= 11; ++chapter) {
        // The first line of a chapter is 420 + 9 * chapter - 3: chapter 1 has 426 to 434 and
        // chapter 11 has 516 to 524.
        for (s32 line = 0; line < 9; ++line)
            lines.push_back(420 + 9 * chapter - 3 + line);
    }
    // Numbers 525 to 529, which follow directly on chapter 11's last line.
    for (s32 line = 105; line <= 109; ++line)
        lines.push_back(420 + line);
    // Where each screen starts its lines and where its panel ends: the PDA's title bars, the briefing's
    // frame.
    const struct {
        const char* mpScreen;
        f32 mX, mRight;
        // The messages that the screen draws at this place. The mission page and the briefing
        // share one list, so a mission line has to fit the narrower of the two: 1196 - 600 = 596
        // on the mission page against 1220 - 352 = 868 in the briefing.
        std::vector<s32> mNumbers;
    } cases[] = {{"PDA headers", 616.0f, 1196.0f, {422, 423, 425}},
                 {"PDA mission page", 600.0f, 1196.0f, lines},
                 {"briefing", 352.0f, 1220.0f, lines}};
    for (const auto& c : cases) {
        for (s32 number : c.mNumbers) {
            SCOPED_TRACE(std::string(c.mpScreen) + " " + std::to_string(number));
            ASSERT_TRUE(mSet.hasMessage(number));
            cMessageSet::Box out;
            // Lays the text out in cells of 24 x 24 from the screen's x. The y of 100 is
            // arbitrary, as only the box that comes back in `out` is checked, and its height is
            // measured from the same 100.
            mSet.layout(mSet.getMessageStart(number), {c.mX, 100.0f, 24.0f, 24.0f}, cMessageSet::FlagFlat,
                        nullptr, cMessageSet::ModeWhole, out);
            // Wider than a single cell, so a text that laid out as nothing can't pass the upper
            // bounds below.
            EXPECT_GT(out.w, 24.0f);
            EXPECT_LE(out.x + out.w, c.mRight);
            // A text broken into a second row would reach below 124.
            EXPECT_LE(out.y + out.h, 100.0f + 24.0f) << "one line";
        }
    }
}

TEST(GameData, theSecondMissionsMessagesAreTextsOfSetTwoEachOnOneLineOfTheMessageWindow) {
    // Set 2 as the data tool writes it, loaded and attached by its readers.
    const std::vector<DataFile> files = screenDataFiles();
    const auto file = std::find_if(files.begin(), files.end(), [](const DataFile& f) {
        return f.mPath == "nativePC/message/mes_usa/msg_eng_02.msg";
    });
    // Fatal, because the iterator is read on the next line.
    ASSERT_NE(file, files.end());
    // A copy that may be written to, as the stream takes a mutable pointer and the list is const.
    std::vector<u8> bytes = file->mBytes;
    auto* resource = new rMessage;
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    ASSERT_TRUE(resource->load(stream));
    cMessageSet set;
    ASSERT_TRUE(set.attach(resource));
    // Characters' glyphs are set 0's: here their numbers are free, and empty without a text.
    for (const s32 number : {0, 10, 36, 61})
        EXPECT_FALSE(set.hasMessage(number)) << number;
    // The data post's message and those the quay's areas cue, each its text's glyphs and one line inside
    // the window: from the text's origin (474, 590) in cells of 20, 340 wide.
    for (const s32 number : {42, s32(kQuaySnipersCue), s32(kQuayBeaconCue)}) {
        SCOPED_TRACE(number);
        // at() throws for a number without a text, which fails the test; operator[] would not do
        // on a const map.
        const std::string& text = screenTexts2().at(number);
        ASSERT_TRUE(set.hasMessage(number));
        const cMessageSet::Instruction* glyph = set.getMessageStart(number);
        for (size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(glyph[i].value(), u32(u8(text[i]) - 32)) << i;
        EXPECT_TRUE(set.isEnd(glyph + text.size()));
        cMessageSet::Box out;
        set.layout(glyph, {474.0f, 590.0f, 20.0f, 20.0f}, 0, nullptr, cMessageSet::ModeWhole, out);
        // 474 + 340 = 814, the right edge of the message window.
        EXPECT_LE(out.x + out.w, 814.0f);
        EXPECT_LE(out.y + out.h, 610.0f) << "one line";
    }
}

TEST(GameData, theScreensLayoutsHoldTheItemsTheyLookUpUnderEveryLanguagesPaths) {
    const std::vector<DataFile> files = screenDataFiles();
    // A plain search by path that gives null when there is no such file. The list of textures at
    // the end of the test asks only whether the files exist, so their contents aren't looked at
    // here.
    const auto find = [&](const std::string& path) -> const DataFile* {
        for (const DataFile& file : files) {
            if (file.mPath == path)
                return &file;
        }
        return nullptr;
    };
    // Each layout with some of the item names looked up in it. They are matched letter for letter,
    // so spellings such as "capmaign" and "casor" have to stay as they are; a corrected one would
    // no longer be found.
    const struct {
        const char* mpLayout;
        std::vector<const char*> mItems;
    } layouts[] = {
        {"nativePC/tool/SprLayout/alert00.sprmap",
         {"010_koushi_1", "009_koushi", "002_casor_on", "011_error_window"}},
        {"nativePC/tool/SprLayout/loading00.sprmap", {"000_loading_0", "001_loading_1", "004_ring_2"}},
        {"nativePC/tool/SprLayout/title00.sprmap", {"000_start_0"}},
        {"nativePC/tool/SprLayout/title01.sprmap",
         {"002_capmaign_0", "047_contentsbg_0", "068_time5", "039_keikoku_bg"}},
        {"nativePC/tool/SprLayout/option00.sprmap",
         {"000_koushiBG", "021_mark_left0", "028_meter_bgm_0", "033_meter_meido_1", "045_Pkando",
          "046_error"}},
        {"nativePC/tool/SprLayout/pause00.sprmap",
         {"000_koushibg", "026_PCsettings00", "016_menubar02", "021_casor11", "019_keikoku"}},
        {"nativePC/tool/SprLayout/missionselect_g.sprmap",
         {"000_bg_koushi", "005_bg_bar", "011_contents-waku", "024_god_c", "033_medal_complete",
          "035_casor_up1", "040_scrbar", "043_map_casor_2", "044_stage_illust", "045_bonusicon", "048_ring2",
          "049_kakunin_window", "050_score_back"}},
        {"nativePC/tool/SprLayout/intrmsn00_s.sprmap",
         {"013_koushi-tate", "014_koushi-yoko", "015_line1", "002_start", "021_suuji1", "024_mark2",
          "007_subtitle3"}},
        {"nativePC/tool/SprLayout/singleresult.sprmap",
         {"000_koushi", "003_mc_bluebar", "007_mc_complete1", "010_mission_no", "017_nextmission",
          "020_minit", "025_bonusicon", "026_back", "028_num_max_combo"}},
        {"nativePC/tool/SprLayout/gameover00.sprmap",
         {"000_koushibg", "003_redline", "006_retry00", "016_restart00", "015_menubar02", "018_textarea",
          "019_keikoku", "024_circle2"}},
        {"nativePC/tool/SprLayout/staffroll00.sprmap", {"000_black"}},
        {"nativePC/tool/SprLayout/pda00.sprmap",
         {"002_koushiBG", "009_exit", "008_config", "012_config_back", "016_circle_back", "017_map_bg",
          "042_map_player1", "021_meslist_titl", "049_scrbar", "032_option_bg0", "056_P01", "064_error",
          "048_segage", "038_opcasor_right1"}},
        {"nativePC/tool/SprLayout/guide00.sprmap",
         {"000_bg00", "005_ring2", "009_controller_3", "018_bar_8"}},
        {"nativePC/tool/SprLayout/message.sprmap", {"000_kurowaku", "007_voicegraph", "009_call_1"}},
        {"nativePC/tool/SprLayout/cockpit01.sprmap",
         {"148_datapost_0", "201_Egg_1", "139_waku_team_0", "158_gage_tanin_1", "156_team_name_yellow",
          "159_foxflag", "164_time_3", "get_waku_right", "tamaget_left_1", "095_tamakazu80L_1",
          "116_weapon_right_anim", "109_mokutekichi"}},
        {"nativePC/tool/SprLayout/online01.sprmap",
         {"000_koushiBG", "001_redline_back1", "002_redline_back2", "006_pdawaku_l", "007_pdawaku_r"}},
        {"nativePC/tool/SprLayout/charselect00.sprmap",
         {"000_titleback", "006_sentakubar", "008_selectcasor_type1", "010_patternselect", "011_bigcasor00",
          "018_bigcasor31", "021_window1", "024_new10", "035_new61", "037_new71"}},
        {"nativePC/tool/SprLayout/charPattern00.sprmap",
         {"000_pattern_0", "001_pattern_1", "002_pattern_2", "003_pattern_3"}},
        {"nativePC/tool/SprLayout/stageSelect00.sprmap", {"000_casor", "001_stagewaku", "002_stage"}},
        {"nativePC/tool/SprLayout/onlineresult00.sprmap",
         {"000_koushi", "001_titlebar", "004_rankingbar0", "030_get_kunsho_0", "037_levelup_1",
          "041_scrbar_gage", "046_kunsho_jyuyo_bg", "063_sentaku_result", "071_team4_y", "093_design3_l1",
          "095_design5_0"}},
        {"nativePC/tool/SprLayout/online00.sprmap",
         {"001_lobby_title", "004_sentaku_bar", "008_casor_left", "011_L_line3", "016_typeB_window1",
          "019_listmenu", "020_listbar", "021_kakunin_window", "022_circle1", "038_playericon_1",
          "045_button_y", "050_lobbymain_back4", "055_menu_mainmenu", "056_casorback_bottom",
          "059_voicechaticon", "064_listplaybar02", "074_listplayleft02", "075_listplay03"}},
    };
    for (const auto& layout : layouts) {
        const DataFile* file = find(layout.mpLayout);
        // Fatal for the whole test: the layouts after this one aren't checked once a file can't be
        // found.
        ASSERT_NE(file, nullptr) << layout.mpLayout;
        auto* resource = new rSprLayout;
        ZeMemoryStream stream(const_cast<u8*>(file->mBytes.data()), u32(file->mBytes.size()),
                              ZeMemoryStream::AccessRead);
        ASSERT_TRUE(resource->load(stream)) << layout.mpLayout;
        for (const char* name : layout.mItems) {
            // Looks through all the items, as the order in a layout doesn't matter here. The check
            // isn't fatal, so one run reports every name that a layout lacks.
            bool found = false;
            for (u32 i = 0; i < resource->getItemNum(); ++i)
                found = found || std::strcmp(resource->getItem(i)->mSprStr.c_str(), name) == 0;
            EXPECT_TRUE(found) << layout.mpLayout << " " << name;
        }
        resource->release();
    }
    // Each language's texture of the title screens' rows, and the logos.
    for (const char* path : {"nativePC/etc/titleflow/titleflow_01_BM.tex",
                             "nativePC/etc/titleflow/titleflow_01_g_BM.tex",
                             "nativePC/etc/alert/load_00_r_BM.tex",
                             "nativePC/etc/alert/alert_00_BM.tex",
                             "nativePC/etc/alert/alert_00.anm",
                             "nativePC/etc/title_00.tex",
                             "nativePC/etc/benchlogo_BM.tex",
                             "nativePC/etc/logo/brnlogo.tex",
                             "nativePC/etc/option/option_bg_BM.tex",
                             "nativePC/etc/cockpit/interf_01_u_BM.tex",
                             "nativePC/etc/option/control_BM.tex",
                             "nativePC/etc/option/control_r_BM.tex",
                             "nativePC/etc/missionselect/zentaimap_BM.tex",
                             "nativePC/etc/missionselect/missionbg_BM.tex",
                             "nativePC/etc/missionselect/missel_00_p_BM.tex",
                             "nativePC/etc/intermission/itmbg_00_BM.tex",
                             "nativePC/etc/intermission/itmid_00_g_BM.tex",
                             "nativePC/etc/staffroll/sflbg19_BM.tex",
                             "nativePC/etc/staffroll/15sfl32_BM.tex",
                             "nativePC/etc/staffroll/brnlogo.tex",
                             "nativePC/etc/gameflow/gameflow_00_BM.tex",
                             "nativePC/etc/controls_u_BM.tex",
                             "nativePC/etc/controls_j_BM.tex",
                             "nativePC/etc/controls_g_BM.tex",
                             "nativePC/etc/guide_bg/guide_00_BM.tex",
                             "nativePC/message/design_jpn/mess-design_BM.tex",
                             "nativePC/etc/online/Star_bg_0_BM.tex",
                             "nativePC/etc/online/Star_bg_3_BM.tex",
                             "nativePC/etc/online/star_bg_scr_BM.tex",
                             "nativePC/etc/online/online_bg_BM.tex",
                             "nativePC/etc/online/online_02_BM.tex",
                             "nativePC/etc/online/online_03_BM.tex",
                             "nativePC/etc/online/online_00_BM.tex",
                             "nativePC/etc/online/online_bg2_BM.tex",
                             "nativePC/etc/online/4team_BM.tex"})
        EXPECT_NE(find(path), nullptr) << path;
}

// The screen moves the hard column to x 472 for most languages and that column's medal 24 to its left; the
// other medals stand under their labels.
TEST(GameData, theMissionSelectsMedalsStandWhereTheScreenKeepsThemForMostLanguages) {
    const std::vector<DataFile> files = screenDataFiles();
    const auto file = std::find_if(files.begin(), files.end(), [](const DataFile& f) {
        return f.mPath == "nativePC/tool/SprLayout/missionselect_g.sprmap";
    });
    ASSERT_NE(file, files.end());
    auto* resource = new rSprLayout;
    ZeMemoryStream stream(const_cast<u8*>(file->mBytes.data()), u32(file->mBytes.size()),
                          ZeMemoryStream::AccessRead);
    ASSERT_TRUE(resource->load(stream));
    // Each item's x under its name, so the checks below don't depend on the items' order. Of two
    // items with one name, the later would count.
    std::map<std::string, s32> x;
    for (u32 i = 0; i < resource->getItemNum(); ++i)
        x[resource->getItem(i)->mSprStr.c_str()] = resource->getItem(i)->mPosHDTV.mX;
    // Can come before the checks because the map holds its own copies of the names and numbers.
    resource->release();
    EXPECT_EQ(x["019_hard"], 472);
    EXPECT_EQ(x["023_hard_c"], 472);
    // 448. The other medals are compared with their labels instead, so those columns can move as
    // long as label and medal move together.
    EXPECT_EQ(x["031_medal_hard"], 472 - 24);
    EXPECT_EQ(x["029_medal_easy"], x["017_easy"]);
    EXPECT_EQ(x["030_medal_normal"], x["018_normal"]);
    EXPECT_EQ(x["032_medal_god"], x["020_god"]);
}

TEST(GameData, thePcSettingsLayoutHoldsEveryItemNumberItsScreenUses) {
    const std::vector<DataFile> files = screenDataFiles();
    const DataFile* layout = nullptr;
    for (const DataFile& file : files)
        layout = file.mPath == "nativePC/tool/SprLayout/PCsettings.sprmap" ? &file : layout;
    ASSERT_NE(layout, nullptr);
    auto* resource = new rSprLayout;
    ZeMemoryStream stream(const_cast<u8*>(layout->mBytes.data()), u32(layout->mBytes.size()),
                          ZeMemoryStream::AccessRead);
    ASSERT_TRUE(resource->load(stream));
    // This screen goes by item number and not by name, so the count and the order are both fixed:
    // inserting an item shifts all those after it. The check is fatal because items 18 and 41 are
    // read below.
    ASSERT_EQ(resource->getItemNum(), 44u);
    // The dimming plate over the whole screen in front of the rest, and the scroll bar's place.
    EXPECT_EQ(resource->getItem(41)->mPosHDTV.mX, 0);
    EXPECT_EQ(resource->getItem(41)->mPrio, 8u);
    // The top byte of the colour, out of 255.
    EXPECT_EQ(resource->getItem(41)->mColor >> 24, 245u);
    EXPECT_EQ(resource->getItem(18)->mPosHDTV.mY, 211);
    resource->release();
}

TEST(GameData, theControlDiagramsHoldThreeColumnsOfTwoDiagramsUnderEveryLanguagesName) {
    const std::vector<DataFile> files = screenDataFiles();
    u32 diagrams = 0;
    for (const DataFile& file : files) {
        // rfind from position 0 can match only at the start, which makes this a test for the
        // beginning of the path. It takes control_BM.tex, control_r_BM.tex and any other file so
        // named, so a new file with this beginning changes the count at the end.
        if (file.mPath.rfind("nativePC/etc/option/control", 0) != 0)
            continue;
        ++diagrams;
        rTexture::Header header;
        ASSERT_GE(file.mBytes.size(), sizeof(header)) << file.mPath;
        std::memcpy(&header, file.mBytes.data(), sizeof(header));
        EXPECT_EQ(header.mMagic, rTexture::kMagic) << file.mPath;
        EXPECT_EQ(header.mWidth, 1440u) << file.mPath;
        EXPECT_EQ(header.mHeight, 896u) << file.mPath;
        EXPECT_EQ(header.mFormat, rTexture::kDXT1) << file.mPath;
        // 1440 x 896 / 2 = 645120 bytes for one level of DXT1, which packs 4 x 4 texels into 8
        // bytes. The upper bound of twice that leaves room for the header and smaller levels, but
        // not for a format of a whole byte a texel.
        EXPECT_GE(file.mBytes.size(), 1440u * 896u / 2u) << "half a byte a texel";
        EXPECT_LT(file.mBytes.size(), 1440u * 896u) << file.mPath;
    }
    EXPECT_EQ(diagrams, 9u) << "one a language name";
}

TEST(GameData, theMakersLogoIsTheTitleInWhiteOnOpaqueBlack) {
    const std::vector<DataFile> files = screenDataFiles();
    const DataFile* logo = nullptr;
    for (const DataFile& file : files)
        logo = file.mPath == "nativePC/etc/logo/brnlogo.tex" ? &file : logo;
    ASSERT_NE(logo, nullptr);
    rTexture::Header header;
    // 512 x 128 texels of four bytes make 262144 bytes, which are then counted back from the
    // file's end to find the texels.
    ASSERT_GE(logo->mBytes.size(), sizeof(header) + 512u * 128u * 4u);
    std::memcpy(&header, logo->mBytes.data(), sizeof(header));
    EXPECT_EQ(header.mMagic, rTexture::kMagic);
    EXPECT_EQ(header.mWidth, 512u);
    EXPECT_EQ(header.mHeight, 128u);
    EXPECT_EQ(header.mFormat, 21u) << "A8R8G8B8";
    const u8* texels = logo->mBytes.data() + logo->mBytes.size() - 512u * 128u * 4u;
    u32 white = 0, black = 0;
    for (u32 i = 0; i < 512u * 128u; ++i) {
        // Puts the bytes blue, green, red, alpha together into the word 0xAARRGGBB, whatever the
        // byte order of the machine.
        const u32 texel = u32(texels[i * 4]) | u32(texels[i * 4 + 1]) << 8 | u32(texels[i * 4 + 2]) << 16 |
                          u32(texels[i * 4 + 3]) << 24;
        white += texel == 0xFFFFFFFF;
        black += texel == 0xFF000000;
    }
    // The two counts have to add up to all 65536 texels, so a single grey or see-through one, as
    // smoothed edges would bring, fails here.
    EXPECT_EQ(white + black, 512u * 128u) << "nothing but the ink and the paper";
    // More than 1310 texels, about two in a hundred. An all-black logo would pass the sum above
    // and is caught here.
    EXPECT_GT(white, 512u * 128u / 50u) << "the title is drawn";
    EXPECT_EQ(u32(texels[3]), 0xFFu);
}

// Checks the ramp at five stops and then each step between neighbours. The channel sums at the
// stops are 0, 255, 255, 510 and 765; from blue to red the sum ends where it began, so rounding
// may dip it on the way, and the slack of 8 in the last loop allows for that.
TEST(GameData, theRampRunsFromBlackThroughBlueRedAndYellowToWhite) {
    const std::vector<u8> ramp = thermalRamp();
    // 256 texels of four bytes, which every index below relies on.
    ASSERT_EQ(ramp.size(), 256u * 4);
    struct Case {
        // The stops lie about a quarter of the ramp apart.
        u32 mTexel;
        u8 mRed, mGreen, mBlue;
    } const cases[] = {
        {0, 0, 0, 0}, {64, 0, 0, 255}, {128, 255, 0, 0}, {191, 255, 255, 0}, {255, 255, 255, 255}};
    for (const Case& c : cases) {
        const u8* texel = &ramp[c.mTexel * 4];  // B, G, R, A
        // Off by up to 2 is allowed because the quarters of 255 aren't whole numbers: the first is
        // 63.75, while the texel looked at is 64.
        EXPECT_NEAR(texel[2], c.mRed, 2) << c.mTexel;
        EXPECT_NEAR(texel[1], c.mGreen, 2) << c.mTexel;
        EXPECT_NEAR(texel[0], c.mBlue, 2) << c.mTexel;
        EXPECT_EQ(texel[3], 0xFF);
    }
    // Heat only rises along the ramp: the sum of the channels never falls.
    for (u32 i = 1; i < 256; ++i)
        EXPECT_GE(ramp[i * 4] + ramp[i * 4 + 1] + ramp[i * 4 + 2] + 8,
                  ramp[i * 4 - 4] + ramp[i * 4 - 3] + ramp[i * 4 - 2])
            << i;
}
