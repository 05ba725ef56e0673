#pragma once
// The MD5 message digest (RFC 1321) of a text's bytes, as the web-analytics
// facade needs it to identify a parent without sending the address. Not for
// security. A value: compute with the constructor, or update() and
// finalize(); hexDigest() is empty until finalised.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorvane {

class MD5 {
public:
    MD5();
    // Digests the text at once.
    explicit MD5(std::string_view text);
    ~MD5();
    MD5(const MD5&) = delete;
    MD5& operator=(const MD5&) = delete;

    void update(std::string_view bytes);
    void finalize();
    // 32 lower-case hexadecimal characters; empty before finalize().
    std::string hexDigest() const;

private:
    struct Context;
    std::unique_ptr<Context> context;
    std::array<std::uint8_t, 16> digest{};
    bool finalized = false;
};

} // namespace quorvane
