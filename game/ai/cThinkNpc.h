#pragma once
// The thinks of the friendly computer characters: the NPC base with its two scripts, reactions and damage
// choice, the human NPCs (models 00 to 04 and 41) and the mech NPCs (models 00, 04 and 08).
#include "cThink.h"
#include "cThinkScript.h"

class cThinkNpc : public cThink {
    ZE_CLASS(cThinkNpc, cThink)
public:
    cThinkNpc();
    ~cThinkNpc() override = default;

    void registerProperties(ZePropertyList& list) override;
    bool think(uCharacter* character) override;
    /// Dead links dropped.
    void lateUpdate(uCharacter* character) override;
    bool handleReactions(uCharacter* character) override;
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    /// The program of the frame; none here.
    virtual void runProgram(uCharacter* character) { (void)character; }
    /// Both scripts back at their program starts.
    virtual void restartScripts();

    /// Whether the local player stands between the character and its shot: nearer than `nearDist`, or
    /// within `angleLimit` (12-bit) of the shot's direction and not beyond the shot.
    static bool isPlayerInFireLine(const uCharacter* character, f32 nearDist, u32 angleLimit);

    cThinkScript mThinkScript;     // owner: this think
    cThinkScript mThinkScriptInt;  // owner: this think; no program runs on it
};

class cThinkNpcHm : public cThinkNpc {
    ZE_CLASS(cThinkNpcHm, cThinkNpc)
};

class cThinkNpcRg : public cThinkNpc {
    ZE_CLASS(cThinkNpcRg, cThinkNpc)
};

/// An ally that stands idle.
template <class Base>
class cThinkNpcIdle : public Base {
public:
    void runProgram(uCharacter* character) override;
};

class cThinkNpcHm00 : public cThinkNpcIdle<cThinkNpcHm> {
    ZE_CLASS(cThinkNpcHm00, cThinkNpcHm)
};
class cThinkNpcHm01 : public cThinkNpcIdle<cThinkNpcHm> {
    ZE_CLASS(cThinkNpcHm01, cThinkNpcHm)
};
class cThinkNpcHm02 : public cThinkNpcIdle<cThinkNpcHm> {
    ZE_CLASS(cThinkNpcHm02, cThinkNpcHm)
};
class cThinkNpcHm03 : public cThinkNpcIdle<cThinkNpcHm> {
    ZE_CLASS(cThinkNpcHm03, cThinkNpcHm)
};

class cThinkNpcHm04 : public cThinkNpcHm {
    ZE_CLASS(cThinkNpcHm04, cThinkNpcHm)
public:
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    void runProgram(uCharacter* character) override;
};

class cThinkNpcHm41 : public cThinkNpcHm04 {
    ZE_CLASS(cThinkNpcHm41, cThinkNpcHm04)
public:
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    /// The stage's program, else the program of the kind and event-set number.
    void runProgram(uCharacter* character) override;
};

class cThinkNpcRg00 : public cThinkNpcIdle<cThinkNpcRg> {
    ZE_CLASS(cThinkNpcRg00, cThinkNpcRg)
};

/// The mech allies' damage choice and conditions.
class cThinkNpcRgScripted : public cThinkNpcRg {
public:
    /// No reaction to people, weapons or mechs.
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
};

class cThinkNpcRg04 : public cThinkNpcRgScripted {
    ZE_CLASS(cThinkNpcRg04, cThinkNpcRg)
public:
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void runProgram(uCharacter* character) override;
};

class cThinkNpcRg08 : public cThinkNpcRgScripted {
    ZE_CLASS(cThinkNpcRg08, cThinkNpcRg)
public:
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void runProgram(uCharacter* character) override;
    /// `mMoveVec` toward `point` in the character's turned frame.
    static void steerToPoint(uCharacter* character, const ZeVector3& point);
};
