#pragma once
// Puts the shell's services in place at start-up, before the first screen:
// the font table, the WebP loading of the texture cache and the shell's own
// screens in the screen registry. main() calls it once; it keeps the
// texture loader for the life of the process.
#include <memory>

namespace quorvane {

class WebpTextureLoader;

class ShellServices {
public:
    static void install();
    // The screens of this folder ("ShellDemo", the placeholder "Home",
    // "ConvertWebpToPng").
    static void registerScreens();
    // The loader install() put in place (nullptr before).
    static std::shared_ptr<WebpTextureLoader> getTextureLoader();
};

} // namespace quorvane
