#include "cThinkNpcPrograms.h"
#include "cThinkAsm.h"

namespace {

using Asm = cThinkAsm;
using Bank = cThinkAsm::Bank;
using Op = cThinkProgram::Op;
using Cond = cThinkProgram::Cond;

constexpr u32 kAtGoal = 0x60000000;
constexpr u32 kMoveAngle = 0x60000002;
constexpr u32 kNpcShot = 0x60000021;
constexpr u32 kPickTarget = 0x60000025;
constexpr u32 kSearchSlot = 0x60000027;
constexpr u32 kBaseShot = 0x60000021;

// ---- HM04: its phases, each ending by naming the next.

void nextPhase(Asm& a, u32 phase) { a.w({Op::OpSetFree, 4, phase}); }
void walkToGoal(Asm& a) { a.actForce(0, 120).whileNot(kAtGoal).wait(1).endWhile(); }
void hm04Phase0(Asm& a) {
    a.when(6, 0).cmd(12, 0).act(0, 114).whileNot(kAtGoal).wait(1).endWhile().end();
    nextPhase(a, 1);
}
void hm04Phase1(Asm& a) {
    a.whileNot(4, 0).act(0, 0).endWhile().cmd(0, 0).cmd(1, 0);
    nextPhase(a, 2);
}
void hm04Phase2(Asm& a) {
    a.when(6, 1).cmd(12, 1).call(walkToGoal).end().cmd(1, 1).cmd(11, 0);
    nextPhase(a, 3);
}
void hm04Phase3(Asm& a) {
    a.unless(9, 128).cmd(19, 0).end().cmd(2, 0).cmd(8, 0);
    a.unless(8, 0x71).cmd(kPickTarget, 3).cmd(5).cmd(kBaseShot, 0).end();
    nextPhase(a, 4);
}
void hm04Phase4(Asm& a) {
    a.whileNot(5, 0).act(0, 0).endWhile().cmd(9).cmd(16, 0);
    nextPhase(a, 5);
}
void hm04Phase5(Asm& a) {
    a.cmd(14);
    nextPhase(a, 6);
}
void hm04Main(Asm& a) {
    a.w({Op::OpWhile, Cond::CondAlways, 0, Op::OpSwitch, 4});
    const Asm::Routine phases[] = {hm04Phase0, hm04Phase1, hm04Phase2, hm04Phase3, hm04Phase4, hm04Phase5};
    for (u32 i = 0; i < 6; ++i)
        a.w({Op::OpCase, i}).call(phases[i]).leave();
    a.w({Op::OpDefault}).act(0, 0).wait(30).w({Op::OpEndSwitch}).endWhile();
}

// ---- Model 41

void hm41StageMain(Asm& a) { a.act(0, 1).wait(300); }
/// The opening: the place of the event set (table E by set).
void hm41Opening(Asm& a) {
    for (u32 set = 1; set <= 6; ++set)
        a.when(2, s32(set)).cmd(128, s32(set - 1)).end();
}
/// Sets 1, 3, 5 and 6 wait for the player to come near.
void hm41MiddleNear(Asm& a) { a.whileNot(1, 500).act(0, 0).endWhile(); }
/// Sets 2 and 4 wait for the player to pass them.
void hm41MiddlePassed(Asm& a) { a.whileNot(13).act(0, 0).endWhile(); }
/// The closing: aim at the shoot point, fire clear of the player, raise the set's flag.
void hm41Closing(Asm& a) {
    a.cmd(130, 0).unless(8, 0x71).cmd(kBaseShot, 0).end();
    for (u32 set = 1; set <= 6; ++set)
        a.when(2, s32(set)).cmd(16, s32(set)).end();
}
template <u32 Point>
void hm41Walk(Asm& a) {
    a.cmd(129, Point).actForce(0, 120).repeat(300).when(0, 100).leave().end().wait(1).endRepeat();
}
void hm41Place(Asm& a) { a.cmd(132, 1).cmd(133, 0).cmd(134); }
void hm41Wake(Asm& a) { a.cmd(132, 0).cmd(133, 1); }
void hm41Places(Asm& a) { a.whileNot(10).when(11).leave().end().when(12).leave().end().wait(1).endWhile(); }

template <u32 Set, bool WithWalks>
void hm41Main(Asm& a) {
    if (WithWalks) {
        a.call(hm41Place).call(hm41Walk<Set * 3 - 3>).call(hm41Walk<Set * 3 - 2>).call(hm41Walk<Set * 3 - 1>);
        a.call(hm41Places).call(hm41Wake).call(hm41Walk<Set + 50>);
    }
    const bool passed = Set == 2 || Set == 4;
    a.call(hm41Opening).call(passed ? hm41MiddlePassed : hm41MiddleNear).call(hm41Closing);
}

// ---- The mech allies

void rgIdleUntil(Asm& a, u32 code, s32 flag) { a.whileNot(code, flag).act(0, 0).endWhile(); }
void rgFire(Asm& a) { a.unless(3, 0x71).cmd(3, 500).cmd(kNpcShot, 0).cmd(kNpcShot, 1).end(); }
void rgWalk(Asm& a, u32 frames) { a.repeat(frames).act(0, 1).endRepeat(); }
/// The first part of both allies.
void rgFirst(Asm& a) {
    rgIdleUntil(a, 2, 21);
    a.cmd(1, 0).actForce(0, 19);
}
/// The second part of both allies; `Step3` sends command 1 with 3 before the last wait.
template <bool Step3>
void rgSecond(Asm& a) {
    rgIdleUntil(a, 2, 8);
    a.cmd(1, 1).act(0, 4).actForce(0, 20).cmd(1, 2).actForce(0, 19);
    rgIdleUntil(a, 1, 5);
    if (Step3)
        a.cmd(1, 3);
    rgIdleUntil(a, 2, 26);
}
// The third part of mech ally 04, repeated for good: fire, back off, then a drawn number of fire and
// side-step rounds, and action 11 ahead.
void rg04Third(Asm& a) {
    a.w({Op::OpWhile, Cond::CondAlways, 0});
    a.cmd(kSearchSlot, 3).cmd(kPickTarget, 3).call(rgFire).cmd(kMoveAngle, 0x800);
    rgWalk(a, 30);
    a.w({Op::OpRandomFree, 5, 2 | 2u << 16}).w({Op::OpWhile, Cond::CondGreater, 5, 0});
    a.call(rgFire);
    rgWalk(a, 10);
    a.chance(1, 2).cmd(kMoveAngle, 0x400).otherwise().cmd(kMoveAngle, 0xC00).end().call(rgFire);
    rgWalk(a, 10);
    a.w({Op::OpSubFree, 5, 1}).endWhile();
    a.cmd(kMoveAngle, 0).act(0, 11).endWhile();
}
void rg04Main(Asm& a) { a.call(rgFirst).call(rgSecond<false>).call(rg04Third); }

/// One leg of the tour: steer toward table point `point` for `frames` frames, then fire.
void rg08Leg(Asm& a, u32 point, u32 frames) {
    a.w({Op::OpSetFree, 1, point, Op::OpSetFree, 2, frames});
    a.w({Op::OpWhile, Cond::CondGreater, 2, 0}).cmd(11).act(0, 1).w({Op::OpSubFree, 2, 1}).endWhile();
    a.call(rgFire);
}
void rg08Third(Asm& a) {
    a.w({Op::OpWhile, Cond::CondAlways, 0});
    a.cmd(kSearchSlot, 3).cmd(kPickTarget, 3);
    for (u32 point = 4; point <= 8; ++point)
        rg08Leg(a, point, 60);
    a.cmd(10).act(0, 0).endWhile();
}
void rg08Main(Asm& a) { a.call(rgFirst).call(rgSecond<true>).call(rg08Third); }

}  // namespace

namespace cThinkNpcPrograms {

const cThinkProgram& hm04() {
    static const Bank bank(hm04Main);
    return bank.mProgram;
}

const cThinkProgram& hm41Stage() {
    static const Bank bank(hm41StageMain);
    return bank.mProgram;
}

const cThinkProgram& hm41(u8 kind, u8 set) {
    static const Bank k1[6] = {Bank(hm41Main<1, false>), Bank(hm41Main<2, false>), Bank(hm41Main<3, false>),
                               Bank(hm41Main<4, false>), Bank(hm41Main<5, false>), Bank(hm41Main<6, false>)};
    static const Bank k0[6] = {Bank(hm41Main<1, true>), Bank(hm41Main<2, true>), Bank(hm41Main<3, true>),
                               Bank(hm41Main<4, true>), Bank(hm41Main<5, true>), Bank(hm41Main<6, true>)};
    const u32 index = set >= 1 && set <= 6 ? set - 1u : 0u;
    return (kind == 0 ? k0 : k1)[index].mProgram;
}

const cThinkProgram& rg04() {
    static const Bank bank(rg04Main);
    return bank.mProgram;
}

const cThinkProgram& rg08() {
    static const Bank bank(rg08Main);
    return bank.mProgram;
}

}  // namespace cThinkNpcPrograms
