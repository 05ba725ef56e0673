#pragma once
// The fixture of the parents' tests: the shell fixture plus the gate's and
// the accordion's pictures, as PNG files of the sizes our art has, and the
// gate builder installed behind the factory as at start-up.
#include <filesystem>
#include <string>

#include "board/MultiPlayerResultLayer.h"
#include "data/services/ParentalGateFactory.h"
#include "menus/DefaultResultLayer.h"
#include "parents/NumericParentalGateScene.h"
#include "parents/ParentsRegistration.h"
#include "platform/engine/Image.h"
#include "shell/ShellTest.h"
#include "shell/screens/ConvertWebpToPng.h"
#include "shell/startup/LaunchHooks.h"
#include "shell/widgets/GradeSelectorFactory.h"

namespace quorvane {

class ParentsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const std::string gate = "Assets/image/quorvane/parental_gate/numbers/";
        writePng(gate + "background.png", 128, 182);
        writePng(gate + "blank.png", 60, 64);
        writePng(gate + "X.png", 80, 80);
        for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "11", "12"}) {
            writePng(gate + key + ".png", 124, 124);
        }
        writePng("Assets/image/quorvane/report/up-arrow.png", 23, 23);
        writePng("Assets/image/quorvane/report/down-arrow.png", 23, 23);
        ParentsRegistration::registerAll();
    }

    void TearDown() override
    {
        ParentalGateFactory::slot.install(nullptr);
        GradeSelectorFactory::slot.install(nullptr);
        // The e-mail reports' hooks, which registerAll() also fills.
        LaunchHooks::resetForTesting();
        ConvertWebpToPng::firstRunFlowFactory.reset();
        DefaultResultLayer::reportSender.reset();
        MultiPlayerResultLayer::reportSender.reset();
        ShellTest::TearDown();
    }

    void writePng(const std::string& relativePath, int width, int height)
    {
        const std::filesystem::path file = bundle / relativePath;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(Image(width, height, Color::fromBytes(90, 60, 200)).savePng(file)) << relativePath;
    }

    // A touch beginning and ending at a world point.
    void tapAt(const Point& world) { touchAt(world, world); }
    // A touch beginning at one world point and ending at another.
    void touchAt(const Point& from, const Point& to)
    {
        auto& touches = director().getTouchDispatcher();
        ++touchId;
        touches.touchBegan(touchId, director().convertToUI(from));
        if (from.x != to.x || from.y != to.y) {
            touches.touchMoved(touchId, director().convertToUI(to));
        }
        touches.touchEnded(touchId, director().convertToUI(to));
    }

    std::int64_t touchId = 0;
};

} // namespace quorvane
