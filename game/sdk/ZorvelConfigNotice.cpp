/*
 * Writes one fixed message to the error log each time it is called.
 */
#include "game/sdk/ZorvelConfigNotice.h"

#include "engine/core/Log.h"

namespace ZorvelSDK {

void LogZorvelConfigNotice() {
    engine::Log::error(
        "* 注意:新版本已在APP启动时自动初始化 无需再手动初始化 请调用 GetInitState "
        "接口获取SDK初始化结果");
}

}  // namespace ZorvelSDK
