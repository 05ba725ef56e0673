#pragma once
// The "Support" page of the parents' area: a short explanation ending in
// our support address (on lines of its own, whole within the card however
// long a deployment's is) and two buttons. "Copy device info" puts the device
// text on the window's clipboard and says for two seconds whether it took
// it; "Write to Us" opens a
// mail draft to support with the device text in its body. Buttons act as a
// finger touches them. The parents' scene owns it (tag 98766).
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Node.h"
#include "platform/engine/Size.h"

namespace quorvane {

class IconWithText;
class Label;

class FeedbackParentView : public Node {
public:
    static constexpr const char* ScreenName = "FeedbackParentView";
    // The address when the deployment file cannot be used.
    static constexpr const char* kSupportEmail = "support@quorvane.example";
    // The address follows on a line of its own.
    static constexpr const char* kTitleText =
        "If you use the Mail app, tap on 'write to us' and \nwe'll open a prefilled email.\n\n If you use a "
        "different mail client, please tap on 'copy device info' \n and send it to us with other details to";
    // An address too long for one line is broken before these, the first
    // ones preferred.
    static constexpr const char* kAddressBreakMarks = "@.";
    static constexpr const char* kAddressWordMarks = "-_+";
    // The page picture's white card spans 26 to 998 of its 1024 points across
    // and from 14 to 666 of its 692 down; the text keeps a padding of this
    // share of the view width inside it.
    static constexpr double kCardSideShare = 26.0 / 1024.0;
    static constexpr double kCardTopShare = 14.0 / 692.0;
    static constexpr double kCardBottomShare = 26.0 / 692.0;
    static constexpr double kTextPaddingShare = 0.03;
    // A long address makes the text smaller down to this share of its size
    // (20 points on the tablet, 10 on the phone, the size of its small
    // words), never further.
    static constexpr double kSmallestTextShare = 2.0 / 3.0;
    static constexpr const char* kCopyCaption = "Copy device info";
    static constexpr const char* kCopyImage = "pink_tentacly";
    static constexpr const char* kWriteCaption = "Write to Us";
    static constexpr const char* kWriteImage = "purple_teeth";
    static constexpr const char* kButtonIconPath = "Assets/image/quorvane/buttons/%@.webp";
    static constexpr const char* kMailBodyPrompt = "Please describe the issue in detail, screenshots will help";
    // Between the prompt and the device text of the mail body.
    static constexpr const char* kMailBodyGap = "\n\n\n\n ";

    static constexpr const char* kCopiedNotice = "Device info copied";
    static constexpr const char* kNotCopiedNotice = "Device info could not be copied";
    static constexpr double kNoticeMargin = 10.0;
    static constexpr double kNoticeYOffset = 150.0;
    static constexpr double kNoticeSeconds = 2.0;

    // Dark on the light page background, where white would vanish.
    static constexpr Color kTitleColor = Color::fromBytes(60, 40, 120);
    static constexpr int kButtonTag = 10;
    static constexpr int kTitleZ = 3;
    static constexpr int kButtonZ = 1;
    static constexpr double kCopyXMargin = -0.5;
    static constexpr double kWriteXMargin = 0.5;

    static constexpr const char* kAnalyticsCategory = "Parent";
    static constexpr const char* kAnalyticsAction = "Feedback";
    static constexpr const char* kAnalyticsLabel = "Unknown";
    static constexpr const char* kStage = "Feedback";

    static std::shared_ptr<FeedbackParentView> create(const Size& backgroundContentSize);

    // The deployment's support address, the one the reports come from.
    static std::string supportAddress();

    // The mail draft's address for a device text: the body is encoded as a
    // query component, so every character of the device text survives.
    static std::string writeToUsURL(const std::string& deviceInfo);

    void onEnter() override;

    void addTitle();
    void addButtons();
    void onCopyToClipboard(const std::any& sender, int isTouchStarted);
    void onWriteToUs(const std::any& sender, int isTouchStarted);

    const std::shared_ptr<Label>& getTitleLabel() const { return title; }

private:
    using Handler = void (FeedbackParentView::*)(const std::any&, int);
    // The room the text has between the card's paddings, in points across.
    double textRoom() const;
    void addButton(const std::string& caption, const std::string& image, Handler handler, double xMargin);

    Size szWin;
    Size backgroundContentSize;
    std::shared_ptr<Label> title;
    std::vector<std::shared_ptr<IconWithText>> buttons;
    // The highest top and lowest bottom of the buttons' pictures.
    double buttonsTop = 0.0;
    double buttonsBottom = 0.0;
};

} // namespace quorvane
