#pragma once

// The bucket-array sizes of the game's Dictionary, which a save file records
// as the map's HashSize: 3, 7, 17, 37, 89, 197, 431, ... as entries are added.

namespace glintora {

class HashPrimes {
public:
    // The smallest size of the table (or prime beyond it) that is >= min.
    static int GetPrime(int min);
    // The size after the one given when the table is full: about double.
    static int ExpandPrime(int oldSize);
};

}  // namespace glintora
