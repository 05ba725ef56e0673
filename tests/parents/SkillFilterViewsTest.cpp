// The skill filter on screen and the child's skill screens, on a learner
// built here: the caption, the mode row beside a first topic of one skill, a
// grade change through the store, "Skills Toggled" on leaving, the pre-game
// summary's domain switches, line limits, zooms, restarts and backdrop, and
// the login review's "Go!".
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ParentsTest.h"
#include "data/model/CoreDataStore.h"
#include "data/model/Domain.h"
#include "data/model/Grade.h"
#include "data/model/QuorvaneModel.h"
#include "data/model/RecordStatus.h"
#include "data/model/ResultType.h"
#include "data/model/Skill.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentResultType.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/Topic.h"
#include "data/names/EventNames.h"
#include "data/settings/Session.h"
#include "menus/SkillFilterDoneDelegate.h"
#include "parents/GradeView.h"
#include "parents/SkillFilterParentView.h"
#include "parents/SkillFilterStudentLoginView.h"
#include "parents/SkillFilterStudentView.h"
#include "parents/SkillResultModeScene.h"
#include "parents/SkillSummaryFilterView.h"
#include "platform/app/AlertView.h"
#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayButton.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/SwitchControl.h"
#include "platform/app/TextView.h"
#include "platform/engine/Director.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/ManagedObjectContext.h"
#include "shell/screens/ScreenRegistry.h"

namespace quorvane {
namespace {

// Learner "mia" (id 1), grade 1:
//   Numbers   Addition     1 "Addition within 10"     COMPLETED   90  on
//             Subtraction  2 "Subtraction within 10"  IN_PROGRESS 40  on
//                          3 "Subtraction within 20"  NOT_STARTED  0  off
//   Shapes    Shapes       4 "Circles"                NOT_STARTED  0  off
// so the first topic shown, Addition, has one skill. Grade 2 teaches skill
// 3 and skill 9, which mia has no row of. Modes: Equations and Word
// problems, both on.
class SkillFilterViewsTest : public ParentsTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first. The overlay animation, overlay window and default store are
        // then reset, so nothing from an earlier test is reused.
        ParentsTest::SetUp();
        OverlayAnimation::resetForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        CoreDataStore::resetDefaultStoreForTesting();
        // The images the views load are written as blank PNGs of fixed sizes. The customise and
        // start images use the summary view's own path constants.
        writePng("Assets/image/quorvane/report/back.png", 80, 80);
        writePng(SkillSummaryFilterView::CustomiseImage, 170, 51);
        writePng(SkillSummaryFilterView::StartImage, 100, 100);
        // An empty model store is created in the bundle and bootstrapped before the main-queue
        // context is taken, because fillLearner writes through that context.
        const auto path = bundle / "Assets" / "db" / "quorvane-model.sqlite";
        std::filesystem::create_directories(path.parent_path());
        std::string error;
        ASSERT_TRUE(QuorvaneModel::createEmptyStore(path, &error)) << error;
        CoreDataStore::defaultStore().bootstrapPersistantStoreIfRequired(false);
        context = CoreDataStore::mainQueueContext();
        fillLearner();
        scene = runScene();
        // win is the window size, which gives the frames the views are created with below.
        win = director().getWinSize();
        // Every raised event that has an object is recorded by name, so tests can count the
        // "Skills Toggled" events raised on leaving a screen. Notifications without an object are
        // skipped.
        raised =
            NotificationCenter::defaultCenter().addObserver(kRaiseEventNotification, [this](const Notification& n) {
                if (n.object) {
                    events.push_back(n.object->at(kEventNameKey));
                }
            });
    }

    void TearDown() override
    {
        // The observer is removed first, so the cleanup below cannot append to the events of a
        // finished test.
        NotificationCenter::defaultCenter().removeObserver(raised);
        scene->removeAllChildrenWithCleanup(true);
        // One test pauses the director and another switches to a phone profile. Both are undone
        // here so they cannot carry into the next test.
        director().resume();
        DeviceInfo::resetSources();
        DeviceProfile::setCurrent(DeviceProfile::tablet());
        OverlayAnimation::resetForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        // The context is dropped before the default store is reset, so no handle from this test
        // outlives its store.
        context.reset();
        CoreDataStore::resetDefaultStoreForTesting();
        ParentsTest::TearDown();
    }

    void fillLearner()
    {
        const auto domain = [&](int id, const char* name) {
            auto row = Domain::createManagedObjectInContext(context);
            row->setEntityId(id);
            // Domain, topic and grade rows get codes built from their ids, such as "D1", "T10" and
            // "G2".
            row->setCode("D" + std::to_string(id));
            row->setName(std::string(name));
            return row;
        };
        const auto numbers = domain(1, "Numbers");
        const auto shapes = domain(2, "Shapes");
        const auto topic = [&](int id, const char* name, int sequence, const std::shared_ptr<Domain>& of) {
            auto row = Topic::createManagedObjectInContext(context);
            row->setEntityId(id);
            row->setCode("T" + std::to_string(id));
            row->setName(std::string(name));
            // Sequences 1, 2 and 3 set the topics' order on screen, Addition, Subtraction, Shapes,
            // which the view tests find under tags 500, 600 and 700.
            row->setSequence(sequence);
            row->setDomain(of);
            return row;
        };
        const auto addition = topic(10, "Addition", 1, numbers);
        const auto subtraction = topic(20, "Subtraction", 2, numbers);
        const auto shapesTopic = topic(30, "Shapes", 3, shapes);
        auto mia = Student::createManagedObjectInContext(context);
        mia->setEntityId(1);
        mia->setLogin(std::string("mia"));
        mia->setFirstname(std::string("Mia"));
        const auto grade = [&](int id) {
            auto row = Grade::createManagedObjectInContext(context);
            row->setEntityId(id);
            row->setCode("G" + std::to_string(id));
            row->setName("Grade " + std::to_string(id));
            return row;
        };
        mia->setGrade(grade(1));
        const auto second = grade(2);
        const struct {
            int id;
            std::shared_ptr<Topic> topic;
            const char* name;
            const char* status;
            double accuracy;
            bool on;
        } skills[] = {
            {1, addition, "Addition within 10", RecordStatus::COMPLETED, 90.0, true},
            {2, subtraction, "Subtraction within 10", RecordStatus::IN_PROGRESS, 40.0, true},
            {3, subtraction, "Subtraction within 20", RecordStatus::NOT_STARTED, 0.0, false},
            {4, shapesTopic, "Circles", RecordStatus::NOT_STARTED, 0.0, false},
        };
        // Each skill gets one addition type with id 100 plus its own, and one summary whose id
        // equals the skill's id. That equality is what lets summaryOn look a summary up by skill
        // id.
        for (const auto& made : skills) {
            auto skill = Skill::createManagedObjectInContext(context);
            skill->setEntityId(made.id);
            skill->setCode("S" + std::to_string(made.id));
            skill->setName(std::string(made.name));
            skill->setTopic(made.topic);
            auto type = SkillTypeAddition::createManagedObjectInContext(context);
            type->setEntityId(100 + made.id);
            type->setSkill(skill);
            type->setSequence(made.id);
            auto summary = StudentSkillSummary::createManagedObjectInContext(context);
            summary->setEntityId(made.id);
            summary->setStudent(mia);
            summary->setSkillType(type);
            summary->setStatus(std::string(made.status));
            summary->setIsEnabled(made.on);
            summary->setAccuracy(made.accuracy);
            // Of mia's skills, only skill 3 is listed in grade 2.
            if (made.id == 3) {
                second->addSkillsObject(skill);
            }
        }
        // Skill 9 joins grade 2 under Addition but has no summary for mia, so the grade test finds
        // no switch for it.
        auto unlisted = Skill::createManagedObjectInContext(context);
        unlisted->setEntityId(9);
        unlisted->setCode("S9");
        unlisted->setName(std::string("Never shown"));
        unlisted->setTopic(addition);
        second->addSkillsObject(unlisted);
        // Both domains start enabled for mia, and the summary tests find their switches under tags
        // 4061 and 4062.
        for (const auto& [id, of] : {std::pair{61, numbers}, std::pair{62, shapes}}) {
            auto row = StudentDomain::createManagedObjectInContext(context);
            row->setEntityId(id);
            row->setStudent(mia);
            row->setDomain(of);
            row->setIsEnabled(true);
        }
        // The mode rows get ids 41 and 42, and the filter shows their switches under tags 1041 and
        // 1042.
        for (const auto& [id, name] : {std::pair{1, "Equations"}, std::pair{2, "Word problems"}}) {
            auto type = ResultType::createManagedObjectInContext(context);
            type->setEntityId(id);
            type->setCode("R" + std::to_string(id));
            type->setName(std::string(name));
            auto row = StudentResultType::createManagedObjectInContext(context);
            row->setEntityId(40 + id);
            row->setStudent(mia);
            row->setResultType(type);
            row->setIsEnabled(true);
        }
        // The store is saved before the session begins for mia, so the session starts on a stored
        // learner.
        ASSERT_TRUE(context->save());
        Session::getSharedInstance().beginSessionFor(*mia);
    }

    std::shared_ptr<SkillFilterParentView> showFilter()
    {
        // The filter is for learner id 1 with login "mia", centred in a view the size of the
        // window. runDueJobs then lets any deferred work run before a test reads the view.
        auto filter = SkillFilterParentView::create(1, "mia", Point{win.width / 2.0, win.height / 2.0}, win, true);
        scene->addChild(filter, 3, SkillFilterParentView::ContentTag);
        runDueJobs();
        return filter;
    }

    std::shared_ptr<SkillSummaryFilterView> showSummary(bool restart = false)
    {
        auto summary = SkillSummaryFilterView::create(1, "mia", Point{0.0, 0.0}, win, true, restart);
        scene->addChild(summary, SkillSummaryFilterView::SummaryZ, SkillSummaryFilterView::SummaryTag);
        runDueJobs();
        return summary;
    }

    // A finger on the middle of an overlay view.
    void tapView(const OverlayView& view)
    {
        const Size size = view.getContentSize();
        tapAt(view.convertToWorldSpace(Point{size.width / 2.0, size.height / 2.0}));
        runDueJobs();
    }

    static OverlayControlHost* hostWithTag(OverlayView& root, std::int64_t tag)
    {
        // This returns null when no view has the tag or when that view is not a control host.
        return dynamic_cast<OverlayControlHost*>(root.viewWithTag(tag));
    }

    // A missing switch reads as off, so a row expected to be off cannot tell a missing switch from
    // a switched-off one.
    static bool isOn(OverlayControlHost* host) { return host && host->getControlAs<SwitchControl>()->isOn(); }

    std::optional<bool> summaryOn(int skillId) const
    {
        const auto row = StudentSkillSummary::findByEntityId(skillId, context);
        // This returns nullopt when no summary has that id, as happens for skill 9.
        return row ? row->isEnabled() : std::nullopt;
    }

    std::shared_ptr<ManagedObjectContext> context;
    std::shared_ptr<SceneNode> scene;
    Size win;
    NotificationCenter::ObserverToken raised = 0;
    std::vector<std::string> events;
};

TEST_F(SkillFilterViewsTest, TheModesStandOnScreenBesideAFirstTopicOfOneSkillAndLondonSaysYear)
{
    DeviceInfo::Sources sources;
    // A London time zone makes the caption read YearCaption.
    sources.timeZoneName = "Europe/London";
    DeviceInfo::setSources(sources);
    const auto filter = showFilter();
    auto& root = *filter->getScrollView();
    // Addition is shown first and has only skill 1, so tag 501 exists and 502 does not.
    EXPECT_EQ(hostWithTag(root, 502), nullptr) << "the first topic has no second skill";
    // The caption is found by name among the scroll view's direct subviews, not by tag.
    const auto caption = std::dynamic_pointer_cast<OverlayControlHost>([&] {
        for (const auto& view : root.getSubviews()) {
            if (view->getName() == SkillFilterParentView::CaptionName) {
                return view;
            }
        }
        return std::shared_ptr<OverlayView>{};
    }());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getControlAs<TextView>()->getText(), SkillFilterParentView::YearCaption);
    for (const std::int64_t tag : {1041, 1042}) {
        SCOPED_TRACE(tag);
        const auto* mode = hostWithTag(root, tag);
        ASSERT_NE(mode, nullptr);
        // Converting to a null view gives window coordinates, so both mode switches must lie
        // wholly within the window's width.
        const Rect frame = mode->convertRect(mode->getBounds(), nullptr);
        EXPECT_GE(frame.origin.x, 0.0);
        EXPECT_LE(frame.origin.x + frame.size.width, win.width);
    }
    // Where a skill row's switch stands: the first mode starts left of it.
    const auto* skillSwitch = hostWithTag(root, 501);
    ASSERT_NE(skillSwitch, nullptr);
    // The first mode must start left of where a skill row's switch stands, checked here against
    // skill 1's switch.
    EXPECT_LT(filter->firstModeX(), skillSwitch->convertRect(skillSwitch->getBounds(), nullptr).origin.x);
    ASSERT_NE(filter->getChildByTag(SkillFilterParentView::GradeViewTag), nullptr);
}

TEST_F(SkillFilterViewsTest, GradeTwoKeepsOnlyItsListedSkillsAndLeavingRaisesSkillsToggledOnce)
{
    const auto filter = showFilter();
    // The grade change arrives as a notification that carries the grade as the string "2". Two
    // rounds of due jobs run before the switches are read.
    NotificationCenter::defaultCenter().postNotification(GradeView::StudentGradeChangedNotification,
                                                         NotificationObject{{GradeView::GradeKey, "2"}});
    runDueJobs();
    runDueJobs();
    auto& root = *filter->getScrollView();
    const struct {
        std::int64_t tag;
        bool on;
    } shown[] = {{400, true}, {500, false}, {501, false}, {600, true},  {601, false},
                 {602, true}, {700, false}, {701, false}, {1041, true}, {1042, true}};
    for (const auto& row : shown) {
        SCOPED_TRACE(row.tag);
        EXPECT_EQ(isOn(hostWithTag(root, row.tag)), row.on);
    }
    // The store follows the screen: mia's grade is now 2, and summary 3 is the only one left
    // enabled.
    EXPECT_EQ(Student::findByEntityId(1, context)->grade()->entityId(), 2);
    EXPECT_EQ(summaryOn(1), false);
    EXPECT_EQ(summaryOn(2), false);
    EXPECT_EQ(summaryOn(3), true);
    EXPECT_EQ(summaryOn(4), false);
    EXPECT_EQ(StudentResultType::findByEntityId(42)->isEnabled(), true) << "modes keep their state";
    filter->removeFromParentAndCleanup(true);
    // Leaving after the grade change raises exactly one Skills Toggled event.
    EXPECT_EQ(events, std::vector<std::string>{kSkillsToggledEvent});
}

TEST_F(SkillFilterViewsTest, OnlySkillTopicOrMasterSwitchesMakeLeavingRaiseSkillsToggled)
{
    const struct {
        const char* name;
        std::vector<std::int64_t> taps;
        std::size_t raised;
    } cases[] = {{"nothing", {}, 0},
                 {"a mode only", {1042}, 0},
                 {"a skill", {601}, 1},
                 {"a topic and the master", {700, 400}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // events is cleared for each case, and each case shows a fresh filter and removes it, so
        // each count covers one visit.
        events.clear();
        const auto filter = showFilter();
        for (const std::int64_t tag : c.taps) {
            const auto* host = hostWithTag(*filter->getScrollView(), tag);
            ASSERT_NE(host, nullptr);
            tapView(*host);
        }
        filter->removeFromParentAndCleanup(true);
        EXPECT_EQ(events.size(), c.raised);
    }
}

TEST_F(SkillFilterViewsTest, ASkillSwitchedOnByHandBringsItsTopicAndIsStored)
{
    const auto filter = showFilter();
    auto& root = *filter->getScrollView();
    // Shapes (700) starts off because Circles, its only skill, is off.
    ASSERT_FALSE(isOn(hostWithTag(root, 700)));
    // Switching Circles on by hand also shows its topic and the master on, and summary 4 is stored
    // as enabled.
    tapView(*hostWithTag(root, 701));
    EXPECT_TRUE(isOn(hostWithTag(root, 700)));
    EXPECT_TRUE(isOn(hostWithTag(root, 400)));
    EXPECT_EQ(summaryOn(4), true);
}

TEST_F(SkillFilterViewsTest, ADomainWithoutEnabledSkillsHasItsSwitchDisabledAndLinesFollowTheDevice)
{
    const struct {
        const char* name;
        DeviceProfile device;
        std::size_t lines;
    } cases[] = {{"tablet", DeviceProfile::tablet(), 5}, {"phone", DeviceProfile::phone(), 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceProfile::setCurrent(c.device);
        // The limit is read from the current device profile: 5 lines on a tablet and 2 on a phone.
        EXPECT_EQ(SkillSummaryFilterView::skillLineLimit(), c.lines);
    }
    // The profile goes back to tablet before the summary is built, so the summary lays out for a
    // tablet.
    DeviceProfile::setCurrent(DeviceProfile::tablet());
    const auto summary = showSummary();
    auto& root = *summary->getScrollView();
    const auto* numbers = hostWithTag(root, 4061);
    const auto* shapes = hostWithTag(root, 4062);
    ASSERT_NE(numbers, nullptr);
    ASSERT_NE(shapes, nullptr);
    EXPECT_TRUE(numbers->getControlAs<SwitchControl>()->isEnabled());
    // Numbers has skills 1 and 2 enabled. Shapes' only skill, Circles, is off, so its domain
    // switch is disabled even though the domain row itself is enabled.
    EXPECT_FALSE(shapes->getControlAs<SwitchControl>()->isEnabled()) << "Circles is switched off";
    // The switch stands left of the domain's name.
    EXPECT_LT(numbers->getFrame().origin.x, numbers->getSuperview()->getSubviews().front()->getFrame().origin.x);
}

TEST_F(SkillFilterViewsTest, TheSummaryZoomsInOverANewBackdropAndOutInItsTimes)
{
    const auto summary = showSummary();
    const auto& view = summary->getScrollView();
    // The summary starts with alpha 0, so only animateIn makes it visible.
    EXPECT_EQ(view->getAlpha(), 0.0) << "unseen until it zooms in";
    summary->animateIn(true);
    // animateIn(true) adds the backdrop as soon as it starts.
    ASSERT_NE(summary->getChildByTag(SkillSummaryFilterView::BackdropTag), nullptr);
    advance(0.2);
    EXPECT_LT(view->getPresentation().alpha, 1.0);
    // At 0.2 s the view is still fading in. By 0.45 s it has reached full alpha, past the 0.4 s
    // zoom.
    advance(0.25);
    EXPECT_EQ(view->getPresentation().alpha, 1.0) << "0.4 s";

    // Calling it again with false on a view that is already shown leaves alpha at 1.
    summary->animateIn(false);
    EXPECT_EQ(view->getPresentation().alpha, 1.0);

    // The director is paused first, so the last check shows that startGame resumes it when nothing
    // was changed.
    director().pause();
    summary->startGame();
    // startGame removes the backdrop at once. The summary leaves its parent only after its 0.3 s
    // shrink: it is still there at 0.2 s and gone at 0.35 s.
    EXPECT_EQ(summary->getChildByTag(SkillSummaryFilterView::BackdropTag), nullptr);
    advance(0.2);
    EXPECT_NE(summary->getParent(), nullptr) << "still shrinking";
    advance(0.15);
    EXPECT_EQ(summary->getParent(), nullptr) << "0.3 s";
    EXPECT_FALSE(director().isPaused()) << "nothing changed: the game resumes";
}

TEST_F(SkillFilterViewsTest, WhatMakesStartRestartTheLevel)
{
    const struct {
        const char* name;
        std::int64_t tap;
        bool restart;
    } cases[] = {{"Start only", 0, false}, {"a domain", 4061, true}, {"a mode", 1041, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto summary = showSummary();
        summary->animateIn(false);
        advance(0.05);
        // A tap tag of 0 means no tap, so only Start runs and no restart is asked for. A tap on a
        // domain switch (4061) or a mode switch (1041) makes getShouldRestart true.
        if (c.tap) {
            tapView(*hostWithTag(*summary->getScrollView(), c.tap));
        }
        EXPECT_EQ(summary->getShouldRestart(), c.restart);
        summary->removeFromParentAndCleanup(true);
    }
}

TEST_F(SkillFilterViewsTest, CustomiseHandsTheBackdropToTheSkillsScreenAndBackRestarts)
{
    const auto summary = showSummary();
    summary->animateIn(true);
    advance(0.5);
    const auto backdrop = summary->getChildByTag(SkillSummaryFilterView::BackdropTag);
    ASSERT_NE(backdrop, nullptr);
    // Customise removes the summary and opens the child's skills screen on the scene, which is
    // then found by type among the scene's children.
    summary->customizeSkills();
    runDueJobs();
    EXPECT_EQ(summary->getParent(), nullptr);
    std::shared_ptr<SkillFilterStudentView> skills;
    for (const auto& child : scene->getChildren()) {
        if (auto found = std::dynamic_pointer_cast<SkillFilterStudentView>(child)) {
            skills = found;
        }
    }
    ASSERT_NE(skills, nullptr);
    // The same backdrop node moves over at the summary's backdrop z-order, so it is not built
    // again.
    EXPECT_EQ(skills->getChildByTag(SkillSummaryFilterView::BackdropTag), backdrop);
    EXPECT_EQ(backdrop->getZOrder(), SkillSummaryFilterView::BackdropZ);
    ASSERT_NE(skills->getChildByTag(SkillFilterStudentView::BackButtonTag), nullptr);

    // Back puts a summary under SummaryTag again, removes the skills screen and hands back the
    // same backdrop.
    skills->onBack();
    runDueJobs();
    const auto back =
        std::dynamic_pointer_cast<SkillSummaryFilterView>(scene->getChildByTag(SkillSummaryFilterView::SummaryTag));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(skills->getParent(), nullptr);
    EXPECT_EQ(back->getChildByTag(SkillSummaryFilterView::BackdropTag), backdrop);
    // Because the visit went through Customise, Start restarts even though no switch was tapped
    // here.
    EXPECT_TRUE(back->getShouldRestart()) << "Customise, Back, Start restarts";
    // One animation tick is enough to reach full alpha, because the returning summary is shown
    // without zooming.
    advance(OverlayAnimation::kTickSeconds);
    EXPECT_EQ(back->getScrollView()->getPresentation().alpha, 1.0) << "shown at once";
}

TEST_F(SkillFilterViewsTest, TheSummarysOwnScreenHostsItHiddenOverAFrostedBackdrop)
{
    const struct {
        const char* name;
        bool loggedIn;
    } cases[] = {{"Mia logged in", true}, {"no learner", false}};
    // The order of the cases matters: the second ends mia's session, and nothing later starts it
    // again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.loggedIn) {
            Session::getSharedInstance().terminateSession();
        }
        // Opened by its name, as `--screen` opens it.
        const auto screen = ScreenRegistry::registry.create(SkillResultModeScene::ScreenName);
        ASSERT_NE(screen, nullptr);
        director().replaceScene(screen);
        director().applyPendingSceneChange();
        runDueJobs();
        // The screen's first child is the layer, which holds the backdrop under BackgroundTag as
        // well as the summary.
        const auto layer = std::dynamic_pointer_cast<SkillResultModeScene>(screen->getChildren().front());
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getName(), SkillResultModeScene::ScreenName);
        const auto backdrop = layer->getChildByTag(QuorvaneLayerBase::BackgroundTag);
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop, layer->getBackground());
        const auto summary = layer->getSummary();
        // After one second, the whole running scene tree is searched depth first for any alert
        // view.
        advance(1.0);
        bool alerted = false;
        const std::function<void(const Node&)> visit = [&](const Node& node) {
            alerted = alerted || dynamic_cast<const AlertView*>(&node) != nullptr;
            for (const auto& child : node.getChildren()) {
                visit(*child);
            }
        };
        visit(*director().getRunningScene());
        EXPECT_FALSE(alerted) << "no alert telling the parent to reinstall";
        if (!c.loggedIn) {
            // Without a learner there is no summary, and there is still no alert.
            EXPECT_EQ(summary, nullptr);
            continue;
        }
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->getParent(), layer.get());
        EXPECT_EQ(summary->getZOrder(), SkillResultModeScene::SummaryZ);
        EXPECT_EQ(summary->getStudentLogin(), "mia");
        EXPECT_FALSE(summary->getShouldRestart());
        // Built, and never zoomed in.
        const auto& view = summary->getScrollView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getPresentation().alpha, 0.0);
        // The summary is built but never zoomed in. It is transparent at its hidden scale and has
        // no backdrop of its own, since the layer's backdrop stands behind it.
        EXPECT_EQ(view->getTransformScale(), SkillSummaryFilterView::HiddenScale);
        EXPECT_EQ(summary->getChildByTag(SkillSummaryFilterView::BackdropTag), nullptr);
    }
}

class DoneCounter : public SkillFilterDoneDelegate {
public:
    // Records the scene stack depth at the moment the delegate is told.
    void skillFilterDone() override
    {
        // The review is already off the director's stack.
        depths.push_back(Director::getSharedInstance().getSceneStackDepth());
    }
    std::vector<std::size_t> depths;
};

TEST_F(SkillFilterViewsTest, GoPopsTheReviewThenTellsTheDelegateOnce)
{
    auto done = std::make_shared<DoneCounter>();
    // This is the depth before the review is pushed. After Go, the delegate must have seen exactly
    // this depth, and only once.
    const std::size_t depth = director().getSceneStackDepth();
    director().pushScene(SkillFilterStudentLoginView::scene(done));
    director().applyPendingSceneChange();
    runDueJobs();
    const auto review = director().getRunningScene();
    ASSERT_NE(review, scene);
    // Go is the OK button of the review's first child layer, and the tap lands at the button's
    // position in world space.
    const auto go = review->getChildren().front()->getChildByTag(QuorvaneActLayerBase::OkButtonTag);
    ASSERT_NE(go, nullptr);
    tapAt(go->getParent()->convertToWorldSpace(go->getPosition()));
    director().applyPendingSceneChange();
    runDueJobs();
    // One recorded depth equal to the starting one means the delegate ran once, with the review
    // already popped.
    EXPECT_EQ(done->depths, std::vector<std::size_t>{depth});
}

} // namespace
} // namespace quorvane
