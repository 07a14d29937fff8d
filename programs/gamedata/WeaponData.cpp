#include "WeaponData.h"

#include "GameFiles.h"
#include "MotionBuilder.h"
#include "cTextureWriter.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHit.h"
#include "rObjAdj.h"
#include "rTexture.h"

#include <algorithm>
#include <iterator>

namespace {

// The sets of the weapons' chains: the machine gun's own, the debris it drops, the weapons' common set,
// its bullet (shell group 0), its bolt (shell group 0) and its tracer; the anchor's own.
constexpr u32 kWeaponEffects[] = {
    0x00000001, 0x0200003E, 0x05000198, 0x02000042,                          // machine gun
    0x050000FF,                                                              // debris glow
    0x00000012,                                                              // every weapon
    0x0B000004, 0x03000019, 0x040000CD, 0x040000CE, 0x040000CF, 0x040000D0,  // bullet
    0x040000F2, 0x03000044, 0x0400014E, 0x0400014F,                          //
    0x0300001B, 0x040000E1, 0x0B00001A, 0x0400010F,                          // bolt
    0x0600006E,                                                              // tracer
    0x040000CC,                                                              // anchor
    0x050000F6, 0x050000F7, 0x050000F8, 0x050000F9, 0x050000FA, 0x050000FB,  // the energy the fallen leave:
    0x050000FC, 0x050000FD, 0x05000090, 0x05000091, 0x05000092, 0x05000086,  // its glows, merges, fades and
    0x0500013C, 0x0500008B,                                                  // collections
};

// The grenade's shells: the stick grenade's, the heavy one's, the disc's, the plasma grenade's, the mine's,
// the shells' common set and the burst on water.
constexpr u32 kGrenadeEffects[] = {
    0x0600005F, 0x06000060, 0x06000061, 0x06000062, 0x06000065, 0x06000066, 0x02000008,
    0x0200000C, 0x06000063, 0x06000064, 0x06000067, 0x06000068, 0x040000DB, 0x040000DC,
    0x040000DD, 0x040000DE, 0x0400012A, 0x03000021, 0x040000E4, 0x03000016, 0x03000022,
    0x04000125, 0x04000129, 0x040000B9, 0x040000D9, 0x040000DA, 0x03000013, 0x040000D7,
    0x040000D8, 0x03000012, 0x04000123, 0x04000124, 0x0B000020,
};

constexpr u32 kBankRate = 48000;

struct WeaponBank {
    const char* mpName;
    f32 mHz;
};

constexpr WeaponBank kWeaponBanks[] = {
    {"WP\\WP_0100\\WP_0100", 220.0f},  // the machine gun's shots
    {"WP\\WP_0300\\WP_0300", 330.0f},  // its second bank
    {"WP\\WP_0000\\WP_0000", 520.0f},  // the anchor
    {"WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 880.0f},
    {"SH\\SH_0403\\SH_0403", 150.0f},  // the bolt
    // The grenade's throws and its shells' flights, landings, bodies and bursts.
    {"WP\\WP_0801\\WP_0801", 240.0f},
    {"WP\\WP_0808\\WP_0808", 250.0f},
    {"WP\\WP_080B\\WP_080B", 260.0f},
    {"WP\\WP_0814\\WP_0814", 270.0f},
    {"WP\\WP_0816\\WP_0816", 280.0f},
    {"SH\\SH_0108\\SH_0108", 160.0f},
    {"SH\\SH_0808\\SH_0808", 170.0f},
    {"SH\\SH_0B08\\SH_0B08", 180.0f},
    {"SH\\SH_AE00\\SH_AE00", 120.0f},
    {"MT\\MT_HAVOK_WP_0814\\MT_HAVOK_WP_0814", 300.0f},
    {"MT\\MT_HAVOK_WP_0816\\MT_HAVOK_WP_0816", 310.0f},
    {"MT\\MT_HAVOK_WP_0808\\MT_HAVOK_WP_0808", 320.0f},
    {"MT\\MT_HAVOK_WP_080B\\MT_HAVOK_WP_080B", 330.0f},
};

constexpr u32 kGunMetal = 0x2E3034, kGunLight = 0x5C6066, kRope = 0x9A8A60, kClaw = 0x707880;
constexpr u32 kEnergyAmber = 0xF0A020;  // the energy a fallen enemy leaves
constexpr u32 kGrenadeOlive = 0x4A5A30, kPlasmaBlue = 0x40A0E0, kMineGrey = 0x50565C;
constexpr u32 kMineTextureSide = 4;

/// The machine gun: the grip at joint 0, the muzzle joint 1 and the ejection port 2, the barrel along -y so
/// that it points where the holding forearm points.
figure_file::FigureDesc machineGun() {
    figure_file::FigureDesc d;
    d.mJoints = {{0xFF, {0, 0, 0}}, {0, {0, -62, 3}}, {0, {3, -14, 4}}};
    d.mBoxes = {{0, {0, -16, 3}, {2.5f, 22, 4}, kGunMetal},
                {0, {0, 0, -2}, {2, 5, 2.5f}, kGunLight},
                {0, {0, 10, 2}, {2, 8, 3}, kGunLight},
                {0, {0, -48, 3}, {1.2f, 13, 1.2f}, kGunMetal},
                {0, {0, -22, -5}, {2, 4, 5}, kGunMetal}};
    return d;
}

/// The anchor: sixteen rope points, each a short segment, with the hook on the last and its four claws.
figure_file::FigureDesc anchor() {
    constexpr u32 kPoints = 16;
    constexpr f32 kSpacing = 4.0f;
    figure_file::FigureDesc d;
    for (u32 i = 0; i < kPoints; ++i) {
        d.mJoints.push_back({u8(i ? i - 1 : 0xFF), {0, 0, kSpacing * f32(i)}});
        d.mBoxes.push_back({u8(i), {0, 0, kSpacing * f32(i)}, {0.6f, 0.6f, kSpacing * 0.5f}, kRope});
    }
    const f32 hook = kSpacing * f32(kPoints - 1);
    d.mBoxes.push_back({u8(kPoints - 1), {0, 0, hook + 2}, {2, 2, 3}, kClaw});
    const ZeVector3 claws[4] = {{0, 3, 0}, {3, 0, 0}, {0, -3, 0}, {-3, 0, 0}};
    for (u32 c = 0; c < 4; ++c) {
        const ZeVector3 at = ZeVector3(0, 0, hook + 4) + claws[c];
        d.mJoints.push_back({u8(kPoints - 1), at});
        d.mBoxes.push_back({u8(kPoints + c), at + claws[c] * 0.5f + ZeVector3(0, 0, 2), {1, 1, 2.5f}, kClaw});
    }
    return d;
}

/// The stick grenade: its handle and its head along +z from the grip at joint 0.
figure_file::FigureDesc stickGrenade() {
    figure_file::FigureDesc d;
    d.mJoints = {{0xFF, {0, 0, 0}}};
    d.mBoxes = {{0, {0, 0, 4}, {0.8f, 0.8f, 4}, kGunLight}, {0, {0, 0, 10}, {2, 2, 3}, kGrenadeOlive}};
    return d;
}

/// A mine's texture: `kMineTextureSide` squared texels of one colour (A8R8G8B8).
std::vector<u8> mineTexture(u32 colour) {
    std::vector<u8> texels(kMineTextureSide * kMineTextureSide * 4);
    for (u32 i = 0; i < kMineTextureSide * kMineTextureSide; ++i) {
        for (u32 c = 0; c < 4; ++c)
            texels[i * 4 + c] = u8((0xFF000000u | colour) >> (8 * c));
    }
    cTextureWriter writer(rTexture::Kind2D, 21, kMineTextureSide, kMineTextureSide, 1, 1);
    writer.setLevel(0, 0, texels.data(), u32(texels.size()));
    return writer.bytes();
}

/// The grenade's kinds' shells and the mine's four textures, its motion bank of still clips, its push-apart
/// data and the link collision bodies of the heavy, disc and plasma shells.
std::vector<DataFile> grenadeFiles(DataFlavour flavour) {
    std::vector<DataFile> files = {
        figureFile(flavour, "model\\sh\\sh01\\sh01", stickGrenade()),
        figureFile(flavour, "model\\sh\\sh14\\sh14", weaponPiece({2.5f, 2.5f, 3.5f}, kGunMetal)),
        figureFile(flavour, "model\\sh\\sh16\\sh16", weaponPiece({4, 0.8f, 4}, kGunLight)),
        figureFile(flavour, "model\\sh\\sh08\\sh08", weaponPiece({2.5f, 2.5f, 2.5f}, kPlasmaBlue)),
        figureFile(flavour, "model\\sh\\sh0B\\sh0B", weaponPiece({4, 1.5f, 4}, kMineGrey)),
        {nativeDataPath("motion\\sh\\sh0B\\sh0B", "lmt"),
         [] {
             const std::string bank = motion_file::buildLmt(std::vector<motion_file::EntryDesc>(4));
             return std::vector<u8>(bank.begin(), bank.end());
         }()},
        {nativeDataPath("collision\\sh\\sh0b\\sh0b", "oba"), capsuleTree<rObjAdj>({{0, 0, 5}})},
    };
    const char variants[] = {'A', 'B', 'C', 'D'};
    const u32 variantColours[] = {0x50565C, 0x5C5040, 0x405C48, 0x484C64};
    for (u32 i = 0; i < 4; ++i)
        files.push_back({nativeDataPath(std::string("model\\sh\\sh0b\\sh0b_BM-01_") + variants[i], "tex"),
                         mineTexture(variantColours[i])});
    for (const char* body : {"ShMod01_Heavy", "ShMod01_Disc", "ShMod01_Plasma"})
        files.push_back({nativeDataPath(std::string("tool\\Havok\\LinkCollision\\") + body,
                                        rHavokLinkCollisionLayout::kForm.mpExtension),
                         boxLinkLayout({4, 4, 4})});
    return files;
}

}  // namespace

figure_file::FigureDesc weaponPiece(const ZeVector3& half, u32 colour) {
    figure_file::FigureDesc d;
    d.mJoints = {{0xFF, {0, 0, 0}}};
    d.mBoxes = {{0, {0, 0, 0}, half, colour}};
    return d;
}

std::vector<u32> weaponEffectIds() {
    std::vector<u32> ids(std::begin(kWeaponEffects), std::end(kWeaponEffects));
    ids.insert(ids.end(), std::begin(kGrenadeEffects), std::end(kGrenadeEffects));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<DataFile> weaponFiles(DataFlavour flavour) {
    std::vector<DataFile> files = {
        figureFile(flavour, "model\\wp\\wp01\\wp01", machineGun()),
        figureFile(flavour, "model\\wp\\wp00\\wp00", anchor()),
        figureFile(flavour, "model\\om\\om8201\\om8201", weaponPiece({0.6f, 0.6f, 1.6f}, 0xB89040)),
        figureFile(flavour, "model\\om\\om8206\\om8206", weaponPiece({1.5f, 5, 3}, kGunMetal)),
        figureFile(flavour, "model\\om\\om8202\\om8202", weaponPiece({2, 2, 4}, kGunLight)),
        figureFile(flavour, "model\\sh\\sh17\\sh17", weaponPiece({0.5f, 0.5f, 6}, 0xFFD060)),
        figureFile(flavour, "model\\om\\om7000\\om7000", weaponPiece({4, 4, 4}, kEnergyAmber)),
        {nativeDataPath("collision\\wp\\wp01\\wp01", "hit"), capsuleTree<rHit>({{0, 1, 6}})},
    };
    for (const WeaponBank& bank : kWeaponBanks) {
        for (DataFile& file : toneBankFiles(bank.mpName, bank.mHz, kBankRate / 16))
            files.push_back(std::move(file));
    }
    for (DataFile& file : grenadeFiles(flavour))
        files.push_back(std::move(file));
    for (u32 id : weaponEffectIds()) {
        DataFile file = effectArchiveFile(id);
        if (!file.mPath.empty())
            files.push_back(std::move(file));
    }
    return files;
}
