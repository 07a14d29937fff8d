#pragma once
// Pieces that fly off destroyed mechs, soldiers, one creature and one projectile: a family of small stage
// objects, one member per piece model, that tumble, bounce on the stage a few times and vanish.
#include "ZeMatrix.h"
#include "cResMan.h"
#include "uOmBases.h"

class uOmRgParts : public uOmEtc {
    ZE_CLASS(uOmRgParts, uOmEtc)
public:
    static constexpr u8 kNotLaunched = 255;
    static constexpr u8 kPartTypeNum = 19;
    static constexpr u8 kSizeNum = 3;
    static constexpr u8 kTypeShell = 13;  // the projectile's piece: its own speed ranges
    static constexpr u8 kMemberFirst = 0x30;
    static constexpr u8 kMemberLast = 0x3E;

    /// One row of the size table.
    struct SizeRow {
        u8 mBoundNum;
        s16 mLife;  // frames
        f32 mResist;
        f32 mGravity;
        f32 mSpinBase;  // degrees
        f32 mRestitution;
    };

    uOmRgParts();
    ~uOmRgParts() override = default;

    /// A piece of `character`'s kind, drawing model part `partsNo`; false for no character or no piece.
    static bool spawnFromCharacter(const uCharacter* character, u8 partsNo, u8 size, const ZeMatrix& matrix);
    /// One piece of part type `partType`; false when none was made (a type or size past their tables
    /// too).
    static bool spawn(u8 partType, u8 partsNo, u8 size, const ZeMatrix& matrix);
    /// The part type a character drops.
    static u8 getPartType(const uCharacter& character);
    /// The member type byte (0x30-0x3E) of a part type; 0 past the table.
    static u8 getMemberType(u8 partType);

    /// The `uOm` pages, then "OmRgParts" with "OmRgParts Param".
    void registerProperties(ZePropertyList& list) override;
    void initRoutine() override;
    /// The debris move.
    void move() override;
    /// Gravity, the bounce, the lifetime and the spin.
    void update() override;

    /// Position, speed, table values and spin from the world matrix.
    void launch(const ZeMatrix& matrix);
    /// One bounce test against the stage collision; true on a hit.
    bool bounce();

    u8 mRgType = kNotLaunched;
    u8 mPartsNo = 0;
    u8 mSize = 0;
    u8 mBoundNum = 0;
    f32 mPieceLife = 0.0f;  // frames left
    f32 mResist = 0.0f;
    f32 mGravity = 0.0f;
    f32 mRotA[2] = {};  // degrees per update about the local X and Z axes

protected:
    /// The member's page with its empty "Param" page and its set.
    void registerMemberPage(ZePropertyList& list, const char* name, const char* param, cResMan& set);

private:
    const SizeRow& sizeRow() const;
};

/// One member: its model and its sound request from the member table.
#define OM_RG_PARTS_MEMBER(Suffix)                                                                           \
    class uOmRgParts##Suffix : public uOmRgParts {                                                           \
        ZE_CLASS(uOmRgParts##Suffix, uOmRgParts)                                                             \
    public:                                                                                                  \
        uOmRgParts##Suffix();                                                                                \
        ~uOmRgParts##Suffix() override;                                                                      \
        void registerProperties(ZePropertyList& list) override;                                              \
        bool bindResources() override;                                                                       \
        static bool requestResources();                                                                      \
        static void releaseResources();                                                                      \
        static cResMan sResMan;                                                                              \
    };

OM_RG_PARTS_MEMBER(30)
OM_RG_PARTS_MEMBER(31)
OM_RG_PARTS_MEMBER(32)
OM_RG_PARTS_MEMBER(33)
OM_RG_PARTS_MEMBER(34)
OM_RG_PARTS_MEMBER(35)
OM_RG_PARTS_MEMBER(36)
OM_RG_PARTS_MEMBER(37)
OM_RG_PARTS_MEMBER(38)
OM_RG_PARTS_MEMBER(3a)
OM_RG_PARTS_MEMBER(3b)
OM_RG_PARTS_MEMBER(3c)
OM_RG_PARTS_MEMBER(3d)
OM_RG_PARTS_MEMBER(3e)

#undef OM_RG_PARTS_MEMBER

/// The projectile's piece, which lives 60 frames at most.
class uOmRgParts39 : public uOmRgParts {
    ZE_CLASS(uOmRgParts39, uOmRgParts)
public:
    static constexpr f32 kLife = 60.0f;

    uOmRgParts39();
    ~uOmRgParts39() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    void initRoutine() override;
    static bool requestResources();
    static void releaseResources();
    static cResMan sResMan;
};
