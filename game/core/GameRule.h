#pragma once
// The online match rules: the number the session rule stores, the lobby offers and peers exchange.
#include "ZeTypes.h"

/// A match rule; the values are stored in saves and session records and must not change.
enum GameRule : s32 {
    kRuleTeamWarPotential = 0,      // teams lose war potential to kills; a team at 0 loses
    kRulePersonalWarPotential = 1,  // no teams; a player at 0 war potential loses
    kRuleDataPost = 2,              // teams take the data posts; one team holding them all wins
    kRuleFox = 3,                   // the fox team gathers war potential toward the fox goal
    kRuleLeaderMech = 4,            // each team's leader rides a mech; a first death ends the match
    kRuleKfp = 5,                   // a kill takes the victim's KFP points; a team at the goal wins
    kRuleTeamEggPost = 6,           // the team holding the egg's post runs its keep time down
    kRuleFoxCreature = 7,           // the fox team plays creatures in dealt roles; no pick-ups
    kRuleUnlisted = 8,              // offered by no rule menu; no ranking and no win condition
    kRuleEggCarry = 9,              // teams carry eggs to the delivery posts up to a goal
    kRulePersonalEggKeep = 10,      // no teams; a player keeping the egg runs its keep time down
    kRuleTeamEggKeep = 11,          // a team's player keeping the egg runs the team's time down
    kGameRuleNum = 12
};

/// True for the rules played without teams.
constexpr bool isFreeForAllRule(s32 rule) {
    return rule == kRulePersonalWarPotential || rule == kRulePersonalEggKeep;
}
/// True for the rules played in teams: every rule but the free-for-all ones.
constexpr bool isTeamPlayRule(s32 rule) {
    return rule >= 0 && rule < kGameRuleNum && !isFreeForAllRule(rule);
}
/// True for the two fox rules.
constexpr bool isFoxRule(s32 rule) { return rule == kRuleFox || rule == kRuleFoxCreature; }
