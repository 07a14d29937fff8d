/*
 * Fills the hash table at compile time; constinit rejects a table that would need run-time
 * initialisation.
 */
#include "ZeRandom.h"

ZeRandom gZeRandom;

static constexpr std::array<u32, 4096> makeHashTable() {
    std::array<u32, 4096> table{};
    ZeRandom random(321654);
    for (u32& word : table)
        word = random.next();
    return table;
}

constinit const std::array<u32, 4096> gZeRandomHashTable = makeHashTable();
