/*
 * Checks the learner chooser. It lays out plates four to a page in a paged scroll view, shows a
 * popup for adding a learner with a name filter and a grade selector, guards deletion with a
 * parental gate and a confirming alert, and also serves as opponent chooser and as an embedded
 * layer. The fixture writes the button images, seeds a store with five grades, installs a FakeGate
 * factory and runs a plain scene, so each pushed chooser makes the scene stack two deep. A
 * RecordingDelegate logs every choice with the stack depth and the size of the shared learner list
 * at that moment, so tests can check the order of popping, reporting and writing that list. Tests
 * drive the chooser through its handlers or through touches at view points, and they answer gates
 * and alerts themselves.
 */
#include "menus/SelectUserLayer.h"
#include "menus/OpponentChooser.h"

#include <functional>

#include <gtest/gtest.h>

#include "configuration/AppConfiguration.h"
#include "configuration/json/exception.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/CoreDataStore.h"
#include "data/model/GamePlay.h"
#include "data/model/Grade.h"
#include "data/model/QuorvaneModel.h"
#include "data/model/Student.h"
#include "data/services/ParentalGateFactory.h"
#include "data/services/SkillProgressRules.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "data/settings/Session.h"
#include "equations/EquationsRegistration.h"
#include "menus/CustomUIButton.h"
#include "menus/LoginNameFilter.h"
#include "parents/GradeView.h"
#include "parents/ParentsRegistration.h"
#include "platform/app/AlertView.h"
#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/OverlayScrollView.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/PageControl.h"
#include "platform/app/TextField.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/PersistentStore.h"
#include "shell/ShellTest.h"
#include "shell/widgets/GradeSelectorFactory.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

// A gate that is answered by the test: it records its set-up and calls the
// begin block when it enters a scene, as a real gate does.
class FakeGate : public Node, public ParentalGate {
public:
    // Keeps each key asked for and the three callbacks, which tests then call directly to pass or
    // fail the gate.
    void setupWith(const std::string& key, SuccessCallBack onSuccess, FailureCallBack onFailure,
                   OnBeginCallBack onBegin) override
    {
        keys.push_back(key);
        success = std::move(onSuccess);
        failure = std::move(onFailure);
        begin = std::move(onBegin);
    }
    void disappearAndCleanup() override
    {
        // Counts the call and removes the gate node, so tests can check that the chooser dismissed
        // the gate once after either answer.
        ++disappeared;
        removeFromParentAndCleanup(true);
    }
    std::shared_ptr<Node> getGateNode() override { return sharedAs<Node>(); }
    void onEnter() override
    {
        Node::onEnter();
        // The begin callback runs only when the gate node enters a scene, after the base onEnter.
        if (begin) {
            begin();
        }
    }

    // One entry per setupWith call; the deletion test expects just the DeleteGateKey.
    std::vector<std::string> keys;
    SuccessCallBack success;
    FailureCallBack failure;
    OnBeginCallBack begin;
    int disappeared = 0;
};

// Records what the chooser tells its caller, with what had happened by then.
class RecordingDelegate : public SelectUserDelegate {
public:
    // Snapshot taken when the chooser reports: the login, whether it is new, how many scenes were
    // stacked and how many learners the shared list held.
    struct Selection {
        std::string login;
        bool isNew = false;
        std::size_t sceneDepth = 0;
        std::size_t sharedLearners = 0;
    };

    void studentSelected(const Student& student, bool isNewStudent) override
    {
        std::size_t shared = 0;
        // A json::exception from an unreadable shared list leaves shared at 0, so recording never
        // throws; the unreadable-list test depends on this.
        try {
            shared = configuration::AppConfiguration::getInstance().getStudents().size();
        } catch (const json::exception&) {
            // An unreadable list counts as none.
        }
        selections.push_back(
            {student.login().value_or(""), isNewStudent, Director::getSharedInstance().getSceneStackDepth(), shared});
    }
    bool studentSelectionCanceled() override
    {
        ++cancels;
        // letClose decides whether a cancel closes the chooser.
        return letClose;
    }

    std::vector<Selection> selections;
    int cancels = 0;
    bool letClose = true;
};

class SelectUserLayerTest : public ShellTest {
protected:
    // The view size that plate frames, page offsets and scroll widths are checked against.
    static constexpr double kWidth = 1024.0;
    static constexpr double kHeight = 768.0;

    void SetUp() override
    {
        ShellTest::SetUp();
        // Shared singletons are reset first so no overlay, store or alert carries over from an
        // earlier test.
        OverlayAnimation::resetForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        // Every plate colour, the back and delete buttons and one more picture are written into
        // the bundle before any chooser loads them.
        for (const char* color : SelectUserLayer::PlateColors) {
            writePng(std::string("Assets/image/quorvane/buttons/") + color + ".png", 300, 200);
        }
        writePng(SelectUserLayer::BackButtonImage, 128, 128);
        writePng(CustomUIButton::DeleteButtonImage, 96, 96);
        writeWebp("Assets/image/quorvane/buttons/pink_tentacly.webp", 192, 192);
        // The seed is written before the store is bootstrapped, so grades 1 to 5 exist when
        // learners are made.
        buildSeedWithGrades();
        CoreDataStore::defaultStore().bootstrapPersistantStoreIfRequired(false);
        context = CoreDataStore::mainQueueContext();
        EquationsRegistration::registerAll();
        ParentsRegistration::registerAll();
        // Every gate the chooser asks for is a FakeGate, kept in gates in order of creation.
        ParentalGateFactory::slot.install([this]() -> std::shared_ptr<ParentalGate> {
            auto gate = std::make_shared<FakeGate>();
            gates.push_back(gate);
            return gate;
        });
        delegate = std::make_shared<RecordingDelegate>();
        // A plain running scene under the chooser: after pushChooser the stack depth is 2, and 1
        // once the chooser pops.
        director().runWithScene(SceneNode::create());
    }

    void TearDown() override
    {
        // Undoes each installed slot and the delegate and ends the session; the fixture's context
        // is released before the default store is reset.
        ParentalGateFactory::slot.install(nullptr);
        GradeSelectorFactory::slot.install(nullptr);
        SkillProgressRules::slot.install(nullptr);
        SkillSummaryBootstrapper::slot.install(nullptr);
        StudentFacade::getSharedInstance().setDelegate(nullptr);
        Session::getSharedInstance().terminateSession();
        OverlayAnimation::resetForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        context.reset();
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        ShellTest::TearDown();
    }

    void writePng(const std::string& relativePath, int width, int height)
    {
        // The folders are created first; the assertion names the path that failed.
        const std::filesystem::path file = bundle / relativePath;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(Image(width, height, Color::fromBytes(90, 160, 220)).savePng(file)) << relativePath;
    }

    void buildSeedWithGrades()
    {
        // Builds an empty store at the bundle's seed path with the current model and adds grades
        // with ids 1 to 5, codes G1 to G5 and names Grade 1 to Grade 5; with this seed, segment 2
        // of the grade selector is saved as grade id 3.
        const auto path = bundle / "Assets" / "db" / "quorvane-model.sqlite";
        std::filesystem::create_directories(path.parent_path());
        std::string error;
        ASSERT_TRUE(QuorvaneModel::createEmptyStore(path, &error)) << error;
        auto store = PersistentStore::open(path, QuorvaneModel::model(QuorvaneModel::kCurrentVersion),
                                           PersistentStore::JournalMode::Delete, &error);
        ASSERT_TRUE(store) << error;
        auto seed = ManagedObjectContext::create(store);
        for (std::int32_t id = 1; id <= 5; ++id) {
            auto grade = Grade::createManagedObjectInContext(seed);
            grade->setEntityId(id);
            grade->setCode("G" + std::to_string(id));
            grade->setName("Grade " + std::to_string(id));
        }
        ASSERT_TRUE(seed->save(&error)) << error;
        seed->releaseStore();
    }

    // Learners made as the chooser makes them, in this order.
    void addLearners(const std::vector<std::pair<std::string, std::int32_t>>& learners)
    {
        // Each name goes through the facade as a parent and a student; the login is the name
        // lowercased, so Ada is fetched as ada.
        for (const auto& [name, grade] : learners) {
            ASSERT_NE(StudentFacade::getSharedInstance().createParentAndStudentIfRequired(name, grade), nullptr)
                << name;
        }
    }
    void addLearners(int count)
    {
        // Makes kid0 to kid(count − 1), all in grade 2.
        std::vector<std::pair<std::string, std::int32_t>> learners;
        for (int n = 0; n < count; ++n) {
            learners.emplace_back("kid" + std::to_string(n), 2);
        }
        addLearners(learners);
    }

    // Pushes the chooser's scene over a plain one and answers the chooser.
    std::shared_ptr<SelectUserLayer> pushChooser(std::shared_ptr<SceneNode> scene)
    {
        // Applied at once so the chooser has entered; the layer is found by its tag and is null if
        // absent.
        director().pushScene(scene);
        director().applyPendingSceneChange();
        return std::dynamic_pointer_cast<SelectUserLayer>(scene->getChildByTag(SelectUserLayer::LayerTag));
    }
    std::shared_ptr<SelectUserLayer> pushChooser(SelectUserLayer::Use use = SelectUserLayer::Use::ChangeLearner)
    {
        return pushChooser(SelectUserLayer::scene(use, delegate));
    }

    // The alerts on screen, oldest first.
    std::vector<std::shared_ptr<AlertView>> shownAlerts() const
    {
        // Walks the running scene's children in order and keeps only the AlertViews that are
        // presented.
        std::vector<std::shared_ptr<AlertView>> alerts;
        if (auto scene = Director::getSharedInstance().getRunningScene()) {
            for (const auto& child : scene->getChildren()) {
                auto alert = std::dynamic_pointer_cast<AlertView>(child);
                if (alert && alert->isPresented()) {
                    alerts.push_back(alert);
                }
            }
        }
        return alerts;
    }
    void dismissAlerts()
    {
        for (const auto& alert : shownAlerts()) {
            // Presses button 0 on each, which is OK or Try again in the alerts these tests raise.
            alert->dismissWithClickedButtonIndex(0);
        }
    }

    // A touch at a point of the view (origin top left).
    void tapAtView(const Point& viewPoint)
    {
        auto& touches = director().getTouchDispatcher();
        // A fresh id per tap keeps two taps from sharing a touch.
        touches.touchBegan(++touchId, viewPoint);
        touches.touchEnded(touchId, viewPoint);
    }
    // The centre of a view, in view points.
    static Point centreInView(const OverlayView& view)
    {
        // Converting to a null view gives the frame in window coordinates, the same view points
        // tapAtView sends.
        const Rect frame = view.convertRect(view.getBounds(), nullptr);
        return frame.getCenter();
    }

    static std::size_t sharedLearnersNamed(const std::string& name, bool* deleted = nullptr,
                                           std::int32_t* gradeId = nullptr)
    {
        // Matches names exactly, case included; the optional outputs get the deleted flag and
        // grade id of the last match.
        std::size_t found = 0;
        for (const auto& record : configuration::AppConfiguration::getInstance().getStudents()) {
            if (record.name == name) {
                ++found;
                if (deleted != nullptr) {
                    *deleted = record.deleted;
                }
                if (gradeId != nullptr) {
                    *gradeId = record.grade_id;
                }
            }
        }
        return found;
    }

    std::shared_ptr<ManagedObjectContext> context;
    std::shared_ptr<RecordingDelegate> delegate;
    std::vector<std::shared_ptr<FakeGate>> gates;
    std::int64_t touchId = 0;
};

TEST_F(SelectUserLayerTest, PlatesSitTwoByTwoAPageInTheirColoursWithTheCrossOnTheCorner)
{
    addLearners(5);
    auto chooser = pushChooser();
    ASSERT_NE(chooser, nullptr);

    struct Case {
        double x;
        double y;
        int page;
        const char* color;
    };
    // Four plates a page, two by two: columns at x 256 and 597, rows at y 110.4 and 302.4, each
    // plate 195.6 × 164.2; the fifth starts page 1 at the first plate's frame inside a page view
    // placed at 1024, and takes the first plate's colour again.
    const std::vector<Case> cases = {
        {256.0, 110.4, 0, "blue_teeth"}, {597.0, 110.4, 0, "orange"},     {256.0, 302.4, 0, "purple_teeth"},
        {597.0, 302.4, 0, "robotic"},    {256.0, 110.4, 1, "blue_teeth"},
    };
    const auto& buttons = chooser->getStudentButtons();
    ASSERT_EQ(buttons.size(), cases.size());
    EXPECT_EQ(chooser->getStudentCount(), 5);
    EXPECT_EQ(chooser->getPageControl()->getNumberOfPages(), 2);
    EXPECT_DOUBLE_EQ(chooser->getScrollView()->getScrollContentSize().width, 2 * kWidth);
    for (std::size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(n);
        const Case& entry = cases[n];
        const CustomUIButton& button = *buttons[n];
        const Rect frame = button.getFrame();
        EXPECT_NEAR(frame.origin.x, entry.x, 1e-9);
        EXPECT_NEAR(frame.origin.y, entry.y, 1e-9);
        EXPECT_NEAR(frame.size.width, 195.6, 1e-9);
        EXPECT_NEAR(frame.size.height, 164.2, 1e-9);
        // buttonFrame depends only on the index and the view size, and equals the frame within the
        // page view.
        EXPECT_EQ(SelectUserLayer::buttonFrame(static_cast<int>(n), Size{kWidth, kHeight}), frame);
        // The page view holding it.
        ASSERT_NE(button.getSuperview(), nullptr);
        EXPECT_DOUBLE_EQ(button.getSuperview()->getFrame().origin.x, kWidth * entry.page);
        EXPECT_EQ(button.getBackgroundImage(), std::string("Assets/image/quorvane/buttons/") + entry.color + ".png");
        EXPECT_EQ(button.getUserData(), "kid" + std::to_string(n));
        // The cross is centred on the plate's top-right corner.
        ASSERT_NE(button.getDeleteButton(), nullptr);
        // The cross's centre is the plate's top-right corner; in view coordinates the top edge is
        // minY.
        const Rect plate = button.getBackgroundFrame();
        const Point cross = button.getDeleteButton()->getFrame().getCenter();
        EXPECT_NEAR(cross.x, plate.getMaxX(), 1e-9);
        EXPECT_NEAR(cross.y, plate.getMinY(), 1e-9);
    }
    // Paging the list moves the dots; the dots page the list.
    chooser->changePage(1);
    EXPECT_DOUBLE_EQ(chooser->getScrollView()->getContentOffset().x, kWidth);
    EXPECT_EQ(chooser->getPageControl()->getCurrentPage(), 1);
    // The list, the "New" button and the title are there; no popup.
    EXPECT_NE(chooser->getChildByTag(SelectUserLayer::NewButtonTag), nullptr);
    EXPECT_NE(chooser->getChildByTag(SelectUserLayer::ListTitleTag), nullptr);
    // A null name field means the add-learner popup is not shown.
    EXPECT_EQ(chooser->getLoginId(), nullptr);
}

TEST_F(SelectUserLayerTest, LongNamesShowTheirFirstElevenCharacters)
{
    // Cut at eleven characters, not bytes: in Zoë1234567890 the ë counts once, so Zoë12345678 is
    // kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abcdefghijk", "abcdefghijk"},
        {"abcdefghijkl", "abcdefghijk"},
        {"Zoë1234567890", "Zoë12345678"},
        {"", ""},
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SelectUserLayer::plateTitle(name), shown);
    }
}

TEST_F(SelectUserLayerTest, TheNameFilterTakesLettersAndDigitsOfAnyScriptUpToTwelve)
{
    struct Case {
        const char* what;
        std::string current;
        std::size_t location;
        std::size_t length;
        std::string replacement;
        bool accepted;
    };
    // acceptsEdit judges the text the edit would produce: at most twelve characters, each a letter
    // or digit of any script, and the range from location to location + length must lie inside the
    // current text, so (2, 2) or location 4 on abc is refused. A paste is taken or refused whole,
    // and a replacement that is not valid UTF-8 is refused.
    const std::vector<Case> cases = {
        {"twelve letters", "abcdefghijk", 11, 0, "l", true},
        {"a thirteenth", "abcdefghijkl", 12, 0, "m", false},
        {"a space", "a", 1, 0, " ", false},
        {"a b typed at once", "", 0, 0, "a b", false},
        {"accented letters", "Jos", 3, 0, "é", true},
        {"other scripts", "", 0, 0, "Дима7", true},
        {"a paste with one bad character", "x", 1, 0, "ab!", false},
        {"a deletion", "abc", 2, 1, "", true},
        {"a range past the text", "abc", 2, 2, "", false},
        {"a location past the text", "abc", 4, 0, "d", false},
        {"not UTF-8", "", 0, 0, "\xC3", false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(LoginNameFilter::acceptsEdit(entry.current, entry.location, entry.length, entry.replacement),
                  entry.accepted);
    }
    // Lowercasing reaches non-ASCII letters: É becomes é.
    EXPECT_EQ(LoginNameFilter::lowercased("ÉMILE"), "émile");

    // The popup's field applies it to typing and pasting.
    auto chooser = pushChooser();
    auto field = chooser->getLoginId();
    ASSERT_NE(field, nullptr);
    // Typed text goes through the field's filter: ab! and the space are refused whole, 12345678
    // brings José to twelve characters and the 9 after it would be a thirteenth.
    director().insertText("José");
    director().insertText("ab!");
    director().insertText(" ");
    EXPECT_EQ(field->getText(), "José");
    director().insertText("12345678");
    director().insertText("9");
    EXPECT_EQ(field->getText(), "José12345678");
}

TEST_F(SelectUserLayerTest, WithNoLearnerThePopupOpensAtOnceAndOnlyANewLearnerClosesIt)
{
    auto chooser = pushChooser();
    EXPECT_EQ(chooser->getStudentCount(), 0);
    EXPECT_EQ(chooser->getPageControl()->getNumberOfPages(), 0);
    ASSERT_NE(chooser->getLoginId(), nullptr);
    auto title = std::dynamic_pointer_cast<Label>(chooser->getChildByTag(SelectUserLayer::PopupTitleTag));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), SelectUserLayer::AddLearnerPopupTitle);
    ASSERT_NE(chooser->getChildByTag(SelectUserLayer::GradeSelectorTag), nullptr);
    // While the popup is up, the list and the back button are hidden.
    EXPECT_TRUE(chooser->getScrollView()->isHidden());
    EXPECT_TRUE(chooser->getBackButton()->isHidden());

    // With no learners, _helpOk_ leaves the popup and its title in place; with learners it closes
    // them, as the next test shows.
    chooser->_helpOk_(nullptr);
    EXPECT_NE(chooser->getLoginId(), nullptr);
    EXPECT_NE(chooser->getChildByTag(SelectUserLayer::PopupTitleTag), nullptr);
}

TEST_F(SelectUserLayerTest, WithLearnersATapOutsideThePopupClosesIt)
{
    addLearners(1);
    auto chooser = pushChooser();
    ASSERT_EQ(chooser->getLoginId(), nullptr);
    chooser->showAddPlayerPopup();
    ASSERT_NE(chooser->getLoginId(), nullptr);
    ASSERT_NE(chooser->getOkButton(), nullptr);
    auto controls = chooser->getControlsView();
    // Subview count with the popup open, so the test can check afterwards that two views left the
    // overlay.
    const std::size_t withPopup = controls->getSubviews().size();

    chooser->_helpOk_(nullptr);
    EXPECT_EQ(chooser->getLoginId(), nullptr);
    EXPECT_EQ(chooser->getOkButton(), nullptr);
    EXPECT_EQ(chooser->getChildByTag(SelectUserLayer::PopupTitleTag), nullptr);
    EXPECT_EQ(chooser->getChildByTag(SelectUserLayer::GradeSelectorTag), nullptr);
    EXPECT_FALSE(chooser->getScrollView()->isHidden());
    EXPECT_FALSE(chooser->getBackButton()->isHidden());
    // The name field and the grade selector left the overlay.
    EXPECT_EQ(controls->getSubviews().size(), withPopup - 2);
}

TEST_F(SelectUserLayerTest, BlankAndTakenNamesAreRefusedWithAnAlertAndThePopupStays)
{
    addLearners({{"Ada", 1}});
    auto chooser = pushChooser();
    chooser->showAddPlayerPopup();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", SelectUserLayer::BlankLoginMessage},
        {"Ada", SelectUserLayer::TakenLoginMessage},
        {"aDA", SelectUserLayer::TakenLoginMessage},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        // Each refused name stays in the field; aDA is refused like Ada, so the taken check
        // ignores case.
        ASSERT_TRUE(chooser->getLoginId()->setText(name));
        // createStudent is expected to return true for a refused name too; the refusal shows as
        // one alert with the OK button.
        EXPECT_TRUE(chooser->createStudent());
        const auto alerts = shownAlerts();
        ASSERT_EQ(alerts.size(), 1U);
        EXPECT_EQ(alerts.front()->getTitle(), SelectUserLayer::InvalidLoginTitle);
        EXPECT_EQ(alerts.front()->getMessage(), message);
        EXPECT_EQ(alerts.front()->getButtonTitleAtIndex(0), SelectUserLayer::OkButtonTitle);
        dismissAlerts();
        EXPECT_NE(chooser->getLoginId(), nullptr);
        EXPECT_EQ(chooser->getLoginId()->getText(), name);
    }
    // Nothing was created, nothing was reported and the chooser is still pushed.
    EXPECT_EQ(StudentFacade::getSharedInstance().count(), 1U);
    EXPECT_TRUE(delegate->selections.empty());
    EXPECT_EQ(director().getSceneStackDepth(), 2U);
}

TEST_F(SelectUserLayerTest, ANewLearnerPopsTheChooserTellsTheCallerThenTheSharedList)
{
    addLearners({{"Ada", 1}});
    auto chooser = pushChooser();
    chooser->showAddPlayerPopup();
    auto grades = std::dynamic_pointer_cast<GradeView>(chooser->getChildByTag(SelectUserLayer::GradeSelectorTag));
    ASSERT_NE(grades, nullptr);
    ASSERT_NE(grades->getGradeButtons(), nullptr);
    // The selector starts on segment 0; segment 2 is saved as grade id 3 of the seeded grades.
    EXPECT_EQ(grades->getGradeButtons()->getSelectedSegmentIndex(), 0);
    grades->getGradeButtons()->setSelectedSegmentIndex(2);
    ASSERT_TRUE(chooser->getLoginId()->setText("Bea"));
    const std::size_t sharedBefore = configuration::AppConfiguration::getInstance().getStudents().size();

    // The popup's dismiss button creates the learner from the field and the selected grade.
    chooser->_dismissButtonClicked_(nullptr);

    ASSERT_EQ(delegate->selections.size(), 1U);
    const auto& selection = delegate->selections.front();
    // The login is the lowercased name, while the shared list keeps the name as typed, Bea.
    EXPECT_EQ(selection.login, "bea");
    EXPECT_TRUE(selection.isNew);
    // Popped before the caller heard, and the shared list came after.
    EXPECT_EQ(selection.sceneDepth, 1U);
    EXPECT_EQ(selection.sharedLearners, sharedBefore);
    std::int32_t gradeId = 0;
    EXPECT_EQ(sharedLearnersNamed("Bea", nullptr, &gradeId), 1U);
    EXPECT_EQ(gradeId, 3);
    auto created = StudentFacade::getSharedInstance().fetchStudentByLogin("bea");
    ASSERT_NE(created, nullptr);
    ASSERT_NE(created->grade(), nullptr);
    EXPECT_EQ(created->grade()->entityId(), std::optional<std::int32_t>(3));
    EXPECT_TRUE(shownAlerts().empty());
}

TEST_F(SelectUserLayerTest, ALearnerThatCannotBeCreatedGivesTheLongAlertAndTheFieldKeepsFiltering)
{
    auto chooser = pushChooser();
    // With no skill-summary bootstrapper installed, creating Cleo fails; the alert has no message
    // and offers Try again and Not registered.
    SkillSummaryBootstrapper::slot.install(nullptr);
    ASSERT_TRUE(chooser->getLoginId()->setText("Cleo"));

    chooser->createStudent();

    const auto alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 1U);
    EXPECT_EQ(alerts.front()->getTitle(), SelectUserLayer::NotCreatedTitle);
    EXPECT_EQ(alerts.front()->getMessage(), "");
    ASSERT_EQ(alerts.front()->getNumberOfButtons(), 2);
    EXPECT_EQ(alerts.front()->getButtonTitleAtIndex(0), SelectUserLayer::TryAgainTitle);
    EXPECT_EQ(alerts.front()->getButtonTitleAtIndex(1), SelectUserLayer::NotRegisteredTitle);
    dismissAlerts();
    EXPECT_TRUE(delegate->selections.empty());
    EXPECT_EQ(sharedLearnersNamed("Cleo"), 0U);
    EXPECT_EQ(director().getSceneStackDepth(), 2U);
    // Still the name field's filter: a space is refused.
    ASSERT_NE(chooser->getLoginId(), nullptr);
    // The field is made first responder again for inserted text to reach it; the space in " x"
    // gets the whole insertion refused.
    ASSERT_TRUE(chooser->getLoginId()->becomeFirstResponder());
    director().insertText(" x");
    EXPECT_EQ(chooser->getLoginId()->getText(), "Cleo");
}

// Building the list of learners writes nothing into the session, in every
// use of the chooser and when a deletion rebuilds it: a learner is logged in
// only by the caller that hears the child's choice.
TEST_F(SelectUserLayerTest, BuildingTheListLogsNobodyIn)
{
    addLearners({{"Ada", 1}, {"Ben", 1}, {"Cy", 1}});
    struct Case {
        const char* what;
        std::function<std::shared_ptr<SelectUserLayer>()> open;
    };
    // The deletion case passes the gate for the last plate, confirms with button 1 and waits out
    // the fade, so the list has been rebuilt with two learners before the checks.
    const Case cases[] = {
        {"changing the learner", [this] { return pushChooser(); }},
        {"choosing an opponent", [this] { return pushChooser(SelectUserLayer::Use::ChooseOpponent); }},
        {"embedded, adding a learner",
         [this] {
             auto layer = SelectUserLayer::buildLayerWithDelegate(delegate, SelectUserLayer::AddLearnerTitle);
             layer->setEmbedded(true);
             director().getRunningScene()->addChild(layer);
             return layer;
         }},
        {"rebuilt after a deletion",
         [this] {
             auto chooser = pushChooser();
             chooser->onDeleteStudentRequested(chooser->getStudentButtons().back());
             EXPECT_FALSE(gates.empty());
             if (!gates.empty()) {
                 gates.back()->success(SelectUserLayer::DeleteGateKey);
             }
             auto alerts = shownAlerts();
             EXPECT_EQ(alerts.size(), 1U);
             if (!alerts.empty()) {
                 chooser->alertViewClickedButtonAtIndex(*alerts[0], 1);
                 alerts[0]->dismissWithClickedButtonIndex(1);
             }
             step(SelectUserLayer::DeleteFadeSeconds + 0.1);
             EXPECT_EQ(chooser->getStudentCount(), 2);
             return chooser;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no session, so any login key found afterwards was written by
        // building the list.
        Session::getSharedInstance().terminateSession();
        const auto chooser = c.open();
        ASSERT_NE(chooser, nullptr);
        EXPECT_FALSE(chooser->getStudentButtons().empty());
        for (const char* key : {Session::StudentIdKey, Session::StudentLoginKey, Session::StudentFirstNameKey,
                                Session::StudentLastNameKey}) {
            EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey(key)) << key;
        }
        EXPECT_TRUE(delegate->selections.empty());
        // An embedded chooser is only removed from its parent; a pushed one is popped and the
        // change applied before the next case.
        if (chooser->isEmbedded()) {
            chooser->removeFromParent();
        } else {
            director().popScene();
            director().applyPendingSceneChange();
        }
    }
}

TEST_F(SelectUserLayerTest, AnEmbeddedChooserNeverPopsAndHasNoButtonsOrTitle)
{
    // Built as a layer rather than a scene and marked embedded before it enters; with no learners
    // the popup is open at once.
    auto layer = SelectUserLayer::buildLayerWithDelegate(delegate, SelectUserLayer::AddLearnerTitle);
    layer->setEmbedded(true);
    EXPECT_FALSE(layer->getCanDeleteStudents());
    director().getRunningScene()->addChild(layer);
    EXPECT_EQ(layer->getChildByTag(SelectUserLayer::NewButtonTag), nullptr);
    EXPECT_EQ(layer->getChildByTag(SelectUserLayer::ListTitleTag), nullptr);
    EXPECT_EQ(layer->getBackButton(), nullptr);
    ASSERT_NE(layer->getLoginId(), nullptr);
    ASSERT_TRUE(layer->getLoginId()->setText("Dan"));

    layer->createStudent();

    ASSERT_EQ(delegate->selections.size(), 1U);
    EXPECT_EQ(delegate->selections.front().login, "dan");
    // The choice is reported, but the stack stays at one scene and the layer keeps its parent.
    EXPECT_EQ(director().getSceneStackDepth(), 1U);
    EXPECT_NE(layer->getParent(), nullptr);
}

TEST_F(SelectUserLayerTest, ChoosingALearnerKeepsItsGradeInTheSharedListAndASecondTapIsIgnored)
{
    addLearners({{"Ada", 4}, {"Ben", 2}});
    Session::getSharedInstance().terminateSession();
    auto chooser = pushChooser();
    const auto buttons = chooser->getStudentButtons();
    ASSERT_EQ(buttons.size(), 2U);

    // The first tap chooses Ada; the second, on Ben, is ignored, so exactly one selection is
    // recorded.
    tapAtView(centreInView(*buttons[0]));
    tapAtView(centreInView(*buttons[1]));

    ASSERT_EQ(delegate->selections.size(), 1U);
    EXPECT_EQ(delegate->selections.front().login, "ada");
    EXPECT_FALSE(delegate->selections.front().isNew);
    // The choice goes to the caller; logging in is the caller's to do.
    EXPECT_FALSE(Session::getSharedInstance().isStudentLoggedIn());
    // Ada's shared record still carries grade 4 after the choice.
    std::int32_t gradeId = 0;
    EXPECT_EQ(sharedLearnersNamed("Ada", nullptr, &gradeId), 1U);
    EXPECT_EQ(gradeId, 4);
}

TEST_F(SelectUserLayerTest, TheBackButtonClosesOnlyWhenTheCallerAgrees)
{
    addLearners(1);
    auto chooser = pushChooser();
    // Refusing the cancel keeps the chooser pushed, and the cancel is still counted.
    delegate->letClose = false;
    tapAtView(centreInView(*chooser->getBackButton()));
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_EQ(director().getSceneStackDepth(), 2U);
    delegate->letClose = true;
    chooser->onQuitClicked(nullptr);
    EXPECT_EQ(director().getSceneStackDepth(), 1U);
    EXPECT_TRUE(delegate->selections.empty());
}

TEST_F(SelectUserLayerTest, DeletingAsksTheGateOnceThenOnlyTheAlert)
{
    addLearners({{"Ada", 1}, {"Ben", 1}, {"Cy", 1}});
    auto ada = StudentFacade::getSharedInstance().fetchStudentByLogin("ada");
    // Ada gets a GamePlay row and a shared-list record and is logged in, so the test can see
    // deletion remove the row, mark the record deleted and end the session.
    auto play = GamePlay::createManagedObjectInContext(context);
    play->setEntityId(1);
    play->setStudent(ada);
    ASSERT_TRUE(context->save());
    configuration::AppConfiguration::getInstance().addOrUpdateStudent("Ada", "G1", 1);
    Session::getSharedInstance().beginSessionFor(*ada);
    auto chooser = pushChooser();
    ASSERT_EQ(chooser->getStudentButtons().size(), 3U);

    // The cross asks the gate, which hides the overlay controls while it is up.
    tapAtView(centreInView(*chooser->getStudentButtons()[0]->getDeleteButton()));
    ASSERT_EQ(gates.size(), 1U);
    EXPECT_EQ(gates[0]->keys, std::vector<std::string>{SelectUserLayer::DeleteGateKey});
    // While the gate is up the chooser takes no touches, and after the fade-out its scroll view
    // and back button are invisible.
    EXPECT_FALSE(chooser->isUserInteractionEnabled());
    step(SelectUserLayer::GateFadeOutSeconds + 0.1);
    EXPECT_DOUBLE_EQ(chooser->getScrollView()->getAlpha(), 0.0);
    EXPECT_DOUBLE_EQ(chooser->getBackButton()->getAlpha(), 0.0);
    EXPECT_TRUE(shownAlerts().empty());

    // Passing the gate dismisses it once, turns touches back on and marks the gate cleared, so the
    // next deletion skips it.
    gates[0]->success(SelectUserLayer::DeleteGateKey);
    EXPECT_EQ(gates[0]->disappeared, 1);
    EXPECT_TRUE(chooser->isUserInteractionEnabled());
    EXPECT_TRUE(chooser->getIsParentalGateCleared());
    step(SelectUserLayer::GateFadeInSeconds + 0.1);
    EXPECT_DOUBLE_EQ(chooser->getScrollView()->getAlpha(), 1.0);
    auto alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 1U);
    // The alert names the login, ada, in its title.
    EXPECT_EQ(alerts[0]->getTitle(), "Delete \"ada\"");
    EXPECT_EQ(alerts[0]->getMessage(), SelectUserLayer::DeleteMessage);
    // "Cancel" keeps the learner.
    chooser->alertViewClickedButtonAtIndex(*alerts[0], 0);
    alerts[0]->dismissWithClickedButtonIndex(0);
    EXPECT_NE(StudentFacade::getSharedInstance().fetchStudentByLogin("ada"), nullptr);

    // The next deletion goes straight to the alert.
    tapAtView(centreInView(*chooser->getStudentButtons()[0]->getDeleteButton()));
    // gates stays at one because the cleared gate isn't asked again.
    EXPECT_EQ(gates.size(), 1U);
    alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 1U);
    chooser->alertViewClickedButtonAtIndex(*alerts[0], 1);
    alerts[0]->dismissWithClickedButtonIndex(1);

    // Gone at once with its rows; the list is rebuilt after the fade.
    EXPECT_EQ(StudentFacade::getSharedInstance().fetchStudentByLogin("ada"), nullptr);
    EXPECT_EQ(GamePlay::countOfEntities(key(GamePlay::Relationships::student, Student::kEntityIdAttribute)
                                        == ada->entityId().value_or(0)),
              0U);
    bool deleted = false;
    EXPECT_EQ(sharedLearnersNamed("Ada", &deleted), 1U);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(Session::getSharedInstance().getLoggedInStudentLogin(), std::optional<std::string>("ada"));
    // After DeleteFadeSeconds the session is ended and the list is rebuilt from the two remaining
    // learners.
    step(SelectUserLayer::DeleteFadeSeconds + 0.1);
    // The session ended, and the rebuilt list logs nobody else in.
    EXPECT_FALSE(Session::getSharedInstance().isStudentLoggedIn());
    ASSERT_EQ(chooser->getStudentButtons().size(), 2U);
    EXPECT_EQ(chooser->getStudentButtons()[0]->getUserData(), "ben");
    EXPECT_EQ(chooser->getStudentCount(), 2);
    ASSERT_NE(chooser->getBackButton(), nullptr);
    EXPECT_EQ(chooser->getLoginId(), nullptr);
}

TEST_F(SelectUserLayerTest, AFailedGateDeletesNothingAndDeletingTheLastLearnerOpensThePopup)
{
    addLearners({{"Ada", 1}});
    auto chooser = pushChooser();
    chooser->onDeleteStudentRequested(chooser->getStudentButtons()[0]);
    ASSERT_EQ(gates.size(), 1U);
    // A failed gate is dismissed but leaves the gate uncleared, so the second request makes a new
    // gate.
    gates[0]->failure();
    EXPECT_EQ(gates[0]->disappeared, 1);
    EXPECT_FALSE(chooser->getIsParentalGateCleared());
    EXPECT_TRUE(shownAlerts().empty());
    EXPECT_EQ(StudentFacade::getSharedInstance().count(), 1U);

    chooser->onDeleteStudentRequested(chooser->getStudentButtons()[0]);
    ASSERT_EQ(gates.size(), 2U);
    gates[1]->success(SelectUserLayer::DeleteGateKey);
    auto alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 1U);
    chooser->alertViewClickedButtonAtIndex(*alerts[0], 1);
    alerts[0]->dismissWithClickedButtonIndex(1);
    // Deleting the only learner leaves an empty list, which opens the add-learner popup as on
    // first use.
    step(SelectUserLayer::DeleteFadeSeconds + 0.1);

    EXPECT_EQ(StudentFacade::getSharedInstance().count(), 0U);
    EXPECT_FALSE(Session::getSharedInstance().isStudentLoggedIn());
    EXPECT_EQ(chooser->getStudentCount(), 0);
    EXPECT_TRUE(chooser->getStudentButtons().empty());
    EXPECT_NE(chooser->getLoginId(), nullptr);
}

TEST_F(SelectUserLayerTest, TheOpponentChooserHidesThePlayingLearnerAndDeletesNothing)
{
    addLearners({{"Ada", 1}, {"Ben", 1}});
    auto ada = StudentFacade::getSharedInstance().fetchStudentByLogin("ada");
    Session::getSharedInstance().beginSessionFor(*ada);
    auto chooser = pushChooser(SelectUserLayer::Use::ChooseOpponent);
    // In opponent use the playing learner's id is excluded, the remaining plate has no cross, and
    // no popup opens.
    EXPECT_EQ(chooser->getTitle(), SelectUserLayer::ChooseOpponentTitle);
    EXPECT_EQ(chooser->getExceptStudentId(), ada->entityId().value_or(0));
    ASSERT_EQ(chooser->getStudentButtons().size(), 1U);
    EXPECT_EQ(chooser->getStudentButtons()[0]->getUserData(), "ben");
    EXPECT_EQ(chooser->getStudentButtons()[0]->getDeleteButton(), nullptr);
    EXPECT_EQ(chooser->getLoginId(), nullptr);
}

TEST_F(SelectUserLayerTest, TheSplitScreensChooserHandsTheChoiceAndTheCancelToItsRequest)
{
    addLearners({{"Ada", 1}, {"Ben", 1}});
    auto ada = StudentFacade::getSharedInstance().fetchStudentByLogin("ada");
    Session::getSharedInstance().beginSessionFor(*ada);
    std::vector<std::string> chosen;
    int cancels = 0;
    // The request carries the excluded id, the title and two callbacks; the chooser hands Ben to
    // onSelected and the back press to onCanceled, which returns true.
    SplitScreenMultiplayerHelper::ChooserRequest request;
    request.exceptStudentId = ada->entityId();
    request.title = SplitScreenMultiplayerHelper::ChooserTitle;
    request.onSelected = [&chosen](const std::shared_ptr<Student>& student, bool) {
        chosen.push_back(student->login().value_or(""));
    };
    request.onCanceled = [&cancels] {
        ++cancels;
        return true;
    };
    auto chooser = pushChooser(OpponentChooser::scene(request));
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->getTitle(), "Choose Opponent");
    EXPECT_FALSE(chooser->getCanDeleteStudents());
    ASSERT_EQ(chooser->getStudentButtons().size(), 1U);
    chooser->handleLogin(*chooser->getStudentButtons()[0]);
    EXPECT_EQ(chosen, std::vector<std::string>{"ben"});

    // A second chooser from the same request checks the cancel path.
    auto again = pushChooser(OpponentChooser::scene(request));
    again->onQuitClicked(nullptr);
    EXPECT_EQ(cancels, 1);
}

TEST_F(SelectUserLayerTest, TheListCountsTheButtonsMadeWhateverLearnerIsHidden)
{
    struct Case {
        const char* what;
        int learners;
        std::optional<std::int64_t> hidden;
        int shown;
        int pages;
        bool popup;
    };
    // Pages are the shown plates divided by four and rounded up: 4 give 1 page, 5 give 2. An id
    // that belongs to no learner hides nobody; when nothing is shown the popup opens, titled for
    // an opponent if an id is hidden and for a learner otherwise.
    const std::vector<Case> cases = {
        {"none, nobody hidden", 0, std::nullopt, 0, 0, true},   {"none, an absent learner hidden", 0, 42, 0, 0, true},
        {"four, an absent learner hidden", 4, 42, 4, 1, false}, {"five, an absent learner hidden", 5, 42, 5, 2, false},
        {"five, the first hidden", 5, 1, 4, 1, false},          {"only the hidden one", 1, 1, 0, 0, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        // The previous case's learners are deleted first, so each case counts only its own.
        for (const auto& student : StudentFacade::getSharedInstance().fetchAllStudents()) {
            StudentFacade::getSharedInstance().deleteStudentWithLogin(student->login().value_or(""));
        }
        addLearners(entry.learners);
        auto chooser =
            pushChooser(SelectUserLayer::scene(delegate, entry.hidden, SelectUserLayer::ChooseOpponentTitle, false));
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->getStudentCount(), entry.shown);
        EXPECT_EQ(static_cast<int>(chooser->getStudentButtons().size()), entry.shown);
        EXPECT_EQ(chooser->getPageControl()->getNumberOfPages(), entry.pages);
        EXPECT_EQ(chooser->getLoginId() != nullptr, entry.popup);
        if (entry.popup) {
            auto title = std::dynamic_pointer_cast<Label>(chooser->getChildByTag(SelectUserLayer::PopupTitleTag));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->getString(),
                      entry.hidden ? SelectUserLayer::AddOpponentPopupTitle : SelectUserLayer::AddLearnerPopupTitle);
        }
        director().popScene();
        director().applyPendingSceneChange();
        // Popping the chooser leaves no subview in the overlay window's root view.
        EXPECT_TRUE(OverlayWindow::getSharedInstance().getRootView()->getSubviews().empty());
    }
}

// A school's shared list of thousands of learners made a plate for every
// one before the chooser showed: half a minute of waiting. Only the pages
// near the one shown are made; a swipe makes the next ones.
TEST_F(SelectUserLayerTest, ALongListMakesOnlyThePagesNearTheOneShown)
{
    addLearners(40);
    Session::getSharedInstance().terminateSession();
    auto chooser = pushChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getStudentCount(), 40);
    // 40 learners at four a page make 10 pages, but plates are made only for the page shown and
    // the next: eight to start.
    EXPECT_EQ(chooser->getPageControl()->getNumberOfPages(), 10);
    const auto logins = [&] {
        std::vector<std::string> made;
        for (const auto& button : chooser->getStudentButtons()) {
            made.push_back(button->getUserData());
        }
        return made;
    };
    // The list's order is the store's.
    const auto all = StudentFacade::getSharedInstance().fetchAllStudents();
    const auto kids = [&](int first, int last) {
        std::vector<std::string> names;
        for (int n = first; n <= last; ++n) {
            names.push_back(all[static_cast<std::size_t>(n)]->login().value_or(""));
        }
        return names;
    };
    EXPECT_EQ(logins(), kids(0, 7)) << "the first page and the next";

    // Two swipes to the left, as a finger pages through.
    for (int swipe = 0; swipe < 2; ++swipe) {
        auto& touches = director().getTouchDispatcher();
        // Each swipe drags from x 800 to 200 in view points and then lets a second pass so the
        // scroll settles; after two swipes page 2 is shown and plates exist up to page 3, logins 0
        // to 15.
        touches.touchBegan(++touchId, Point{800.0, 200.0});
        touches.touchMoved(touchId, Point{500.0, 200.0});
        touches.touchMoved(touchId, Point{200.0, 200.0});
        touches.touchEnded(touchId, Point{200.0, 200.0});
        advance(1.0);
    }
    EXPECT_EQ(chooser->getPageControl()->getCurrentPage(), 2);
    EXPECT_EQ(logins(), kids(0, 15)) << "made in list order, up to the page after the one shown";

    // A plate made by the swipe answers a tap like the first ones.
    const auto plate = chooser->getStudentButtons()[8];
    ASSERT_EQ(plate->getUserData(), kids(8, 8)[0]);
    tapAtView(centreInView(*plate));
    ASSERT_EQ(delegate->selections.size(), 1U);
    EXPECT_EQ(delegate->selections.front().login, kids(8, 8)[0]);
}

TEST_F(SelectUserLayerTest, AnUnreadableSharedListDoesNotStopTheChoice)
{
    addLearners({{"Ada", 2}, {"Ben", 3}});
    // Text that is not a JSON list is stored where the shared list is read from; choosing Ben must
    // still be reported and still pop the chooser.
    UserDefaults::standardUserDefaults().setString("com.quorvane.students", "[{not a list");
    auto chooser = pushChooser();
    chooser->handleLogin(*chooser->getStudentButtons()[1]);
    ASSERT_EQ(delegate->selections.size(), 1U);
    EXPECT_EQ(delegate->selections.front().login, "ben");
    EXPECT_EQ(director().getSceneStackDepth(), 1U);
}

} // namespace
} // namespace quorvane
