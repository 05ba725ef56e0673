#pragma once
// What every parental gate shares: the caller's context key and blocks, the
// frosted picture of the screen behind it, the slide up on entering and down
// on leaving, and switching off every touch under it while it is up. A gate
// never closes itself; its caller's blocks do, through the base layer's
// onParentGateFinished. The scene it is added to owns it.
#include <memory>
#include <string>

#include "data/services/ParentalGate.h"
#include "shell/screens/QuorvaneActLayerBase.h"

namespace quorvane {

class BaseParentalGateScene : public QuorvaneActLayerBase, public ParentalGate {
public:
    static constexpr std::int64_t FrostedBackdropTag = 2323;
    static constexpr int FrostedBackdropZ = 0;
    static constexpr double SlideSeconds = 0.3;

    BaseParentalGateScene();
    ~BaseParentalGateScene() override;

    // Places the gate one view height down; it slides up once it enters.
    void setupWith(const std::string& key, SuccessCallBack success, FailureCallBack failure,
                   OnBeginCallBack onBegin) override;
    void disappearAndCleanup() override;
    std::shared_ptr<Node> getGateNode() override { return sharedAs<Node>(); }

    // The close button: a bleep and the failure block; the base layer's exit
    // handling does nothing more.
    bool isExitButtonHandled() override;

    // Switches off the touches of everything in its parent, then the backdrop
    // and the on-begin block.
    void onEnter() override;
    // Switches back on exactly what it switched off and drops the blocks.
    void onExit() override;

    const std::string& getParentalGateKey() const { return parentalGateKey; }

protected:
    // Calls the success block with the key, when there is one.
    void callSuccess();

private:
    std::string parentalGateKey;
    SuccessCallBack successCallBack;
    FailureCallBack failureCallBack;
    OnBeginCallBack onBeginCallBack;
};

} // namespace quorvane
