#pragma once
// Queries over the move lines that one mech asks about another.
class uCharacter;

/// The first unit of move line 12 that is created or alive, of group 2 and model 0x42, not in a demo;
/// null when none.
uCharacter* findLiveRg42();
