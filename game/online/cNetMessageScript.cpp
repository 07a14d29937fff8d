/*
 * Turns a message number and its parameters into drawing calls. `getScript` picks a code sequence
 * from the table, and `run` walks it once from left to right, giving text ids, names and numbers
 * to the sink in reading order. Parameters carry no names: each code that needs one takes the
 * next, so a script and the code that fills its parameters must agree on their order.
 */
#include "cNetMessageScript.h"
#include "GameRule.h"

namespace {

using ScriptMsg = cNetMessageScript;
// Control codes start at 0xFFE7, so a text id such as 1014 cannot collide with one.
constexpr u16 E = ScriptMsg::End, PL = ScriptMsg::Player, TA = ScriptMsg::TextArg, PT = ScriptMsg::PlayerTeam,
              SG = ScriptMsg::Signed, NU = ScriptMsg::Number, CO = ScriptMsg::Count, IM = ScriptMsg::IfMany,
              IP = ScriptMsg::IfPoints, IL = ScriptMsg::IfLastPost, EM = ScriptMsg::EndMany,
              EP = ScriptMsg::EndPoints, EO = ScriptMsg::EndPost, SC = ScriptMsg::Score,
              NL = ScriptMsg::NewLine, SP = ScriptMsg::Space, CL = ScriptMsg::Colour, TM = ScriptMsg::Team,
              CA = ScriptMsg::Capital, NOP = ScriptMsg::Nop;

// English. The streak and the points close most kill messages; 70 and 75 are punctuation.
constexpr u16 kMsg1[] = {CL, 0,  970, SP, PL,   70, NL, IM, 993, SP, CO,
                         SP, SP, EM,  IP, 1014, SP, SC, SP, SP,  EP, E};
constexpr u16 kMsg2[] = {CL, 0,  971, SP, PL, SP,   990, 70, NL, IM, 993, SP,
                         CO, SP, SP,  EM, IP, 1014, SP,  SC, SP, SP, EP,  E};
// The player inside the streak block has a parameter of its own, so the order is player, tested
// count, player, printed count, score.
constexpr u16 kMsg3[] = {CL, 0,  PL, SP, 972,  NL, IM, CA, PL, SP, 993, SP,
                         CO, NL, EM, IP, 1014, SP, SC, SP, SP, EP, E};
constexpr u16 kMsg4[] = {CL, 0,  PL, SP, 990, SP,   972, NL, IM, CA, PL, SP, 993,
                         SP, CO, NL, EM, IP,  1014, SP,  SC, SP, SP, EP, E};
// Takes six parameters: two players, the tested count, the player of the streak, the printed count
// and the signed points.
constexpr u16 kMsg5[] = {CL,  3,  PL, SP, 973, NL, PL,   70, NL, IM, CA, PL, SP,
                         993, SP, CO, NL, EM,  IP, 1014, SP, SG, SP, SP, EP, E};
constexpr u16 kMsg6[] = {CL, 3,   PL, SP, 974, NL, PL, SP,   990, 70, NL, IM, CA, PL,
                         SP, 993, SP, CO, NL,  EM, IP, 1014, SP,  SG, SP, SP, EP, E};
constexpr u16 kMsg7[] = {CL, 3,   PL, SP, 990, SP, 973, NL,   PL, 70, NL, IM, CA, PL,
                         SP, 993, SP, CO, NL,  EM, IP,  1014, SP, SG, SP, SP, EP, E};
constexpr u16 kMsg8[] = {CL, 3,  PL,  SP, 990, SP, 974, NL, PL,   SP, 990, 70, NL, IM, CA,
                         PL, SP, 993, SP, CO,  NL, EM,  IP, 1014, SP, SG,  SP, SP, EP, E};
constexpr u16 kMsg9[] = {CL, 0,  1001, SP, 1003, SP,   PL, 70, NL, IM, 993, SP,
                         CO, SP, SP,   EM, IP,   1014, SP, SC, SP, SP, EP,  E};
constexpr u16 kMsg10[] = {CL, 0,  1001, SP, 1003, NL, PL,   SP, 990, 70, NL, IM, 993,
                          SP, CO, SP,   SP, EM,   IP, 1014, SP, SC,  SP, SP, EP, E};
constexpr u16 kMsg11[] = {CL, 0,  1002, SP, PL, SP,   1004, NL, IM, CA, PL, SP, 993,
                          SP, CO, NL,   EM, IP, 1014, SP,   SC, SP, SP, EP, E};
constexpr u16 kMsg12[] = {CL,  0,  1002, SP, PL, SP, 990,  NL, 1004, NL, IM, CA, PL, SP,
                          993, SP, CO,   NL, EM, IP, 1014, SP, SC,   SP, SP, EP, E};
constexpr u16 kMsg13[] = {CL, 3,   PL, SP, 1005, SP, 1006, NL,   PL, 70, NL, IM, CA, PL,
                          SP, 993, SP, CO, NL,   EM, IP,   1014, SP, SG, SP, SP, EP, E};
constexpr u16 kMsg14[] = {CL, 3,  PL,  SP, 1005, SP, 1006, NL, PL,   SP, 990, 70, NL, IM, CA,
                          PL, SP, 993, SP, CO,   NL, EM,   IP, 1014, SP, SG,  SP, SP, EP, E};
constexpr u16 kMsg15[] = {CL, 3,  PL,  SP, 990, SP, 1005, SP, 1006, NL, PL, 70, NL, IM, CA,
                          PL, SP, 993, SP, CO,  NL, EM,   IP, 1014, SP, SG, SP, SP, EP, E};
constexpr u16 kMsg16[] = {CL, 3,  PL, SP,  990, SP, 1005, SP, 1006, NL,   PL, SP, 990, 70, NL, IM,
                          CA, PL, SP, 993, SP,  CO, NL,   EM, IP,   1014, SP, SG, SP,  SP, EP, E};
constexpr u16 kMsg17[] = {CL, 3, PL, SP, 991, NL, IP, 1014, SP, SG, SP, SP, EP, E};
constexpr u16 kMsg18[] = {CL, 0, 975, SP, SP, IP, 1014, SP, SC, SP, SP, EP, E};
constexpr u16 kMsg19[] = {CL, 3, PL, SP, 1016, 70, NL, IP, 1014, SP, SG, SP, SP, EP, E};
constexpr u16 kMsg20[] = {CL, 0, 1015, 70, SP, SP, IP, 1014, SP, SC, SP, SP, EP, E};
// TM reads a team number where message 24, with the same text, reads a player number.
constexpr u16 kMsg22[] = {CL, 3, TM, SP, 985, 75, E};
constexpr u16 kMsg23[] = {CL, 0, 984, E};
constexpr u16 kMsg24[] = {CL, 3, PL, SP, 985, 75, E};
// Parameters are a player for the team, the number, the points and the player for the closing
// block. IP and IL only look at their value; SG and PT inside the blocks take it.
constexpr u16 kMsg25[] = {CL,   3,  PT, SP, 981, SP, 978, SP, NU, 75,   NL, IP,
                          1014, SP, SG, SP, SP,  EP, IL,  PT, SP, 1011, EO, E};
constexpr u16 kMsg26[] = {CL, 0,  977, SP, NU, SP, 980, 75, NL,   IP, 1014,
                          SP, SC, SP,  SP, EP, IL, PT,  SP, 1011, EO, E};
constexpr u16 kMsg27[] = {CL, 0, 977, SP, NU, SP, 982, 75, E};
constexpr u16 kMsg28[] = {CL, 1, NU, SP, 998, 75, E};
constexpr u16 kMsg29[] = {CL, 1, NU, SP, 994, 75, E};
constexpr u16 kMsg30[] = {CL, 1, NU, SP, 995, 75, E};
constexpr u16 kMsg31[] = {CL, 1, NU, SP, 997, 75, E};
constexpr u16 kMsg32[] = {CL, 0, 971, SP, 1007, 75, NL, IP, 1014, SP, SC, SP, SP, EP, E};
constexpr u16 kMsg33[] = {CL, 0, 1008, SP, 1013, 75, NL, IP, 1014, SP, SC, SP, SP, EP, E};
constexpr u16 kMsg34[] = {CL, 0, 971, SP, 1009, 75, NL, IP, 1014, SP, SC, SP, SP, EP, E};
constexpr u16 kMsg35[] = {CL, 0, 1010, SP, 1013, 75, NL, IP, 1014, SP, SC, SP, SP, EP, E};
constexpr u16 kMsg36[] = {CL, 3, PL, SP, 974, SP, 1007, 75, NL, IP, 1014, SP, SG, SP, SP, EP, E};
constexpr u16 kMsg37[] = {CL, 3, PL, SP, 1012, SP, 1007, SP, 974, 75, NL, IP, 1014, SP, SG, SP, SP, EP, E};
constexpr u16 kMsg38[] = {CL, 3, PL, SP, 974, SP, 1009, 75, NL, IP, 1014, SP, SG, SP, SP, EP, E};
constexpr u16 kMsg39[] = {CL, 3, PL, SP, 1012, SP, 1009, SP, 974, 75, NL, IP, 1014, SP, SG, SP, SP, EP, E};
constexpr u16 kMsg40[] = {CL, 3, PL, SP, 992, 75, E};
// Sets a colour and draws nothing. It is still a script, unlike the null entries of the table.
constexpr u16 kMsgQuiet[] = {CL, 2, NOP, E};
constexpr u16 kMsg45[] = {PL, E};
constexpr u16 kMsg46[] = {SC, E};
constexpr u16 kMsg46Signed[] = {SG, E};
constexpr u16 kMsg47[] = {CL, 0, 1996, 70, E};
constexpr u16 kMsg48[] = {CL, 3, PT, SP, 1997, E};
constexpr u16 kMsg49[] = {CL, 0, 2009, E};
constexpr u16 kMsg50[] = {CL, 0, 1988, E};
constexpr u16 kMsg51[] = {CL, 3, PL, SP, 1990, E};
constexpr u16 kMsg52[] = {CL, 3, PL, SP, 1991, E};
constexpr u16 kMsg53[] = {CL, 3, TM, SP, 1987, E};
constexpr u16 kMsg55[] = {CL, 3, TM, SP, 1994, E};
constexpr u16 kMsg56[] = {CL, 3, TM, SP, 2018, E};
constexpr u16 kMsg57[] = {CL, 3, PL, SP, 2018, E};
constexpr u16 kMsg58[] = {CL, 3, TM, SP, 1995, E};
constexpr u16 kMsg60[] = {CL, 0, 1998, E};
constexpr u16 kMsg61[] = {CL, 3, PL, SP, 1999, E};
constexpr u16 kMsg62[] = {CL, 0, 2013, E};
constexpr u16 kMsg63[] = {CL, 3, PL, SP, 2011, E};
constexpr u16 kMsg64[] = {CL, 0, 2012, E};
constexpr u16 kMsg65[] = {CL, 3, PL, SP, 2010, E};
constexpr u16 kMsg66[] = {CL, 0, 2063, E};
constexpr u16 kMsg67[] = {CL, 3, PL, SP, 2065, E};
constexpr u16 kMsg68[] = {CL, 3, PL, SP, 2064, E};
constexpr u16 kMsg69[] = {CL, 0, 2066, E};
constexpr u16 kMsg70[] = {CL, 0, 2067, E};
constexpr u16 kMsg71[] = {CL, 0, 2068, E};
constexpr u16 kMsg72[] = {CL, 3, PL, SP, 990, SP, 1990, E};
constexpr u16 kMsg73[] = {CL, 3, PL, SP, 990, SP, 2065, E};
constexpr u16 kMsg74[] = {CL, 3, PL, SP, 990, SP, 1991, E};
constexpr u16 kMsg75[] = {CL, 3, PL, SP, 990, SP, 2064, E};
constexpr u16 kMsg80[] = {CL, 0, TA, SP, 986, 75, E};
constexpr u16 kMsg81[] = {CL, 0, 987, 75, E};
constexpr u16 kMsg82[] = {CL, 0, 988, 75, E};
constexpr u16 kMsg83[] = {CL, 0, 989, 75, E};
constexpr u16 kMsg86[] = {CL, 0, 996, E};

// The position in this table is the message number, so an entry added or removed in the middle
// renumbers all that follow. Some numbers share a script: 41 to 43 the quiet one, 54 that of 53,
// and 59 that of 58.
constexpr const u16* kNetMessageScriptEnglish[ScriptMsg::kMsgNum] = {
    nullptr, kMsg1,   kMsg2,   kMsg3,   kMsg4,   kMsg5,   kMsg6,   kMsg7,   kMsg8,     kMsg9,     kMsg10,
    kMsg11,  kMsg12,  kMsg13,  kMsg14,  kMsg15,  kMsg16,  kMsg17,  kMsg18,  kMsg19,    kMsg20,    nullptr,
    kMsg22,  kMsg23,  kMsg24,  kMsg25,  kMsg26,  kMsg27,  kMsg28,  kMsg29,  kMsg30,    kMsg31,    kMsg32,
    kMsg33,  kMsg34,  kMsg35,  kMsg36,  kMsg37,  kMsg38,  kMsg39,  kMsg40,  kMsgQuiet, kMsgQuiet, kMsgQuiet,
    nullptr, kMsg45,  kMsg46,  kMsg47,  kMsg48,  kMsg49,  kMsg50,  kMsg51,  kMsg52,    kMsg53,    kMsg53,
    kMsg55,  kMsg56,  kMsg57,  kMsg58,  kMsg58,  kMsg60,  kMsg61,  kMsg62,  kMsg63,    kMsg64,    kMsg65,
    kMsg66,  kMsg67,  kMsg68,  kMsg69,  kMsg70,  kMsg71,  kMsg72,  kMsg73,  kMsg74,    kMsg75,    nullptr,
    nullptr, nullptr, nullptr, kMsg80,  kMsg81,  kMsg82,  kMsg83,  nullptr, nullptr,   kMsg86,    nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// Matters only for message 46, the one entry whose script depends on the language.
bool isEnglish(u32 language) { return language <= 1 || (language >= 8 && language <= 10); }

// Keeps the numbers given to `Sink::player`, and to `Sink::team` in its player form, within 0 to
// 15.
bool netMessageScriptIsPlayerNo(s32 player) { return player >= 0 && u32(player) < ScriptMsg::kPlayerNum; }

/// Rules whose messages never show points.
bool hidesPoints(s32 rule) {
    return rule == kRuleDataPost || rule == kRuleKfp || rule == kRuleTeamEggPost || rule == kRuleEggCarry ||
           rule == kRulePersonalEggKeep || rule == kRuleTeamEggKeep;
}

}  // namespace

const u16* cNetMessageScript::getScript(u32 language, s32 msgNo) {
    // An outside number gets the same null as an empty table entry, and `run` takes null as
    // nothing to draw.
    if (msgNo < 0 || u32(msgNo) >= kMsgNum)
        return nullptr;
    // The other languages use the English sequences until their own tables exist; their point tag has no
    // sign colour of its own.
    if (msgNo == 46 && !isEnglish(language))
        return kMsg46Signed;
    return kNetMessageScriptEnglish[msgNo];
}

// The script must finish with End, the only bound on the walk.
void cNetMessageScript::run(const u16* script, const s32 (&params)[kParamNum], s32 gameRule, Sink& sink) {
    if (!script)
        return;
    u32 index = 0;
    // Looks at the next parameter without taking it. After the eighth it gives 0, and `next`
    // leaves the index at 8, so the array is never read past its end.
    const auto peek = [&] { return index < kParamNum ? params[index] : 0; };
    const auto next = [&] {
        const s32 value = peek();
        if (index < kParamNum)
            ++index;
        return value;
    };
    const u16* at = script;
    // Skips to `marker`, taking one parameter for each code of `takers` it passes.
    const auto skipTo = [&](u16 marker, u16 taker0, u16 taker1) {
        // Stops just behind the marker, or on End without passing it, so that the main loop still
        // meets End and returns. The first matching marker ends the skip, so blocks of the same
        // kind cannot be nested.
        while (*at != End) {
            const u16 code = *at++;
            if (code == marker)
                return;
            // In message 3 a tested count of 1 skips one Player and one Count, which drops the
            // third and fourth parameters; IfPoints then looks at the fifth, the score.
            if (code == taker0 || code == taker1)
                next();
            else if (code == Colour && *at != End)
                ++at;
        }
    };
    for (;;) {
        // The position moves on before the code is handled, so Colour finds its operand at `*at`.
        const u16 code = *at++;
        switch (code) {
        case End:
            return;
        case Player: {
            const s32 player = next();
            // A bad player number ends the whole message here; what the sink has already received
            // is not taken back.
            if (!netMessageScriptIsPlayerNo(player))
                return;
            sink.player(player);
            break;
        }
        case PlayerTeam: {
            const s32 player = next();
            if (!netMessageScriptIsPlayerNo(player))
                return;
            sink.team(player, true);
            break;
        }
        case TextArg:
        case TextArg2:
        case TextArg3:
            sink.text(next());
            break;
        case Signed:
            // Signed and Score take their value alike; the flag alone tells the sink which of them
            // it was.
            sink.signedValue(next(), false);
            break;
        case Score:
            sink.signedValue(next(), true);
            break;
        case Number:
        case Number2:
        case Number3:
        case Count:
            sink.number(next());
            break;
        // The conditional blocks: a count of two or more; points that the rule shows and that are not 0; a
        // player whose team has one data post left to take. A skipped block still takes the parameters of its
        // player, count or score codes, so the later codes read theirs.
        case IfMany:
            // The tested count is used up here, whichever way the test goes. The printed one is a
            // separate parameter, taken by Count or by the skip.
            if (next() >= 2)
                sink.resetFont();
            else
                skipTo(EndMany, Player, Count);
            break;
        case IfPoints:
            // Only looks at the points, because the Score or Signed code inside the block takes
            // them. Shown or skipped, the value is used up once; taking it here as well would
            // shift the parameters of the codes that follow.
            if (hidesPoints(gameRule) || peek() == 0)
                skipTo(EndPoints, Score, Signed);
            break;
        case IfLastPost:
            // Looks without taking, as for the points, since PlayerTeam inside the block takes the
            // player. The sink is asked only under the data post rule. PlayerTeam fills both taker
            // places as the block has just one kind to count, and each one passed still takes a
            // single parameter.
            if (gameRule != kRuleDataPost || !sink.isLastDataPost(peek()))
                skipTo(EndPost, PlayerTeam, PlayerTeam);
            break;
        // Reached when a block was run rather than skipped; the marker itself does nothing.
        case EndMany:
        case EndPoints:
        case EndPost:
        case Nop:
            break;
        case NewLine:
            sink.newLine();
            break;
        case Space:
            sink.space();
            break;
        case Colour:
            // A Colour with no operand ends the run, since stepping over End would carry the walk
            // out of the script.
            if (*at == End)
                return;
            sink.colour(*at++);
            break;
        case AppSys: {
            // The first value is read in a statement of its own because C++ does not fix the order
            // in which call arguments are evaluated; two `next()` calls in one argument list could
            // swap the pair.
            const s32 app = next();
            sink.appSys(app, next());
            break;
        }
        case Team:
            // The value is a team number, so the player range test does not apply.
            sink.team(next(), false);
            break;
        case Capital:
            sink.capital();
            break;
        // Any other code is a text id of its own.
        default:
            // The cases above cover every value from 0xFFE7 up, so only text ids arrive here. A
            // new control code needs its own case, and `skipTo` must know it too if it has an
            // operand or takes a parameter inside a block.
            sink.text(code);
            break;
        }
    }
}
