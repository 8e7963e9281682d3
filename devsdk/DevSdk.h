#pragma once

// Wires the stand-in SDK into the native bridge (app/ calls this once at
// start; tests install their own).

#include <filesystem>
#include <memory>

#include "devsdk/Presenter.h"
#include "devsdk/Settings.h"
#include "devsdk/Zorvelink.h"
#include "engine/core/Result.h"

namespace devsdk {

class DevSdk {
public:
    // Reads devsdk.json and the identity from `dataDirectory`, creates the
    // SDK with `presenter` (or, when null, the one the settings ask for) and
    // installs it under "com.zorvel.sdk.Zorvelink".
    static engine::Result<std::shared_ptr<Zorvelink>> install(
        const std::filesystem::path& dataDirectory, std::shared_ptr<Presenter> presenter = nullptr);
    // Installs an SDK made from explicit settings.
    static engine::Result<std::shared_ptr<Zorvelink>> install(
        Settings settings, const std::filesystem::path& dataDirectory,
        std::shared_ptr<Presenter> presenter);
    static void uninstall();

    // The presenter for the settings' overlay mode when none is given. An
    // OverlayPresenter ("show") draws once attach() has given it the scene;
    // requests made before wait.
    static std::shared_ptr<Presenter> presenterFor(const Settings& settings);
};

}  // namespace devsdk
