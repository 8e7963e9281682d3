#pragma once

namespace ZorvelSDK {

// The error line the configuration constructors write: the SDK now initialises
// itself at start, and GetInitState gives its result.
void LogZorvelConfigNotice();

}  // namespace ZorvelSDK
