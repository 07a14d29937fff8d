#include "GameData.h"

#include "CharacterData.h"
#include "CreatureData.h"
#include "FlierData.h"
#include "GameFiles.h"
#include "MechData.h"
#include "OnlineStageData.h"
#include "PropData.h"
#include "ScreenData.h"
#include "ShaderPackageBuilder.h"
#include "ShaderPackageBuilderDx9.h"
#include "StageData.h"
#include "SystemTextures.h"
#include "TrialStageData.h"
#include "WeaponData.h"
#include "ZeMemoryStream.h"
#include "cMessageWriter.h"
#include "cTextureWriter.h"
#include "rSchedulerWriter.h"
#include "rTexture.h"
#include "sShader.h"

#include <algorithm>

namespace {

constexpr u32 kRampWidth = 256;
constexpr u32 kFadeFrames = 30;
constexpr u32 kCoatSize = 16;  // the coating textures' side

/// The filter's package: one pass, one pipeline.
PackageSpec thermoPackage() {
    TechniqueSpec spec;
    spec.mName = "CvFilterThermograph";
    spec.mVertex = {{"Thermo.hlsl", "vs_thermo", "vs_4_0", {}}};
    spec.mPixel = {{"Thermo.hlsl", "ps_thermo", "ps_4_0", {}}};
    spec.mPick = [](u32, u32) { return TechniqueSpec::Pick{0, 0}; };
    PackageSpec package;
    package.mPath = "system\\shader\\CvThermo";
    package.mTechniques = {spec};
    return package;
}

/// The same package in shader model 3, from the sources' "dx9" folder.
PackageSpec thermoPackageDx9() {
    PackageSpec package = thermoPackage();
    TechniqueSpec& spec = package.mTechniques[0];
    spec.mVertex[0].mProfile = "vs_3_0";
    spec.mPixel[0].mProfile = "ps_3_0";
    package.mParameters = {{"CvSamplerThermoMap", sShader::TypeSampler, 1},
                           {"CvSamplerThermoSrcMap", sShader::TypeSampler, 1}};
    return package;
}

/// A render target of the screen's size in the file's relative units, with one level.
std::vector<u8> screenTarget() {
    rTexture::Header header;
    header.mMagic = rRenderTargetTexture::kMagic;
    header.mVersion = rTexture::kVersion;
    header.mKindEncode = rTexture::Kind2D;
    header.mFlags = rRenderTargetTexture::FlagRelative | rRenderTargetTexture::FlagRenderTarget;
    header.mLevelNum = 1;
    header.mImageNum = 1;
    header.mWidth = 4096;
    header.mHeight = 4096;
    header.mDepth = 1;
    header.mFormat = kTextureA8R8G8B8;
    const u8* bytes = reinterpret_cast<const u8*>(&header);
    return std::vector<u8>(bytes, bytes + sizeof(header));
}

/// A fade's timeline: its length only; what a fade shows comes with the unit that draws it.
std::vector<u8> fadeTimeline() {
    rSchedulerWriter writer;
    writer.mFrameNum = kFadeFrames;
    const std::string bytes = writer.build();
    return std::vector<u8>(bytes.begin(), bytes.end());
}

/// Noise of -`range` to `range` for texel (x, y), the same on every run.
s32 noise(u32 x, u32 y, s32 range) {
    u32 h = x * 73856093u ^ y * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return s32((h >> 16) % u32(2 * range + 1)) - range;
}

u32 argb(s32 r, s32 g, s32 b) {
    const auto clamp = [](s32 v) { return u32(std::clamp(v, 0, 255)); };
    return 0xFF000000u | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

}  // namespace

std::vector<u8> messageFont() {
    // A message glyph shows its cell less the last row, so the glyphs lose their blank top row.
    return glyphFont(1);
}

// The ice and carbon coatings' colour, flat normal and mask ramp textures, `kCoatSize` square.
std::vector<DataFile> coatingTextures() {
    const auto flatNormal = [](u32, u32) { return argb(128, 128, 255); };
    const auto maskRamp = [](u32 x, u32) {
        const s32 v = s32(x * 255 / (kCoatSize - 1));
        return argb(v, v, v);
    };
    const auto ice = [](u32 x, u32 y) {
        const s32 n = noise(x, y, 12);
        return argb(200 + n, 225 + n, 250 + n);
    };
    const auto carbon = [](u32 x, u32 y) {
        const s32 n = noise(x, y, 8);
        return argb(56 + n, 56 + n, 60 + n);
    };
    return {{nativeDataPath("model\\ice_BM-01", "tex"), squareTexture(kCoatSize, ice)},
            {nativeDataPath("model\\ice_NM-01", "tex"), squareTexture(kCoatSize, flatNormal)},
            {nativeDataPath("model\\ice_MM-01", "tex"), squareTexture(kCoatSize, maskRamp)},
            {nativeDataPath("model\\carbon_CMM-01", "tex"), squareTexture(kCoatSize, carbon)},
            {nativeDataPath("model\\carbon_NM-01", "tex"), squareTexture(kCoatSize, flatNormal)},
            {nativeDataPath("model\\carbon_MM-01", "tex"), squareTexture(kCoatSize, maskRamp)}};
}

namespace {

/// The message set of `texts`, each as the glyphs of its characters; with `hasCharacters` the character
/// table's glyph messages first, whose numbers no text takes.
std::vector<u8> messageSet(const std::map<s32, std::string>& texts, bool hasCharacters) {
    cMessageWriter writer(128, 8, 8, 1);
    const s32 lastText = texts.empty() ? 0 : texts.rbegin()->first;
    const s32 last = hasCharacters ? std::max(kLastCharacterMessage, lastText) : lastText;
    for (s32 number = 0; number <= last; ++number) {
        writer.beginMessage();
        bool isCharacter = false;
        for (u32 byte = 32; hasCharacters && byte < 128; ++byte) {
            if (cMessageSet::charMessage(u8(byte)) == number) {
                writer.glyph(u16(byte - 32), 118, true);
                isCharacter = true;
            }
        }
        const auto text = texts.find(number);
        if (isCharacter || text == texts.end())
            continue;
        for (char c : text->second) {
            if (u8(c) >= 32 && u8(c) < 128)
                writer.glyph(u16(u8(c) - 32), 118, true);
        }
    }
    return writer.bytes();
}

}  // namespace

std::vector<u8> englishMessages() { return englishMessages(screenTexts()); }

std::vector<u8> englishMessages(const std::map<s32, std::string>& texts) { return messageSet(texts, true); }

std::vector<u8> textMessages(const std::map<s32, std::string>& texts) { return messageSet(texts, false); }

std::vector<u8> thermalRamp() {
    static constexpr f32 kStops[5][3] = {{0, 0, 0}, {0, 0, 255}, {255, 0, 0}, {255, 255, 0}, {255, 255, 255}};
    std::vector<u8> texels(kRampWidth * 4);
    for (u32 i = 0; i < kRampWidth; ++i) {
        const f32 t = f32(i) / f32(kRampWidth - 1) * 4.0f;
        const u32 stop = i + 1 == kRampWidth ? 3 : u32(t);
        const f32 f = t - f32(stop);
        for (u32 c = 0; c < 3; ++c) {
            const f32 value = kStops[stop][c] + (kStops[stop + 1][c] - kStops[stop][c]) * f;
            texels[i * 4 + 2 - c] = u8(value + 0.5f);  // R, G, B into B, G, R order
        }
        texels[i * 4 + 3] = 0xFF;
    }
    return texels;
}

// Every file the game's data tool writes for `flavour`: the thermal filter's shader package first (built
// from the renderer's own sources), then the shared textures, targets, font, messages and fades, then each
// family's files in turn. False with `error` set when the shader package does not build.
bool gameDataFiles(DataFlavour flavour, const std::string& gameShaders, const std::string& engineShaders,
                   std::vector<DataFile>& files, std::string& error) {
    files.clear();
    if (flavour == DataFlavour::Dx10) {
        ShaderPackageBuilder builder(gameShaders, {engineShaders});
        builder.addParameter("CvSamplerThermoMap", sShader::TypeSampler, 1);
        builder.addParameter("CvSamplerThermoSrcMap", sShader::TypeSampler, 1);
        const PackageSpec package = thermoPackage();
        DataFile& shader = files.emplace_back(DataFile{nativeDataPath(package.mPath, "bfx"), {}});
        if (!builder.build(package, shader.mBytes)) {
            error = builder.error();
            return false;
        }
    } else {
        ShaderPackageBuilderDx9 builder(gameShaders + "/dx9");
        const PackageSpec package = thermoPackageDx9();
        DataFile& shader = files.emplace_back(DataFile{nativeDataPath(package.mPath, "bfx"), {}});
        if (!builder.build(package, shader.mBytes)) {
            error = builder.error();
            return false;
        }
    }
    cTextureWriter ramp(rTexture::Kind2D, kTextureA8R8G8B8, kRampWidth, 1, 1, 1);
    const std::vector<u8> texels = thermalRamp();
    ramp.setLevel(0, 0, texels.data(), u32(texels.size()));
    files.insert(files.end(), {{nativeDataPath("system\\filter\\thermo", "tex"), ramp.bytes()},
                               {nativeDataPath("system\\filter\\CvTempTexture00", "rtex"), screenTarget()},
                               {nativeDataPath("movie\\fullscreen", "rtex"), screenTarget()},
                               {nativeDataPath("message\\font_tex\\font_eng_BM", "tex"), messageFont()},
                               {nativeDataPath("message\\mes_usa\\msg_eng_00", "msg"), englishMessages()},
                               {nativeDataPath("etc\\fade\\fade_in", "sdl"), fadeTimeline()},
                               {nativeDataPath("etc\\fade\\fade_out", "sdl"), fadeTimeline()}});
    for (DataFile& file : coatingTextures())
        files.push_back(std::move(file));
    for (DataFile& file : screenDataFiles())
        files.push_back(std::move(file));
    for (DataFile& file : soldierSoundFiles())
        files.push_back(std::move(file));
    for (DataFile& file : soldierFiles(flavour))
        files.push_back(std::move(file));
    for (DataFile& file : weaponFiles(flavour))
        files.push_back(std::move(file));
    for (DataFile& file : enemySoldierFiles(flavour))
        files.push_back(std::move(file));
    for (DataFile& file : clawedCreatureFiles(flavour))
        files.push_back(std::move(file));
    for (DataFile& file : lightMechFiles(flavour))
        files.push_back(std::move(file));
    for (DataFile& file : flierFiles(flavour))
        files.push_back(std::move(file));
    for (DataFile& file : stageFiles(flavour))
        files.push_back(std::move(file));
    for (DataFile& file : trialStageFiles(flavour))
        files.push_back(std::move(file));
    for (DataFile& file : arenaFiles(flavour))
        files.push_back(std::move(file));
    for (DataFile& file : onlineSoldierFiles(flavour))
        files.push_back(std::move(file));
    for (DataFile& file : onlineWeaponFiles(flavour))
        files.push_back(std::move(file));
    for (DataFile& file : quayPropFiles(flavour))
        files.push_back(std::move(file));
    return true;
}
