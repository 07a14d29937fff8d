#pragma once
// What a human model class fixes: its files, its parameter record and the joints its weapons hang from,
// with the construction, request, binding and release steps every model class shares.
#include "HumanJoints.h"
#include "cCharParam.h"

class cResMan;
class cResource;
class uHuman;

/// The files of one model class; null paths are files the class does not have.
struct cHmFiles {
    const char* mpModel;
    const char* mpMotion[2];
    u8 mMotionSlot[2];
    const char* mpObjAdj;
    const char* mpHit;
    const char* mpClassBank;  // sound slot 0
    const char* mpFootBank;   // the footstep material, into other slot `mFootSlot`
    u8 mFootSlot;
    u8 mFootTable;  // its index in the shared sound table 1
    const u32* mpEffects;
    u32 mEffectNum;
    u32 mOtherNum;
    const char* const* mppTextures;  // into other slots 0 upward
    u32 mTextureNum;
    const char* const* mppVoices;  // into other slots 0 upward
    u32 mVoiceNum;
    bool mIsCloth;  // from the model path
};

class cHmResources {
public:
    static constexpr u32 kJointTableSize = HumanJoints::kTableSize;
    static constexpr f32 kScrAdjRadius = 50.0f;
    static constexpr f32 kScrAdjHeight = 100.0f;
    static constexpr u32 kScrAdjAttribute = 0x185000;
    static constexpr u32 kScrAdjType = 1;
    static constexpr u32 kFlag0NoEnergy = 1u << 30;
    static constexpr u32 kSoundSlotClass = 0;
    static constexpr u32 kSoundSlotCommon = 3;
    static constexpr const char* kCommonBank = "HM_COMMON\\HM_COMMON_00\\HM_COMMON_00";

    /// How a class sets its starting energy.
    enum EnergyRule : u8 {
        EnergyFixed,   // 1000, the record's energy staying the maximum
        EnergyRecord,  // the record's, with `mUCharFlag0` bit 30
        EnergyOnline   // 3000 for a fox-team player under rule 3, else 2000
    };

    // The parameter records of the classes.
    static const cCharParamData kRecordA;  // uHm00, uHm06, uHm08, uHm09
    static const cCharParamData kRecordB;  // uHm01
    static const cCharParamData kRecordC;  // uHm02
    static const cCharParamData kRecordD;  // uHm03
    static const cCharParamData kRecordE04;
    static const cCharParamData kRecordE41;
    static const cCharParamData kRecordF;  // uHm05
    static const cCharParamData kRecordG;  // uHm40
    static const cCharParamData kRecordH;  // uHm42
    static const cCharParamData kRecordI;  // uHm43
    static const cCharParamData kRecordJ;  // the online characters
    // The weapon-joint tables by their slots 6 and 7.
    static constexpr const u8 (&kJoints2928)[kJointTableSize] = HumanJoints::k2928;
    static constexpr const u8 (&kJoints2028)[kJointTableSize] = HumanJoints::k2028;
    static constexpr const u8 (&kJoints2021)[kJointTableSize] = HumanJoints::k2021;

    /// Steps 4 to 7 of every model class's construction: the screen adjust, the record, the joints and the
    /// energy.
    static void construct(uHuman& human, const cCharParamData& record, const u8* joints, EnergyRule energy);
    /// The textures, the footstep and voices, model, motions, collision, cloth, banks, effect list and the
    /// human's shared set, stopping at the first failure.
    static bool request(cResMan& set, const cHmFiles& files);
    /// `request` for this object, then the class's files on the unit, the texture pointers into
    /// `textures` (one per texture of `files`), the footstep registration and the human's shared binding.
    /// The object holds the class set's loads once its request of them completed; a failed request of a
    /// new set gives its loads back at once.
    static bool bind(cResMan& set, uHuman& human, const cHmFiles& files, cResource** textures);
    /// The class's set and the shared ones, once per object and only the loads its binding holds.
    static void release(cResMan& set, uHuman& human);
    /// The angle to where the last hit came from, -2048 to 2047 (0 straight ahead).
    static s32 getSignedHitAngle(const uHuman& human);
    /// The aim layers 2 and 3 of a computer-driven soldier: the stand set (actions 0 and 1) or the run set
    /// (action 2), each base, front sides and back sides, toward `mShootTargetPos` while it shoots; every
    /// layer from 2 on stopped while it does not.
    static void updateAimLayers(uHuman& human, const u16 (&stand)[5], const u16 (&run)[5]);
    /// The heel height and waist adjustment of the models that adjust their feet.
    static void setFootAdjust(uHuman& human, f32 heel);
};
