/*
 * Builds a family of human characters out of data: each model is a constant record of files,
 * motions, effects and texture sets, and one shared base class reads that record through `mData`.
 * The static request and the bind use the same record, so what is requested matches what is bound
 * into `mpBaseTex`. After binding, the material code picks textures by colour variant, and the
 * action and effect hooks take their motions and effect numbers from the record. Two records are
 * also recognised by address, since those models own a separate part with its own resources, which
 * is held at bind and given back at release.
 */
#include "uHm60.h"

#include "HumanFiles.h"
#include "ZeProperty.h"
#include "cResMan.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sNetRuleMediator.h"
#include "sShaderNames.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOmRgParts.h"

namespace {

// Set in `mSynchroFlag` when the appear effect has been requested; the shock hook sets its own bit
// in the same word, so the two must stay distinct.
constexpr u32 kHm60SynchroAppear = 1u << 0;
constexpr u32 kMotionMark = 0xF0000000;  // attribute bits 28 to 31
// The joint whose matrix places the dropped part and whose world position places the sound.
constexpr u32 kPartJoint = 10;
constexpr u32 kPartSound = 12;
constexpr u32 kDroppedPart = 4;

constexpr const char* kMotion00 = cHumanFiles::kHm00Motion;
constexpr const char* kMotion01 = cHumanFiles::kHm01Motion;
constexpr const char* kMotion70 = "motion\\hm\\hm70\\hm70_motion";
constexpr const char* kMotion02 = "motion\\hm\\hm02\\hm02_motion";

// A texture set is four consecutive entries, one per colour variant, because the slot is worked
// out as set * 4 + `mKind`. `HM_SAME` repeats one path so that a model without colour variants
// keeps the same layout and needs no special case.
#define HM_FOUR(path) path "A", path "B", path "C", path "D"
#define HM_SAME(path) path, path, path, path
constexpr const char* kTex61[] = {HM_FOUR("model\\hm\\hm61\\hm61-01_BM_")};
constexpr const char* kTex62[] = {HM_FOUR("model\\hm\\hm62\\hm62-00_BM_")};
constexpr const char* kTex63[] = {HM_FOUR("model\\hm\\hm63\\hm63-00_BM_")};
// One colour set in slots 0 to 3, then two normal maps in slots 4 and 5. `getNormalSlot` has these
// two positions fixed in code, so the order here must not change.
constexpr const char* kTex64[] = {HM_FOUR("model\\hm\\hm64\\hm64-00_BM_"), "model\\hm\\hm64\\hm64-00_NM",
                                  "model\\hm\\hm64\\hm64-00_NM_A"};
constexpr const char* kTex65[] = {HM_FOUR("model\\hm\\hm65\\hm65-00_BM_"), "model\\hm\\hm65\\hm65-01_BM_A",
                                  "model\\hm\\hm65\\hm65-01_BM_B", "model\\hm\\hm65\\hm65-01_BM_C",
                                  "model\\hm\\hm65\\hm65-01_BM_B"};
constexpr const char* kTex66[] = {HM_SAME("model\\hm\\hm74\\hm74_BM-03")};
constexpr const char* kTex67[] = {HM_SAME("model\\hm\\hmff\\hm06-01_BM")};
constexpr const char* kTex68[] = {HM_SAME("model\\hm\\fk00\\fk01_BM-03")};
constexpr const char* kTex69[] = {HM_SAME("model\\hm\\fk01\\mega_BM-04")};
constexpr const char* kTex6A[] = {HM_SAME("model\\hm\\hmfe\\hm01-01_BM")};
// Three sets, starting at slots 0, 4 and 8. The set numbers in the model's part list count these
// groups, not single entries.
constexpr const char* kTex70[] = {HM_FOUR("model\\hm\\hm70\\hm70_BM-00_"),
                                  HM_FOUR("model\\hm\\hm70\\hm70_BM-01_"),
                                  HM_FOUR("model\\hm\\hm70\\hm70_BM-02_")};
constexpr const char* kTex71[] = {HM_FOUR("model\\hm\\hm71\\hm71_BM-01_"),
                                  HM_FOUR("model\\hm\\hm71\\hm71_BM-02_")};
constexpr const char* kTex72[] = {HM_FOUR("model\\hm\\hm72\\hm72_BM-01_"),
                                  HM_FOUR("model\\hm\\hm72\\hm72_BM-02_")};
constexpr const char* kTex73[] = {HM_FOUR("model\\hm\\hm73\\hm73_BM-00_"),
                                  HM_FOUR("model\\hm\\hm73\\hm73_BM-01_"),
                                  HM_FOUR("model\\hm\\hm73\\hm73_BM-02_")};
#undef HM_FOUR
#undef HM_SAME

// Effect numbers that go into each model's file record. They repeat the ones used by the model's
// class record: 0xFB here is the shock effect 251 of `uHm61`, followed by its five appear effects
// and its periodic one. A number changed in one place has to be changed in the other.
constexpr u32 kFx61[] = {0xFB, 0x0600007F, 0x06000080, 0x06000081, 0x06000082, 0x0600008C, 0x060000CD};
// The last entry is the wade effect that `getWadeEffectId` returns for this model; the next table
// ends with its own in the same way.
constexpr u32 kFx62[] = {0xFD,       0x06000077, 0x06000078, 0x06000079,
                         0x0600007A, 0x0600008D, 0x060000CE, 0x050001AC};
constexpr u32 kFx63[] = {0xFE,       0x06000083, 0x06000084, 0x06000085,
                         0x06000086, 0x0600008E, 0x060000CF, 0x050001AD};
constexpr u32 kFx64[] = {0xFF, 0x060000C1, 0x060000C2, 0x060000C3, 0x060000C4, 0x060000C5, 0x060000D0};
constexpr u32 kFx65[] = {0xFB, 0x06000087, 0x06000088, 0x06000089, 0x0600008A, 0x0600008F, 0x060000D1};
constexpr u32 kFxFC[] = {0xFC};
constexpr u32 kFx70[] = {0xFA, 0x060000D4, 0x060000D5, 0x060000D6, 0x060000D7, 0x060000D8, 0x060000D9};
constexpr u32 kFx71[] = {0xFA, 0x060000DA, 0x060000DB, 0x060000DC, 0x060000DD, 0x060000DE, 0x060000DF};
constexpr u32 kFx72[] = {0xFA, 0x060000E0, 0x060000E1, 0x060000E2, 0x060000E3, 0x060000E4, 0x060000E5};
constexpr u32 kFx73[] = {0xFA, 0x060000E6, 0x060000E7, 0x060000E8, 0x060000E9, 0x060000EA, 0x060000EB};

// `T` and `E` are deduced from the array references, so the stored counts cannot drift from the
// tables. The record keeps pointers to those tables, which therefore need static storage. For the
// texture tables above, `footSlot` equals the texture count and `others` is one more: `uHm70` has
// 12 textures and passes 12 and 13. `motion7` may be null for a model with a single motion set.
template <u32 T, u32 E>
constexpr cHmFiles files(const char* model, const char* motion0, const char* motion7, u32 others, u8 footSlot,
                         u8 footTable, const char* bank, const char* foot, const u32 (&effects)[E],
                         const char* const (&textures)[T], bool cloth = false) {
    return {model,
            {motion0, motion7},
            {0, 7},
            uHuman::kCollision,
            uHuman::kCollision,
            bank,
            foot,
            footSlot,
            footTable,
            effects,
            E,
            others,
            textures,
            T,
            nullptr,
            0,
            cloth};
}

// Marks a part without a texture set; `getAlbedoSlot` turns any negative set into `kNoSlot`, and
// the part keeps what the base class bound.
constexpr s8 N = -1;
#define HM_PARTS(...)                                                                                        \
    { __VA_ARGS__ }

}  // namespace

// clang-format off
const cHmOnlineClass uHm60::kData = {
    files(cHumanFiles::kHm60Model, kMotion00, kMotion01, 5, 4, 4, cHumanFiles::kHm60Bank,
          cHumanFiles::kHm60FootBank, cHumanFiles::kHm60Effects, cHumanFiles::kHm60Textures),
    cHmResources::kJoints2021, {2279, 2283, 2278, 2275}, {0, 2052, 0, 0},
    {0x06000090, 0x06000091, 0x06000092, 0x06000093, 0x060000CB}, 0x060000CC, 250,
    HM_PARTS(N, N, 0, N, N, N, N, N, N, N, N, N, N, N, N, N), N, false, -1, 4, nullptr};
// Only part 2 has a set here. With `mKind` 2 its slot is 0 * 4 + 2 = 2, the texture ending in
// "_C".
const cHmOnlineClass uHm61::kData = {
    files("model\\hm\\hm61\\hm61", kMotion00, kMotion01, 5, 4, 5, "HM\\HM_6100\\HM_6100",
          "MT_FOOT\\MT_FOOT_HM61\\MT_FOOT_HM61", kFx61, kTex61),
    cHmResources::kJoints2021, {2289, 2277, 2280, 2275}, {0, 0, 0, 0},
    {0x0600007F, 0x06000080, 0x06000081, 0x06000082, 0x0600008C}, 0x060000CD, 251,
    HM_PARTS(N, N, 0, N, N, N, N, N, N, N, N, N, N, N, N, N), N, false, -1, 4, nullptr};
// The bank name at the end is what makes `onDieHitAngleHook` drop a part. The zero before the
// shock effect 253 means there is no periodic effect.
const cHmOnlineClass uHm62::kData = {
    files("model\\hm\\hm62\\hm62", kMotion00, kMotion01, 5, 4, 4, "HM\\HM_6100\\HM_6100",
          "MT_FOOT\\MT_FOOT_HM60\\MT_FOOT_HM60", kFx62, kTex62),
    cHmResources::kJoints2021, {2279, 2285, 2281, 2272}, {0, 0, 0, 0},
    {0x06000077, 0x06000078, 0x06000079, 0x0600007A, 0x0600008D}, 0, 253,
    HM_PARTS(N, N, N, 0, N, N, N, N, N, N, N, N, N, N, N, N), N, false, -1, 4, "OM\\OM_8213\\OM_8213"};
const cHmOnlineClass uHm63::kData = {
    files("model\\hm\\hm63\\hm63", kMotion00, kMotion01, 5, 4, 5, "HM\\HM_6000\\HM_6000",
          "MT_FOOT\\MT_FOOT_HM61\\MT_FOOT_HM61", kFx63, kTex63, true),
    cHmResources::kJoints2021, {2289, 2291, 2290, 2275}, {0, 0, 0, 0},
    {0x06000083, 0x06000084, 0x06000085, 0x06000086, 0x0600008E}, 0, 254,
    HM_PARTS(N, N, N, 0, N, N, N, N, N, N, N, N, N, N, N, N), N, false, -1, 4, "OM\\OM_8217\\OM_8217"};
// The one record here that turns normal maps on, which relies on the two extra entries of
// `kTex64`.
const cHmOnlineClass uHm64::kData = {
    files("model\\hm\\hm64\\hm64", kMotion00, kMotion01, 7, 6, 4, "HM\\HM_6000\\HM_6000",
          "MT_FOOT\\MT_FOOT_HM60\\MT_FOOT_HM60", kFx64, kTex64),
    cHmResources::kJoints2021, {2279, 2282, 2286, 2272}, {0, 0, 0, 0},
    {0x060000C1, 0x060000C2, 0x060000C3, 0x060000C4, 0x060000C5}, 0, 255,
    HM_PARTS(N, N, N, 0, N, N, N, N, N, N, N, N, N, N, N, N), N, true, -1, 4, nullptr};
const cHmOnlineClass uHm65::kData = {
    files("model\\hm\\hm65\\hm65", kMotion00, kMotion01, 9, 8, 6, "HM\\HM_6200\\HM_6200",
          "MT_FOOT\\MT_FOOT_HM62\\MT_FOOT_HM62", kFx65, kTex65),
    cHmResources::kJoints2021, {2289, 2292, 2287, 2275}, {0, 0, 0, 0},
    {0x06000087, 0x06000088, 0x06000089, 0x0600008A, 0x0600008F}, 0, 251,
    HM_PARTS(0, 1, N, N, N, N, N, N, N, N, N, N, N, N, N, N), N, false, -1, 8, nullptr};
// No part has a set, so `applyMaterial` replaces nothing for this model. The appear effects are
// all zero, so `onAppearHook` does nothing either. The marked motion 120 is also the fourth
// one-shot motion.
const cHmOnlineClass uHm66::kData = {
    files("model\\hm\\hm74\\hm74", kMotion00, kMotion01, 5, 4, 8, "HM\\HM_6800\\HM_6800",
          "MT_FOOT\\MT_FOOT_HM68\\MT_FOOT_HM68", kFxFC, kTex66),
    cHmResources::kJoints2021, {2286, 2282, 2281, 120}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, 252,
    HM_PARTS(N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N), N, false, 120, 4, nullptr};
// No numbered part has a set, but the separate entry for part 255 is set 0, so that part alone can
// take the colour textures.
const cHmOnlineClass uHm67::kData = {
    files("model\\hm\\hmff\\hmff", kMotion00, nullptr, 5, 4, 6, "HM\\HM_6200\\HM_6200",
          "MT_FOOT\\MT_FOOT_HM62\\MT_FOOT_HM62", kFxFC, kTex67),
    cHmResources::kJoints2021, {135, 2290, 2288, 2277}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, 252,
    HM_PARTS(N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N), 0, false, 135, 4, nullptr};
const cHmOnlineClass uHm68::kData = {
    files("model\\hm\\fk00\\fk00", kMotion00, nullptr, 5, 4, 8, "HM\\HM_6800\\HM_6800",
          "MT_FOOT\\MT_FOOT_HM68\\MT_FOOT_HM68", kFxFC, kTex68),
    cHmResources::kJoints2028, {2286, 2282, 2281, 120}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, 252,
    HM_PARTS(N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N), 0, false, 120, 4, nullptr};
// The first two one-shot motions bring their own flags, 5 and 2052; the zeros leave the other two
// on `kPlayOnce`.
const cHmOnlineClass uHm69::kData = {
    files("model\\hm\\fk01\\fk01", kMotion00, nullptr, 5, 4, 7, "HM\\HM_6600\\HM_6600",
          "MT_FOOT\\MT_FOOT_HM66\\MT_FOOT_HM66", kFxFC, kTex69),
    cHmResources::kJoints2028, {211, 2283, 2281, 2285}, {5, 2052, 0, 0}, {0, 0, 0, 0, 0}, 0, 252,
    HM_PARTS(N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N), 0, false, 211, 4, nullptr};
const cHmOnlineClass uHm6A::kData = {
    files("model\\hm\\hmfe\\hmfe", kMotion00, nullptr, 5, 4, 4, "HM\\HM_6000\\HM_6000",
          "MT_FOOT\\MT_FOOT_HM60\\MT_FOOT_HM60", kFxFC, kTex6A),
    cHmResources::kJoints2021, {2283, 2282, 2290, 2291}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, 252,
    HM_PARTS(N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N), 0, false, -1, 4, nullptr};
// Ten parts share three sets. Part 6 uses set 1, so with `mKind` 2 it takes slot 1 * 4 + 2 = 6,
// "hm70_BM-01_C".
const cHmOnlineClass uHm70::kData = {
    files("model\\hm\\Hm70\\Hm70", kMotion70, kMotion02, 13, 12, 9, "HM\\HM_7000\\HM_7000",
          "MT_FOOT\\MT_FOOT_HM70\\MT_FOOT_HM70", kFx70, kTex70),
    cHmResources::kJoints2021, {2256, 2259, 2258, 2257}, {0, 0, 0, 0},
    {0x060000D4, 0x060000D5, 0x060000D6, 0x060000D7, 0x060000D8}, 0x060000D9, 250,
    HM_PARTS(0, 0, 2, 2, 0, 0, 1, 1, 0, 0, N, N, N, N, N, N), N, false, -1, 4, nullptr};
const cHmOnlineClass uHm71::kData = {
    files("model\\hm\\Hm71\\Hm71", kMotion70, kMotion02, 9, 8, 10, "HM\\HM_7100\\HM_7100",
          "MT_FOOT\\MT_FOOT_HM71\\MT_FOOT_HM71", kFx71, kTex71),
    cHmResources::kJoints2021, {2289, 2261, 2260, 2275}, {0, 0, 0, 0},
    {0x060000DA, 0x060000DB, 0x060000DC, 0x060000DD, 0x060000DE}, 0x060000DF, 250,
    HM_PARTS(N, N, 0, 0, 0, 0, N, N, 1, 1, 1, 1, N, N, N, N), N, false, -1, 4, nullptr};
const cHmOnlineClass uHm72::kData = {
    files("model\\hm\\Hm72\\Hm72", kMotion00, kMotion01, 9, 8, 11, "HM\\HM_7200\\HM_7200",
          "MT_FOOT\\MT_FOOT_HM72\\MT_FOOT_HM72", kFx72, kTex72),
    cHmResources::kJoints2021, {2289, 2262, 2263, 2264}, {0, 0, 0, 0},
    {0x060000E0, 0x060000E1, 0x060000E2, 0x060000E3, 0x060000E4}, 0x060000E5, 250,
    HM_PARTS(N, 0, 1, N, 0, 1, N, N, N, N, N, N, N, N, N, N), N, false, -1, 4, nullptr};
const cHmOnlineClass uHm73::kData = {
    files("model\\hm\\Hm73\\Hm73", kMotion00, kMotion01, 13, 12, 12, "HM\\HM_7300\\HM_7300",
          "MT_FOOT\\MT_FOOT_HM73\\MT_FOOT_HM73", kFx73, kTex73),
    cHmResources::kJoints2021, {2289, 2267, 2266, 2275}, {0, 0, 0, 0},
    {0x060000E6, 0x060000E7, 0x060000E8, 0x060000E9, 0x060000EA}, 0x060000EB, 250,
    HM_PARTS(0, 0, 1, 1, 2, 2, N, N, N, N, N, N, N, N, N, N), N, false, -1, 4, nullptr};
#undef HM_PARTS
// clang-format on

uHmOnline::uHmOnline(const cHmOnlineClass& data) : mData(data) {
    // Starts on the first colour of each set; a value above 3 turns the replacement textures off.
    mKind = 0;
    cHmResources::construct(*this, cHmResources::kRecordJ, data.mpJoints, cHmResources::EnergyOnline);
}

void uHmOnline::registerProperties(ZePropertyList& list) {
    uHuman::registerProperties(list);
    // The exposed array length comes from the class record's own count, not from the length of the
    // file table.
    list.add(ZeProperty("mpBaseTex", ZeProperty::TypeClassRef, ZeProperty::FlagArray, this, mpBaseTex,
                        mData.mTextureCount));
}

bool uHmOnline::requestOnline(cResMan& set, const cHmOnlineClass& data) {
    if (!cHmResources::request(set, data.mFiles))
        return false;
    // The record's address is the model's identity, so this works only with the static `kData`
    // itself, not with a copy. For these two models the result is that of the part's request, so
    // success means both sets were accepted.
    if (&data == &uHm62::kData)
        return uOmRgParts3c::requestResources();
    if (&data == &uHm63::kData)
        return uOmRgParts3d::requestResources();
    return true;
}

// Binds the character's set; models 62 and 63 also hold the mech part they drop.
bool uHmOnline::bindOnline(cResMan& set) {
    if (!cHmResources::bind(set, *this, mData.mFiles, mpBaseTex))
        return false;
    // The result is kept so that `releaseOnline` gives back the part's resources only if this
    // object took them.
    if (&mData == &uHm62::kData)
        mIsPartsHeld = uOmRgParts3c::requestResources();
    else if (&mData == &uHm63::kData)
        mIsPartsHeld = uOmRgParts3d::requestResources();
    else
        return true;
    return mIsPartsHeld;
}

void uHmOnline::releaseOnline(cResMan& set) {
    // The part is left alone when it was never held or when `kMomentSetReleased` says the set has
    // already gone. `bindOnline` raises `mIsPartsHeld` for two records only, which is why the
    // `else` can stand for model 63. Clearing it afterwards keeps a second call from releasing the
    // part twice.
    if (mIsPartsHeld && !(mMomentFlag & kMomentSetReleased)) {
        if (&mData == &uHm62::kData)
            uOmRgParts3c::releaseResources();
        else
            uOmRgParts3d::releaseResources();
    }
    mIsPartsHeld = false;
    cHmResources::release(set, *this);
}

u32 uHmOnline::getWadeEffectId() const {
    if (&mData == &uHm62::kData)
        return 0x050001AC;
    if (&mData == &uHm63::kData)
        return 0x050001AD;
    return uHuman::getWadeEffectId();
}

void uHmOnline::initRoutine() {
    uHuman::initRoutine();
    // Moves the main routine on by one, after the base class has done its own start-up.
    ++mRno0;
    cHmResources::setFootAdjust(*this, 8.6f);
    // -1 means no marked motion. Where one is given, it is also one of the model's four one-shot
    // motions.
    if (mData.mMarkedMotion >= 0)
        setMotionAttr(0, u32(mData.mMarkedMotion), kMotionMark);
}

// Gives the index into `mpBaseTex` for a part, or `kNoSlot`. Sets hold four colours, so an `mKind`
// above 3 would run into the next set and is refused first. Part 255 lies outside the per-part
// table and has its own field.
u32 uHmOnline::getAlbedoSlot(u32 part) const {
    if (mKind > 3)
        return kNoSlot;
    const s8 set = part < cHmOnlineClass::kMaterialParts ? mData.mPartSet[part]
                   : part == 255                         ? mData.mPart255Set
                                                         : -1;
    return set < 0 ? kNoSlot : u32(set) * 4 + mKind;
}

// Binds the colour variant's albedo and normal textures for the drawn part, where it has them.
void uHmOnline::applyMaterial(cTrans* ctx, cMaterial* material) {
    // The base class binds first; the calls below then replace single samplers, so a part without
    // a slot or a loaded texture keeps the base's choice.
    uHuman::applyMaterial(ctx, material);
    u32 part = kNoSlot;
    // The part number is the material's index in this model, so it has to be searched for by
    // pointer; a material that is not in the list is left as it is.
    for (u32 i = 0; i < getMaterialNum(); ++i) {
        if (getMaterial(i) == material) {
            part = i;
            break;
        }
    }
    if (part == kNoSlot)
        return;
    const auto bind = [&](u32 sampler, u32 slot) {
        // The range check also filters out `kNoSlot`, so the callers can pass a slot on without
        // testing it.
        const auto* texture =
            slot < cHmOnlineClass::kTextureMax ? zeCast<rTexture>(mpBaseTex[slot]) : nullptr;
        if (texture && texture->getTexture())
            ctx->setTexture(sampler, texture->getTexture());
    };
    bind(CvSamplerAlbedoMap, getAlbedoSlot(part));
    bind(CvSamplerNormalMap, getNormalSlot(part));
}

// Only parts that take a colour texture get a normal map. Variant 0 uses slot 5, "hm64-00_NM_A",
// and the other three share slot 4, "hm64-00_NM".
u32 uHmOnline::getNormalSlot(u32 part) const {
    if (!mData.mIsNormalMap || getAlbedoSlot(part) == kNoSlot)
        return kNoSlot;
    return mKind == 0 ? 5 : 4;
}

u32 uHmOnline::getAppearEffect() const {
    const s32 gameRule = sNetRuleMediator::currentGameRule();
    const u32 colour = getUserWork(0);
    // The fifth entry is the neutral one, for free-for-all rules and for a colour number outside 0
    // to 3. The test on `colour` also keeps the index inside the array.
    return isFreeForAllRule(gameRule) || colour > 3 ? mData.mAppear[4] : mData.mAppear[colour];
}

// The player character's four one-shot motions (actions 17 to 20), with their own flags; the rest are the
// human's.
void uHmOnline::modeHandler2() {
    if (mRno2 < 17 || mRno2 > 20) {
        uHuman::modeHandler2();
        return;
    }
    // Cleared on every step of these actions, not just the first, so firing and reloading cannot
    // stay flagged while the motion runs.
    mStatus &= ~(kStatusFiring | kStatusReloading);
    // Action 17 gives index 0 and action 20 gives 3, which the range test above guarantees.
    const u32 index = mRno2 - 17u;
    // The first step marks the character busy, stops its movement and starts the motion. It
    // returns before the end test, so that test is first made on the following step.
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mRno3 = 1;
        mSpd = ZeVector3();
        // Zero in the record means the default. For `uHm69`, action 17 plays motion 211 with flags
        // 5, while action 19 plays 2281 with `kPlayOnce`.
        const u32 flags = mData.mOneShotFlags[index] ? mData.mOneShotFlags[index] : kPlayOnce;
        startMotion(mData.mOneShot[index], kBlend, 0.0f, mBaseMotSpd, flags);
        return;
    }
    // Only the busy state ends here; the action number is left for other code to change.
    if (isLayerEnded(0))
        mStatus &= ~kStatusBusy;
}

void uHmOnline::onShock() {
    uHuman::onShock();
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(mData.mShock, nullptr, nullptr, this, 0, 0x80000000, 0, kEffectGroup);
    // Raised even when there is no effect manager, so the flag tells of the shock itself and not
    // of a started effect.
    mSynchroFlag |= kSynchroShock;
}

void uHmOnline::onAppearHook() {
    const u32 effect = getAppearEffect();
    // A model without an appear effect leaves before the flag below is set, so nothing is
    // signalled for it.
    if (!effect)
        return;
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind6(effect, nullptr, nullptr, this, 0, 1, 0, 0, kEffectGroup);
    mSynchroFlag |= kHm60SynchroAppear;
}

void uHmOnline::onPeriodicHook() {
    // Zero means that the model has no periodic effect, as with `uHm62` to `uHm6A`.
    if (!mData.mPeriodic)
        return;
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind6(mData.mPeriodic, nullptr, nullptr, this, 0, 0, 0, 0, kEffectGroup);
}

// Models with a part bank drop their mech part at death, with its sound.
void uHmOnline::onDieHitAngleHook() {
    if (!mData.mpPartBank)
        return;
    ZeMatrix matrix;
    getJointMatrix(matrix, kPartJoint);
    // The part is spawned with the joint's current matrix, then the character's own copy is
    // hidden, so it does not show twice.
    uOmRgParts::spawnFromCharacter(this, 0, 0, matrix);
    setPartsDisp(kDroppedPart, false);
    // The sound needs the joint's world position; without the joint the part still drops, but
    // silently.
    if (!getJoint(kPartJoint))
        return;
    ZeVector3 position;
    getJointWorldPos(position, kPartJoint);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(mData.mpPartBank, kPartSound, this, position, this, 0);
}

// Each class gets its own static `sResMan`, so models are requested and released independently of
// each other. The release sits in the derived destructor because only there is the class's own set
// named, and it runs while the base members it reads still exist. A new model needs its `kData`
// record and a line in the list below.
#define HM_ONLINE_MEMBERS(Name)                                                                              \
    cResMan Name::sResMan;                                                                                   \
    Name::Name() : uHmOnline(kData) { mpResMan = &sResMan; }                                                 \
    Name::~Name() { releaseOnline(sResMan); }                                                                \
    bool Name::requestResources() { return requestOnline(sResMan, kData); }                                  \
    bool Name::bindResources() { return bindOnline(sResMan); }

HM_ONLINE_MEMBERS(uHm60)
HM_ONLINE_MEMBERS(uHm61)
HM_ONLINE_MEMBERS(uHm62)
HM_ONLINE_MEMBERS(uHm63)
HM_ONLINE_MEMBERS(uHm64)
HM_ONLINE_MEMBERS(uHm65)
HM_ONLINE_MEMBERS(uHm66)
HM_ONLINE_MEMBERS(uHm67)
HM_ONLINE_MEMBERS(uHm68)
HM_ONLINE_MEMBERS(uHm69)
HM_ONLINE_MEMBERS(uHm6A)
HM_ONLINE_MEMBERS(uHm70)
HM_ONLINE_MEMBERS(uHm71)
HM_ONLINE_MEMBERS(uHm72)
HM_ONLINE_MEMBERS(uHm73)

#undef HM_ONLINE_MEMBERS

// As the second special character, once its life falls below the `kLowLife` share it hides its first part and
// starts effect 28 on itself, once.
void uHm69::update() {
    uHuman::update();
    const sVelderMain* main = sVelderMain::getInstance();
    // `mIsLowLife` is tested first, so after the change this costs one check per update.
    if (mIsLowLife || !main || !main->isSpChar2(this))
        return;
    // The test on `mLifeMax` prevents a division by zero; with a maximum of 0 the code goes
    // straight on to the low-life step.
    if (mLifeMax != 0.0f && mLife / mLifeMax >= kLowLife)
        return;
    // Set before the effect is requested, so the change happens once even if no effect manager
    // exists at that moment.
    mIsLowLife = 1;
    setPartsDisp(0, false);
    const ZeVector3 offset(0.0f, 20.0f, 0.0f);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(28, &offset, nullptr, this, 0, 10, 0, kEffectGroup);
}
