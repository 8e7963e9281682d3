#pragma once

// The ranking a score belongs to; sent as its decimal number.

namespace ZorvelFW {

enum class PMType : int {
    Pass = 1,
    PowerValue = 2,
    Jingji = 10001,
    Yuanzheng = 10002,
};

}  // namespace ZorvelFW
