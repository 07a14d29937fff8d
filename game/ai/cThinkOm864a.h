#pragma once
// The glass windows' brains: a window's broken panes and its destruction kept in step with the other
// machines, each pane broken at most once by a message, nothing sent back for what was received.
#include "cThinkOm.h"

class uOm864a;

/// Groups the two window brains; no operations of its own.
class cThinkOm86Grass : public cThinkOm {
    ZE_CLASS(cThinkOm86Grass, cThinkOm)
};

class cThinkOm864a : public cThinkOm86Grass {
    ZE_CLASS(cThinkOm864a, cThinkOm86Grass)
public:
    static constexpr u32 kWordPanes = 0;
    static constexpr u32 kWordShattered = 2;

    /// Received blocks first, then the panes broken here and not yet in step, then the destruction.
    bool think(uCharacter* character) override;

    u8 mSyncedPanes = 0;  // panes known as broken: sent or received
    u8 mSyncDone = 0;     // the destruction was requested: the brain does nothing more
};

class cThinkOm864b : public cThinkOm864a {
    ZE_CLASS(cThinkOm864b, cThinkOm864a)
};
