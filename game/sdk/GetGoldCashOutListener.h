#pragma once

// Listener proxy of "com.zorvel.sdk.Zorvelink$OnGetGoldCashOutListener": the
// cash-out tiers the SDK offers, passed as a JSON array in text. Called on
// the SDK's thread; writes no log line.

#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/NativeProxy.h"
#include "engine/core/Delegate.h"
#include "engine/core/Result.h"
#include "game/sdk/CashOutData.h"
#include "game/sdk/ListenerDelegate.h"
#include "game/sdk/ListenerInstance.h"

namespace ZorvelSDK {

class GetGoldCashOutListener : public engine::NativeProxy {
public:
    static constexpr const char* kInterface = "com.zorvel.sdk.Zorvelink$OnGetGoldCashOutListener";

    using RdDelegate = engine::Delegate<void(const std::vector<CashOutData>&)>;
    // The signature of the iOS callback, for registration with a native plugin.
    using IosResultDelegate = void (*)(const char*);

    // Makes the listener and makes it the current `instance`.
    static std::shared_ptr<GetGoldCashOutListener> Create(RdDelegate rd);
    // The most recently created listener of this class, or null.
    static std::shared_ptr<GetGoldCashOutListener> instance();

    // Reads { "list": <result> } and calls `rd` with the tiers. Text that is
    // not such an array is an error (reported to the native caller), and
    // `rd` is not called.
    engine::Status onResult(const std::string& result);
    static void onIosResult(const std::string& result);

    ListenerDelegate<void(const std::vector<CashOutData>&)> rd;

    struct Key {};  // construction goes through Create
    GetGoldCashOutListener(Key, RdDelegate rd);

private:
    static inline ListenerInstance<GetGoldCashOutListener> instance_;
};

}  // namespace ZorvelSDK
