/*
 * Runs the learner chooser: a paged grid of learner plates, a New button, a back button and a
 * title, plus a popup that makes a learner from a typed name and a chosen grade. The plates, page
 * dots, back button and name field are overlay views inside controlsView over the engine's window,
 * so onEnter must make controlsView before anything is added to it, and onExit and removeList must
 * take them off by hand. Tapping a plate or submitting a name goes through handleLoginId, which
 * makes this layer the StudentFacade's delegate; the answer arrives in
 * studentInformationAvailable, which keeps the choice and lets onActualQuit close the scene and
 * tell the SelectUserDelegate. Deleting passes a parental gate and a confirmation alert, then
 * updates the store and the shared learner list, fades the plate and rebuilds the list.
 */
#include "menus/SelectUserLayer.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "configuration/AppConfiguration.h"
#include "configuration/json/exception.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/CoreDataStore.h"
#include "data/model/Grade.h"
#include "data/model/Student.h"
#include "data/services/ParentalGateFactory.h"
#include "data/settings/Session.h"
#include "data/util/QuorvaneUtil.h"
#include "menus/CustomUIButton.h"
#include "menus/LoginNameFilter.h"
#include "platform/app/AlertView.h"
#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/OverlayScrollView.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/PageControl.h"
#include "platform/app/TextField.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/Utf8.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/startup/EventTracker.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

namespace {
// Replaces the two characters at the first match of IconWithText::IconNamePlaceholder with value;
// a format without the placeholder comes back unchanged.
std::string fillChooserPlaceholder(const std::string& format, const std::string& value)
{
    std::string text = format;
    const auto at = text.find(IconWithText::IconNamePlaceholder);
    if (at != std::string::npos) {
        text.replace(at, 2, value);
    }
    return text;
}

// The first `count` characters of valid text; other text as it is.
std::string firstCharacters(const std::string& text, std::size_t count)
{
    // Walks whole UTF-8 code points, so a multi-byte letter is never split: for "Amélie" and a
    // count of 3 the loop stops at byte 4, since é takes two bytes, and returns "Amé". Text
    // shorter than count comes back whole, and the first undecodable sequence makes the whole text
    // come back untouched.
    std::size_t index = 0;
    for (std::size_t taken = 0; taken < count && index < text.size(); ++taken) {
        const Utf8::Decoded decoded = Utf8::decode(text, index);
        if (decoded.status != Utf8::DecodeStatus::Ok) {
            return text;
        }
        index += decoded.length;
    }
    return text.substr(0, index);
}

// The label is left out of the tracked event when it is empty.
void logEvent(const char* category, const char* action, const std::optional<std::string>& label = std::nullopt)
{
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(category, std::string(action), label);
}
} // namespace

// --- construction ---

std::shared_ptr<SceneNode> SelectUserLayer::scene(Use use, std::weak_ptr<SelectUserDelegate> delegate)
{
    // Only when choosing an opponent is the logged-in learner hidden, so the current learner
    // cannot be picked against themselves; with nobody logged in nothing is hidden.
    std::optional<std::int32_t> hidden;
    if (use == Use::ChooseOpponent) {
        hidden = Session::getSharedInstance().getLoggedInStudentId();
    }
    auto layer = create(use, std::move(delegate), hidden, false);
    auto scene = SceneNode::create();
    scene->addChild(layer, LayerZ);
    return scene;
}

// The caller's title and delete permission are set after create, which would otherwise keep the
// ChangeLearner defaults.
std::shared_ptr<SceneNode> SelectUserLayer::scene(std::weak_ptr<SelectUserDelegate> delegate,
                                                  std::optional<std::int32_t> exceptStudentId, const std::string& title,
                                                  bool canDeleteStudents)
{
    auto layer = create(Use::ChangeLearner, std::move(delegate), exceptStudentId, false);
    layer->title = title;
    layer->canDeleteStudents = canDeleteStudents;
    auto scene = SceneNode::create();
    scene->addChild(layer, LayerZ);
    return scene;
}

// Returns the bare layer rather than a scene, for a caller that places it in its own scene.
std::shared_ptr<SelectUserLayer> SelectUserLayer::buildLayerWithDelegate(std::weak_ptr<SelectUserDelegate> delegate,
                                                                         const std::string& title)
{
    auto layer = create(Use::AddLearner, std::move(delegate), std::nullopt, false);
    layer->title = title;
    return layer;
}

// Each Use sets its title and whether plates get a delete button; the scene builders above may
// overwrite both afterwards.
std::shared_ptr<SelectUserLayer> SelectUserLayer::create(Use use, std::weak_ptr<SelectUserDelegate> delegate,
                                                         std::optional<std::int32_t> exceptStudentId, bool embedded)
{
    auto layer = std::make_shared<SelectUserLayer>();
    layer->setTag(LayerTag);
    layer->delegate = std::move(delegate);
    layer->exceptStudentId = exceptStudentId;
    layer->embedded = embedded;
    switch (use) {
    case Use::ChangeLearner:
        layer->title = ChangeLearnerTitle;
        layer->canDeleteStudents = true;
        break;
    case Use::ChooseOpponent:
        layer->title = ChooseOpponentTitle;
        layer->canDeleteStudents = false;
        break;
    case Use::AddLearner:
        layer->title = AddLearnerTitle;
        layer->canDeleteStudents = false;
        break;
    }
    // The frosted backdrop is optional: when the util has none, only the picture is shown.
    const Size view = layer->getWinSize();
    if (auto backdrop = QuorvaneCocosUtil::getSharedInstance().getFrostedBackgroundSprite()) {
        backdrop->setPosition(Point{view.width / 2.0, view.height / 2.0});
        // A veil of the screen left behind over the chooser's own picture:
        // the blurred frame alone is a dark grey unlike every other screen.
        backdrop->setOpacity(BackdropOpacity);
        layer->addChild(backdrop);
    }
    auto picture = Sprite::create(BackgroundImage);
    const Size size = picture->getContentSize();
    // The picture is stretched on each axis on its own, so it fills the window whatever its aspect
    // ratio; an image of zero size is left unscaled rather than divided by.
    if (size.width > 0.0 && size.height > 0.0) {
        picture->setScaleX(view.width / size.width);
        picture->setScaleY(view.height / size.height);
    }
    picture->setPosition(Point{view.width / 2.0, view.height / 2.0});
    layer->addChild(picture, BackgroundZ);
    return layer;
}

// Places slot n % StudentsPerPage in page coordinates: slots 0 and 2 in the left column (centre
// w/3), the others at 2w/3; slots 0 and 1 in the row at h/4, 2 and 3 at h/2. For a 1024 by 768
// window: u = 170, v = 113, m = 25.6, s = 51.2, and slot 0 gets x = 341 - 85 = 256, y = 192 - 56 -
// 25.6 = 110.4, width 195.6, height 164.2.
Rect SelectUserLayer::buttonFrame(int n, const Size& view)
{
    // Whole points as the layout was first drawn, margins exact.
    const int w = static_cast<int>(view.width);
    const int h = static_cast<int>(view.height);
    const int u = w / 6;
    const int v = (2 * u) / 3;
    const double m = view.width / 40.0;
    const double s = view.width / 20.0;
    const int slot = n % StudentsPerPage;
    const int c = (slot == 0 || slot == 2) ? w / 3 : (2 * w) / 3;
    const int d = slot < 2 ? 4 : 2;
    return Rect{static_cast<double>(c - w / 12), static_cast<double>(h / d - w / 18) - m, u + m, v + s};
}

// A name of at least LongTitleLength code points is cut to its first ShownTitleLength; a shorter
// name, or one that is not valid UTF-8, is shown whole.
std::string SelectUserLayer::plateTitle(const std::string& firstName)
{
    if (Utf8::isValid(firstName) && Utf8::length(firstName) >= LongTitleLength) {
        return firstCharacters(firstName, ShownTitleLength);
    }
    return firstName;
}

// --- lifecycle ---

void SelectUserLayer::onEnter()
{
    // Logged before the base class enters, so the screen event is recorded even if entering fails
    // further on.
    logEvent(SetupCategory, SelectStudentScreenAction);
    QuorvaneActLayerBase::onEnter();
    setUserInteractionEnabled(true);
    const Size view = getWinSize();
    // The plates, dots and Back are overlay views over the engine's window;
    // taps that miss them go on to the engine's nodes, such as New.
    controlsView = OverlayView::create(Rect{Point{}, view});
    controlsView->setPassesTouchesThrough(true);
    OverlayWindow::getSharedInstance().getRootView()->addSubview(controlsView);

    // Must come after controlsView exists: the list's scroll view and dots are added to it.
    addExistingUsers();
    // An embedded chooser shows only the list; its host supplies any New, Back or title.
    if (!embedded) {
        addNewButton();
        // The back button comes before the title because addTitle reads its frame to line the
        // title up with it.
        addBackButton(static_cast<int>(2.0 * view.height / BackButtonYDivisor));
        addTitle(title, TitleZ, ListTitleTag);
    }
    // An empty list leaves a child nothing to tap: open the creator at once.
    if (studentCount == 0) {
        showAddPlayerPopup();
    }
}

void SelectUserLayer::onExit()
{
    // The name field filters until the chooser goes away.
    if (loginId) {
        // The handlers capture this layer weakly, but clearing them first keeps a keyboard still
        // closing from calling into a field being dropped.
        loginId->setShouldChangeHandler(nullptr);
        loginId->setShouldReturnHandler(nullptr);
        loginId->resignFirstResponder();
    }
    // The overlay views belong to the overlay window, not to this layer's
    // nodes, so they do not leave with it: each handler is cleared and each
    // view taken off here, or a tap could reach a chooser that has gone.
    loginId.reset();
    loginIdView.reset();
    // The grade selector's node is a child of this layer and goes with
    // removeAllChildrenWithCleanup below; this only drops the layer's hold on it.
    gradeSelector = GradeSelectorFactory::GradeSelector{};
    if (pageControl) {
        pageControl->setValueChangedHandler(nullptr);
    }
    if (scrollView) {
        scrollView->setScrollHandler(nullptr);
    }
    if (controlsView) {
        controlsView->removeFromSuperview();
    }
    controlsView.reset();
    scrollView.reset();
    pageControl.reset();
    pageControlView.reset();
    backbutton.reset();
    studentButtons.clear();
    studentButtonIndices.clear();
    builtPages.clear();
    shownStudents.clear();
    okButton.reset();
    // Only our own registration: a newer chooser may be the delegate by now.
    if (StudentFacade::getSharedInstance().delegate().get() == this) {
        StudentFacade::getSharedInstance().setDelegate(nullptr);
    }
    // Children go before the base class exits, so the New button, titles and any grade selector
    // node leave with this layer.
    removeAllChildrenWithCleanup(true);
    QuorvaneActLayerBase::onExit();
}

// --- the list ---

void SelectUserLayer::addExistingUsers()
{
    const Size view = getWinSize();
    // A learner whose id equals exceptStudentId is left out; with no exceptStudentId every stored
    // learner is shown.
    const auto students = StudentFacade::getSharedInstance().fetchAllStudents();
    shownStudents.clear();
    for (const auto& student : students) {
        if (!exceptStudentId || student->entityId() != exceptStudentId) {
            shownStudents.push_back(student);
        }
    }
    // The buttons actually made: a hidden learner that is not in the list
    // takes nothing away.
    studentCount = static_cast<int>(shownStudents.size());
    // Rounds up: with four plates a page, five learners give (5 + 3) / 4 = 2 pages; no learners
    // give 0 pages, an empty content size and no page built by addPagesAround below.
    const int pages = (studentCount + StudentsPerPage - 1) / StudentsPerPage;
    const double listHeight = view.height * ListHeightShare;

    scrollView = OverlayScrollView::create(Rect{0.0, 0.0, view.width, listHeight});
    scrollView->setPagingEnabled(true);
    scrollView->setScrollContentSize(Size{view.width * pages, listHeight});
    const std::weak_ptr<SelectUserLayer> weak = weakSelf<SelectUserLayer>();
    // Scrolling builds pages lazily: each new current page also builds its neighbours.
    scrollView->setScrollHandler([weak](OverlayScrollView& scrolled) {
        auto self = weak.lock();
        const double width = scrolled.getFrame().size.width;
        if (self && self->pageControl && width > 0.0) {
            // The page that fills most of the view: the dots turn at the half.
            const double page = std::floor((scrolled.getContentOffset().x - width / 2.0) / width) + 1.0;
            self->pageControl->setCurrentPage(static_cast<int>(page));
            self->addPagesAround(static_cast<int>(page));
        }
    });

    const Size dotsSize{view.width - 2.0 * PageControlInset, view.height / PageControlHeightDivisor};
    pageControl = PageControl::create(pages, dotsSize);
    pageControl->setCurrentPage(0);
    // A tap on the dots scrolls the list to that page through changePage.
    pageControl->setValueChangedHandler([weak](PageControl& control) {
        if (auto self = weak.lock()) {
            self->changePage(control.getCurrentPage());
        }
    });
    // The dots sit directly below the list, starting at its height.
    pageControlView = OverlayControlHost::create(pageControl, Rect{Point{PageControlInset, listHeight}, dotsSize});

    studentButtons.clear();
    studentButtonIndices.clear();
    // One flag per page, all unbuilt; only the pages near page 0 are made now, the rest as
    // scrolling nears them.
    builtPages.assign(static_cast<std::size_t>(pages), false);
    addPagesAround(0);
    controlsView->addSubview(scrollView);
    controlsView->addSubview(pageControlView);
}

// Builds each not yet built page within BuiltPagesAround of page, clamped to the existing pages:
// with a reach of 1 and five pages, page 3 builds 2 to 4, and a negative page from a bounce builds
// only from 0. Each page is made once.
void SelectUserLayer::addPagesAround(int page)
{
    const int pages = static_cast<int>(builtPages.size());
    for (int p = std::max(0, page - BuiltPagesAround); p <= std::min(pages - 1, page + BuiltPagesAround); ++p) {
        if (!builtPages[static_cast<std::size_t>(p)]) {
            builtPages[static_cast<std::size_t>(p)] = true;
            addPage(p);
        }
    }
}

void SelectUserLayer::addPage(int pageIndex)
{
    const Size view = getWinSize();
    QuorvaneUtil& util = QuorvaneUtil::getSharedInstance();
    const int fontSize = util.unitToFontSize(util.isIpad() ? TabletFontUnits : PhoneFontUnits);
    const double listHeight = view.height * ListHeightShare;
    const double deleteSize = view.width / 20.0;
    const double margin = view.width / 40.0;
    const std::weak_ptr<SelectUserLayer> weak = weakSelf<SelectUserLayer>();

    // Each page view sits at x = width times its index inside the scroll content, so paging by one
    // width shows exactly one page.
    auto page = OverlayView::create(Rect{view.width * static_cast<double>(pageIndex), 0.0, view.width, listHeight});
    page->setPassesTouchesThrough(true);
    scrollView->addSubview(page);
    const int first = pageIndex * StudentsPerPage;
    // The last page may hold fewer than StudentsPerPage plates.
    for (int n = first; n < std::min(studentCount, first + StudentsPerPage); ++n) {
        const auto& student = shownStudents[static_cast<std::size_t>(n)];
        const Rect frame = buttonFrame(n, view);
        auto button = CustomUIButton::create(frame);
        const int plateWidth = static_cast<int>(view.width) / 6;
        // The plate picture uses the same sizes as buttonFrame: w/6 wide, two thirds of that high,
        // lowered by the margin; the frame's extra width and height leave room around it.
        button->setBackgroundFrame(
            Rect{0.0, margin, static_cast<double>(plateWidth), static_cast<double>((2 * plateWidth) / 3)});
        button->setTitle(plateTitle(student->firstname().value_or("")), FontUtil::buttonFont(), fontSize,
                         Color::black());
        // The colour goes by place on the page, so neighbours never match.
        button->setBackgroundImage(fillChooserPlaceholder(PlateImageFormat, PlateColors[n % StudentsPerPage]));
        // The login is the only thing the plate keeps of its learner: choosing and deleting both
        // find the learner again from it.
        button->setUserData(student->login().value_or(""));
        // Choosing fires on touch down, not on release.
        button->setTouchDownAction([weak](CustomUIButton& pressed) {
            if (auto self = weak.lock()) {
                self->handleLogin(pressed);
            }
        });
        if (canDeleteStudents) {
            button->addDeleteButtonWithCallBack(
                [weak](CustomUIButton& pressed) {
                    if (auto self = weak.lock()) {
                        self->onDeleteStudentRequested(pressed.sharedAs<CustomUIButton>());
                    }
                },
                deleteSize);
        }
        page->addSubview(button);
        // Kept in list order whatever order the pages are made in.
        const auto at = std::upper_bound(studentButtonIndices.begin(), studentButtonIndices.end(), n);
        studentButtons.insert(studentButtons.begin() + (at - studentButtonIndices.begin()), button);
        studentButtonIndices.insert(at, n);
    }
}

void SelectUserLayer::changePage(int page)
{
    if (scrollView) {
        // Pages around the target are built before the animated scroll starts, so they are present
        // when it arrives.
        addPagesAround(page);
        scrollView->setContentOffset(Point{scrollView->getFrame().size.width * page, 0.0}, true);
    }
}

void SelectUserLayer::removeList()
{
    // Plates are taken off their page views, and the page views go with the scroll view below;
    // controlsView itself stays for the rebuild.
    for (const auto& button : studentButtons) {
        button->removeFromSuperview();
    }
    studentButtons.clear();
    studentButtonIndices.clear();
    builtPages.clear();
    shownStudents.clear();
    if (scrollView) {
        scrollView->setScrollHandler(nullptr);
        scrollView->removeFromSuperview();
        scrollView.reset();
    }
    if (pageControl) {
        pageControl->setValueChangedHandler(nullptr);
        pageControl.reset();
    }
    if (pageControlView) {
        pageControlView->removeFromSuperview();
        pageControlView.reset();
    }
    // The back button goes too, so whoever rebuilds the list must add it again, as deleteStudent
    // does.
    if (backbutton) {
        backbutton->removeFromSuperview();
        backbutton.reset();
    }
}

void SelectUserLayer::addNewButton()
{
    const Size view = getWinSize();
    QuorvaneUtil& util = QuorvaneUtil::getSharedInstance();
    // Tablet and phone use different font units and different icon heights below.
    const bool tablet = util.isIpad();
    const int fontSize = util.unitToFontSize(tablet ? TabletFontUnits : PhoneFontUnits);
    const int w = static_cast<int>(view.width);
    const int h = static_cast<int>(view.height);
    // The New button is an engine node, not an overlay view, so it is reached by the taps that
    // controlsView passes through.
    auto button = IconWithText::create(NewButtonText, FontUtil::buttonFont(), fontSize,
                                       Point{static_cast<double>(w / 2), static_cast<double>(h / 7)},
                                       static_cast<int>(NewButtonTag), Color::black(), NewButtonIcon, ButtonIconPath,
                                       Point{0.0, view.height / NewLabelRaiseDivisor});
    if (const auto& icon = button->getIconSprite()) {
        const double iconHeight = icon->getContentSize().height;
        // The icon is scaled to a whole-point height: on a 768-high tablet floor(768 / 7) = 109,
        // so an icon 218 high gets a scale of 0.5; an icon of zero height keeps scale 1.
        const double target = std::floor(tablet ? view.height / 7.0 : view.height / 5.0);
        const double scale = iconHeight > 0.0 ? target / iconHeight : 1.0;
        icon->setScale(scale);
        button->updateIconScale(scale, computeLabelScale(*button));
    }
    if (const auto& label = button->getLabel()) {
        label->setOpacity(NewLabelOpacity);
    }
    const std::weak_ptr<SelectUserLayer> weak = weakSelf<SelectUserLayer>();
    // A button answers only while its target lives: the chooser is that target.
    button->setTouchSelectorTarget(shared_from_this());
    // Only the start of a toggle (started == 1) opens the creator; the release does nothing.
    button->setTouchToggleSelector([weak](const std::any&, int started) {
        auto self = weak.lock();
        if (self && started == 1) {
            self->showAddPlayerPopup();
        }
    });
    addChild(button, NewButtonZ);
}

void SelectUserLayer::addBackButton(int y)
{
    const Size view = getWinSize();
    const double height = view.height / BackButtonHeightDivisor;
    // A sprite is made only to read the image size: the width keeps its aspect ratio at the chosen
    // height, or equals the height when the image has no height.
    const Size image = Sprite::create(BackButtonImage)->getContentSize();
    const double width = image.height > 0.0 ? height * image.width / image.height : height;
    backbutton = CustomUIButton::create(Rect{width / 2.0, static_cast<double>(y), width, height});
    backbutton->setBackgroundFrame(Rect{0.0, 0.0, width, height});
    backbutton->setBackgroundImage(BackButtonImage);
    const std::weak_ptr<SelectUserLayer> weak = weakSelf<SelectUserLayer>();
    backbutton->setTouchDownAction([weak](CustomUIButton&) {
        if (auto self = weak.lock()) {
            self->onQuitClicked(nullptr);
        }
    });
    // Without controlsView the button is made but not shown.
    if (controlsView) {
        controlsView->addSubview(backbutton);
    }
}

void SelectUserLayer::addTitle(const std::string& text, int z, std::int64_t tag)
{
    const Size view = getWinSize();
    auto label = Label::create(text, FontUtil::headerFont(), FontUtil::largeFontSize());
    label->setColor(Color::white());
    label->setOpacity(1.0);
    // Without a visible back button the title sits TitleTopDivisor of the window below the top,
    // measured to its centre.
    double y = view.height - view.height / TitleTopDivisor - label->getContentSize().height / 2.0;
    if (backbutton && !backbutton->isHidden()) {
        const Rect& frame = backbutton->getFrame();
        // With a visible back button the title's centre takes the button's centre, y plus half its
        // height, counted from the other edge of the window: a button at y = 100 and 60 high in a
        // 768-high window puts the title at 638.
        y = view.height - frame.origin.y - frame.size.height / 2.0;
    }
    label->setPosition(Point{view.width / 2.0, y});
    label->setTag(tag);
    addChild(label, z);
}

// --- the new-learner popup ---

void SelectUserLayer::showAddPlayerPopup()
{
    // A live name field means the popup is already open, so a second tap on New adds nothing.
    if (loginId) {
        return;
    }
    logEvent(SetupCategory, CreateStudentScreenAction);
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    const Size view = getWinSize();
    okButton = setupOkButton(Point{view.width / OkButtonXDivisor, view.height / OkButtonYDivisor});
    // The popup's frame comes from the base class, placed at the window's centre with its dismiss
    // button at the ok button's icon.
    addPopupContainerCtrls({}, Point{view.width / 2.0, view.height / 2.0}, okButton->getIconPosition(),
                           QuorvaneCocosUtil::getSharedInstance().getFrostedBackgroundSprite());
    addNameField();
    addGradeSelector();
    // The popup title is added while the back button is still visible, so it lines up with the
    // button like the list title; an exceptStudentId chooses the opponent wording.
    addTitle(exceptStudentId ? AddOpponentPopupTitle : AddLearnerPopupTitle, PopupTitleZ, PopupTitleTag);
    // The list controls are overlay views and would sit over the popup's engine nodes, so they are
    // hidden while it is open.
    for (const auto& control :
         std::initializer_list<std::shared_ptr<OverlayView>>{scrollView, pageControlView, backbutton}) {
        if (control) {
            control->setHidden(true);
        }
    }
}

void SelectUserLayer::addNameField()
{
    const Size view = getWinSize();
    // The field's left edge scales with the window height from ReferenceHeight, like the grade
    // selector below, so the two line up.
    const Rect frame{60.0 * view.height / ReferenceHeight, view.height / 5.0, 3.0 * view.width / 4.0,
                     view.height / 12.0};
    loginId = TextField::create(frame.size, NameFieldPlaceholder);
    loginId->setBackgroundColor(Color::white());
    loginId->setBorderStyle(TextField::BorderStyle::RoundedRect);
    loginId->setFont(FontUtil::latoBoldFont(), QuorvaneUtil::getSharedInstance().unitToFontSize(NameFontUnits));
    loginId->setMaxLength(LoginNameFilter::MaxCharacters);
    // Rejects any edit while the current or proposed text is not valid UTF-8; otherwise lengths
    // are counted in code points and LoginNameFilter decides.
    loginId->setShouldChangeHandler([](TextField& field, const std::string& replacement, const std::string& proposed) {
        const std::string& current = field.getText();
        if (!Utf8::isValid(current) || !Utf8::isValid(proposed)) {
            return false;
        }
        const std::size_t currentLength = Utf8::length(current);
        const std::size_t proposedLength = Utf8::length(proposed);
        if (replacement.empty()) {
            // A deletion at the end.
            const std::size_t removed = currentLength >= proposedLength ? currentLength - proposedLength : 0;
            return LoginNameFilter::acceptsEdit(current, proposedLength, removed, "");
        }
        // An insertion is treated as added at the end: typing "b" into "Anna" asks about 0 removed
        // at position 4 with "b" inserted.
        return LoginNameFilter::acceptsEdit(current, currentLength, 0, replacement);
    });
    const std::weak_ptr<SelectUserLayer> weak = weakSelf<SelectUserLayer>();
    loginId->setShouldReturnHandler([weak](TextField&) {
        auto self = weak.lock();
        // Return is allowed once the layer has gone; otherwise createStudent checks and submits
        // the name.
        return self ? self->createStudent() : true;
    });
    loginIdView = OverlayControlHost::create(loginId, frame);
    if (controlsView) {
        controlsView->addSubview(loginIdView);
    }
    // The keyboard is raised last, once the field is in the view hierarchy.
    loginId->becomeFirstResponder();
}

void SelectUserLayer::addGradeSelector()
{
    const Size view = getWinSize();
    // Without an installed selector or controlsView the popup has no grade choice and
    // selectedGradeId falls back to FirstGradeId.
    if (!GradeSelectorFactory::slot.isInstalled() || !controlsView) {
        spdlog::warn("No grade selector is installed: new learners start in the first grade");
        return;
    }
    gradeSelector = GradeSelectorFactory::create(
        controlsView, Point{60.0 * view.height / ReferenceHeight, view.height / 3.0}, FirstGradeId);
    if (gradeSelector.node) {
        gradeSelector.node->setTag(GradeSelectorTag);
        addChild(gradeSelector.node);
    }
}

// Undoes addNameField and addGradeSelector in any state; each step is skipped when its part is
// missing.
void SelectUserLayer::removePopupControls()
{
    if (loginIdView) {
        loginIdView->removeFromSuperview();
        loginIdView.reset();
    }
    if (loginId) {
        loginId->resignFirstResponder();
        loginId->setShouldChangeHandler(nullptr);
        loginId->setShouldReturnHandler(nullptr);
        loginId.reset();
    }
    if (gradeSelector.node) {
        gradeSelector.node->removeFromParentAndCleanup(true);
    }
    gradeSelector = GradeSelectorFactory::GradeSelector{};
}

void SelectUserLayer::_helpOk_(Node* sender)
{
    // With no learner only a new one closes the popup.
    if (studentCount <= 0) {
        return;
    }
    removePopupControls();
    for (const auto& control :
         std::initializer_list<std::shared_ptr<OverlayView>>{scrollView, pageControlView, backbutton}) {
        if (control) {
            control->setHidden(false);
        }
    }
    QuorvaneActLayerBase::_helpOk_(sender);
    // The list title stays; only the popup's own title, tagged PopupTitleTag, is removed.
    if (auto popupTitle = getChildByTag(PopupTitleTag)) {
        popupTitle->removeFromParentAndCleanup(true);
    }
    if (okButton) {
        okButton->removeFromParentAndCleanup(true);
        okButton.reset();
    }
}

// The popup's dismiss button submits the name just as Return does.
void SelectUserLayer::_dismissButtonClicked_(Node*)
{
    createStudent();
}

// Segment indexes start at 0 and grade ids at 1: segment 2 gives grade 3. No selector, or no
// segment chosen, gives FirstGradeId.
int SelectUserLayer::selectedGradeId() const
{
    if (!gradeSelector.selectedSegmentIndex) {
        return FirstGradeId;
    }
    const int index = gradeSelector.selectedSegmentIndex();
    return index < 0 ? FirstGradeId : index + 1;
}

// Always returns true, which is the answer the name field's Return handler passes on. A blank or
// taken name only shows an alert and leaves the popup open; a good one is handed on with the
// chosen grade.
bool SelectUserLayer::createStudent()
{
    const std::string text = loginId ? loginId->getText() : std::string();
    spdlog::warn("Login ID field ended editing: {}", Utf8::escapedForLog(text));
    if (text.empty()) {
        showInvalidLogin(BlankLoginMessage);
    } else if (LoginNameFilter::isTaken(text)) {
        showInvalidLogin(TakenLoginMessage);
    } else {
        handleLoginId(text, selectedGradeId());
    }
    return true;
}

void SelectUserLayer::showInvalidLogin(const std::string& message)
{
    AlertView::create(InvalidLoginTitle, message, {OkButtonTitle})->show();
}

// --- choosing ---

void SelectUserLayer::handleLogin(CustomUIButton& button)
{
    // After the first plate tap, any further tap on a plate in this layer is ignored, so a fast
    // double tap cannot start two logins.
    if (isStudentSelected) {
        return;
    }
    isStudentSelected = true;
    // Grade 0 marks an existing learner, who keeps their own grade.
    handleLoginId(button.getUserData(), 0);
}

void SelectUserLayer::handleLoginId(const std::string& login, std::int32_t gradeId)
{
    // Holds this layer until the calls below return, since the facade's answer may close the
    // scene.
    const auto keep = sharedAs<SelectUserLayer>();
    QuorvaneCocosUtil::getSharedInstance().playSound(ClickSound);
    StudentFacade& facade = StudentFacade::getSharedInstance();
    // The facade answers the layer set here, through studentInformationAvailable; onExit clears it
    // again.
    facade.setDelegate(keep);
    facade.fetchStudentInformation(login, gradeId);
    // Runs after the fetch, which is what puts a new learner in the store where the lookup below
    // can find it.
    updateSharedLearnerList(login, gradeId);
}

void SelectUserLayer::updateSharedLearnerList(const std::string& login, std::int32_t gradeId)
{
    // No learner when its creation failed: nothing to share. Nor from a
    // seed standing in for the folder's store: the lists keep the folder's.
    const auto student = StudentFacade::getSharedInstance().fetchStudentByLogin(login);
    if (!student || !CoreDataStore::defaultStore().isFolderOwnStore()) {
        return;
    }
    const auto grade = student->grade();
    // An existing learner is chosen with grade 0: it keeps its own grade.
    const std::int32_t sharedGrade = gradeId != 0 ? gradeId : (grade ? grade->entityId().value_or(0) : 0);
    try {
        configuration::AppConfiguration::getInstance().addOrUpdateStudent(
            student->firstname().value_or(""), grade ? grade->code().value_or("") : std::string(), sharedGrade);
    } catch (const json::exception& error) {
        // The learner is saved; an unreadable shared list must not undo that.
        spdlog::error("Could not update the shared learner list (json error at {})", error.position);
    }
}

void SelectUserLayer::studentInformationAvailable(const std::shared_ptr<Student>& student, bool newStudent)
{
    // With no learner the chooser stays open behind the alert; the alert is made without a
    // delegate, so its buttons are not answered here.
    if (!student) {
        AlertView::create(NotCreatedTitle, "", {TryAgainTitle, NotRegisteredTitle})->show();
        return;
    }
    if (newStudent) {
        const auto grade = student->grade();
        logEvent(SetupCategory, CreateStudentAction, grade ? grade->name() : std::nullopt);
    }
    // Without a live delegate nobody can take the choice, so the chooser stays open and stores
    // nothing.
    if (!delegate.lock()) {
        return;
    }
    studentSelected = student;
    isNewStudent = newStudent;
    onActualQuit();
}

void SelectUserLayer::onActualQuit()
{
    // popScene may drop the last other owner of this layer; the copy keeps it alive until the
    // delegate has been told.
    const auto keep = sharedAs<SelectUserLayer>();
    if (!embedded) {
        Director& director = Director::getSharedInstance();
        director.resume();
        director.popScene();
    }
    // Closing without a choice, as after Back, tells the delegate nothing more.
    if (!studentSelected) {
        return;
    }
    if (auto listener = delegate.lock()) {
        listener->studentSelected(*studentSelected, isNewStudent);
    }
}

void SelectUserLayer::onQuitClicked(Node*)
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    auto listener = delegate.lock();
    // Without a delegate, or when it answers false, Back leaves the chooser open.
    if (listener && listener->studentSelectionCanceled()) {
        onActualQuit();
    }
}

// --- deleting ---

void SelectUserLayer::onDeleteStudentRequested(const std::shared_ptr<CustomUIButton>& button)
{
    if (!button) {
        return;
    }
    // A parent who has cleared the gate once may delete several learners
    // while the chooser stays open; each deletion is still confirmed.
    if (isParentalGateCleared) {
        showDeleteConfirmation(button);
        return;
    }
    // The gate node goes on the parent, not on this layer.
    Node* parent = getParent();
    auto gate = ParentalGateFactory::create();
    // With no gate or no parent the deletion is dropped, not done without the gate.
    if (!gate || parent == nullptr) {
        spdlog::warn("No parental gate: the learner is not deleted");
        return;
    }
    // Taps on the engine nodes stay off while the gate is up.
    setUserInteractionEnabled(false);
    const std::weak_ptr<SelectUserLayer> layer = weakSelf<SelectUserLayer>();
    const std::weak_ptr<ParentalGate> weakGate = gate;
    // The callbacks capture the layer and the gate weakly, so a gate outliving the chooser calls
    // nothing on it; the button is held strongly until the success callback has run.
    gate->setupWith(
        DeleteGateKey,
        [layer, weakGate, button](const std::string&) {
            logEvent(ParentCategory, DeleteGateClearedAction);
            auto self = layer.lock();
            auto shown = weakGate.lock();
            if (!self) {
                return;
            }
            if (shown) {
                self->onParentGateFinished(*shown);
            }
            // Set before the confirmation opens, so later deletions in this chooser skip the gate.
            self->isParentalGateCleared = true;
            self->showDeleteConfirmation(button);
        },
        [layer, weakGate] {
            logEvent(ParentCategory, DeleteGateFailedAction);
            auto self = layer.lock();
            auto shown = weakGate.lock();
            if (self && shown) {
                self->onParentGateFinished(*shown);
            }
        },
        [layer] {
            if (auto self = layer.lock()) {
                self->onBeginShowParentalGate();
            }
        });
    parent->addChild(gate->getGateNode(), ParentalGate::GateZ);
}

void SelectUserLayer::showDeleteConfirmation(const std::shared_ptr<CustomUIButton>& button)
{
    // The pending plate is kept until the alert answers.
    studentLoginGettingDeleted = button;
    auto alert = AlertView::create(fillChooserPlaceholder(DeleteTitleFormat, button->getUserData()), DeleteMessage,
                                   {CancelTitle, DeleteTitle}, weakSelf<SelectUserLayer>());
    // Kept weakly so that the answer can be matched to this alert and not to another one this
    // layer hears.
    deleteAlert = alert;
    alert->show();
}

void SelectUserLayer::alertViewClickedButtonAtIndex(AlertView& alertView, int buttonIndex)
{
    // Answers from any other alert, such as the invalid-login one, are ignored.
    if (deleteAlert.lock().get() != &alertView) {
        return;
    }
    // The pending plate is cleared whatever the answer, so a later alert cannot act on it.
    auto button = std::move(studentLoginGettingDeleted);
    studentLoginGettingDeleted.reset();
    // Index 0 is Cancel, the first title given; any other button deletes.
    if (buttonIndex != 0 && button) {
        deleteStudent(button);
    }
}

void SelectUserLayer::deleteStudent(const std::shared_ptr<CustomUIButton>& button)
{
    // Name and grade are read before the record goes: the shared learner list
    // of the sibling apps knows the learner by them.
    const std::string login = button->getUserData();
    StudentFacade& facade = StudentFacade::getSharedInstance();
    const auto student = facade.fetchStudentByLogin(login);
    // When the store has no such learner, the login stands in for the first name and the grade is
    // left empty with id 0.
    std::string firstName = login;
    std::string gradeCode;
    std::int32_t gradeId = 0;
    if (student) {
        firstName = student->firstname().value_or(login);
        if (const auto grade = student->grade()) {
            gradeCode = grade->code().value_or("");
            gradeId = grade->entityId().value_or(0);
        }
    }
    // The store's record goes before the shared list is told, so a failing shared list still
    // leaves the learner deleted.
    facade.deleteStudentWithLogin(login);
    try {
        configuration::AppConfiguration::getInstance().removeStudent(firstName, gradeCode, gradeId);
    } catch (const json::exception& error) {
        // The learner is saved; an unreadable shared list must not undo that.
        spdlog::error("Could not update the shared learner list (json error at {})", error.position);
    }
    // The store notes that the list says the removal; until it does, every
    // start tells the list again and makes no learner of that login from it.
    facade.shareRemovals();
    const std::weak_ptr<SelectUserLayer> weak = weakSelf<SelectUserLayer>();
    // The plate fades over DeleteFadeSeconds before the list is rebuilt without it.
    OverlayAnimation::animate(
        DeleteFadeSeconds, [button] { button->setAlpha(0.0); },
        [weak, login](bool) {
            // The chooser may have left during the fade, its views with it.
            auto self = weak.lock();
            if (!self || !self->controlsView) {
                return;
            }
            // Only the deleted learner's session ends; the list is then made
            // again from the store, which closes the gap and re-pages it.
            Session::getSharedInstance().terminateSessionForLogin(login);
            // removeList also takes away the back button, which is why it is added again below for
            // a chooser that is not embedded.
            self->removeList();
            self->addExistingUsers();
            if (!self->embedded) {
                self->addBackButton(static_cast<int>(2.0 * self->getWinSize().height / BackButtonYDivisor));
            }
            // Deleting the last learner opens the creator, as onEnter does for an empty list.
            if (self->studentCount == 0) {
                self->showAddPlayerPopup();
            }
        });
}

// --- the gate ---

void SelectUserLayer::onBeginShowParentalGate()
{
    QuorvaneActLayerBase::onBeginShowParentalGate();
    // The overlay views sit above every engine node, the gate's included, so they are faded out
    // while it shows.
    setPlatformControlsAlpha(0.0, GateFadeOutSeconds);
}

void SelectUserLayer::onParentGateFinished(ParentalGate& gate)
{
    QuorvaneActLayerBase::onParentGateFinished(gate);
    // Fades the overlay views back in once the gate is done, whether passed or failed.
    setPlatformControlsAlpha(1.0, GateFadeInSeconds);
}

void SelectUserLayer::setPlatformControlsAlpha(double alpha, double seconds)
{
    // The field is listed too, so an open popup fades with the list; a missing view is skipped.
    // The New button and titles are engine nodes and are not faded.
    std::vector<std::shared_ptr<OverlayView>> views{scrollView, pageControlView, backbutton, loginIdView};
    // The lambda holds copies of the pointers, so each view stays alive until the animation has
    // set it.
    OverlayAnimation::animate(seconds, [views, alpha] {
        for (const auto& view : views) {
            if (view) {
                view->setAlpha(alpha);
            }
        }
    });
}

} // namespace quorvane
