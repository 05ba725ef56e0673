#pragma once
// Stands in for a network match between the two halves of a split screen:
// it knows which strategy is the left half and which the right, lets the
// left player choose an opponent among the device's learners (the chooser
// screen of the menus, lent through `chooser` at start-up), gives each half
// its learner id, starts the match and hands every message of one half to
// the other at once, running the receiver's handler to its end before the
// send returns (so handlers may send again from inside). One shared
// instance for the process; it holds the halves weakly, as their board
// layers own them. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/ServiceSlot.h"

namespace quorvane {

class GameBoardDetail;
class GameController;
class MultiPlayerDelegate;
class SceneNode;
class Student;
class VortleScene;

class SplitScreenMultiplayerHelper {
public:
    // What the opponent chooser is asked to show and whom it tells.
    struct ChooserRequest {
        std::optional<std::int32_t> exceptStudentId;
        std::string title;
        bool canDeleteStudents = false;
        // A learner was chosen; the chooser has closed itself.
        std::function<void(const std::shared_ptr<Student>& student, bool isNewStudent)> onSelected;
        // The chooser's quit: answers whether the chooser closes itself.
        std::function<bool()> onCanceled;
    };
    using ChooserMaker = std::function<std::shared_ptr<SceneNode>(const ChooserRequest& request)>;

    static constexpr const char* OpponentKey = "MultiplayerOpponent";
    static constexpr const char* ChooserTitle = "Choose Opponent";
    static constexpr int MatchPlayers = 2;
    static constexpr double KnownOpponentDelay = 0.05;
    static constexpr double ChosenOpponentDelay = 0.5;
    static constexpr double HomeDelay = 0.1;

    // The learner chooser screen, installed by the menus at start-up.
    static inline ServiceSlot<ChooserMaker> chooser;

    static SplitScreenMultiplayerHelper& sharedInstance();
    // Tests: forgets the halves.
    static void resetForTesting();

    // Adds the right half to a split-screen engine scene whose left half is
    // `left`: the same round seen from the other side, turned the other way,
    // without instructions and with its voice off; then begins the match.
    static std::shared_ptr<VortleScene> addSecondHalf(const std::string& name, SceneNode& engineScene,
                                                      VortleScene& left);

    void beginGameWithLeft(const std::shared_ptr<MultiPlayerDelegate>& left,
                           const std::shared_ptr<MultiPlayerDelegate>& right);
    // Starts the opponent choice; ignored unless `delegate` is the left half.
    void findMatchWithMinPlayers(int minPlayers, int maxPlayers, const MultiPlayerDelegate& delegate);
    void studentSelected(const std::shared_ptr<Student>& student, bool isNewStudent);
    bool studentSelectionCanceled();
    void startGameAfterStudentSelection();
    void matchmakerViewControllerDidFindMatch(const std::vector<std::string>& playerIds);
    void lookupPlayers(const std::vector<std::string>& playerIds);
    // Hands the message to the other half; false while a half is missing.
    bool sendDataToAllPlayers(const std::vector<std::uint8_t>& data, const MultiPlayerDelegate& sender);
    std::string getPlayerIdFor(const MultiPlayerDelegate& delegate) const;
    std::string getOtherPlayerIdFor(const MultiPlayerDelegate& delegate) const;
    std::shared_ptr<MultiPlayerDelegate> getOtherDelegate(const MultiPlayerDelegate& delegate) const;
    bool isLeft(const MultiPlayerDelegate& delegate) const;
    void goBackToHomePage();
    void cleanup() {}

    std::shared_ptr<MultiPlayerDelegate> getLeft() const { return left.lock(); }
    std::shared_ptr<MultiPlayerDelegate> getRight() const { return right.lock(); }
    const std::vector<std::string>& getPlayerIds() const { return playerIds; }

private:
    void showChooser();
    // Runs after a delay unless the left half has gone by then.
    void performAfterDelay(std::function<void()> call, double seconds);

    std::weak_ptr<MultiPlayerDelegate> left;
    std::weak_ptr<MultiPlayerDelegate> right;
    std::weak_ptr<GameController> leftController;
    std::weak_ptr<GameController> rightController;
    std::vector<std::string> playerIds;
};

} // namespace quorvane
