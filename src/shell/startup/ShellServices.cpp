/*
 * Installs the font table, then the WebP texture loader, then adds three screens to the shared
 * screen registry. The loader's handle is kept in a function-local static, so it lives past
 * install() and getTextureLoader() can return it.
 */
#include "shell/startup/ShellServices.h"

#include "shell/media/FontUtil.h"
#include "shell/media/WebpTextureLoader.h"
#include "shell/screens/ConvertWebpToPng.h"
#include "shell/screens/HomePlaceholderLayer.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/screens/ShellDemoLayer.h"

namespace quorvane {

namespace {
std::shared_ptr<WebpTextureLoader>& installedLoader()
{
    static std::shared_ptr<WebpTextureLoader> loader;
    return loader;
}
} // namespace

void ShellServices::install()
{
    FontUtil::installFontTable();
    // This assignment replaces any loader kept by an earlier install(), and drops this holder's
    // share of it.
    installedLoader() = WebpTextureLoader::install();
    registerScreens();
}

void ShellServices::registerScreens()
{
    auto& registry = ScreenRegistry::registry;
    registry.add(ShellDemoLayer::ScreenName, &ShellDemoLayer::scene);
    // The menus register the real home screen over the placeholder.
    registry.add(HomePlaceholderLayer::ScreenName, &HomePlaceholderLayer::scene);
    registry.add(ConvertWebpToPng::ScreenName, &ConvertWebpToPng::scene);
}

std::shared_ptr<WebpTextureLoader> ShellServices::getTextureLoader()
{
    return installedLoader();
}

} // namespace quorvane
