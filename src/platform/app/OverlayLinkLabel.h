#pragma once
// An underlined label with a tap handler (a link): the framework's text view,
// not editable and underlined, hosted in the overlay views.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/OverlayControlHost.h"
#include "platform/app/TextView.h"

namespace quorvane {

class OverlayLinkLabel : public OverlayControlHost {
public:
    using TapHandler = std::function<void(OverlayLinkLabel& label)>;

    static std::shared_ptr<OverlayLinkLabel> create(const Rect& frame, const std::string& text, TapHandler tap);

    std::shared_ptr<TextView> getTextView() const { return getControlAs<TextView>(); }
};

} // namespace quorvane
