#pragma once
// The online lobby screen: the players gather and the host decides the stage; the chapter reads its exit
// code (12 start, 13 and 14 leave, 15 a network error, 8 and others still open).
#include "cUnit.h"

class uIdNetLobby00 : public cUnit {
    ZE_CLASS(uIdNetLobby00, cUnit)
public:
    /// Exit codes the chapter acts on.
    enum Exit : u8 { ExitStart = 12, ExitLeave = 13, ExitTitle = 14, ExitError = 15 };

    uIdNetLobby00() = default;
    /// `retry`: the players keep their places from the match before.
    uIdNetLobby00(bool retry, u32 kind) : mIsRetry(retry), mKind(kind) {}

    void registerProperties(ZePropertyList& list) override;

    bool mIsRetry = false;
    u32 mKind = 0;
    u8 mExitCode = 0;
};
