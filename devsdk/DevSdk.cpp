/*
 * Builds the SDK object and registers it with the native bridge. The path overload of install
 * reads the settings file and hands over to the other one, which loads the identity, picks a
 * presenter if none was given, creates the Zorvelink and registers it. A settings or identity
 * error returns before the bridge is touched, so whatever was registered stays.
 */
#include "devsdk/DevSdk.h"

#include "devsdk/CommandPresenter.h"
#include "devsdk/Identity.h"
#include "devsdk/OverlayPresenter.h"
#include "devsdk/SkipPresenter.h"
#include "engine/bridge/NativeBridge.h"

namespace devsdk {

std::shared_ptr<Presenter> DevSdk::presenterFor(const Settings& settings) {
    switch (settings.overlays) {
        case OverlayMode::Command:
            return std::make_shared<CommandPresenter>();
        case OverlayMode::Show:
            return std::make_shared<OverlayPresenter>();
        case OverlayMode::Skip:
            return std::make_shared<SkipPresenter>(settings.skipWatchesAdverts,
                                                   settings.skipAcceptsPurchases);
    }
    // Reached only if overlays holds a value outside the enum.
    return nullptr;
}

engine::Result<std::shared_ptr<Zorvelink>> DevSdk::install(
    const std::filesystem::path& dataDirectory, std::shared_ptr<Presenter> presenter) {
    auto settings = Settings::load(dataDirectory / Settings::kFileName);
    if (!settings.ok())
        return settings.error();
    return install(std::move(settings).value(), dataDirectory, std::move(presenter));
}

engine::Result<std::shared_ptr<Zorvelink>> DevSdk::install(
    Settings settings, const std::filesystem::path& dataDirectory,
    std::shared_ptr<Presenter> presenter) {
    auto identity = Identity::loadOrCreate(dataDirectory);
    if (!identity.ok())
        return identity.error();
    // Must come before settings is moved into create, since presenterFor reads the overlay mode
    // and skip answers from it.
    if (!presenter)
        presenter = presenterFor(settings);
    auto sdk = Zorvelink::create(std::move(settings), std::move(identity).value(), dataDirectory,
                                 std::move(presenter));
    engine::NativeBridge::install(Zorvelink::kClassName, sdk);
    return sdk;
}

void DevSdk::uninstall() {
    engine::NativeBridge::uninstall(Zorvelink::kClassName);
}

}  // namespace devsdk
