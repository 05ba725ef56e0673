#pragma once
// Collects what is logged while it lives, one line per message starting with
// its level ("error ...", "warning ...").
#include "support/LogCapture.h"

namespace quorvane {

class SkeletonLogCapture : public test::LogCapture {
public:
    SkeletonLogCapture() : test::LogCapture("%l %v") {}
};

} // namespace quorvane
