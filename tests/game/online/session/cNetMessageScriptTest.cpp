/*
 * Runs message scripts against a sink that turns each drawing call into a short word, so a whole
 * message can be compared as one string. The helper picks the script by language and message
 * number, fills the parameter array and returns the words; the last test feeds hand-written
 * scripts to the same interpreter. Parameters are consumed in order, even by blocks that are
 * skipped, so a wrong skip shows up as wrong words further along.
 */
#include "cNetMessageScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

/// Writes what a script draws as words: "C3" colour entry, "T970" message id, "P2" player, "Q2" a
/// player's team, "t9" a team number, "+5" / "-5" a signed value ("s+5" for SCORE), "#7" a number,
/// "N" newline, "S" space, "F" the font reset, "^" a sentence start.
class RecordingSink final : public cNetMessageScript::Sink {
public:
    // With the default of -1 no player from 0 up counts as the last to post.
    explicit RecordingSink(s32 lastPostPlayer = -1) : mLastPostPlayer(lastPostPlayer) {}
    void text(s32 id) override { add("T%d", id); }
    void player(s32 player) override { add("P%d", player); }
    void team(s32 value, bool isPlayer) override { add(isPlayer ? "Q%d" : "t%d", value); }
    void signedValue(s32 value, bool isScore) override { add(isScore ? "s%+d" : "%+d", value); }
    void number(s32 value) override { add("#%d", value); }
    void newLine() override { add("N"); }
    void space() override { add("S"); }
    void colour(u32 index) override { add("C%d", s32(index)); }
    void appSys(s32 app, s32 sys) override { add("A%d/%d", app, sys); }
    void resetFont() override { add("F"); }
    void capital() override { add("^"); }
    bool isLastDataPost(s32 player) const override { return player == mLastPostPlayer; }

    std::string mWords;

private:
    void add(const char* format, s32 a = 0, s32 b = 0) {
        // The longest word is "A%d/%d" with two eleven-character numbers: 1 + 11 + 1 + 11 and the
        // terminator make 25 bytes, so nothing is cut.
        char word[32];
        // Both numbers are passed whatever the format; those it doesn't use are ignored.
        std::snprintf(word, sizeof(word), format, a, b);
        if (!mWords.empty())
            mWords += ' ';
        mWords += word;
    }
    s32 mLastPostPlayer;
};

std::string run(u32 language, s32 msgNo, std::vector<s32> values, s32 rule, s32 lastPostPlayer = -1) {
    s32 params[cNetMessageScript::kParamNum] = {};
    // Values beyond kParamNum are dropped and missing ones stay 0, so a case lists just the
    // parameters its script needs.
    for (u32 i = 0; i < values.size() && i < cNetMessageScript::kParamNum; ++i)
        params[i] = values[i];
    RecordingSink sink(lastPostPlayer);
    cNetMessageScript::run(cNetMessageScript::getScript(language, msgNo), params, rule, sink);
    return sink.mWords;
}

}  // namespace

TEST(NetMessageScript, theEnglishScriptsDrawTheirWordsAndSkipTheirBlocksTakingTheirParameters) {
    struct Case {
        const char* mWhat;
        s32 mMsgNo;
        // Taken from left to right. In message 3, {4, 1, 4, 1, -5} gives player 4, then a count of
        // 1 that closes the streak block, then the 4 and 1 belonging to that block, and -5 as the
        // points. If the skip left those two unread, the points would come out as s+4 instead of
        // s-5.
        std::vector<s32> mParams;
        // The rule can hide a block whose parameter is set: message 5 under rule 2 is given 30
        // points and draws none.
        s32 mRule;
        // Matters together with the rule: message 25 adds "N Q3 S T1011" when player 3 posted last
        // and the rule is 2, but not under rule 0.
        s32 mLastPost;
        // A player of -1 or 16 ends the script where it is met, and the words drawn before it
        // stay. Message 5 with 16 as its second player therefore still yields "C3 P1 S T973 N".
        const char* mWords;
    } const cases[] = {
        {"a kill with a streak and points",
         1,
         {2, 3, 3, 40},
         0,
         -1,
         "C0 T970 S P2 T70 N F T993 S #3 S S T1014 S s+40 S S"},
        {"no streak and no points: both blocks skipped", 1, {2, 1, 1, 0}, 0, -1, "C0 T970 S P2 T70 N"},
        {"the streak block's skip takes its player and count",
         3,
         {4, 1, 4, 1, -5},
         0,
         -1,
         "C0 P4 S T972 N T1014 S s-5 S S"},
        {"the streak block with its sentence start",
         4,
         {4, 2, 4, 2, 0},
         0,
         -1,
         "C0 P4 S T990 S T972 N F ^ P4 S T993 S #2 N"},
        {"rule 2 never shows points",
         5,
         {1, 2, 5, 1, 5, 30},
         2,
         -1,
         "C3 P1 S T973 N P2 T70 N F ^ P1 S T993 S #5 N"},
        {"another player's kill with signed points",
         8,
         {1, 2, 0, 1, 0, -30},
         0,
         -1,
         "C3 P1 S T990 S T974 N P2 S T990 T70 N T1014 S -30 S S"},
        {"the last data post in rule 2", 25, {3, 7, 0, 3}, 2, 3, "C3 Q3 S T981 S T978 S #7 T75 N Q3 S T1011"},
        {"no last data post outside rule 2", 25, {3, 7, 0, 3}, 0, 3, "C3 Q3 S T981 S T978 S #7 T75 N"},
        {"points shown and the post not the last", 26, {2, 5, 3}, 2, 4, "C0 T977 S #2 S T980 T75 N"},
        {"a team by number", 22, {9}, 0, -1, "C3 t9 S T985 T75"},
        {"the re-entry countdown", 31, {6}, 0, -1, "C1 #6 S T997 T75"},
        {"the weapon's text", 80, {1088}, 0, -1, "C0 T1088 S T986 T75"},
        {"a player who left", 40, {5}, 0, -1, "C3 P5 S T992 T75"},
        {"nothing visible", 41, {}, 0, -1, "C2"},
        {"the egg's messages", 59, {2}, 9, -1, "C3 t2 S T1995"},
        {"a mech kill in rule 5", 75, {6}, 5, -1, "C3 P6 S T990 S T2064"},
        {"the name tag", 45, {7, 300, 200, 1}, 1, -1, "P7"},
        {"the point tag", 46, {-25}, 0, -1, "s-25"},
        {"a second player of 16 stops the script", 5, {1, 16, 5, 1, 5, 30}, 0, -1, "C3 P1 S T973 N"},
        {"a negative player stops it at once", 3, {-1, 2}, 0, -1, "C0"},
        {"a team of player 16 stops it", 48, {16}, 0, -1, "C3"},
        {"empty scripts", 0, {1}, 0, -1, ""},
        {"empty scripts", 21, {1}, 0, -1, ""},
        {"empty scripts", 44, {1}, 0, -1, ""},
        {"empty scripts", 95, {1}, 0, -1, ""},
        {"numbers outside the table", 96, {1}, 0, -1, ""},
        {"numbers outside the table", -1, {1}, 0, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(0, c.mMsgNo, c.mParams, c.mRule, c.mLastPost), c.mWords)
            << c.mWhat << ", message " << c.mMsgNo;
}

TEST(NetMessageScript, theEnglishLanguagesShareOneTableAndTheOthersSignTheirPointTag) {
    for (u32 language = 0; language < 14; ++language) {
        // Languages 0, 1, 8, 9 and 10 draw the point tag as a score, "s+7"; the other nine use the
        // plain signed form, "+7". Message 17 reads the same in all fourteen.
        const bool english = language <= 1 || (language >= 8 && language <= 10);
        EXPECT_EQ(run(language, 46, {7}, 0), english ? "s+7" : "+7") << language;
        EXPECT_EQ(run(language, 17, {3, 0}, 0), "C3 P3 S T991 N") << language;
    }
}

TEST(NetMessageScript, aScriptReadsNoParameterPastTheEighthAndStopsAtItsEnd) {
    // Nine numbers: the ninth reads 0. A colour code with nothing after it ends the script.
    const u16 numbers[] = {cNetMessageScript::Number, cNetMessageScript::Number, cNetMessageScript::Number,
                           cNetMessageScript::Number, cNetMessageScript::Number, cNetMessageScript::Number,
                           cNetMessageScript::Number, cNetMessageScript::Number, cNetMessageScript::AppSys,
                           cNetMessageScript::Colour, cNetMessageScript::End};
    // The eight Number codes use up all of these, so both values AppSys reads lie past the end and
    // must come back as 0, not as whatever follows the array.
    const s32 params[cNetMessageScript::kParamNum] = {1, 2, 3, 4, 5, 6, 7, 8};
    RecordingSink sink;
    cNetMessageScript::run(numbers, params, 0, sink);
    EXPECT_EQ(sink.mWords, "#1 #2 #3 #4 #5 #6 #7 #8 A0/0");

    // A skip that meets the end stops there.
    const u16 open[] = {cNetMessageScript::IfMany, cNetMessageScript::Player, 970, cNetMessageScript::End};
    // The first parameter is 1, which is not many, so the block is skipped. It has no closing
    // code, and the skip has to halt at End instead of running off the array; neither the player
    // nor the 970 is drawn.
    RecordingSink skipped;
    cNetMessageScript::run(open, params, 0, skipped);
    EXPECT_EQ(skipped.mWords, "");
}
