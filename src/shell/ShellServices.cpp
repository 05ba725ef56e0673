#include "shell/ShellServices.h"

#include "shell/FontUtil.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellDemoLayer.h"
#include "shell/WebpTextureLoader.h"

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
    installedLoader() = WebpTextureLoader::install();
    registerScreens();
}

void ShellServices::registerScreens()
{
    ScreenRegistry::getSharedInstance().registerScreen(ShellDemoLayer::ScreenName, &ShellDemoLayer::scene);
}

std::shared_ptr<WebpTextureLoader> ShellServices::getTextureLoader()
{
    return installedLoader();
}

} // namespace quorvane
