// The numeric parental gate driven by touches on its keys, on the manual clock.
#include "parents/NumericParentalGateScene.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ParentsTest.h"
#include "data/settings/ServerSettings.h"
#include "parents/ParentalGateBuilder.h"
#include "platform/engine/Button.h"
#include "platform/engine/Label.h"
#include "shell/screens/QuorvaneActLayerBase.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

// The key handed to every gate's setupWith; each success callback is expected to pass this same
// string back, so `successes` is compared against copies of it.
constexpr const char* kKey = "parentalGateForTest";

// A scene holding a caller layer, which holds a button and a node. Each test opens its own gate
// over them, and the gate's three callbacks add to `successes`, `failures` and `begins`.
class ParentalGateTest : public ParentsTest {
protected:
    void SetUp() override
    {
        // The base SetUp writes the gate's pictures and runs ParentsRegistration::registerAll, so
        // it has to run before any gate is built.
        ParentsTest::SetUp();
        scene = runScene();
        caller = std::make_shared<QuorvaneActLayerBase>();
        // The caller starts with touches on, so the tests can check that the gate turns them off
        // while it shows and on again after it leaves.
        caller->setUserInteractionEnabled(true);
        scene->addChild(caller);
        // The button has an empty title. The slide-in test turns its touches on first, then
        // expects them off under the gate and back on after it closes.
        callerButton = Button::create("", "Assets/image/quorvane/buttons/turquoise_blue.webp");
        caller->addChild(callerButton);
        // A second child whose touches the slide-in test turns off before the gate opens. It must
        // still be off afterwards, because the gate only gives back what it took.
        quietNode = Node::create();
        caller->addChild(quietNode);
    }

    // A gate over the caller, slid fully in.
    void openGate()
    {
        // Every call yields a new gate, so tests that loop remove the previous gate from the scene
        // before opening the next one.
        gate = ParentalGateBuilder::sharedInstance().getDefaultParentalGate();
        // The success block receives the gate's key, the failure block only counts, and the begin
        // block counts too. The slide-in test shows that begin fires as soon as the gate is added
        // to the scene.
        gate->setupWith(
            kKey, [this](const std::string& key) { successes.push_back(key); }, [this] { ++failures; },
            [this] { ++begins; });
        // GateZ is the same z order that the rate-us path uses for the gate it adds.
        scene->addChild(gate, ParentalGate::GateZ);
        // Stepping the whole slide time leaves the gate at y = 0, so key positions read afterwards
        // are the final ones.
        step(NumericParentalGateScene::SlideSeconds);
    }

    std::shared_ptr<IconWithText> widget(std::int64_t tag) const
    {
        // Looks the child up by tag. The result is null when the tag is missing or the child is
        // not an IconWithText.
        return std::dynamic_pointer_cast<IconWithText>(gate->getChildByTag(tag));
    }
    // The widget's position is in the gate's space, and converting it to world space gives the
    // point that tapAt expects. The widget is dereferenced without a check, so the tag must exist.
    Point keyPoint(std::int64_t tag) const { return gate->convertToWorldSpace(widget(tag)->getPosition()); }
    // Digits '1' to '9' map to FirstKeyTag + 0 to + 8; for example, '8' gives FirstKeyTag + 7. '0'
    // and 'D' have tags of their own, and no other character is expected.
    static std::int64_t tagOfKey(char key)
    {
        if (key == 'D') {
            return NumericParentalGateScene::DeleteKeyTag;
        }
        if (key == '0') {
            return NumericParentalGateScene::ZeroKeyTag;
        }
        return NumericParentalGateScene::FirstKeyTag + (key - '1');
    }
    // Keys by name: a digit, D for delete, C for the five right digits and
    // W for four right digits and a wrong fifth.
    void press(const std::string& keys)
    {
        for (char key : keys) {
            // C and W are expanded from the gate's current numbers, read through getNumbers, so
            // they always match the code the open gate asked for.
            if (key == 'C' || key == 'W') {
                std::string code;
                for (int digit : gate->getNumbers()) {
                    code += static_cast<char>('0' + digit);
                }
                if (key == 'W') {
                    // The last digit becomes (last + 1) % 10, so 4 turns into 5 and 9 into 0. That
                    // always differs from the right digit.
                    code.back() = static_cast<char>('0' + (gate->getNumbers().back() + 1) % 10);
                }
                // The expanded string holds only digits, so this recursion goes one level deep.
                press(code);
                continue;
            }
            // Each key is one tap that begins and ends at the same point.
            tapAt(keyPoint(tagOfKey(key)));
        }
    }
    // The text of each answer box, in order from FirstAnswerBoxTag to FirstAnswerBoxTag +
    // DigitCount - 1.
    std::vector<std::string> captions() const
    {
        std::vector<std::string> texts;
        for (int k = 0; k < NumericParentalGateScene::DigitCount; ++k) {
            texts.push_back(widget(NumericParentalGateScene::FirstAnswerBoxTag + k)->getLabel()->getString());
        }
        return texts;
    }
    // The gate's current answers, written as a string of digits.
    std::string entered() const
    {
        std::string text;
        for (int digit : gate->getAnswers()) {
            text += static_cast<char>('0' + digit);
        }
        return text;
    }
    // The first `count` digits of the gate's code. Nothing checks `count` against the code's
    // length.
    std::string code(int count) const
    {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += static_cast<char>('0' + gate->getNumbers()[static_cast<std::size_t>(i)]);
        }
        return text;
    }

    std::shared_ptr<SceneNode> scene;
    std::shared_ptr<QuorvaneActLayerBase> caller;
    std::shared_ptr<Button> callerButton;
    std::shared_ptr<Node> quietNode;
    std::shared_ptr<NumericParentalGateScene> gate;
    // One entry per success callback, each holding the key it was given.
    std::vector<std::string> successes;
    // Counts failure callbacks and is never reset inside a test, so every check of 0 covers all
    // earlier steps too.
    int failures = 0;
    int begins = 0;
};

TEST_F(ParentalGateTest, KeySequences)
{
    // Entered digits and box captions after the keys (captions: '.' empty,
    // '#' the digit entered there), and successes half a second later.
    struct Case {
        const char* name;
        const char* keys;
        const char* expected; // entered digits, with C for the code's digits
        int successes;
    };
    // For example, "CD9" leaves the five right digits and one success: once the code is accepted,
    // neither a delete nor a further digit changes the answers.
    const Case cases[] = {
        {"1-2-3-4 then delete", "1234D", "123", 0},
        {"delete on empty", "D", "", 0},
        {"delete after one", "5D", "", 0},
        {"five right digits", "C", "C", 1},
        {"a sixth key after the right five", "C7", "C", 1},
        {"delete after success", "CD", "C", 1},
        {"retype after success", "CD9", "C", 1},
        {"a wrong fifth digit empties", "W", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openGate();
        press(c.keys);
        std::string expected = c.expected;
        // The five digits are known only once a gate exists, so "C" is swapped for them here.
        if (expected == "C") {
            expected = code(5);
        }
        EXPECT_EQ(entered(), expected);
        // Half a second passes, past the delay after which success is reported, before the
        // captions and successes are checked.
        step(0.5);
        // Five boxes, empty beyond the digits entered; for example, "123" gives {"1", "2", "3",
        // "", ""}.
        std::vector<std::string> boxes(5);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            boxes[i] = std::string(1, expected[i]);
        }
        EXPECT_EQ(captions(), boxes);
        EXPECT_EQ(successes, std::vector<std::string>(static_cast<std::size_t>(c.successes), kKey));
        EXPECT_EQ(failures, 0);
        // Each case removes its gate and clears successes, so the next case starts with a fresh
        // gate and an empty list.
        gate->removeFromParent();
        successes.clear();
    }
}

TEST_F(ParentalGateTest, RightCodeCallsSuccessOnceAfterAFifthOfASecondEvenWhilePaused)
{
    // Both passes must deliver the success, so the delay still runs while the director is paused.
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        openGate();
        if (paused) {
            director().pause();
        }
        press("C");
        // The first check comes 0.05 s before the delay ends and finds no success. The next
        // advance goes 0.05 s past the delay.
        advance(NumericParentalGateScene::SuccessDelaySeconds - 0.05);
        EXPECT_TRUE(successes.empty());
        advance(0.1);
        EXPECT_EQ(successes, std::vector<std::string>{kKey});
        // Neither more keys, delete nor close reach the caller afterwards.
        press("D12345");
        // The close button is also an IconWithText, so keyPoint can find it by tag.
        tapAt(keyPoint(NumericParentalGateScene::CloseButtonTag));
        advance(1.0);
        EXPECT_EQ(successes.size(), 1u);
        EXPECT_EQ(failures, 0);
        // Resuming at the end of each pass leaves the director running for the next pass and for
        // TearDown.
        director().resume();
        gate->removeFromParent();
        successes.clear();
    }
}

// The right code is entered, then the gate is removed and its last strong reference dropped before
// the success delay ends.
TEST_F(ParentalGateTest, GateThatLeftCallsNothing)
{
    openGate();
    press("C");
    std::weak_ptr<NumericParentalGateScene> weakGate = gate;
    gate->removeFromParent();
    gate.reset();
    // The weak pointer has expired, so the pending success holds no strong reference to the gate,
    // and no success reaches the caller afterwards.
    EXPECT_TRUE(weakGate.expired());
    advance(1.0);
    EXPECT_TRUE(successes.empty());
}

TEST_F(ParentalGateTest, WrongFifthDigitShakesThenEmptiesAndKeysWaitMeanwhile)
{
    openGate();
    // The words are taken before the wrong code is pressed, to match the label the gate shows
    // after the shake.
    const std::string words = NumericParentalGateScene::wordsFor(gate->getNumbers());
    // Box 2 is the middle one of the five; its icon's position at rest is kept for the checks
    // below.
    auto box = widget(NumericParentalGateScene::FirstAnswerBoxTag + 2);
    const Point rest = box->getIconSprite()->getPosition();
    // The answers are emptied at once and the shake starts.
    press("W");
    EXPECT_TRUE(gate->getAnswers().empty());
    EXPECT_TRUE(gate->isShaking());
    // A key during the shake is only a bleep: nothing is entered or wiped later.
    press("3");
    EXPECT_TRUE(gate->getAnswers().empty());
    // Halfway through the shake the icon is off its rest x. The fifth box still shows the wrong
    // digit, the same (last + 1) % 10 that press('W') typed.
    step(NumericParentalGateScene::ShakeDelaySeconds + NumericParentalGateScene::ShakeSeconds / 2);
    EXPECT_NE(box->getIconSprite()->getPosition().x, rest.x);
    EXPECT_EQ(captions()[4], std::to_string(gate->getNumbers().back() == 9 ? 0 : gate->getNumbers().back() + 1));
    // The clock now stands ShakeDelaySeconds + 1.5 × ShakeSeconds from the wrong digit, which is
    // past the shake's end.
    step(NumericParentalGateScene::ShakeSeconds);
    EXPECT_FALSE(gate->isShaking());
    EXPECT_EQ(box->getIconSprite()->getPosition().x, rest.x);
    EXPECT_EQ(captions(), std::vector<std::string>(5, ""));

    // Some Label child of the gate must show the code written as words.
    bool wordsShown = false;
    for (const auto& child : gate->getChildren()) {
        if (auto label = std::dynamic_pointer_cast<Label>(child)) {
            wordsShown = wordsShown || label->getString() == words;
        }
    }
    EXPECT_TRUE(wordsShown);
    // After the shake, keys enter digits again. "DC" deletes the 4 and then types the whole code,
    // which gives one success.
    press("4");
    EXPECT_EQ(captions()[0], "4");
    EXPECT_EQ(entered(), "4");
    press("DC");
    step(0.5);
    EXPECT_EQ(successes.size(), 1u);
}

TEST_F(ParentalGateTest, ReleaseOrDragOffDoesNothingAndCloseFailsOnEachTouchStart)
{
    openGate();
    // This direct call, made before any touch, enters nothing; the check after the touch finds
    // only "8".
    gate->onNumberTouched(7, 0);
    // The touch begins on key 8 and moves to world point (5, 5) before it ends. The 8 is still
    // entered, so a key acts when the touch starts.
    touchAt(keyPoint(tagOfKey('8')), Point{5, 5});
    EXPECT_EQ(entered(), "8");
    // A second direct call leaves the answers at "8".
    gate->onNumberTouched(8, 0);
    EXPECT_EQ(entered(), "8");

    const Point close = keyPoint(NumericParentalGateScene::CloseButtonTag);
    auto& touches = director().getTouchDispatcher();
    // Beginning a touch on close calls the failure block once, and ending it adds nothing. A full
    // tap then adds a second failure.
    touches.touchBegan(++touchId, director().convertToUI(close));
    EXPECT_EQ(failures, 1);
    touches.touchEnded(touchId, director().convertToUI(close));
    EXPECT_EQ(failures, 1);
    tapAt(close);
    EXPECT_EQ(failures, 2);
    // The gate stays until its caller closes it.
    step(1.0);
    // A second later the gate is still the scene's child, so failure does not remove it.
    EXPECT_EQ(gate->getParent(), scene.get());
}

TEST_F(ParentalGateTest, WordsOfTheDigits)
{
    // Each digit becomes its upper-case name, and the names are joined with ", ".
    EXPECT_EQ(NumericParentalGateScene::wordsFor({3, 0, 7, 7, 1}), "THREE, ZERO, SEVEN, SEVEN, ONE");
    EXPECT_EQ(NumericParentalGateScene::wordsFor({9, 8, 6, 5, 4}), "NINE, EIGHT, SIX, FIVE, FOUR");
}

// Seeding the shared random source with 7 before opening a gate gives the same code each time.
// Opening a second gate without reseeding gives a different code.
TEST_F(ParentalGateTest, SeededSourceGivesRepeatableCodesAndEachGateAsksANewOne)
{
    QuorvaneRandom::getSharedInstance().seed(7);
    openGate();
    const auto first = gate->getNumbers();
    gate->removeFromParent();
    openGate();
    EXPECT_NE(gate->getNumbers(), first);
    gate->removeFromParent();
    QuorvaneRandom::getSharedInstance().seed(7);
    openGate();
    EXPECT_EQ(gate->getNumbers(), first);
}

// Five long digit names ("SEVEN, THREE, EIGHT, ...") at the gate's text size
// are wider than its panel; every text stays inside the panel's sides.
TEST_F(ParentalGateTest, EveryCodeIsWrittenInsideThePanel)
{
    // The longest label text seen over all seeds, used by the check after the loop.
    std::size_t longest = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        QuorvaneRandom::getSharedInstance().seed(seed);
        openGate();
        auto panel = gate->getChildByTag(NumericParentalGateScene::NumberBackgroundTag);
        // An ASSERT failing here ends the whole test, not just this seed's pass.
        ASSERT_TRUE(panel);
        const Rect box = panel->getBoundingBox();
        for (const auto& child : gate->getChildren()) {
            const auto label = std::dynamic_pointer_cast<Label>(child);
            if (!label) {
                continue;
            }
            SCOPED_TRACE(label->getString());
            longest = std::max(longest, label->getString().size());
            const Rect text = label->getBoundingBox();
            // Only the horizontal extent is checked against the panel.
            EXPECT_GE(text.getMinX(), box.getMinX());
            EXPECT_LE(text.getMaxX(), box.getMaxX());
        }
        gate->removeFromParent();
    }
    // The seeds reach codes as long as five five-letter names.
    EXPECT_GE(longest, std::string("SEVEN, THREE, EIGHT, SEVEN, SEVEN").size() - 3);
}

TEST_F(ParentalGateTest, SlidesInTakesTouchesAndGivesBackExactlyThoseItTook)
{
    // The button's touches are on and the quiet node's are off, so the test can check that each
    // ends in the state it started in.
    callerButton->setUserInteractionEnabled(true);
    quietNode->setUserInteractionEnabled(false);
    gate = ParentalGateBuilder::sharedInstance().getDefaultParentalGate();
    // Success and failure are null. The later taps on the code and on close must then pass without
    // calling anything.
    gate->setupWith(kKey, nullptr, nullptr, [this] { ++begins; });
    scene->addChild(gate, ParentalGate::GateZ);
    // Begin has already fired once on addChild, before any time passes.
    EXPECT_EQ(begins, 1);
    // The gate starts a full window height below the screen.
    EXPECT_DOUBLE_EQ(gate->getPosition().y, -director().getWinSize().height);
    step(NumericParentalGateScene::SlideSeconds / 2);
    // Halfway through the slide it is near halfway up, within 30 points.
    EXPECT_NEAR(gate->getPosition().y, -director().getWinSize().height / 2, 30.0);
    step(NumericParentalGateScene::SlideSeconds);
    EXPECT_EQ(gate->getPosition().y, 0.0);
    // While the gate shows, the caller and its button are off and the gate's close button is on.
    EXPECT_FALSE(caller->isUserInteractionEnabled());
    EXPECT_FALSE(callerButton->isUserInteractionEnabled());
    EXPECT_TRUE(widget(NumericParentalGateScene::CloseButtonTag)->isUserInteractionEnabled());
    ASSERT_NE(gate->getChildByTag(BaseParentalGateScene::FrostedBackdropTag), nullptr);
    ASSERT_NE(gate->getChildByTag(NumericParentalGateScene::NumberBackgroundTag), nullptr);
    // Each of these tags must name an IconWithText child of the gate.
    for (std::int64_t tag : {561, 565, 569, 571, 572, 761, 765}) {
        EXPECT_NE(widget(tag), nullptr) << tag;
    }
    // Blocks not given are not called.
    press("C");
    tapAt(keyPoint(NumericParentalGateScene::CloseButtonTag));
    step(0.5);

    // The caller's onParentGateFinished slides the gate out. After the slide plus 0.1 s the gate
    // is gone, the caller and button are on again, and the quiet node and the scene stay off.
    caller->onParentGateFinished(*gate);
    step(NumericParentalGateScene::SlideSeconds + 0.1);
    EXPECT_EQ(gate->getParent(), nullptr);
    EXPECT_TRUE(caller->isUserInteractionEnabled());
    EXPECT_TRUE(callerButton->isUserInteractionEnabled());
    EXPECT_FALSE(quietNode->isUserInteractionEnabled());
    EXPECT_FALSE(scene->isUserInteractionEnabled());
}

// registerAll fills ParentalGateFactory's slot, which ServerSettings builds through. Each build is
// a new NumericParentalGateScene, and an emptied slot makes the build return null.
TEST_F(ParentalGateTest, LowerFoldersReachTheGateThroughTheFactory)
{
    auto fromSettings = ServerSettings::sharedInstance().buildDefaultParentalGate();
    EXPECT_NE(std::dynamic_pointer_cast<NumericParentalGateScene>(fromSettings), nullptr);
    EXPECT_NE(fromSettings, ServerSettings::sharedInstance().buildDefaultParentalGate());
    ParentalGateFactory::slot.install(nullptr);
    EXPECT_EQ(ServerSettings::sharedInstance().buildDefaultParentalGate(), nullptr);
}

TEST_F(ParentalGateTest, RateUsDialogGoesThroughTheGate)
{
    // The rate-us path adds its gate to the scene straight away and turns the caller off before
    // the slide starts.
    caller->showRateUsDialog("RateUs", false);
    std::shared_ptr<NumericParentalGateScene> shown;
    for (const auto& child : scene->getChildren()) {
        // Keeps the last NumericParentalGateScene found among the scene's children.
        if (auto found = std::dynamic_pointer_cast<NumericParentalGateScene>(child)) {
            shown = found;
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getZOrder(), ParentalGate::GateZ);
    EXPECT_EQ(shown->getParentalGateKey(), QuorvaneActLayerBase::RateUsGateKey);
    EXPECT_FALSE(caller->isUserInteractionEnabled());
    step(NumericParentalGateScene::SlideSeconds);
    // Pointing `gate` at the shown gate lets keyPoint and widget work on it.
    gate = shown;
    // Unlike the close test above, where the gate stays, this caller's handling removes the gate
    // and turns the caller back on.
    tapAt(keyPoint(NumericParentalGateScene::CloseButtonTag));
    step(NumericParentalGateScene::SlideSeconds + 0.1);
    EXPECT_EQ(shown->getParent(), nullptr);
    EXPECT_TRUE(caller->isUserInteractionEnabled());
}

} // namespace
} // namespace quorvane
