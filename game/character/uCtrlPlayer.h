#pragma once
// The player controller: turns a player's input into its character's actions, and owns the player's light,
// view switches, key command and online respawn.
#include "ZeVector.h"
#include "uControl.h"

class cKeyCommand;
class sVelderMain;
class sVelderNetwork;
class cThinkPlayerState;
class uSpotLight;

class uCtrlPlayer : public uControl {
    ZE_CLASS(uCtrlPlayer, uControl)
public:
    static constexpr u32 kClassId = 0x10000000;
    static constexpr u32 kHitIdNum = 16384;
    static constexpr u32 kLightLine = 29;
    static constexpr f32 kLightFadeStep = 0.05f;
    static constexpr f32 kRetryWait = 59.9398f;  // frames
    static constexpr f32 kDeathWaitShort = 59.9398f;
    static constexpr f32 kDeathWaitLong = 299.699f;
    static constexpr f32 kReEquipWait = 119.8796f;
    static constexpr f32 kReEquipRetryWait = 29.9699f;
    static constexpr u32 kRetryNum = 5;
    static constexpr u32 kLightSoundOn = 35;
    static constexpr u32 kLightSoundOff = 36;
    static constexpr const char* kSystemSound = "SYSTEM\\SYSTEM_00\\SYSTEM_00";
    /// Pad 0's bits of the view switches.
    enum PadBit : u32 { PadTarskHold = 1u << 1, PadWideHold = 1u << 2, PadViewPress = 1u << 7 };
    static constexpr u32 kViewKey = 0x25;
    /// Steps of the online respawn cycle, the second routine byte.
    enum Respawn : u8 {
        RespawnStart,
        RespawnDeathWait,
        RespawnRetry,
        RespawnRetryWait,
        RespawnReEquip,
        RespawnCreate,
        RespawnRun,
        RespawnGiveUp
    };
    static constexpr u32 kDeathMessage = 14;
    static constexpr u32 kReEquipMessage = 29;
    static constexpr u32 kDeadStatus = 0x80000000;  // `sVelderMain::setStatusFlag` while waiting to respawn
    static constexpr s32 kFoxWeaponId = 12;         // the fox team's re-equipped weapon
    static constexpr s32 kGrenadeId = 8;
    /// Results of `reEquip`.
    enum ReEquip : u32 { ReEquipWaiting = 0, ReEquipDone = 1, ReEquipRefused = 2, ReEquipFailed = 3 };

    /// The key command from the "Unit" heap with the default command table.
    uCtrlPlayer();
    /// Also deletes the key command and frees the ring.
    ~uCtrlPlayer() override;

    void registerProperties(ZePropertyList& list) override;
    /// Drops the light reference when the light is gone.
    void init() override;
    void move3() override;
    /// Like the base, but kills the light instead of the characters.
    void kill() override;

    /// Builds the character, its weapons and a mech's pilot from the player slot's record; with
    /// `reuseWeapons` slots 0 and 1 take the two weapons given. Always true.
    virtual bool createCharacters(bool reuseWeapons, uCharacter* weapon0, uCharacter* weapon1);
    /// Starts the controller once its characters exist: their think is bound.
    void start() { bindThink(); }

    u32 getThinkFamily(u8& controlStatus) const override;
    /// The base, then the player number for the think; the light flag cleared.
    void bindThink() override;
    /// The base start, the light, the ready flag of another machine's player and the local ring online.
    void initStep() override;
    void thinkStep() override;
    void endStep() override;
    bool reEquipStep() override;
    /// The scene-box query at the character gives the environment flag.
    void postStep() override;
    void checkCharacterState(bool flag) override;
    /// The key command's frame, handed to an enabled player think.
    virtual void keyCommandStep();

    /// True when `id` is among the hits already counted for the local player; false without a ring.
    bool hasHitId(u32 id) const;
    /// Records `id` in the ring; nothing without one.
    void addHitId(u32 id);
    /// The player's machine left the session: a missing or puppet character is ended.
    void stopForLeftPlayer();
    /// The light's colour for the character's kind and the main generator's next number.
    ZeVector3 getLightColour() const;

    s8 mPlNo = 0;
    u8 mUnused0 = 0;
    u8 mIsEnvironment = 0;  // the scene-box query found no zone
    u8 mIsSessionLeft = 0;
    u8 mIsZoom = 0;                       // the character's zoom hook was switched on
    cKeyCommand* mpKeyCommand = nullptr;  // owned, from the "Unit" heap
    u8 mIsLightOn = 0;
    u8 mUnused1 = 0;
    f32 mLightFade = 0.0f;
    uSpotLight* mpLight = nullptr;        // killed with the controller
    uCharacter* mpReEquipWeapon[2] = {};  // the weapons taken for the re-equip; not owned
    f32 mReEquipTimer = 0.0f;
    f32 mDeathTimer = 0.0f;
    f32 mRetryTimer = 0.0f;
    u16 mHitIdIndex = 0;
    u32* mpHitId = nullptr;  // kHitIdNum entries from the "Unit" heap, the local player's online only
    u8 mIsHiddenStart = 0;

private:
    cThinkPlayerState* getPlayerThink() const;
    bool isPuppetThink() const;
    /// One weapon of the record into `slot` of `character` with the record's bullet values.
    void makeWeapon(uCharacter* character, u32 slot, u32 code, u16 bulletMax, u16 bulletNum, bool keepStats,
                    bool reuseWeapons, bool isMech, u32 skipId);
    void viewInput();
    void lightStep();
    void updateLight();
    void endStepOffline();
    u8 getRespawnStep() const { return u8(getRno() >> 8); }
    void setRespawnStep(u8 step) { setRno((getRno() & ~0xFF00u) | u32(step) << 8); }
    void clearReEquipped() { mpReEquipWeapon[0] = mpReEquipWeapon[1] = nullptr; }
    /// The online end's respawn cycle, one step a frame.
    void respawnStep();
    void startRespawn(sVelderNetwork* network, sVelderMain* main);
    /// Session rule 5: this player's bounty is taken from the value of the player its slot record names.
    void transferBounty();
    /// The new character at a start point.
    void respawn(sVelderMain* main);
    /// One step of the re-equip sequence: `ReEquip`.
    u32 reEquip();
};
