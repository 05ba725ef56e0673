// Which OpenGL drivers draw on the CPU, where the game draws with SDL's own
// software renderer instead.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/engine/sdl/SdlBackend.h"

namespace quorvane {
namespace {

TEST(SoftwareRasteriserTest, MesasCpuRasterisersAreKnownByTheirRendererString)
{
    struct Case {
        std::string_view renderer;
        bool software;
    };
    for (const Case& c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
          Case{"Software Rasterizer (swrast)", true}, Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Case{"AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6)", false}, Case{"", false}}) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(SdlBackend::namesSoftwareRasteriser(c.renderer), c.software);
    }
}

} // namespace
} // namespace quorvane
