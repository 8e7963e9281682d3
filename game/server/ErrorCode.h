#pragma once

// The codes in the "errorcode" member of the client's error objects.

namespace ZorvelFW {

struct ErrorCode {
    static constexpr int NoNetwork = -1;
    static constexpr int Resubmit = -2;
    static constexpr int Unknown = -3;
    static constexpr int Empty = -4;
    static constexpr int Busy = -5;
    static constexpr int Fail = -6;
    static constexpr int Ban = -7;
    static constexpr int NotExist = -8;
    static constexpr int Exists = -9;
    static constexpr int OK = 1;
};

}  // namespace ZorvelFW
