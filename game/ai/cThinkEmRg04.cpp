#include "cThinkEmRg04.h"
#include "ZeAngle.h"

#include <cmath>

HV_THINK_EM_GH_DEFINE(cThinkEmRg04, cThinkEnemy, 0x1A020400)
HV_THINK_EM_GH_DEFINE(cThinkEmRg05, cThinkEnemy, 0x1A020500)

namespace {

using namespace cThinkEmRgCommon;
using Asm = cThinkAsm;

constexpr f32 kAhead = 1000.0f;
constexpr DamageRow kRow04{kAirOr1, kAirOr3, 8, 13, 14, kNone, PartBit};
constexpr DamageRow kRow05{kPlain, 3, 8, 13, 14, kNone, PartBit};

void idleMain(Asm& a) { cThinkEmGhCommon::pause(a, 60); }

HV_GH_PROGRAM(idle05, idleMain)

}  // namespace

u16 cThinkEmRg04::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return mapDamage(character, record, classifyHit(character, record), kRow04);
}

u8 cThinkEmRg04::execCommand(uCharacter* character, u32 code, s32 argument) {
    return code == kYield ? 1 : cThinkEnemy::execCommand(character, code, argument);
}

void cThinkEmRg04::modeStandby(uCharacter* character) {
    if (character->mKind != 1)
        cThinkEnemy::modeStandby(character);
}

u16 cThinkEmRg05::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return mapDamage(character, record, classifyHit(character, record), kRow05);
}

u8 cThinkEmRg05::checkCondition(uCharacter* character, u32 code, s32 argument) {
    return code == kTrue ? 1 : cThinkEnemy::checkCondition(character, code, argument);
}

u8 cThinkEmRg05::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code != 0)
        return cThinkEnemy::execCommand(character, code, argument);
    if (character) {
        const f32 yaw = f32(character->getDirAngle() & kZeAngleMask) * kZeAngleStep;
        character->mTargetPos =
            character->getPos() + ZeVector3(kAhead * std::sin(yaw), 0.0f, kAhead * std::cos(yaw));
    }
    return 0;
}

void cThinkEmRg05::actSearch(uCharacter* character) {
    if (character->mKind == 0 || character->mKind == 1)
        runMain(character, idle05());
}
