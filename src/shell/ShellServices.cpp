/*
 * Installs the shell's start-up services in a fixed order: the font table, then the WebP texture
 * loader, then the shell's screens in the shared screen registry. The loader handle that install
 * returns is kept in a function-local static, which getTextureLoader later reads.
 */
#include "shell/ShellServices.h"

#include "shell/ConvertWebpToPng.h"
#include "shell/FontUtil.h"
#include "shell/HomePlaceholderLayer.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellDemoLayer.h"
#include "shell/WebpTextureLoader.h"

namespace quorvane {

namespace {
std::shared_ptr<WebpTextureLoader>& installedLoader()
{
    // Empty until install() runs, so getTextureLoader answers nullptr before then.
    static std::shared_ptr<WebpTextureLoader> loader;
    return loader;
}
} // namespace

void ShellServices::install()
{
    FontUtil::installFontTable();
    installedLoader() = WebpTextureLoader::install();
    registerScreens();
}

void ShellServices::registerScreens()
{
    ScreenRegistry& registry = ScreenRegistry::getSharedInstance();
    registry.registerScreen(ShellDemoLayer::ScreenName, &ShellDemoLayer::scene);
    // The menus register the real home screen over the placeholder.
    registry.registerScreen(HomePlaceholderLayer::ScreenName, &HomePlaceholderLayer::scene);
    registry.registerScreen(ConvertWebpToPng::ScreenName, &ConvertWebpToPng::scene);
}

std::shared_ptr<WebpTextureLoader> ShellServices::getTextureLoader()
{
    return installedLoader();
}

} // namespace quorvane
