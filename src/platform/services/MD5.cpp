/*
 * Computes MD5 through OpenSSL's EVP digest interface, kept behind a private Context that owns the
 * EVP context and frees it when destroyed. Construction starts the digest, update feeds bytes
 * until finalize succeeds, and hexDigest renders the stored 16 bytes.
 */
#include "platform/services/MD5.h"

#include <openssl/evp.h>

#include <cstdio>

namespace quorvane {

struct MD5::Context {
    EVP_MD_CTX* digest = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(digest); }
};

MD5::MD5() : context(std::make_unique<Context>())
{
    // If the EVP context could not be made, every later call returns without work and hexDigest
    // stays empty.
    if (context->digest) {
        EVP_DigestInit_ex(context->digest, EVP_md5(), nullptr);
    }
}

MD5::MD5(std::string_view text) : MD5()
{
    update(text);
    finalize();
}

MD5::~MD5() = default;

void MD5::update(std::string_view bytes)
{
    if (finalized || !context->digest) {
        return;
    }
    EVP_DigestUpdate(context->digest, bytes.data(), bytes.size());
}

void MD5::finalize()
{
    if (finalized || !context->digest) {
        return;
    }
    unsigned int length = 0;
    // Set only when OpenSSL succeeds and writes exactly 16 bytes.
    finalized = EVP_DigestFinal_ex(context->digest, digest.data(), &length) == 1 && length == digest.size();
}

std::string MD5::hexDigest() const
{
    if (!finalized) {
        return {};
    }
    std::string text;
    text.reserve(digest.size() * 2);
    char pair[3];
    for (std::uint8_t byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

} // namespace quorvane
