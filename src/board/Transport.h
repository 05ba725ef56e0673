#pragma once
// How two devices' boards reach each other: messages go out whole through
// sendData, and the transport tells its delegate (the board's two-device
// play strategy, held weakly) of received messages and of the match
// starting, ending or failing, always on the main queue. Discovery and the
// connection are the transport's own business. The strategy owns its
// transport.
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane {

class MultiPlayerDelegate;

class Transport {
public:
    virtual ~Transport() = default;

    // Hands one whole message to the other device.
    virtual void sendData(const std::vector<std::uint8_t>& data) = 0;

    void setDelegate(std::weak_ptr<MultiPlayerDelegate> value) { delegate = std::move(value); }
    std::shared_ptr<MultiPlayerDelegate> getDelegate() const { return delegate.lock(); }

private:
    std::weak_ptr<MultiPlayerDelegate> delegate;
};

} // namespace quorvane
