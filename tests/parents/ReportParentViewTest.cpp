// The Report tab for a fixture learner: its sections in group order with the
// hero's faces, the merged lines (collapsed) and the topic and skill rows
// (expanded), icons only where the row level and the group allow them,
// percentages on skill rows, heights by the row formula, headers swapping on
// a tap with the scroll area following, the name cut of the learner button,
// the fades under a gate, the error alert and the PDF of the view.
#include "parents/ReportParentView.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ParentsTest.h"
#include "data/model/CoreDataStore.h"
#include "data/model/Domain.h"
#include "data/model/QuorvaneModel.h"
#include "data/model/RecordStatus.h"
#include "data/model/ResultType.h"
#include "data/model/Skill.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/Student.h"
#include "data/model/StudentResultType.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/Topic.h"
#include "parents/FenwoAccordionView.h"
#include "platform/app/AlertView.h"
#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayImageView.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/SwitchControl.h"
#include "platform/app/TextView.h"
#include "platform/engine/Label.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Utf8.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/PersistentStore.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/widgets/IconWithText.h"
#include "support/TextContrast.h"

namespace quorvane {
namespace {

// What one row of a group header shows.
struct ShownRow {
    // Text of a RowName child, read through textOf, so it is empty when the child hosts no
    // TextView.
    std::string label;
    // The row's frame origin inside its header; the defaulted == compares these exactly, so
    // expected values must come from the same arithmetic as rowX and rowY.
    double x;
    double y;
    // Set by rowsOf only when an IconName child lies inside the row's band and to its left.
    bool icon;
    // Text of an AccuracyName child at exactly the row's y, or empty when there is none.
    std::string accuracy;
    bool operator==(const ShownRow&) const = default;
};

// Prints a row in the form gtest shows when an EXPECT_EQ on ShownRow vectors fails, for example
// {"Addition" x 337.92 y 10 ""}.
std::ostream& operator<<(std::ostream& out, const ShownRow& row)
{
    return out << "{\"" << row.label << "\" x " << row.x << " y " << row.y << (row.icon ? " icon" : "") << " \""
               << row.accuracy << "\"}";
}

// Gives the text of a view that hosts a TextView control and an empty string for any other view,
// so callers can compare labels without null checks.
std::string textOf(const OverlayView& view)
{
    const auto* host = dynamic_cast<const OverlayControlHost*>(&view);
    const auto text = host ? host->getControlAs<TextView>() : nullptr;
    return text ? text->getText() : "";
}

// The fixture learner "Émilie-Joséphine" (login "emilie"), one skill type a skill:
//   Addition (sequence 1)     1 "Addition within 10"     COMPLETED   90.0
//                             2 "Addition within 20"     COMPLETED   80.0
//                             3 "Addition within 100"    IN_PROGRESS 55.0
//   Subtraction (sequence 2)  4 "Subtraction within 10"  IN_PROGRESS  0.3
//                             5 "Subtraction within 20"  NOT_STARTED  0
// "sam" has no progress; "kai" struggles with everything he played.
class ReportParentViewTest : public ParentsTest {
protected:
    // Order matters: shared singletons are reset before anything uses them, the images the report
    // loads are written before the view is built, and the store is bootstrapped before
    // mainQueueContext is taken, because fillLearners writes through that context. win is read
    // only after runScene, and show, rowX and heightOf all depend on it.
    void SetUp() override
    {
        ParentsTest::SetUp();
        OverlayAnimation::resetForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        writePng("Assets/image/quorvane/report/doing-well-list-icon.png", 40, 40);
        writePng("Assets/image/quorvane/report/struggling-in-list-icon.png", 40, 40);
        writePng("Assets/image/quorvane/report/student-Button.png", 120, 120);
        for (const char* face : {"happy", "surprised", "sad"}) {
            writePng(std::string("Assets/image/quorvane/report/dovu/dovu_final_") + face + ".png", 200, 176);
        }
        // An ASSERT that fails inside buildSeed returns only from that helper, so SetUp carries on
        // while the failure is still recorded.
        buildSeed();
        CoreDataStore::defaultStore().bootstrapPersistantStoreIfRequired(false);
        context = CoreDataStore::mainQueueContext();
        fillLearners();
        scene = runScene();
        win = director().getWinSize();
    }

    // The view comes off the scene with cleanup first, which also takes its overlay views away,
    // then the singletons are reset as in SetUp, with the context released before the store it
    // belongs to.
    void TearDown() override
    {
        if (view) {
            view->removeFromParentAndCleanup(true);
        }
        view.reset();
        OverlayAnimation::resetForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        context.reset();
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        ParentsTest::TearDown();
    }

    void buildSeed()
    {
        // Creates an empty model database under the bundle's Assets/db folder, making the folders
        // first.
        const auto path = bundle / "Assets" / "db" / "quorvane-model.sqlite";
        std::filesystem::create_directories(path.parent_path());
        std::string error;
        ASSERT_TRUE(QuorvaneModel::createEmptyStore(path, &error)) << error;
    }

    // Creates and returns a Student row; nothing is stored until fillLearners calls save.
    std::shared_ptr<Student> learner(int id, const std::string& login, const std::string& firstName)
    {
        auto row = Student::createManagedObjectInContext(context);
        row->setEntityId(id);
        row->setLogin(login);
        row->setFirstname(firstName);
        return row;
    }

    // Seeds one domain, two topics, three learners and five skills, each skill with a
    // SkillTypeAddition whose sequence is the skill id and one summary for Emilie and one for Kai.
    // Sam gets no summaries, which is why he shows no sections.
    void fillLearners()
    {
        auto numbers = Domain::createManagedObjectInContext(context);
        numbers->setEntityId(1);
        numbers->setCode("D1");
        const auto topic = [&](int id, const char* name, int sequence) {
            auto row = Topic::createManagedObjectInContext(context);
            row->setEntityId(id);
            row->setCode("T" + std::to_string(id));
            row->setName(std::string(name));
            row->setSequence(sequence);
            row->setDomain(numbers);
            return row;
        };
        // Topic sequences 1 and 2 put Addition before Subtraction in every expanded header.
        const auto addition = topic(10, "Addition", 1);
        const auto subtraction = topic(20, "Subtraction", 2);
        const auto emilie = learner(1, "emilie", "Émilie-Joséphine");
        learner(2, "sam", "Sam");
        const auto kai = learner(3, "kai", "Kai");
        // Each row holds Emilie's status and accuracy and Kai's accuracy; Kai's status is always
        // IN_PROGRESS, so all his skills fall into one group.
        const struct {
            int id;
            std::shared_ptr<Topic> topic;
            const char* name;
            const char* status;
            double accuracy;
            double kaiAccuracy;
        } skills[] = {
            {1, addition, "Addition within 10", RecordStatus::COMPLETED, 90.0, 40.0},
            {2, addition, "Addition within 20", RecordStatus::COMPLETED, 80.0, 12.0},
            {3, addition, "Addition within 100", RecordStatus::IN_PROGRESS, 55.0, 69.9},
            {4, subtraction, "Subtraction within 10", RecordStatus::IN_PROGRESS, 0.3, 1.0},
            {5, subtraction, "Subtraction within 20", RecordStatus::NOT_STARTED, 0.0, 2.0},
        };
        // Summary ids run from 1 to 10, Emilie then Kai for each skill in turn.
        int summaryId = 0;
        for (const auto& made : skills) {
            auto skill = Skill::createManagedObjectInContext(context);
            skill->setEntityId(made.id);
            skill->setCode("S" + std::to_string(made.id));
            skill->setName(std::string(made.name));
            skill->setTopic(made.topic);
            auto type = SkillTypeAddition::createManagedObjectInContext(context);
            // Ids of 100 plus the skill id keep the skill types apart from the skill ids 1 to 5.
            type->setEntityId(100 + made.id);
            type->setSkill(skill);
            type->setSequence(made.id);
            // The cast gives both tuples the same type, so the braced list deduces as one
            // initializer_list.
            for (const auto& [of, status, accuracy] :
                 {std::tuple{emilie, made.status, made.accuracy},
                  std::tuple{kai, static_cast<const char*>(RecordStatus::IN_PROGRESS), made.kaiAccuracy}}) {
                auto summary = StudentSkillSummary::createManagedObjectInContext(context);
                summary->setEntityId(++summaryId);
                summary->setStudent(of);
                summary->setSkillType(type);
                summary->setStatus(std::string(status));
                summary->setIsEnabled(true);
                summary->setAccuracy(accuracy);
            }
        }
        // Emilie's result types: equations on, word problems off.
        int switchId = 40;
        for (const auto& [id, name, on] : {std::tuple{1, "Equations", true}, std::tuple{2, "Word problems", false}}) {
            auto type = ResultType::createManagedObjectInContext(context);
            type->setEntityId(id);
            type->setCode("R" + std::to_string(id));
            type->setName(std::string(name));
            auto row = StudentResultType::createManagedObjectInContext(context);
            row->setEntityId(++switchId);
            row->setStudent(emilie);
            row->setResultType(type);
            row->setIsEnabled(on);
        }
        // A failed save ends only fillLearners; SetUp still goes on to run the scene.
        ASSERT_TRUE(context->save());
    }

    // The view of a learner, entered on the running scene.
    void show(int id, const std::string& login)
    {
        // Each call replaces view, so the previous view must already be off the scene, as the
        // fewer-groups test does in its loop.
        view = ReportParentView::create(id, login, Point{win.width / 2.0, win.height * 0.45},
                                        Size{win.width, win.height * 0.9}, false);
        scene->addChild(view, 3, 98766);
        // Jobs queued while the view is created run here, before any test looks at its sections or
        // overlay views.
        runDueJobs();
    }

    // Empty when the view built no accordion.
    std::vector<std::shared_ptr<FenwoAccordionSectionView>> sections() const
    {
        auto accordion = view->getAccordion();
        return accordion ? accordion->getSectionViews() : std::vector<std::shared_ptr<FenwoAccordionSectionView>>{};
    }

    // Reads the title of each section's first header, the collapsed one; both headers carry the
    // same title, as the first test checks.
    static std::vector<std::string> titlesOf(const std::vector<std::shared_ptr<FenwoAccordionSectionView>>& shown)
    {
        std::vector<std::string> titles;
        for (const auto& section : shown) {
            titles.push_back(textOf(*named(*section->getHeaderViews().front(), ReportParentView::TitleName)));
        }
        return titles;
    }

    // Searches direct subviews only and returns the first child with the name, or nullptr when
    // none matches.
    static const OverlayView* named(const OverlayView& header, const char* name)
    {
        for (const auto& child : header.getSubviews()) {
            if (child->getName() == name) {
                return child.get();
            }
        }
        return nullptr;
    }

    // The rows of a group header, each with the icon and percentage on its line.
    std::vector<ShownRow> rowsOf(const OverlayView& header) const
    {
        // Two passes: every row is collected first, so icon and accuracy children can be matched
        // to rows wherever they sit among the subviews.
        std::vector<ShownRow> rows;
        for (const auto& child : header.getSubviews()) {
            if (child->getName() == ReportParentView::RowName) {
                rows.push_back({textOf(*child), child->getFrame().origin.x, child->getFrame().origin.y, false, ""});
            }
        }
        for (const auto& child : header.getSubviews()) {
            for (auto& row : rows) {
                const double y = child->getFrame().origin.y;
                // Accuracy needs exactly equal y, so it must share its row's origin.
                if (child->getName() == ReportParentView::AccuracyName && y == row.y) {
                    row.accuracy = textOf(*child);
                }
                // An icon sits a little below the top of its row, left of its text.
                if (child->getName() == ReportParentView::IconName && y > row.y && y < row.y + r()
                    && child->getFrame().origin.x < row.x) {
                    row.icon = true;
                }
            }
        }
        return rows;
    }

    // The reference skill-name height is the unit of every vertical measure below; it needs view,
    // so it is only valid after show.
    double r() const { return view->getReferenceSkillNameSize().height; }
    // Where a row of a level starts and how tall a header of n rows is, as the
    // report's layout rules give them.
    double rowX(int level) const { return win.width * 0.31 + win.width / 50.0 * (level - 1); }
    // Rows are 1.5 r apart below a top margin of 10; the value passes through float, so the
    // expected y carries single-precision rounding and still compares exactly.
    double rowY(int index) const { return static_cast<float>(10.0 + 1.5 * r() * index); }
    // The larger of the row formula and a floor of width/15 + 35: with r of 20 and width 1024, one
    // row gives 55 against a floor of about 103.3, so the floor decides.
    double heightOf(int n) const { return std::max(r() * (n + 0.5) * 1.5 + 10.0, win.width / 15.0 + 35.0); }

    // Walks the whole running scene depth first; when several alerts exist, the last one visited
    // is returned.
    std::shared_ptr<AlertView> shownAlert()
    {
        std::shared_ptr<AlertView> found;
        const std::function<void(const std::shared_ptr<Node>&)> visit = [&](const std::shared_ptr<Node>& node) {
            if (auto alert = std::dynamic_pointer_cast<AlertView>(node)) {
                found = alert;
            }
            for (const auto& child : node->getChildren()) {
                visit(child);
            }
        };
        visit(director().getRunningScene());
        return found;
    }

    std::shared_ptr<ManagedObjectContext> context;
    std::shared_ptr<SceneNode> scene;
    std::shared_ptr<ReportParentView> view;
    Size win;
};

// Emilie's five skills fill all three groups, so three sections appear in the order of
// ReportParentView::Groups.
TEST_F(ReportParentViewTest, SectionsFollowTheGroupsWithTheirFacesAndTitles)
{
    show(1, "emilie");
    const auto shown = sections();
    EXPECT_EQ(titlesOf(shown), (std::vector<std::string>{"Doing Well In", "Struggling In", "Not Started Yet"}));
    const char* faces[] = {"happy", "surprised", "sad"};
    for (std::size_t n = 0; n < shown.size(); ++n) {
        // Groups is indexed by the same n as the sections, so titles, faces and colours are
        // checked against the group's position.
        const std::string title = ReportParentView::Groups[n].title;
        SCOPED_TRACE(title);
        // Every section holds two headers, collapsed and expanded, and both must show the group's
        // title and face.
        ASSERT_EQ(shown[n]->getHeaderViews().size(), 2U);
        for (const auto& header : shown[n]->getHeaderViews()) {
            EXPECT_EQ(textOf(*named(*header, ReportParentView::TitleName)), title);
            const auto* face = dynamic_cast<const OverlayImageView*>(named(*header, ReportParentView::FaceName));
            ASSERT_NE(face, nullptr);
            ASSERT_NE(face->getImageSprite(), nullptr);
            EXPECT_FALSE(header->isUserInteractionEnabled()) << "a tap on the rows must reach the section";
        }
        // The face path follows the group index: 0 happy, 1 surprised, 2 sad.
        EXPECT_EQ(ReportParentView::getDovuExpressionByStudentSkillState(static_cast<int>(n)),
                  std::string("Assets/image/quorvane/report/dovu/dovu_final_") + faces[n] + ".png");
        // The section is drawn on its state's flat colour.
        const auto gradient = shown[n]->getGradient();
        ASSERT_NE(gradient, nullptr);
        EXPECT_EQ(gradient->getTopColor(), BaseSkillView::getColorFor(static_cast<int>(n)));
        // Equal top and bottom colours make the gradient a flat fill.
        EXPECT_EQ(gradient->getBottomColor(), gradient->getTopColor());
    }
}

TEST_F(ReportParentViewTest, RowsIconsAndPercentagesOfEachHeader)
{
    show(1, "emilie");
    const auto shown = sections();
    ASSERT_EQ(shown.size(), 3U);
    // Collapsed lines and topic rows sit at level 2, skill rows at level 3.
    const double l2 = rowX(2);
    const double l3 = rowX(3);
    const struct {
        std::size_t section;
        std::size_t header;
        std::vector<ShownRow> rows;
    } cases[] = {
        // Collapsed: merged lines, each with its group's icon, no percentage.
        {0, 0, {{"Addition within 10, 20", l2, rowY(0), true, ""}}},
        {1, 0, {{"Addition within 100", l2, rowY(0), true, ""}, {"Subtraction within 10", l2, rowY(1), true, ""}}},
        {2, 0, {{"Subtraction within 20", l2, rowY(0), false, ""}}},
        // Expanded: topic rows bare, skill rows indented with icon and
        // percentage; 0.3 rounds to 0 and shows none; not started has no icons.
        {0,
         1,
         {{"Addition", l2, rowY(0), false, ""},
          {"Addition within 10", l3, rowY(1), true, "Score 90%"},
          {"Addition within 20", l3, rowY(2), true, "Score 80%"}}},
        {1,
         1,
         {{"Addition", l2, rowY(0), false, ""},
          {"Addition within 100", l3, rowY(1), true, "Score 55%"},
          {"Subtraction", l2, rowY(2), false, ""},
          {"Subtraction within 10", l3, rowY(3), true, ""}}},
        {2, 1, {{"Subtraction", l2, rowY(0), false, ""}, {"Subtraction within 20", l3, rowY(1), false, ""}}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(testing::Message() << "section " << expected.section << " header " << expected.header);
        // Header 0 is the collapsed header and header 1 the expanded one.
        const auto& header = *shown[expected.section]->getHeaderViews()[expected.header];
        EXPECT_EQ(rowsOf(header), expected.rows);
        // Height follows the row count: the collapsed Struggling header of 2 rows gets
        // heightOf(2), the expanded one heightOf(4).
        EXPECT_DOUBLE_EQ(header.getFrame().size.height, heightOf(static_cast<int>(expected.rows.size())));
        // The width leaves a margin of 60/768 of the height on each side, 120/768 in total,
        // matching the accordion's x in the next test.
        EXPECT_DOUBLE_EQ(header.getFrame().size.width, win.width - win.height * 120.0 / 768.0);
    }
}

TEST_F(ReportParentViewTest, AccordionAndScrollAreaTakeTheCollapsedHeights)
{
    show(1, "emilie");
    const auto scroll = view->getScrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getTag(), BaseSkillView::ScrollViewTag);
    // The scroll area is a subview of the shared overlay window's root, not a child of the view
    // node.
    EXPECT_EQ(scroll->getSuperview(), OverlayWindow::getSharedInstance().getRootView().get());
    // Under the heading: the scroll area starts at 0.3 of the height.
    EXPECT_DOUBLE_EQ(scroll->getFrame().origin.y, static_cast<float>(win.height * 0.3));
    const auto accordion = view->getAccordion();
    ASSERT_NE(accordion, nullptr);
    EXPECT_EQ(accordion->getTag(), BaseSkillView::AccordionTag);
    // Before any tap each section shows its collapsed header of 1, 2 and 1 rows, so the accordion
    // and the scroll content are the sum of those three heights.
    const double collapsed = heightOf(1) + heightOf(2) + heightOf(1);
    EXPECT_DOUBLE_EQ(accordion->getFrame().size.height, collapsed);
    EXPECT_DOUBLE_EQ(accordion->getFrame().origin.x, win.height * 60.0 / 768.0);
    EXPECT_DOUBLE_EQ(scroll->getScrollContentSize().height, collapsed);
}

TEST_F(ReportParentViewTest, TappingASectionSwapsItsHeadersAndTheScrollAreaFollows)
{
    show(1, "emilie");
    const auto scroll = view->getScrollView();
    const auto accordion = view->getAccordion();
    const double collapsed = accordion->getFrame().size.height;
    const auto struggling = sections()[1];
    const auto& headers = struggling->getHeaderViews();
    const auto isShown = [&](std::size_t index) {
        // A header counts as shown while it is attached to the section's header view.
        return headers[index]->getSuperview() == struggling->getHeader().get();
    };
    const auto tapOnRows = [&] {
        // On the second row's text, not on the header's edge: the rows take no touches.
        const Rect section = struggling->getFrame();
        // Built in scroll coordinates: the accordion's x plus the level-2 row start plus 20
        // across, the section's top plus the second row's y plus 5 down; then shifted by the
        // scroll area's y and converted to GL for the tap.
        const Point inScroll{accordion->getFrame().origin.x + rowX(2) + 20.0, section.origin.y + rowY(1) + 5.0};
        tapAt(director().convertToGL(Point{inScroll.x, scroll->getFrame().origin.y + inScroll.y}));
        // The accordion resizes in 0.15 s, the scroll area follows in 0.5 s.
        step(FenwoAccordionView::ResizeSeconds + BaseSkillView::FollowSeconds + 0.1);
    };
    // Expanding Struggling swaps a 2-row header for a 4-row one, so the total grows by the
    // difference.
    const double grown = heightOf(4) - heightOf(2);
    const struct {
        const char* after;
        std::size_t shownHeader;
        double height;
    } cases[] = {{"first tap", 1, collapsed + grown}, {"second tap", 0, collapsed}};
    // Both cases run on the same view, so the second tap starts from the expanded state the first
    // one left.
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.after);
        tapOnRows();
        EXPECT_TRUE(isShown(expected.shownHeader));
        EXPECT_FALSE(isShown(1 - expected.shownHeader));
        EXPECT_NEAR(accordion->getFrame().size.height, expected.height, 1e-6);
        EXPECT_NEAR(scroll->getScrollContentSize().height, expected.height, 1e-6);
    }
}

// Sam has no summaries and Kai has only in-progress ones.
TEST_F(ReportParentViewTest, LearnersWithFewerGroupsShowFewerSections)
{
    const struct {
        int id;
        const char* login;
        std::vector<std::string> titles;
    } cases[] = {
        {2, "sam", {}},
        {3, "kai", {"Struggling In"}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.login);
        show(expected.id, expected.login);
        EXPECT_EQ(titlesOf(sections()), expected.titles);
        ASSERT_NE(view->getScrollView(), nullptr);
        // Removing the view with cleanup must drop the scroll area and leave the overlay root
        // empty, so the next show starts from nothing.
        view->removeFromParentAndCleanup(true);
        EXPECT_EQ(view->getScrollView(), nullptr) << "leaving takes the overlay views away";
        EXPECT_TRUE(OverlayWindow::getSharedInstance().getRootView()->getSubviews().empty());
    }
}

TEST_F(ReportParentViewTest, TheStrugglingGroupNeverShowsSeventy)
{
    // Kai's 69.9 stands under "Struggling In": it reads 69%, not 70%.
    show(3, "kai");
    const auto shown = sections();
    ASSERT_EQ(titlesOf(shown), std::vector<std::string>{"Struggling In"});
    const auto rows = rowsOf(*shown[0]->getHeaderViews()[1]);
    // Only rows with a percentage are gathered; topic rows carry none.
    std::vector<std::string> figures;
    for (const auto& row : rows) {
        if (!row.accuracy.empty()) {
            figures.push_back(row.label + " " + row.accuracy);
        }
    }
    // Kai's 40, 12, 69.9, 1 and 2 show as 40%, 12%, 69%, 1% and 2%: the fraction is dropped, not
    // rounded up.
    EXPECT_EQ(figures,
              (std::vector<std::string>{"Addition within 10 Score 40%", "Addition within 20 Score 12%",
                                        "Addition within 100 Score 69%", "Subtraction within 10 Score 1%",
                                        "Subtraction within 20 Score 2%"}));
}

TEST_F(ReportParentViewTest, AMergedLineNamesEveryTimesTable)
{
    // Our curriculum's three tables skills under one topic, all struggling for Kai.
    const char* names[] = {"Times tables of 2, 5 and 10", "Times tables of 3 and 4", "Times tables of 6, 7, 8 and 9"};
    for (int id = 1; id <= 3; ++id) {
        // Renames skills 1 to 3, all under Addition, and saves before the view reads them.
        Skill::findByEntityId(id, context)->setName(std::string(names[id - 1]));
    }
    ASSERT_TRUE(context->save());
    show(3, "kai");
    const auto shown = sections();
    ASSERT_EQ(shown.size(), 1U);
    const auto rows = rowsOf(*shown[0]->getHeaderViews()[0]);
    ASSERT_FALSE(rows.empty());
    // The merged line keeps the shared start once and lists each name's numbers in skill order,
    // without the "and".
    EXPECT_EQ(rows[0].label, "Times tables of 2, 5, 10, 3, 4, 6, 7, 8, 9");
}

TEST_F(ReportParentViewTest, AnUnknownLoginShowsTheErrorAndNoSections)
{
    // "nobody" matches no Student row, so no scroll area is built.
    show(1, "nobody");
    EXPECT_EQ(view->getScrollView(), nullptr);
    // The alert is looked up only after one frame has run.
    step(kFrame);
    const auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Unknown Error");
    EXPECT_EQ(alert->getMessage(), BaseSkillView::UnknownErrorMessage);
}

TEST_F(ReportParentViewTest, HeadingNamesTheLearnerCutToElevenCodePoints)
{
    show(1, "emilie");
    const auto title = std::dynamic_pointer_cast<Label>(view->getChildByTag(BaseSkillView::TitleLabelTag));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Report For");
    const auto button = std::dynamic_pointer_cast<IconWithText>(view->getChildByTag(BaseSkillView::StudentButtonTag));
    ASSERT_NE(button, nullptr);
    // Sixteen code points cut to eleven.
    EXPECT_EQ(button->getString(), "Émilie-José");
    // Dark on the page's white card, and inside it: white text vanished there.
    constexpr double kReadableContrast = 4.5;
    // Both the title colour and the button label colour must reach a contrast ratio of 4.5 against
    // white.
    for (const Color& colour : {title->getColor(), button->getLabel()->getColor()}) {
        EXPECT_GE(test::contrastRatio(test::relativeLuminance(colour), test::relativeLuminance(Color::white())),
                  kReadableContrast);
    }
    // The title's x less half its width must stay above zero, so the heading does not run past the
    // left edge.
    EXPECT_GT(title->getPosition().x - title->getContentSize().width / 2.0, 0.0);
}

TEST_F(ReportParentViewTest, NativeControlsFadeOutAndBackUnderAGate)
{
    show(1, "emilie");
    const auto scroll = view->getScrollView();
    view->onHideNativeControls();
    // Halfway through, the alpha lies strictly between the ends, so the change is animated rather
    // than a jump.
    step(BaseSkillView::FadeSeconds / 2.0);
    EXPECT_GT(scroll->getPresentation().alpha, 0.0);
    EXPECT_LT(scroll->getPresentation().alpha, 1.0);
    // After one and a half fade lengths the fade has ended at zero.
    step(BaseSkillView::FadeSeconds);
    EXPECT_EQ(scroll->getPresentation().alpha, 0.0);
    view->onShowNativeControls();
    // One frame over the fade length lets the fade back end at exactly 1.
    step(BaseSkillView::FadeSeconds + kFrame);
    EXPECT_EQ(scroll->getPresentation().alpha, 1.0);
}

TEST_F(ReportParentViewTest, PdfOfTheViewIsOnePageOfItsSizeAndNotBlank)
{
    // A headless backend of the window's size lets the view render into a PDF without a display.
    auto backend = HeadlessBackend::create(static_cast<int>(win.width), static_cast<int>(win.height));
    ASSERT_NE(backend, nullptr);
    director().setBackend(backend);
    show(1, "emilie");
    step(kFrame);
    // makePDFfromView returns an optional path; the file is expected in the documents directory,
    // named from "Report" and the time.
    const auto path = QuorvaneCocosUtil::getSharedInstance().makePDFfromView(*view, "Report");
    ASSERT_TRUE(path);
    const std::filesystem::path file(*path);
    EXPECT_EQ(file.parent_path(), FileLocations::documentsDirectory());
    EXPECT_EQ(file.extension(), ".pdf");
    // "Report_dd_MM_yyyy_HH_mm"
    EXPECT_EQ(file.stem().string().size(), std::string("Report_13_12_2026_04_05").size()) << file;
    EXPECT_EQ(file.stem().string().rfind("Report_", 0), 0U) << file;
    // No ".partial" file may remain beside the finished PDF.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".partial"));

    // Read back at 72 dots an inch: one pixel a point.
    const auto page = temporaryDirectory() / "page";
    // Needs pdftoppm on the PATH; -singlefile writes page.png without a page-number suffix.
    const std::string command = "pdftoppm -r 72 -png -singlefile '" + file.string() + "' '" + page.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto image = Image::loadFile(page.string() + ".png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), static_cast<int>(win.width));
    EXPECT_EQ(image->getHeight(), static_cast<int>(win.height));
    // The doing-well section's colour shows where its first section lies.
    const Color corner = image->getPixel(2, 2);
    int differing = 0;
    for (int y = 0; y < image->getHeight(); y += 7) {
        for (int x = 0; x < image->getWidth(); x += 7) {
            const Color pixel = image->getPixel(x, y);
            differing += pixel.r != corner.r || pixel.g != corner.g || pixel.b != corner.b ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 500) << "the page is blank";
    const auto accordion = view->getAccordion();
    const Rect first = sections()[0]->getFrame();
    // The sample point lies 4 in from the accordion's left edge and 4 above the bottom of the
    // first section, in the view's top-down coordinates.
    const int sx = static_cast<int>(accordion->getFrame().origin.x + 4.0);
    const int sy =
        static_cast<int>(view->getScrollView()->getFrame().origin.y + first.origin.y + first.size.height - 4.0);
    const Color expected = BaseSkillView::getColorFor(0);
    const Color seen = image->getPixel(sx, sy);
    // Each channel may differ from the Doing Well colour by 0.08.
    EXPECT_NEAR(seen.r, expected.r, 0.08);
    EXPECT_NEAR(seen.g, expected.g, 0.08);
    EXPECT_NEAR(seen.b, expected.b, 0.08);
}

TEST_F(ReportParentViewTest, ResultTypeRowsDimWhileOffAndStoreTheirSwitch)
{
    show(1, "emilie");
    auto panel = OverlayView::create(Rect{0.0, 0.0, win.width, win.height});
    OverlayWindow::getSharedInstance().getRootView()->addSubview(panel);
    double y = 20.0;
    // Here it returns 2.5 and advances y in place by 2 r times the topic factor for the two
    // result-type rows.
    EXPECT_EQ(view->addStudentResultTypesToView(*panel, y, 1, 10.0), 2.5);
    EXPECT_DOUBLE_EQ(y, 20.0 + 2.0 * r() * view->getTopicMultiplicationFactor());
    runDueJobs();
    ASSERT_EQ(panel->getSubviews().size(), 2U);
    const auto partsOf = [&](std::size_t index) {
        const auto& row = *panel->getSubviews()[index];
        // Each row's first subview is its label and its second the switch host.
        return std::pair{row.getSubviews()[0], std::dynamic_pointer_cast<OverlayControlHost>(row.getSubviews()[1])};
    };
    const struct {
        const char* label;
        std::int64_t tag;
        bool on;
        double alpha;
    } cases[] = {{"Equations", 1041, true, 1.0}, {"Word problems", 1042, false, BaseSkillView::DimmedAlpha}};
    for (std::size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(cases[n].label);
        const auto [label, control] = partsOf(n);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(textOf(*label), cases[n].label);
        EXPECT_EQ(control->getTag(), cases[n].tag);
        EXPECT_EQ(control->getControlAs<SwitchControl>()->isOn(), cases[n].on);
        EXPECT_EQ(control->getBackgroundColor(), BaseSkillView::SwitchEnabledColor);
        EXPECT_EQ(control->getCornerRadius(), BaseSkillView::SwitchCornerRadius);
        EXPECT_EQ(label->getAlpha(), cases[n].alpha);
        EXPECT_EQ(control->getAlpha(), 1.0) << "the switch itself is never dimmed";
    }

    // A finger switches word problems on: stored at once, the label bright again.
    const auto [label, control] = partsOf(1);
    const Rect row = panel->getSubviews()[1]->getFrame();
    const Rect frame = control->getFrame();
    // The tap lands on the switch's centre, shifted by the row's origin because the switch frame
    // is relative to its row.
    tapAt(director().convertToGL(Point{row.origin.x + frame.getCenter().x, row.origin.y + frame.getCenter().y}));
    runDueJobs();
    EXPECT_TRUE(control->getControlAs<SwitchControl>()->isOn());
    EXPECT_EQ(label->getAlpha(), 1.0);
    // Row 42 reads enabled from the store right after the tap, with no save in the test.
    EXPECT_EQ(StudentResultType::findByEntityId(42)->isEnabled(), std::optional<bool>(true));
    panel->removeFromSuperview();
}

TEST_F(ReportParentViewTest, ADisabledSwitchIsGreyOffAndUntouchable)
{
    show(1, "emilie");
    const auto label = view->getLabel("Word problems", 0.0, 20, false, 300.0);
    // Built with its last two flags true and false, the switch comes out off, grey and not
    // touchable, at the given x of 40 and the tablet offset in y.
    const auto control = view->getSwitchWithTag(7, *label, 40.0, nullptr, true, false);
    EXPECT_EQ(control->getBackgroundColor(), BaseSkillView::SwitchDisabledColor);
    EXPECT_FALSE(control->getControlAs<SwitchControl>()->isOn());
    EXPECT_FALSE(control->isUserInteractionEnabled());
    EXPECT_EQ(control->getFrame().origin.x, 40.0);
    EXPECT_EQ(control->getFrame().origin.y, BaseSkillView::TabletSwitchOffset);
}

TEST(BaseSkillViewNames, CutsCountCodePointsAndKeepTextValid)
{
    // Cuts count code points, not bytes: "Christophers" has 12 and loses its last; eleven two-byte
    // É stay whole; twelve unicorns lose one; "Mia🦄🌈Sunshine" has 13 and keeps 11. The validity
    // check catches a cut inside a multi-byte letter.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"Christopher", "Christopher"},
        {"Christophers", "Christopher"},
        {"Émilie-Joséphine", "Émilie-José"},
        {"Zoë", "Zoë"},
        // Eleven letters with two-byte accents: whole.
        {"ÉÉÉÉÉÉÉÉÉÉÉ", "ÉÉÉÉÉÉÉÉÉÉÉ"},
        {"🦄🦄🦄🦄🦄🦄🦄🦄🦄🦄🦄🦄", "🦄🦄🦄🦄🦄🦄🦄🦄🦄🦄🦄"},
        {"Mia🦄🌈Sunshine", "Mia🦄🌈Sunshi"},
        {"", ""},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.name);
        const std::string shown = BaseSkillView::getDisplayStudentName(expected.name);
        EXPECT_EQ(shown, expected.shown);
        EXPECT_TRUE(Utf8::isValid(shown));
    }
}

// Labels are capped at 47 code points, and a longer one ends in "..." within those 47.
TEST_F(ReportParentViewTest, RowLabelsAreCutToFortySevenCodePoints)
{
    show(1, "emilie");
    const struct {
        std::string label;
        std::size_t codePoints;
    } cases[] = {
        {std::string(47, 'a'), 47},
        {std::string(48, 'a'), 47},
        // The cut falls among two-byte and four-byte letters.
        {"Égalités à deux chiffres avec retenue — exercices: 🦄🦄🦄🦄", 47},
        {"Subtraction Without Borrow within 1000", 38},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.label);
        const auto label = view->getLabel(expected.label, 0.0, 20, false, 300.0);
        const std::string shown = textOf(*label);
        EXPECT_TRUE(Utf8::isValid(shown));
        EXPECT_EQ(Utf8::length(shown), expected.codePoints);
        // The ellipsis is checked only where the source label was over the cap; the French label
        // has 55 code points and the last case 38, which is left whole.
        if (Utf8::length(expected.label) > 47) {
            EXPECT_EQ(shown.substr(shown.size() - 3), "...");
        }
    }
}

} // namespace
} // namespace quorvane
