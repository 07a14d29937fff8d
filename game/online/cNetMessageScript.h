#pragma once
// The versus list's message scripts: per message a sequence of 16-bit codes (message ids below 0xFFE7,
// control codes from there up) and the walker that runs one over a message's parameters.
#include "ZeTypes.h"

class cNetMessageScript {
public:
    static constexpr u32 kMsgNum = 96;
    static constexpr u32 kParamNum = 8;
    static constexpr u32 kPlayerNum = 16;
    static constexpr s32 kLastLine = 4;
    static constexpr s32 kSignPlus = 76;   // message id before a positive value
    static constexpr s32 kSignMinus = 69;  // before a negative one

    enum Code : u16 {
        End = 0xFFFF,
        Player = 0xFFFE,
        TextArg = 0xFFFD,
        PlayerTeam = 0xFFFC,
        Signed = 0xFFFB,
        TextArg2 = 0xFFFA,
        Number = 0xFFF9,
        TextArg3 = 0xFFF8,
        Number2 = 0xFFF7,
        Count = 0xFFF6,
        Number3 = 0xFFF5,
        IfMany = 0xFFF4,
        IfPoints = 0xFFF3,
        IfLastPost = 0xFFF2,
        EndMany = 0xFFF1,
        EndPoints = 0xFFF0,
        EndPost = 0xFFEF,
        Score = 0xFFEE,
        NewLine = 0xFFED,
        Space = 0xFFEC,
        Colour = 0xFFEB,
        AppSys = 0xFFEA,
        Team = 0xFFE9,
        Capital = 0xFFE8,
        Nop = 0xFFE7,
    };

    /// What a running script draws; the walker decides the order, the parameters and the skips.
    class Sink {
    public:
        virtual ~Sink() = default;
        /// A message id of message set 0.
        virtual void text(s32 id) = 0;
        /// Player 0-15's name.
        virtual void player(s32 player) = 0;
        /// The team of player 0-15 (`isPlayer`) or team number `value`.
        virtual void team(s32 value, bool isPlayer) = 0;
        /// A signed value with its sign message; `isScore` for the point tag's SCORE code.
        virtual void signedValue(s32 value, bool isScore) = 0;
        virtual void number(s32 value) = 0;
        virtual void newLine() = 0;
        virtual void space() = 0;
        /// Entry `index` of the colour list (any value the script holds).
        virtual void colour(u32 index) = 0;
        virtual void appSys(s32 app, s32 sys) = 0;
        /// The font back to style 0.
        virtual void resetFont() = 0;
        /// A sentence starts: the next substitute name takes its sentence-start form.
        virtual void capital() = 0;
        virtual bool isLastDataPost(s32 player) const = 0;
    };

    /// The script of `msgNo` in `language`; null for an empty script or a number outside 0-95.
    static const u16* getScript(u32 language, s32 msgNo);
    /// Runs `script` under `gameRule`. A PLAYER or PLAYERTEAM parameter outside 0-15 stops it; parameters
    /// past the eighth read 0.
    static void run(const u16* script, const s32 (&params)[kParamNum], s32 gameRule, Sink& sink);
};
