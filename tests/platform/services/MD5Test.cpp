/*
 * Checks MD5 against known digests and its streaming use: update may be called in pieces,
 * hexDigest stays empty until finalize, and updates after finalize leave the digest unchanged.
 */
#include <gtest/gtest.h>

#include "platform/services/MD5.h"

namespace quorvane {
namespace {

TEST(MD5Test, MatchesTheReferenceDigests)
{
    // RFC 1321, appendix A.5, and an address as the web-analytics facade hashes it.
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        // The one-argument constructor yields a finished digest straight away.
        EXPECT_EQ(MD5(text).hexDigest(), digest) << text;
    }
}

TEST(MD5Test, PiecewiseUpdatesEqualOneAndNothingBeforeFinalising)
{
    MD5 digest;
    digest.update("message ");
    // Before finalize, hexDigest gives an empty string, not a partial digest.
    EXPECT_EQ(digest.hexDigest(), "");
    digest.update("digest");
    digest.finalize();
    EXPECT_EQ(digest.hexDigest(), "f96b697d7cb7938d525a2f31aaf161d0");
    digest.update("more");
    EXPECT_EQ(digest.hexDigest(), "f96b697d7cb7938d525a2f31aaf161d0") << "a finished digest does not change";
}

} // namespace
} // namespace quorvane
