#pragma once
// What the shell puts in place at start-up: the font table, the WebP loading
// of the texture cache and its own screens ("ShellDemo", the placeholder
// "Home", "ConvertWebpToPng"). Called once by GameStartup::registerAll().
namespace quorvane {

class ShellRegistration {
public:
    static void registerAll();
};

} // namespace quorvane
