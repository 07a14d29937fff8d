#pragma once
// The think of an enemy: its mode machine (start, standby, search, alert, battle, scripted), the main and
// interrupt scripts its subclasses run, and the enemy's way of keeping a target.
#include "cThink.h"
#include "cThinkScript.h"

class cThinkEnemy : public cThink {
    ZE_CLASS(cThinkEnemy, cThink)
public:
    /// Values of `mThinkMode`.
    enum Mode : u8 {
        ModeStart = 129,
        ModeStandby = 130,
        ModeSearch = 131,
        ModeAlert = 132,
        ModeBattle = 133,
        ModeScripted = 134,
    };
    /// The enemy's own script codes.
    enum Code : u32 {
        CodeBase = 0x40000000,
        CondIsMode = 0x40000000,
        CondInDamage = 0x40000001,
        CondInAction18 = 0x40000002,
        CondFighter2 = 0x40000003,
        CondFighter1 = 0x40000004,
        CondTargetStatus400 = 0x40000005,
        CondTargetAims = 0x40000006,
        CondStageHeight = 0x40000007,
        CondAttackQuota = 0x40000008,
        CondOutOfTerritory = 0x40000009,
        CondInInnerTerritory = 0x4000000a,
        CondEventFlag3 = 0x4000000b,
        CondEventFlag5 = 0x4000000c,
        CondEventFlag6 = 0x4000000d,
        CondIncomingShot = 0x4000000e,
        CondFree34Zero = 0x4000000f,
        CondTargetMoment200 = 0x40000010,
        CondWatched = 0x40000011,
        CmdSetMode = 0x40000000,
        CmdFreeDifficulty = 0x40000001,
    };
    static constexpr u32 kFlag0OutOfTerritory = 0x100000;
    static constexpr u32 kStatusAboard = 0x2000;
    static constexpr u32 kStatusEnded = 0x20000000;  // of the think's `mStatus`: the routine ended
    static constexpr u32 kWatchLimit = 300;

    cThinkEnemy();
    ~cThinkEnemy() override = default;

    void registerProperties(ZePropertyList& list) override;

    bool think(uCharacter* character) override;
    /// Dead links dropped, then the caution update of a human or mech enemy in alert or battle.
    void lateUpdate(uCharacter* character) override;
    /// The hit reaction of the frame; none in the scripted mode.
    bool handleReactions(uCharacter* character) override;
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;

    virtual void startReactionA(uCharacter* character) { requestAct(character, 0, 26); }
    virtual void startReactionB(uCharacter* character) { requestAct(character, 3, 3); }
    /// The damage category of the last hit; -1 for none.
    virtual s16 classifyHit(uCharacter* character, const cHit::DmgInfo* record);
    /// The down category of the last hit: 0 with an active record, else -1.
    virtual s16 classifyDown(uCharacter* character, const cHit::DmgInfo* record);
    /// Runs `think` and answers true.
    virtual bool thinkOnce(uCharacter* character) {
        think(character);
        return true;
    }
    /// The handler of the current mode.
    virtual void updateMode(uCharacter* character);
    virtual void modeStandby(uCharacter* character);
    virtual void modeSearch(uCharacter* character);
    virtual void modeAlert(uCharacter* character);
    virtual void modeBattle(uCharacter* character);
    /// Whether `target` may be this think's target.
    virtual bool isValidTarget(const uCharacter* target) const;
    /// The per-mode action of the current mode.
    virtual void actByMode(uCharacter* character);
    virtual void actStandby(uCharacter* character) { (void)character; }
    virtual void actSearch(uCharacter* character) { (void)character; }
    virtual void actAlert(uCharacter* character) { (void)character; }
    virtual void actBattle(uCharacter* character) { (void)character; }
    virtual void actScripted(uCharacter* character) { (void)character; }
    /// Both scripts back at their program starts.
    virtual void restartScripts();
    /// Called once when the start mode ends.
    virtual void onAlive(uCharacter* character) { (void)character; }
    /// Counts the frames the local player stands in the watched regions of stage 0x502.
    virtual void updateWatchCount();

    /// Stores the mode and hands control back to the main script; 131 and 133 clear `mIsLostSight`.
    void setMode(u8 mode);
    /// The target's position, the target and its orientation copied to the character.
    void copyTargetInfo(uCharacter* character);
    /// Back to search: no target, the target point 1000 ahead of the character.
    void loseTarget(uCharacter* character);
    /// Takes the last attacker as target on a hit.
    void takeAttacker(uCharacter* character);
    /// The main script alone.
    u32 runMain(uCharacter* character, const cThinkProgram& program);
    /// The main script with the interrupt script polled while it waits; the interrupt's report whenever
    /// the interrupt ran, else the main script's.
    u32 runMainWithInterrupt(uCharacter* character, const cThinkProgram& program,
                             const cThinkProgram& interrupt);

    u8 mThinkMode = ModeStart;
    u8 mIsLostSight = 0;
    s16 mLostTimer = 0;
    cThinkScript mThinkScript;     // owner: this think
    cThinkScript mThinkScriptInt;  // owner: this think
    u8 mIsForceAct = 0;            // the per-mode action runs once although the character is busy
    u32 mWatchCount = 0;

protected:
    /// The local player's character, or null.
    static uCharacter* localChar();
    /// Targets `target` and enters `mode`.
    void takeTarget(uCharacter* character, uCharacter* target, u8 mode);
    /// The call to the player: the flag cleared and, with a local character, battle against it; true
    /// when the think entered battle.
    bool answerCall(uCharacter* character);
    /// Caution of the battle system: alert against the player's character.
    void checkCaution(uCharacter* character);
    /// Which shots `isIncomingShot` leaves out besides those of another kind.
    enum ShotRule : u8 {
        ShotAll,
        ShotNotAlong,  // shots that fly along the facing
        ShotInFront,   // shots of kinds 2 and 3, and those behind the character
    };
    /// The nearest shot of `kind` nearer than the argument's high word whose path passes within its low
    /// word, unless `rule` leaves it out: the move vector turned aside.
    bool isIncomingShot(uCharacter* character, s32 argument, s32 kind = 0, ShotRule rule = ShotAll);
    /// The first shell on the shell line nearer than `range`: a player's model shell, or an effect shell
    /// whose hit set is awake; the move vector turned aside from its path.
    bool isProjectileThreat(uCharacter* character, f32 range);
    /// The move vector across the path `dir` of a shot at `pos`, away from the side it lies on (towards
    /// it when `reversed`).
    static void turnAside(uCharacter* character, const ZeVector3& pos, const ZeVector3& dir, bool reversed);
};
