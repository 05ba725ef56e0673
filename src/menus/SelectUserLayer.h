#pragma once
// The learner chooser: a paged list of learner name plates over a frosted
// picture of the screen below, a "New" button and a popup that creates a
// learner (name and grade), and deletion behind the parental gate. Used to
// change the learner, to choose a split-screen opponent (the playing learner
// hidden) and, embedded in another screen, to add the first learner. Its
// scene owns it (or the embedding screen); the list, page dots, back button,
// name field and grade selector are overlay views it adds on enter and
// takes away on exit. It logs nobody in: its caller hears the choice and
// decides (the home screen logs the learner in, the split screen seats an
// opponent).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/SplitScreenMultiplayerHelper.h"
#include "data/accounts/StudentInformationDelegate.h"
#include "menus/SelectUserDelegate.h"
#include "platform/app/AlertViewDelegate.h"
#include "platform/engine/Point.h"
#include "platform/engine/Rect.h"
#include "shell/screens/QuorvaneActLayerBase.h"
#include "shell/widgets/GradeSelectorFactory.h"

namespace quorvane {

class AlertView;
class CustomUIButton;
class IconWithText;
class OverlayScrollView;
class OverlayView;
class OverlayControlHost;
class PageControl;
class SceneNode;
class TextField;

class SelectUserLayer : public QuorvaneActLayerBase, public StudentInformationDelegate, public AlertViewDelegate {
public:
    // The chooser's uses and what each sets up.
    enum class Use {
        // From the home screen or the parents' area: a scene, deletion allowed.
        ChangeLearner,
        // Split screen: a scene, the playing learner hidden, no deletion.
        ChooseOpponent,
        // Inside another screen: no "New" button, back button or title, never pops.
        AddLearner,
    };

    static constexpr const char* ScreenName = "SelectUserLayer";
    static constexpr std::int64_t LayerTag = -888;
    static constexpr int LayerZ = 1;
    static constexpr std::int64_t ListTitleTag = 8889;
    static constexpr std::int64_t PopupTitleTag = 8989;
    static constexpr std::int64_t GradeSelectorTag = 7654;
    static constexpr std::int64_t NewButtonTag = 91;
    static constexpr int TitleZ = 1;
    static constexpr int PopupTitleZ = 1002;
    static constexpr int NewButtonZ = 1;
    static constexpr int StudentsPerPage = 4;
    // Pages are made when the list comes within this many pages of them, so
    // a list of thousands of learners opens as fast as a short one.
    static constexpr int BuiltPagesAround = 1;
    // Names of this many characters or more show their first ones only.
    static constexpr std::size_t LongTitleLength = 12;
    static constexpr std::size_t ShownTitleLength = 11;
    static constexpr int FirstGradeId = 1;

    static constexpr const char* ChangeLearnerTitle = "Change Learner";
    static constexpr const char* ChooseOpponentTitle = SplitScreenMultiplayerHelper::ChooserTitle;
    static constexpr const char* AddLearnerTitle = "Add Learner";
    static constexpr const char* AddLearnerPopupTitle = "Add New Learner";
    static constexpr const char* AddOpponentPopupTitle = "Add New Opponent to play against";
    static constexpr const char* NewButtonText = "New";
    static constexpr const char* NewButtonIcon = "pink_tentacly";
    static constexpr const char* PlateImageFormat = "Assets/image/quorvane/buttons/%@.png";
    static constexpr const char* PlateColors[StudentsPerPage] = {"blue_teeth", "orange", "purple_teeth", "robotic"};
    static constexpr const char* BackButtonImage = "Assets/image/quorvane/buttons/hand.png";
    // The chooser's own picture, stretched to the view under the frosted
    // frame of the screen below, which lets it show through.
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/login/backgrounds/chooser.webp";
    static constexpr int BackgroundZ = -1;
    static constexpr double BackdropOpacity = 0.35;
    static constexpr const char* NameFieldPlaceholder = "New Player's Name";
    static constexpr const char* ClickSound = "Assets/audio/sounds/bleep.wav";

    static constexpr const char* InvalidLoginTitle = "Invalid Login ID";
    static constexpr const char* BlankLoginMessage = "Login ID cannot be blank";
    static constexpr const char* TakenLoginMessage = "Make sure that you do not enter an existing login id";
    static constexpr const char* OkButtonTitle = "OK";
    static constexpr const char* NotCreatedTitle =
        "Looks like the login id you have entered is not valid, if you are logging in for the first time then "
        "please make sure that you have a working internet connection.";
    static constexpr const char* TryAgainTitle = "Try Again";
    static constexpr const char* NotRegisteredTitle = "Not Yet Registered?";
    static constexpr const char* DeleteTitleFormat = "Delete \"%@\"";
    static constexpr const char* DeleteMessage =
        "Once a learner is deleted, all data for that learner is also deleted.";
    static constexpr const char* CancelTitle = "Cancel";
    static constexpr const char* DeleteTitle = "Delete";

    static constexpr const char* DeleteGateKey = "parentalGateForDeleteStudent";
    static constexpr const char* ParentCategory = "Parent";
    static constexpr const char* SelectStudentScreenAction = "SelectStudentScreen";
    static constexpr const char* CreateStudentScreenAction = "CreateStudentScreen";
    static constexpr const char* CreateStudentAction = "CreateStudent";
    static constexpr const char* DeleteGateClearedAction = "DeleteStudentClearedAgeGate";
    static constexpr const char* DeleteGateFailedAction = "DeleteStudentFailedAgeGate";

    static constexpr double ListHeightShare = 2.0 / 3.0;
    static constexpr double PageControlInset = 100.0;
    static constexpr double PageControlHeightDivisor = 15.0;
    static constexpr double BackButtonHeightDivisor = 8.0;
    static constexpr double BackButtonYDivisor = 76.8;
    static constexpr double TitleTopDivisor = 10.0;
    static constexpr double TabletFontUnits = 0.3;
    static constexpr double PhoneFontUnits = 0.4;
    static constexpr double NameFontUnits = 0.25;
    static constexpr double NewLabelOpacity = 0.7;
    static constexpr double NewLabelRaiseDivisor = 78.6;
    static constexpr double OkButtonXDivisor = 1.1;
    static constexpr double OkButtonYDivisor = 1.32;
    static constexpr double DeleteFadeSeconds = 0.5;
    static constexpr double GateFadeOutSeconds = 0.25;
    static constexpr double GateFadeInSeconds = 0.8;

    // A scene for a use that shows the chooser on its own (ChangeLearner or
    // ChooseOpponent; the opponent chooser hides the logged-in learner). The
    // caller pushes it.
    static std::shared_ptr<SceneNode> scene(Use use, std::weak_ptr<SelectUserDelegate> delegate);
    static std::shared_ptr<SceneNode> scene(std::weak_ptr<SelectUserDelegate> delegate,
                                            std::optional<std::int32_t> exceptStudentId, const std::string& title,
                                            bool canDeleteStudents = true);
    // The chooser alone, for another screen to add (AddLearner): embedded,
    // no hidden learner, no deletion.
    static std::shared_ptr<SelectUserLayer> buildLayerWithDelegate(std::weak_ptr<SelectUserDelegate> delegate,
                                                                   const std::string& title);
    // The chooser for a use, with every setting explicit.
    static std::shared_ptr<SelectUserLayer> create(Use use, std::weak_ptr<SelectUserDelegate> delegate,
                                                   std::optional<std::int32_t> exceptStudentId, bool embedded);

    // The plate's frame in its page for the n-th button (top-left origin).
    static Rect buttonFrame(int n, const Size& view);
    // The name shown on a plate.
    static std::string plateTitle(const std::string& firstName);

    void onEnter() override;
    void onExit() override;

    // --- StudentInformationDelegate ---
    void studentInformationAvailable(const std::shared_ptr<Student>& student, bool isNewStudent) override;
    // --- AlertViewDelegate ---
    void alertViewClickedButtonAtIndex(AlertView& alertView, int buttonIndex) override;

    // --- actions ---
    void showAddPlayerPopup();
    // "Go!" and the return key: creates the learner when the name is fine.
    bool createStudent();
    void handleLogin(CustomUIButton& button);
    void handleLoginId(const std::string& login, std::int32_t gradeId);
    void onDeleteStudentRequested(const std::shared_ptr<CustomUIButton>& button);
    void deleteStudent(const std::shared_ptr<CustomUIButton>& button);
    void changePage(int page);
    // The back button.
    void onQuitClicked(Node* sender) override;
    void onActualQuit();
    void _helpOk_(Node* sender) override;
    void _dismissButtonClicked_(Node* sender) override;
    void onBeginShowParentalGate() override;
    void onParentGateFinished(ParentalGate& gate) override;

    // --- state ---
    void setEmbedded(bool value) { embedded = value; }
    bool isEmbedded() const { return embedded; }
    void setDelegate(std::weak_ptr<SelectUserDelegate> value) { delegate = std::move(value); }
    const std::optional<std::int32_t>& getExceptStudentId() const { return exceptStudentId; }
    const std::string& getTitle() const { return title; }
    bool getCanDeleteStudents() const { return canDeleteStudents; }
    bool getIsParentalGateCleared() const { return isParentalGateCleared; }
    int getStudentCount() const { return studentCount; }
    const std::shared_ptr<OverlayScrollView>& getScrollView() const { return scrollView; }
    const std::shared_ptr<PageControl>& getPageControl() const { return pageControl; }
    const std::shared_ptr<CustomUIButton>& getBackButton() const { return backbutton; }
    const std::shared_ptr<TextField>& getLoginId() const { return loginId; }
    const std::shared_ptr<IconWithText>& getOkButton() const { return okButton; }
    const std::shared_ptr<OverlayView>& getControlsView() const { return controlsView; }
    // The learner buttons made so far (the pages near those shown), in list order.
    const std::vector<std::shared_ptr<CustomUIButton>>& getStudentButtons() const { return studentButtons; }

private:
    void addExistingUsers();
    // Makes the pages within BuiltPagesAround of `page` that are not made yet.
    void addPagesAround(int page);
    void addPage(int pageIndex);
    void addNewButton();
    void addBackButton(int y);
    void addTitle(const std::string& text, int z, std::int64_t tag);
    void addNameField();
    void addGradeSelector();
    void removePopupControls();
    void removeList();
    void showInvalidLogin(const std::string& message);
    void showDeleteConfirmation(const std::shared_ptr<CustomUIButton>& button);
    void setPlatformControlsAlpha(double alpha, double seconds);
    void updateSharedLearnerList(const std::string& login, std::int32_t gradeId);
    int selectedGradeId() const;

    std::shared_ptr<OverlayScrollView> scrollView;
    std::shared_ptr<TextField> loginId;
    std::shared_ptr<OverlayControlHost> loginIdView;
    std::shared_ptr<IconWithText> okButton;
    std::weak_ptr<SelectUserDelegate> delegate;
    std::optional<std::int32_t> exceptStudentId;
    std::string title;
    bool embedded = false;
    bool canDeleteStudents = true;
    bool isParentalGateCleared = false;

    std::shared_ptr<OverlayView> controlsView;
    std::shared_ptr<CustomUIButton> backbutton;
    int studentCount = 0;
    std::shared_ptr<PageControl> pageControl;
    std::shared_ptr<OverlayControlHost> pageControlView;
    std::vector<std::shared_ptr<CustomUIButton>> studentButtons;
    // The list index of each of studentButtons.
    std::vector<int> studentButtonIndices;
    std::vector<bool> builtPages;
    std::vector<std::shared_ptr<Student>> shownStudents;
    std::shared_ptr<CustomUIButton> studentLoginGettingDeleted;
    std::weak_ptr<AlertView> deleteAlert;
    GradeSelectorFactory::GradeSelector gradeSelector;
    bool isStudentSelected = false;
    std::shared_ptr<Student> studentSelected;
    bool isNewStudent = false;
};

} // namespace quorvane
