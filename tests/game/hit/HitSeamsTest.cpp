/*
 * Checks the class records of the projectile types by name, parent and abstractness, then which
 * units own their hits and how team kinds set per index decide who is on the same team.
 */
#include "sNetRuleMediator.h"
#include "uFighter.h"
#include "uShellEffect.h"
#include "uShellEffectA0.h"
#include "uShellModel.h"
#include "uShellModel0B.h"

#include <gtest/gtest.h>

TEST(HitSeams, projectileClassesSitWhereTheHitRulesLookForThem) {
    const struct {
        const char* mpName;
        const ZeClassInfo* mpParent;
        bool mIsAbstract;
    } kCases[] = {
        {"uShellEffect", &uVelderEffectEdit::sClassRecord, true},
        {"uShellEffectA0", &uShellEffect::sClassRecord, false},
        {"uShellModel", &uCharacter::sClassRecord, true},
        {"uShellModel0B", &uShellModel01::sClassRecord, false},
    };
    for (const auto& c : kCases) {
        const ZeClassInfo* record = ZeClassInfo::findByName(c.mpName);
        // Stops the test on an unregistered name, since the next checks dereference the record.
        ASSERT_NE(record, nullptr) << c.mpName;
        // Compares record addresses, so the immediate parent must match: uShellModel0B has to sit
        // under uShellModel01, and a more distant ancestor would fail.
        EXPECT_EQ(record->getParent(), c.mpParent) << c.mpName;
        EXPECT_EQ(record->isAbstract(), c.mIsAbstract) << c.mpName;
    }
}

TEST(HitSeams, fightersOwnTheirHitsAndTeamsComeFromThePersonalRules) {
    uFighter fighter;
    uCharacter character;
    EXPECT_EQ(uFighter::getOwnerOf(&fighter), &fighter);
    EXPECT_EQ(uFighter::getOwnerOf(&character), nullptr);
    EXPECT_EQ(uFighter::getOwnerOf(nullptr), nullptr);

    sNetRuleMediator rules;
    EXPECT_FALSE(rules.isTeamAtckValid());
    cPersonalRule red, blue;
    red.teamKind = 1;
    blue.teamKind = 2;
    rules.setPersonalRule(red, 0);
    rules.setPersonalRule(red, 1);
    rules.setPersonalRule(blue, 2);
    EXPECT_TRUE(rules.isSameTeam(0, 1, false));
    EXPECT_FALSE(rules.isSameTeam(0, 2, true));
    // The last argument decides whether an index counts as its own team mate: 2 with 2 gives false
    // here and true below. It does not join different kinds, as 0 (kind 1) and 2 (kind 2) stay
    // apart even with true.
    EXPECT_FALSE(rules.isSameTeam(2, 2, false));
    EXPECT_TRUE(rules.isSameTeam(2, 2, true));
}
