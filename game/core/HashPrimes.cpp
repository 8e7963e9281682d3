/*
 * Chooses bucket-array sizes by taking the first fitting entry of an ascending table and, past its
 * end, searching odd numbers by trial division. ExpandPrime doubles the old size and hands it to
 * GetPrime, so 7 asks for 14 and gets 17. No state is kept between calls.
 */
#include "game/core/HashPrimes.h"

#include <cstdint>

namespace glintora {

namespace {

constexpr int kPrimes[] = {3,       7,       11,      17,      23,      29,      37,      47,
                           59,      71,      89,      107,     131,     163,     197,     239,
                           293,     353,     431,     521,     631,     761,     919,     1103,
                           1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,
                           5839,    7013,    8419,    10103,   12143,   14591,   17519,   21023,
                           25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
                           108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,
                           467237,  560689,  672827,  807403,  968897,  1162687, 1395263, 1674319,
                           2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

constexpr int kHashPrime = 101;
constexpr int kMaxPrimeArrayLength = 0x7FEFFFFD;

bool IsPrime(int candidate) {
    if ((candidate & 1) == 0)
        return candidate == 2;
    // The divisor is 64-bit because near the int limit the loop ends at 46341, whose square no
    // longer fits an int.
    for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
        if (candidate % divisor == 0)
            return false;
    }
    return true;
}

}  // namespace

int HashPrimes::GetPrime(int min) {
    for (int prime : kPrimes) {
        if (prime >= min)
            return prime;
    }
    // Setting the low bit makes an even start odd, so steps of two miss no prime.
    for (int i = min | 1; i < 0x7FFFFFFF; i += 2) {
        // A prime one above a multiple of 101 is passed over too.
        if (IsPrime(i) && (i - 1) % kHashPrime != 0)
            return i;
    }
    return min;
}

int HashPrimes::ExpandPrime(int oldSize) {
    const std::int64_t newSize = 2 * static_cast<std::int64_t>(oldSize);
    // Doubling is done in 64 bits so this cap sees the true value.
    if (newSize > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize)
        return kMaxPrimeArrayLength;
    return GetPrime(static_cast<int>(newSize));
}

}  // namespace glintora
