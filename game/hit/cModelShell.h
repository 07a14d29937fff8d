#pragma once
// What the hit rules and the characters ask of the model projectiles: whether a unit is one of the grenade
// launcher's bombs or the crawling mine. The bombs (uShellModel01, uShellModel0B) define it.
class cUnit;

class cModelShell {
public:
    /// Whether `unit` is one of the grenade launcher's bombs (uShellModel01).
    static bool isBomb(const cUnit* unit);
    /// Whether `unit` is the crawling mine (uShellModel0B), which meets units of its own status.
    static bool isCrawlingMine(const cUnit* unit);
};
