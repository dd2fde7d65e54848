#pragma once

#include "model/HomeScreenOrientationValues.h"
#include "model/OptionsMenuOrientationValues.h"
#include "model/UserProfile.h"
#include "platform/navigator/View.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <cstdint>
#include <optional>

class ButtonBar;
class DataPersistence;
class HTTPService;
class NotepadStretch;
class OneTimeOperations;
class PellitonFatController;
class PLButton;
class QAbstractButton;
class QButtonGroup;
class QProgressBar;
class QScrollArea;
class QToolButton;

namespace platform {
class Sprite;
class SvgArt;
class TabbedApplication;
class TextField;
} // namespace platform

// The home screen: the first view of the first tab. Its options page chooses the exam board (and
// tiers, in editions with them); its sections page lists the chosen syllabus's sections from the
// cache or the content server; a section press fetches or reuses the section's questions and
// opens the quiz.
class PellitonHomeView : public platform::View
{
    Q_OBJECT
public:
    // Keys of the stored files that the home screen, the gateway and other screens share.
    static inline const QString OPTIONS_UPDATE_FILENAME = QStringLiteral("OPTIONS");
    static inline const QString CATEGORIES_FILENAME = QStringLiteral("PLCategories");
    static inline const QString CATEGORIES_UPDATE_FILENAME = QStringLiteral("CATEGORIES_UPDATE_FILENAME");
    static inline const QString CATEGORY_FILENAME_PREFIX = QStringLiteral("PLCategory");
    static inline const QString CATEGORY_UPDATE_FILENAME_PREFIX =
        QStringLiteral("CATEGORY_UPDATE_FILENAME_PREFIX");
    static inline const QString DATABASE_LASTUPDATE_FILENAME = QStringLiteral("DATABASE_LASTUPDATE_FILENAME");
    static inline const QString MEMBER_PROFILE_FILENAME = QStringLiteral("MEMBER_PROFILE_FILENAME");
    static inline const QString EMAIL_REQUESTED = QStringLiteral("EMAIL_REQUESTED");

    // The service name of this edition; it shows the server's sections in the server's order.
    static inline const QString THIS_EDITION_SERVICE = QStringLiteral("GeographyRevision");
    static inline const QString DOWNLOADING_LABEL = QStringLiteral("Downloading section questions...");
    static constexpr int LOGIN_REQUEST_DIALOG = 48;

    explicit PellitonHomeView(QWidget *parent = nullptr);
    ~PellitonHomeView() override;

    // The hardware back key does nothing on the home screen.
    bool backKeyPressed() override;

    // A text that differs for every home view (and for every restart of one).
    QString identity() const { return _identity; }

    // The freshness test: the cache whose date file is `key` is stale only when that date and the
    // server's last update both exist and the last update is later (to the millisecond).
    static bool checkIfOutOfDate(const DataPersistence &storage, const QString &key);
    // A key's shown text: the key less a leading "free_".
    static QString displayNameOf(const QString &sectionKey);
    // The section key followed by the board and tier choices (the cache suffix).
    static QString cacheSuffix(const QString &sectionKey);
    // Shuffles `list` in place from a new generator seeded with the milliseconds since the
    // application started (unless the in-order debug switch is on); returns it.
    static QVariantList &randomisePositonings(QVariantList &list);
    // The formula debug switch's filter: drops every record none of whose texts begins with "<".
    static void keepMarkupRecords(QVariantList &rows);
    // Milliseconds since the application started, as an unsigned 32-bit number.
    static std::uint32_t applicationMilliseconds();

    // What the screen shows, for the application's own checks and tests.
    bool optionsPageShown() const;
    bool sectionsPageShown() const;
    QList<PLButton *> sectionButtons() const;
    PLButton *startButton() const { return _startButton; }
    bool startButtonEnabled() const { return _startEnabled; }
    ButtonBar *boardOptionsBar() const { return _boardOptionsBar; }
    QToolButton *helpButton() const { return _helpBtn; }
    QToolButton *chartButton() const { return _settingsBtn; }
    bool viewCreationComplete() const { return _viewCreationComplete; }
    bool cleanedUp() const { return _cleanedUp; }
    // Whether this view set up the rating prompt when it started.
    bool ratingPromptSetUp() const { return _ratingSetUp; }
    // Whether the latest start-up took the controller from a popped view's returned object.
    bool startedFromPop() const { return _fromPop; }

protected:
    void creationComplete() override;
    void viewActivate() override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct QuestionRequest {
        quint64 number = 0;
        QString sectionKey;
        QString board, tier1, tier2;
    };

    // --- start-up ---
    void startTheFatController();
    void makeChildren();
    void handleResize();
    void initAppRater();
    void forceLogin();
    void placeOptionsPageWhileLoading();
    void goLoginPage();
    void reLogin();
    void applyStoredOptions();
    platform::TabbedApplication *tabbedApplication() const;
    bool hasStage() const;
    void disableFirstTab();
    void enableFirstTab();

    // --- action bar ---
    void goHelp();
    void goSettings();

    // --- options page ---
    void loadOptionsComponents();
    void makeOptionsArt();
    void buttonBarChangeHandler(const QString &barId, int index);
    void enableStartButton();
    void disableStartButton();
    void startPressed();
    void startUp();

    // --- sections page ---
    // The stored sections list, as far as its rows are sections.
    QVariantList storedSections() const;
    void initialLoadUp();
    void poppedLoadUp();
    void listenForSections();
    void populateSections(bool fromGatewayEvent = false);
    void onOrientationChange();
    void layOutSectionsPage();
    void checkLastDatabaseUpdate();
    void recordLastUse();
    QString optionsText() const;

    // --- section press ---
    void categoryPressed(PLButton *button);
    void getQuestionsMinResult_resultHandler(const QVariant &reply, const QuestionRequest &request);
    // Stores a reply under its request's files (date first, then the shuffled list); returns it.
    static QVariantList storeQuestions(const DataPersistence &storage, const QVariant &reply,
                                       const QuestionRequest &request);
    void goMCQs();
    QuestionRequest requestFromChoices(const QString &sectionKey) const;
    void installQuestionsResponder();

    // --- clean-up ---
    void clearUp();
    void tabbedViewChanging(int index);
    void actuallyClearUp();
    void restartAsNewView();

    DataPersistence *getDataPersistenceManager() const;
    bool isCurrentHome() const;
    void trackView(const QString &screen) const;

    QPointer<PellitonFatController> _fatController;
    QPointer<HTTPService> _httpService;
    OneTimeOperations *oneTimeOperations = nullptr;
    HomeScreenOrientationValues homeScreenOrientationValues;
    OptionsMenuOrientationValues optionsScreenOrientationValues;
    bool _viewCreationComplete = false;
    QString theOrientation = QStringLiteral("notSet");
    std::optional<UserProfile> newProfile;
    QString _identity;
    bool _fromPop = false;
    bool _ratingSetUp = false;
    bool _cleanedUp = false;
    bool _firstResizeDone = false;
    bool _listeningForSections = false;
    int _tabIndex = 0;
    int _loginRequest = 0; // which login request this view showed, 0 for none

    // Options page state.
    QString boardOption, tier1Option, tier2Option;
    bool _startEnabled = false;
    bool _startPressed = false;
    bool _firstTabInert = false;

    // Controls.
    QToolButton *_helpBtn = nullptr;
    QToolButton *_settingsBtn = nullptr;
    QProgressBar *busyIndicator = nullptr;
    platform::Sprite *iconGroup = nullptr;
    platform::SvgArt *logo = nullptr;
    platform::TextField *_logoText = nullptr;
    platform::TextField *_welcomeText = nullptr;
    platform::TextField *_instructText = nullptr;
    NotepadStretch *_notepad = nullptr;
    QScrollArea *_butScroller = nullptr;
    QWidget *_butGroup = nullptr;
    platform::Sprite *_buttonContainer = nullptr;
    QList<QPointer<PLButton>> butContainer;
    QList<QString> _buttonTexts;
    platform::Sprite *_startButContainer = nullptr;
    PLButton *_startButton = nullptr;
    QWidget *optionsVGroup = nullptr;
    platform::TextField *_boardCaption = nullptr;
    platform::TextField *_tier1Caption = nullptr;
    platform::TextField *_tier2Caption = nullptr;
    ButtonBar *_boardOptionsBar = nullptr;
    ButtonBar *_tierOptionsBar = nullptr;
    ButtonBar *_tier2OptionsBar = nullptr;
    platform::SvgArt *_optionsBackground = nullptr;
    platform::SvgArt *_optionsPlane = nullptr;
    bool _optionsPageShown = false;
    bool _sectionsPageShown = false;
    double _headerLine = 0;

    QMetaObject::Connection _stageResize;
    QMetaObject::Connection _addedToStage;
    QMetaObject::Connection _tabChange;
    QMetaObject::Connection _transitionEnd;
};
