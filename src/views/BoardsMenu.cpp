#include "views/BoardsMenu.h"

#include "components/ButtonBar.h"
#include "components/SectionList.h"
#include "controller/PellitonFatController.h"
#include "events/GotPapersEvent.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/EditionSettings.h"
#include "model/HTTPService.h"
#include "model/ServerText.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/TabbedApplication.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/services/Analytics.h"
#include "views/ApplicationController.h"
#include "views/BoardsMenuInnerClass0.h"
#include "views/MCQBaseView.h"
#include "views/PellitonHomeView.h"

#include <QDateTime>
#include <QPalette>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include <unistd.h>

namespace {

constexpr int BOARD_BAR_HEIGHT = 44;

// The checked rule changes the colours only; border, font and padding carry over from the base
// rule.
const QString boardBarStyle = QStringLiteral(
    "QPushButton { background: #e6f6fb; color: #00597a; border: 1px solid #00a6d6; font-weight: bold;"
    " font-size: 15px; padding: 0; }"
    "QPushButton:checked { background: #00a6d6; color: white; }");

} // namespace

BoardsMenu::BoardsMenu(QWidget *parent) : platform::View(parent)
{
    setObjectName(QStringLiteral("BoardsMenu"));
    // Without this flag Qt would not paint the palette's Window colour behind the view.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

BoardsMenu::~BoardsMenu()
{
    // The pages go before the profile that they were made with.
    delete _paperView.data();
    // Both members are guarded pointers: an object that is already gone reads as null, and
    // deleting null does nothing.
    delete _profile.data();
}

// The tiers are read at the time of the call, so each pair of tiers has its own entry. For AQA the
// key is "AQAPapers" followed by the two tier texts.
QString BoardsMenu::papersKey(const QString &board)
{
    return board + PAPERS_SUFFIX + Constants::TIER1_CHOICE + Constants::TIER2_CHOICE;
}

// Follows papersKey with the date suffix before the tiers, as in "AQAPapersDate" plus tiers.
// showBoard relies on the two keys naming the same board and tiers.
QString BoardsMenu::papersDateKey(const QString &board)
{
    return board + PAPERS_SUFFIX + DATE_SUFFIX + Constants::TIER1_CHOICE + Constants::TIER2_CHOICE;
}

QString BoardsMenu::viewerAddress(const QString &paperUrl)
{
    if (Constants::platform() == Constants::PLATFORM_APPLE)
        return paperUrl + PDF_VIEW_ENDING;
    return EditionSettings::string(QStringLiteral("documentViewerRoot")) + QStringLiteral("viewer?url=") +
           paperUrl + PDF_VIEW_ENDING;
}

// A year with three papers gives four rows: its header, then the papers. Headers carry only
// "section" and papers only "label" and "url", which is how openPaper tells them apart. The cap is
// tested after a whole year has been added, so the extra rows are cut off at the end, possibly in
// the middle of that year.
QVariantList BoardsMenu::rowsOf(const CollectionOfBoardPapers &collection)
{
    QVariantList rows;
    for (const Year &year : collection.papers()) {
        rows << QVariantMap{{QStringLiteral("section"), ServerText::name(year.theDate())}};
        for (const Paper &paper : year.papers())
            rows << QVariantMap{{QStringLiteral("label"), ServerText::name(paper.title())},
                                {QStringLiteral("url"), paper.url()}};
        if (rows.size() >= ServerText::MAX_ROWS)
            return rows.mid(0, ServerText::MAX_ROWS);
    }
    return rows;
}

bool BoardsMenu::paperViewBlockedAsRoot()
{
    // The effective user counts, not the one who started the process.
    if (::geteuid() != 0)
        return false;
    return !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") &&
           !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox"));
}

QRect BoardsMenu::paperRect()
{
    const platform::Stage *stage = platform::Stage::instance();
    const int bar = int(Constants::ACTION_BAR_HEIGHT);
    // With a bar of 50 on a stage of 400 by 700 this is x 0, y 50, 400 wide and 650 high. A stage
    // lower than the bar gives height 0, not a negative one.
    return QRect(0, bar, stage->fullScreenWidth(), std::max(0, stage->fullScreenHeight() - bar));
}

// Climbs the parent chain to the nearest tabbed application. The result is null when the view sits
// outside one, so callers test it.
platform::TabbedApplication *BoardsMenu::tabbedApplication() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *app = qobject_cast<platform::TabbedApplication *>(w))
            return app;
    return nullptr;
}

void BoardsMenu::creationComplete()
{
    setTitle(tr("Past Papers"));
    setUp();
}

void BoardsMenu::viewActivate()
{
    // The bar's title and buttons were made while the view was being created.
    if (navigator())
        navigator()->refreshActionBar();
}

// Makes the widgets, then takes one of two ways. A view made by a return only waits to switch tabs
// and leaves _fatController null, so showBoard and papersArrived do nothing there. Otherwise it
// finds the controller, listens for papers and shows the chosen board.
void BoardsMenu::setUp()
{
    connect(platform::Stage::instance(), &platform::Stage::resized, this, &BoardsMenu::handleResize);
    const QSize stage = platform::Stage::instance()->size();
    _values.theStage = {double(stage.width()), double(stage.height())};
    // A stage of 320 by 480 gives a factor of 1.0, and handleResize uses the same formula with the
    // full-screen size.
    _values.scaleFactorAverage = (stage.width() + stage.height()) / 800.0;

    if (auto *tracker = platform::Analytics::tracker(); tracker && tracker->isSupported() && !Constants::TEST)
        tracker->trackView(QStringLiteral("boards menu"));

    _boardBar = new ButtonBar(this);
    _boardBar->setObjectName(QStringLiteral("boardBar"));
    _boardBar->setDataProvider(BOARDS);
    _boardBar->setStyleSheet(boardBarStyle);
    _boardBar->setFixedHeight(BOARD_BAR_HEIGHT);
    connect(_boardBar, &ButtonBar::changed, this, &BoardsMenu::boardBarChanged);

    _list = new SectionList(this);
    _list->setObjectName(QStringLiteral("papersList"));
    _list->setSectionField(QStringLiteral("section"));
    // The delegate reads the same "section" and "label" fields that rowsOf writes, so a renamed
    // field has to change in both places.
    _list->setItemDelegate(new BoardsMenuInnerClass0(_list));
    connect(_list, &SectionList::clicked, this, [this](const QModelIndex &index) { openPaper(index.row()); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_boardBar);
    // The stretch of 1 gives the list all the height that the fixed board bar leaves.
    column->addWidget(_list, 1);

    _busy = new QProgressBar(this);
    _busy->setObjectName(QStringLiteral("busyIndicator"));
    // An equal minimum and maximum make Qt show a moving busy bar instead of a percentage.
    _busy->setRange(0, 0);
    _busy->setTextVisible(false);
    _busy->setAccessibleName(tr("Loading"));
    _busy->hide();

    // The close button shows only while a paper does; an empty twin on the left keeps the title
    // in the middle of the bar.
    _closeHolder = new QWidget(this);
    _closeHolder->setFixedSize(40, 40);
    _closeButton =
        MCQBaseView::makeBarButton(QStringLiteral("closeButton"), tr("Close paper"), QString(), _closeHolder);
    MCQBaseView::setBarIconWhenShown(_closeButton, QStringLiteral("close_icon"));
    _closeButton->setIconSize(QSize(26, 26));
    _closeButton->setGeometry(0, 0, 40, 40);
    // Only the button is hidden. Its holder keeps its 40 by 40 place in the bar, so the title does
    // not shift when a paper opens or closes.
    _closeButton->hide();
    connect(_closeButton, &QToolButton::clicked, this, &BoardsMenu::closePaperView);
    auto *balance = new QWidget(this);
    balance->setObjectName(QStringLiteral("barBalance"));
    balance->setFixedSize(40, 40);
    setNavigationContent({balance});
    setActionContent({_closeHolder});

    if (platform::TabbedApplication *app = tabbedApplication()) {
        // Finds the tab whose navigator holds this view. tabChanged compares against that number,
        // which stays -1 when no tab matches.
        for (int i = 0; i < app->tabCount(); ++i)
            if (app->navigator(i) == navigator())
                _tabIndex = i;
        connect(app, &platform::TabbedApplication::tabChanged, this, &BoardsMenu::tabChanged);
    }

    // A view made by a return belongs to a pop on this tab: the user goes back to the first tab.
    if (navigator() && navigator()->poppedViewReturnedObject()) {
        // The connection handle exists only after connect returns, yet the lambda needs it to
        // disconnect itself. The shared pointer lets the lambda hold the place that is filled in
        // afterwards.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(navigator(), &platform::ViewNavigator::transitionEnd, this, [this, once] {
            disconnect(*once);
            if (platform::TabbedApplication *app = tabbedApplication())
                app->setSelectedIndex(0);
        });
    } else {
        _fatController = views::applicationController(this);
        if (_fatController) {
            _httpService = _fatController->httpService();
            _httpService->addEventListener(GotPapersEvent::GOT_PAPERS, this,
                                           [this](const platform::Event &e) { papersArrived(e); });
            // indexOf gives -1 for a board that is not in the list, and max turns that into 0, the
            // first board. "OCR" gives 2.
            const int chosen = std::max(0, int(BOARDS.indexOf(Constants::BOARD_CHOICE)));
            _boardBar->setSelectedIndex(chosen);
            // From here on boardBarChanged ignores a signal that carries this index.
            _shownBoard = chosen;
            showBoard(BOARDS.at(chosen));
        }
    }
    handleResize();
}

// Returns a copy of its own, or null when nothing usable is stored. It uses _fatController without
// a test, so the caller must have made sure of it, as showBoard does.
std::shared_ptr<CollectionOfBoardPapers> BoardsMenu::storedCollection(const QString &board) const
{
    const QVariantList stored = _fatController->dataPersistence()->readData(papersKey(board));
    // A damaged or foreign file reads as no collection.
    if (stored.isEmpty() || stored.first().metaType() != QMetaType::fromType<CollectionOfBoardPapers>())
        return nullptr;
    return std::make_shared<CollectionOfBoardPapers>(stored.first().value<CollectionOfBoardPapers>());
}

// Maps a board name to the collection that the controller holds. An unknown name gives null, which
// papersArrived takes as nothing to store or show.
std::shared_ptr<CollectionOfBoardPapers> BoardsMenu::controllerCollection(const QString &board) const
{
    if (board == QLatin1String("AQA"))
        return _fatController->AQAPapers();
    if (board == QLatin1String("Edexcel"))
        return _fatController->EdexcelPapers();
    if (board == QLatin1String("OCR"))
        return _fatController->OCRPapers();
    return nullptr;
}

void BoardsMenu::showBoard(const QString &board)
{
    if (!_fatController)
        return;
    const std::shared_ptr<CollectionOfBoardPapers> stored = storedCollection(board);
    // The date is looked up only when a collection was read. An outdated collection is not shown
    // in the meantime; it leads to a new request, just like a missing one.
    if (stored &&
        !PellitonHomeView::checkIfOutOfDate(*_fatController->dataPersistence(), papersDateKey(board))) {
        rebuildList(*stored);
        return;
    }
    // The list keeps its rows until the reply arrives.
    if (board == QLatin1String("AQA"))
        _httpService->makeAqaPapersCall();
    else if (board == QLatin1String("Edexcel"))
        _httpService->makeEdexcelPapersCall();
    else
        _httpService->makeOcrPapersCall();
}

void BoardsMenu::boardBarChanged(int index)
{
    // Picking the entry that is already selected changes nothing.
    if (index == _shownBoard || index < 0 || index >= BOARDS.size())
        return;
    _shownBoard = index;
    showBoard(BOARDS.at(index));
}

// The event supplies only the board's name; the papers themselves are taken from the controller.
void BoardsMenu::papersArrived(const platform::Event &event)
{
    const auto *arrived = dynamic_cast<const GotPapersEvent *>(&event);
    if (!arrived || !_fatController)
        return;
    const std::shared_ptr<CollectionOfBoardPapers> collection = controllerCollection(arrived->theBoard);
    if (!collection)
        return;
    DataPersistence *storage = _fatController->dataPersistence();
    // The collection is wrapped in a list of one, which is why storedCollection reads the first
    // item. The date saved next is the one that showBoard checks for age.
    storage->saveData({QVariant::fromValue(*collection)}, papersKey(arrived->theBoard));
    storage->saveData({QDateTime::currentDateTime()}, papersDateKey(arrived->theBoard));
    // The arrived board's papers show even when another board has been picked since.
    rebuildList(*collection);
}

void BoardsMenu::rebuildList(const CollectionOfBoardPapers &collection)
{
    _list->setDataProvider(rowsOf(collection));
}

// Works through its checks before it makes a view: a paper row, an engine that can start, a web
// address, a loaded module. The later checks end in an alert, while a header row is ignored
// without a word.
void BoardsMenu::openPaper(int row)
{
    const QVariantMap data = _list->rowData(row);
    if (row < 0 || _list->isHeaderRow(_list->model()->index(row, 0)) || !data.contains(QStringLiteral("url")))
        return;
    if (paperViewBlockedAsRoot()) {
        platform::Dialogs::instance()->showAlert(ROOT_NOTICE_DIALOG, ROOT_NOTICE_TITLE, ROOT_NOTICE_MESSAGE,
                                                 {HTTPService::CONNECTION_ERROR_BUTTON});
        return;
    }
    // A further tap while a paper loads replaces the loading view.
    if (_paperView)
        closePaperView();
    const QString paperUrl = data.value(QStringLiteral("url")).toString();
    if (!PaperViewModule::isWebAddress(QUrl(paperUrl))) {
        paperFailed();
        return;
    }
    QString why;
    PaperViewModule *module = PaperViewModule::instance(&why);
    if (!module) {
        qWarning("the paper view cannot be loaded: %s", qPrintable(why));
        paperFailed();
        return;
    }
    // The profile is made for the first paper and used again for the later ones.
    if (!_profile)
        _profile = module->makeProfile(this);
    // The lambda keeps its own number. If the first view has ticket 1, closing it moves the
    // counter to 2 and the next view gets 3, so a late report with 1 no longer matches.
    const int ticket = ++_paperTicket;
    _paperView = module->makeView(_profile, window(), this, [this, ticket](PaperLoad load) {
        if (ticket == _paperTicket)
            paperLoading(load);
    });
    // The load starts only after _paperView is assigned, because paperLoaded does nothing while
    // that pointer is null.
    module->load(_paperView, QUrl(viewerAddress(paperUrl)));
    _busy->show();
    _busy->raise();
}

// Receives the reports of the latest view only, since the lambda in openPaper drops those with an
// older ticket.
void BoardsMenu::paperLoading(PaperLoad load)
{
    switch (load) {
    case PaperLoad::Succeeded:
        paperLoaded();
        break;
    case PaperLoad::Failed:
        paperFailed();
        break;
    case PaperLoad::Stopped:
        // A navigation that the page refused: a shown paper stays as it is; a paper that never
        // arrived (its address led away from the web) is a failure.
        if (!_paperShown)
            paperFailed();
        break;
    // Nothing to do, because openPaper puts up the busy bar itself.
    case PaperLoad::Started:
        break;
    }
}

void BoardsMenu::paperLoaded()
{
    if (!_paperView)
        return;
    _busy->hide();
    _paperView->setGeometry(paperRect());
    // A paper that arrives while another tab is shown waits hidden for its own tab: over that
    // tab's screen and tab bar it would leave no way back.
    _paperView->setVisible(ownTabShown());
    _paperView->raise();
    _paperShown = true;
    _closeButton->show();
    _boardBar->hide();
}

// Also called by openPaper before any view exists, which works because closePaperView accepts a
// null view.
void BoardsMenu::paperFailed()
{
    closePaperView();
    _busy->hide();
    platform::Dialogs::instance()->showAlert(
        HTTPService::CONNECTION_ERROR_DIALOG, HTTPService::CONNECTION_ERROR_TITLE,
        HTTPService::CONNECTION_ERROR_MESSAGE, {HTTPService::CONNECTION_ERROR_BUTTON});
}

// Puts the screen back to the plain list from any state: loading, shown or no paper at all.
void BoardsMenu::closePaperView()
{
    if (_paperView) {
        // A reply or a finished load of the view that goes must not reach the screen.
        ++_paperTicket;
        disconnect(_paperView, nullptr, this, nullptr);
        _paperView->hide();
        // Deletion waits for the event loop, because a failed load can lead here from the view's
        // own report.
        _paperView->deleteLater();
        _paperView = nullptr;
    }
    _paperShown = false;
    _busy->hide();
    _closeButton->hide();
    _boardBar->show();
}

void BoardsMenu::resizeEvent(QResizeEvent *event)
{
    platform::View::resizeEvent(event);
    // The busy bar is in no layout, so it is centred by hand: a view of 400 by 600 puts it at 160,
    // 294. A resize can come before setUp has made it, hence the test.
    if (_busy)
        _busy->setGeometry(width() / 2 - 40, height() / 2 - 6, 80, 12);
}

bool BoardsMenu::backKeyPressed()
{
    // Tests the view and not _paperShown, so that a paper still loading is closed as well.
    if (!_paperView)
        return false;
    closePaperView();
    return true;
}

void BoardsMenu::tabChanged(int index)
{
    // The paper lies on the stage, over every tab: it shows only with its own.
    if (_paperView && _paperShown)
        _paperView->setVisible(index == _tabIndex);
}

bool BoardsMenu::ownTabShown() const
{
    const platform::TabbedApplication *app = tabbedApplication();
    return !app || app->selectedIndex() == _tabIndex;
}

void BoardsMenu::handleResize()
{
    const double W = platform::Stage::instance()->fullScreenWidth();
    const double H = platform::Stage::instance()->fullScreenHeight();
    // An empty stage has no usable size, so the previous values are kept.
    if (W <= 0 || H <= 0)
        return;
    HomeScreenOrientationValues::stageResized(W, H, &_values);
    _values.scaleFactorAverage = (W + H) / 800.0;
    // needsLayout stands first so that it runs on each valid resize, with or without a paper. A
    // view that is still loading is left alone, since paperLoaded places it.
    if (HomeScreenOrientationValues::needsLayout(theOrientation) && _paperView && _paperShown)
        _paperView->setGeometry(paperRect());
}
