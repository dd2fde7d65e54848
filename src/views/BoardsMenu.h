#pragma once

#include "model/BoardsMenuOrientationValues.h"
#include "model/CollectionOfBoardPapers.h"
#include "platform/navigator/View.h"
#include "views/PaperViewModule.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>

#include <memory>

class ButtonBar;
class DataPersistence;
class HTTPService;
class PaperWebView;
class PellitonFatController;
class QProgressBar;
class QToolButton;
class SectionList;

namespace platform {
class Event;
class TabbedApplication;
} // namespace platform

// The second tab's only screen: the past papers of one exam board at a time, grouped by year,
// from the stored lists or the content server; a tapped paper opens in a web view over everything
// below the action bar until it is closed.
class BoardsMenu : public platform::View
{
    Q_OBJECT
public:
    static inline const QStringList BOARDS = {QStringLiteral("AQA"), QStringLiteral("Edexcel"),
                                              QStringLiteral("OCR")};
    static inline const QString PAPERS_SUFFIX = QStringLiteral("Papers");
    static inline const QString DATE_SUFFIX = QStringLiteral("Date");
    static inline const QString PDF_VIEW_ENDING = QStringLiteral("#toolbar=0&navpanes=0");
    // Outside the numbers that the screens share: the web engine refuses to start as root.
    static constexpr int ROOT_NOTICE_DIALOG = 1002;
    static inline const QString ROOT_NOTICE_TITLE = QStringLiteral("Papers cannot be shown");
    static inline const QString ROOT_NOTICE_MESSAGE = QStringLiteral(
        "The paper view cannot run while the application runs as the root user. Run the application as "
        "another user, or start it with QTWEBENGINE_DISABLE_SANDBOX=1 set.");

    explicit BoardsMenu(QWidget *parent = nullptr);
    ~BoardsMenu() override;

    // The back key closes a paper that is open or loading.
    bool backKeyPressed() override;

    // Stored-file keys of a board's collection and of its download date, with the chosen tiers.
    static QString papersKey(const QString &board);
    static QString papersDateKey(const QString &board);
    // The address that the paper view loads for a paper's address on this device's platform.
    static QString viewerAddress(const QString &paperUrl);
    // The list rows of a collection: a header per year, then that year's papers.
    static QVariantList rowsOf(const CollectionOfBoardPapers &collection);
    // True when the web engine cannot start: the process runs as root with the sandbox on.
    static bool paperViewBlockedAsRoot();

    // What the screen shows (the application's own checks and tests).
    ButtonBar *boardBar() const { return _boardBar; }
    SectionList *papersList() const { return _list; }
    QProgressBar *busyIndicator() const { return _busy; }
    QToolButton *closeButton() const { return _closeButton; }
    // The paper's web view while one is open or loading. It belongs to the paper-view module, which
    // defines this in views/PaperWebView.h; the screen itself knows the view as a widget.
    inline PaperWebView *paperView() const;
    bool paperShown() const { return _paperShown; }
    // The rectangle of the stage that a shown paper covers.
    static QRect paperRect();

    // Opens the paper of list row `row` (a click on that row).
    void openPaper(int row);
    void closePaperView();

protected:
    void creationComplete() override;
    void viewActivate() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUp();
    void showBoard(const QString &board);
    void boardBarChanged(int index);
    void papersArrived(const platform::Event &event);
    void rebuildList(const CollectionOfBoardPapers &collection);
    void paperLoading(PaperLoad load);
    void paperLoaded();
    void paperFailed();
    void handleResize();
    void tabChanged(int index);
    bool ownTabShown() const;
    std::shared_ptr<CollectionOfBoardPapers> storedCollection(const QString &board) const;
    std::shared_ptr<CollectionOfBoardPapers> controllerCollection(const QString &board) const;
    platform::TabbedApplication *tabbedApplication() const;

    PellitonFatController *_fatController = nullptr;
    QPointer<HTTPService> _httpService;
    BoardsMenuOrientationValues _values;
    QString theOrientation = QStringLiteral("notSet");
    int _shownBoard = -1;
    ButtonBar *_boardBar = nullptr;
    SectionList *_list = nullptr;
    QProgressBar *_busy = nullptr;
    QToolButton *_closeButton = nullptr;
    QWidget *_closeHolder = nullptr;
    QPointer<QWidget> _paperView;
    QPointer<QObject> _profile;
    // Counts the paper views made: a view's load changes count only while it is the latest one.
    int _paperTicket = 0;
    bool _paperShown = false;
    int _tabIndex = -1;
};
