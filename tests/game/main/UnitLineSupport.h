#pragma once
// Reads of the unit manager's move lines for the game's tests.
#include "ZeObject.h"
#include "cUnit.h"
#include "sUnit.h"

#include <vector>

/// The units of class `T` on move line `line`, in the line's order.
template <class T>
std::vector<T*> unitsOf(u32 line) {
    std::vector<T*> found;
    for (cUnit* unit = sUnit::spInstance->getLine(line).getTop(); unit; unit = unit->getNext()) {
        if (auto* typed = zeCast<T>(unit))
            found.push_back(typed);
    }
    return found;
}

/// The first unit of class `T` on move line `line`; null when there is none.
template <class T>
T* firstOf(u32 line) {
    for (cUnit* unit = sUnit::spInstance->getLine(line).getTop(); unit; unit = unit->getNext()) {
        if (auto* typed = zeCast<T>(unit))
            return typed;
    }
    return nullptr;
}

/// The units of class `T` on every move line, line by line.
template <class T>
std::vector<T*> unitsOf() {
    std::vector<T*> found;
    for (u32 line = 0; line < sUnit::kLineNum; ++line) {
        const std::vector<T*> on = unitsOf<T>(line);
        found.insert(found.end(), on.begin(), on.end());
    }
    return found;
}

/// Whether `unit` moves on line `line`.
inline bool movesOnLine(u32 line, const cUnit* unit) {
    for (const cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext()) {
        if (u == unit)
            return true;
    }
    return false;
}

/// Every unit on line `line` removed and deleted.
inline void clearLine(u32 line) {
    while (cUnit* unit = sUnit::spInstance->getLine(line).getTop()) {
        sUnit::spInstance->removeUnit(unit);
        delete unit;
    }
}

/// The last unit on line `line`, the newest one added; null on an empty line.
inline cUnit* lastOnLine(u32 line) {
    cUnit* last = nullptr;
    for (cUnit* unit = sUnit::spInstance->getLine(line).getTop(); unit; unit = unit->getNext())
        last = unit;
    return last;
}
