#include "cThinkEmRg33.h"
#include "GameMath.h"
#include "ZeAngle.h"
#include "sPathFind.h"
#include "sVelderMain.h"
#include "uRg33.h"

#include <algorithm>
#include <cmath>

HV_THINK_EM_GH_DEFINE(cThinkEmRg33, cThinkEnemy, 0x1A023300)

namespace {

using Asm = cThinkAsm;
using C = uCharacter;

constexpr u32 kCondMode = 0;
constexpr u32 kPlayerBoxFilter = 0xE0000;
constexpr u32 kDashFilter = 0x10000;
constexpr f32 kFallY = -13350.0f;
constexpr f32 kDashSpeed = 110.0f;
constexpr f32 kDecayLimit = 0.05f;
constexpr f32 kTurnAside = -1.0471976f;
constexpr f32 kBoxProbe = 100.0f;

u32 roll() { return cThinkEmGhCommon::drawRandom() % 100; }

f32 lifePercent(const uCharacter* c) { return c->mLifeMax > 0.0f ? c->mLife / c->mLifeMax * 100.0f : 0.0f; }

const cPathNode* nodeAround(const uCharacter* c, const ZeVector3& pos, u32 filter) {
    sPathFind* paths = sPathFind::spInstance;
    return paths ? paths->findNodeFiltered(u32(c->mPathMeshNo), pos, filter, 0, 10.0f, 10.0f, 1) : nullptr;
}

/// A short upright segment at `pos` meets the box of the nearest node of the player's filter.
bool isInRouteBox(const uCharacter* c, const ZeVector3& pos) {
    const cPathNode* node = nodeAround(c, pos, kPlayerBoxFilter);
    if (!node)
        return false;
    const cPathPoint::Region& box = node->mRegion;
    return pos.x >= box.minpos.x && pos.x <= box.maxpos.x && pos.z >= box.minpos.z && pos.z <= box.maxpos.z &&
           pos.y + kBoxProbe >= box.minpos.y && pos.y <= box.maxpos.y;
}

ZeVector3 flatUnit(const ZeVector3& v) {
    const ZeVector3 flat(v.x, 0.0f, v.z);
    const f32 l = length(flat);
    return l > 0.0f ? flat * (1.0f / l) : flat;
}

ZeVector3 forwardTurned(const uCharacter* c, f32 radians) {
    const f32 yaw = f32(c->getDirAngle() & kZeAngleMask) * kZeAngleStep + radians;
    return ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw));
}

/// `mSpd` of the dash speed toward `goal`, which becomes the goal point.
void dashTo(uCharacter* c, const ZeVector3& goal) {
    c->mGoalPos = goal;
    c->mSpd = flatUnit(goal - c->getPos()) * kDashSpeed;
}

void searchMain(Asm& a) {
    a.when(kCondMode, 1).cmd(cThinkEmRgCommon::CmdKick, 0).act(0, 98).end();
    cThinkEmGhCommon::pause(a, 30);
}

HV_GH_PROGRAM(searchProgram, searchMain)

}  // namespace

u16 cThinkEmRg33::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    (void)character;
    (void)record;
    return kNoAction;
}

void cThinkEmRg33::onAlive(uCharacter* character) {
    (void)character;
    mIsForceAct = 1;
}

void cThinkEmRg33::actStandby(uCharacter* character) { requestAct(character, 0, 147); }

void cThinkEmRg33::actSearch(uCharacter* character) { runMain(character, searchProgram()); }

void cThinkEmRg33::actBattle(uCharacter* character) {
    if (auto* drill = zeCast<uRg33>(character); drill && !(drill->mRno1 == 0 && drill->mRno2 == 114))
        drill->mDecayValue = 1.0f;
    const uCharacter* player = localChar();
    const s32 life = player && player->isEnable() ? s32(player->mLife) : 0;
    if (life == mLastPlayerLife)
        mUnchangedTime += uCharacter::getFrameStep();
    else
        mUnchangedTime = 0.0f;
    mLastPlayerLife = life;
}

u8 cThinkEmRg33::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (code > 27 || !character)
        return cThinkEnemy::checkCondition(character, code, argument);
    auto* drill = zeCast<uRg03>(character);
    auto* model33 = zeCast<uRg33>(character);
    const u8 mode = drill ? drill->mMode : 0;
    const f32 life = lifePercent(character);
    switch (code) {
    case 0:
        return argument == mode;
    case 1:
        return argument == mPhase;
    case 2: {
        const f32 t = drill ? drill->mModeKeepTimer : 0.0f;
        if (life < 30.0f)
            return t > (mode != 0 ? 300.0f : 600.0f);
        if (life > 60.0f)
            return t > (mode != 0 ? 450.0f : 240.0f);
        return t > 300.0f;
    }
    case 3:
        return drill && u32(argument) <= drill->mModeKeepDamage;
    case 4:
        return u32(argument) == uRg03::countKind3();
    case 5: {
        const u32 n = uRg03::countKind3();
        return roll() < (n == 3 ? 5u : n == 2 ? 10u : 30u);
    }
    case 6:
        return roll() < (life < 30.0f ? 80u : life > 60.0f ? 40u : 60u);
    case 7:
        return argument == mPattern;
    case 8:
        return mAttackCount >= 1;
    case 9:
        return mHoldTimer > 0;
    case 10:
        return mFlagP4 == 1;
    case 11:
        return mFlagP5 == 1;
    case 12:
        return mFlagP3 == 1;
    case 13:
        return mFlagP2 == 1;
    case 14: {
        const uCharacter* player = localChar();
        return player && isInRouteBox(character, player->getPos());
    }
    case 15:
        return mFlagP1 == 1;
    case 16:
        return drill && argument >= 0 && drill->isShootIntervalReady(u32(argument));
    case 17:
        return mWaitCounter >= 1;
    case 18:
        return character->getPos().y < kFallY;
    case 19:
        return isInRouteBox(character, character->getPos());
    case 20:
        return life < f32(argument);
    case 21:
        return argument == 0 ? mSideAngle > 0.0f : argument == 1 && mSideAngle < 0.0f;
    case 22:
        return length(character->getPos() - ZeVector3(kPointX, 0.0f, kPointZ)) > f32(argument);
    case 23:
        return f32(argument) * 30.0f < mUnchangedTime;
    case 24:
        return model33 && model33->mStateWord == argument;
    case 25:
        if (!model33)
            return 0;
        model33->mDecayValue *= model33->mDecayFactor;
        return model33->mDecayValue < kDecayLimit;
    case 26:
        return model33 && argument < s32(model33->mCountValue);
    default:
        return 0;
    }
}

u8 cThinkEmRg33::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code > 29 || !character)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* model33 = zeCast<uRg33>(character);
    const u32 r = roll();
    const f32 life = lifePercent(character);
    const u32 hi = u32(argument) >> 16;
    const u32 lo = u32(argument) & 0xFFFF;
    switch (code) {
    case 0:
        mPhase = u8(argument);
        return 1;
    case 1:
    case 2:
        mFlagP3 = code == 1;
        return 1;
    case 3:
        mFlagP2 = 0;
        return 1;
    case 4:
        mPattern = u8(argument);
        return 1;
    case 5:
        mHoldTimer = s16(argument);
        return 1;
    case 6:
        if (mHoldTimer > 0)
            mHoldTimer = s16(f32(mHoldTimer) - uCharacter::getFrameStep());
        return 1;
    case 7:
        mAttackCount = s8(argument);
        return 0;
    case 8: {
        const u32 n = uRg03::countKind3();
        if (n == 3)
            mAttackCount = r < 30 ? 4 : 3;
        else if (n == 2)
            mAttackCount = r < 30 ? 3 : r <= 40 ? 5 : 4;
        else
            mAttackCount = r <= 40 ? 5 : 4;
        return 1;
    }
    case 9:
        if (life < 30.0f)
            mAttackCount = r < 40 ? 1 : r < 80 ? 3 : 5;
        else if (life <= 60.0f)
            mAttackCount = r > 49 ? 3 : 1;
        else
            mAttackCount = r > 69 ? 3 : 1;
        return 1;
    case 10:
        if (mAttackCount > 0)
            --mAttackCount;
        return 1;
    case 11:
        mFlagP4 = 1;
        mFlagP5 = 0;
        return 1;
    case 12:
        mFlagP4 = 0;
        return 1;
    case 13:
        mFlagP5 = 1;
        return 1;
    case 14:
        mFlagP1 = 1;
        return 1;
    case 15:
        if (argument == 0) {
            const uCharacter* player = localChar();
            dashTo(character, player ? player->getPos() : ZeVector3());
        } else if (argument == 1) {
            if (const cPathNode* node = nodeAround(character, character->getPos(), kDashFilter))
                dashTo(character, node->mPos);
        }
        return 0;
    case 16: {
        const uCharacter* player = localChar();
        const cPathNode* node = nodeAround(character, player ? player->getPos() : ZeVector3(), u32(argument));
        if (!node)
            return 0;
        character->mGoalPos = node->mPos;
        return 1;
    }
    case 17:
        character->mMoveVec = forwardTurned(character, kTurnAside);
        return 0;
    case 18:
        if (mWaitCounter > 0)
            --mWaitCounter;
        return 0;
    case 19: {
        const sVelderMain* main = sVelderMain::getInstance();
        const u32 span = lo >= hi ? lo - hi + 1 : 1;
        const u32 seconds = hi + cThinkEmGhCommon::drawRandom() % span;
        mWaitCounter = s16(s32(seconds) * s32(main ? main->getFps() : 0.0f));
        return 0;
    }
    case 20: {
        const auto spread = [&] {
            return argument > 0 ? f32(cThinkEmGhCommon::drawRandom() % u32(argument)) - f32(argument) * 0.5f
                                : -f32(argument) * 0.5f;
        };
        const f32 x = spread();
        const f32 y = spread();
        const f32 z = spread();
        character->mShootTargetPos = character->mTargetPos + ZeVector3(x, y + 170.0f, z);
        return 0;
    }
    case 21:
        character->mMoveVec = forwardTurned(character, f32(argument & s32(kZeAngleMask)) * kZeAngleStep);
        return 0;
    case 22:
        character->mShootTargetPos = character->mTargetPos + ZeVector3(0.0f, f32(argument), 0.0f);
        return 0;
    case 23: {
        static constexpr u8 kKeep = 0xFF;
        const u8 picks[] = {1,
                            u8(r > 49 ? 1 : 0),
                            u8(r > 79 ? 1 : 0),
                            u8(r < 60 ? 1 : 2),
                            u8(r < 20 ? 1 : 2),
                            u8(r > 29 ? 2 : 0)};
        const u8 pick = u32(argument) < std::size(picks) ? picks[argument] : kKeep;
        if (pick != kKeep)
            mPattern = pick;
        return 0;
    }
    case 24: {
        const uCharacter* player = localChar();
        const ZeVector3 d1 = flatUnit((player ? player->getPos() : ZeVector3()) - character->getPos());
        const ZeVector3 d2 = flatUnit(ZeVector3(kPointX, 0.0f, kPointZ) - character->getPos());
        const f32 c = std::clamp(dot(d1, d2), -1.0f, 1.0f);
        const f32 angle = std::acos(c);
        if (angle > 0.0f)
            mSideAngle = d2.z * d1.x - d1.z * d2.x < 0.0f ? -angle : angle;
        else
            mSideAngle = 1.0f;
        return 0;
    }
    case 25:
        if (model33 && u32(argument) < cThinkScript::kFreeNum)
            model33->mTargetWord = s32(mThinkScript.mFree[argument]);
        return 0;
    case 26:
        if (model33)
            model33->mStateWord = argument;
        return 0;
    case 27:
        mUnchangedTime = f32(argument);
        return 0;
    case 28:
        if (model33) {
            model33->mDecayFactor = f32(argument) * 0.01f;
            model33->mDecayValue = model33->mDecayFactor;
        }
        return 0;
    default:
        return 0;
    }
}
