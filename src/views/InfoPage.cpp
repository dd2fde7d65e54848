/*
 * Shows the help text on a notepad beside or above a column of buttons that lead to login, the
 * class dashboard, web pages and the option reset. setUp() builds the widgets once,
 * chooseButtons() decides which buttons there are, and layOut() places them at the start and on
 * every stage resize. Labels, handlers and buttons are parallel lists joined by index, and
 * eventFilter() uses that index to run a click's handler. When a transition ends with another view
 * current, clearUp() deletes the contents, and _cleanedUp stops later layouts and clicks.
 */
#include "views/InfoPage.h"

#include "components/NotepadStretch.h"
#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/EditionSettings.h"
#include "model/FacebookShare.h"
#include "model/HTTPService.h"
#include "platform/display/TextField.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/services/Analytics.h"
#include "platform/services/Sharing.h"
#include "views/Assignments.h"
#include "views/DashboardLogin.h"
#include "views/Login.h"
#include "views/MCQBaseView.h"
#include "views/PellitonHomeView.h"
#include "views/ScreenSupport.h"
#include "views/ThinScrollBar.h"

#include <QMouseEvent>
#include <QPalette>
#include <QScrollArea>
#include <QToolButton>

#include <cmath>

namespace {

// The menu art's own size; the home icon shows it at the screen's scale.
constexpr double MENU_ICON_W = 22.25;
constexpr double MENU_ICON_H = 19.5;

// Tracking needs a tracker that exists and is supported, and is off in test mode. Callers use the
// tracker unchecked after this returns true.
bool trackerOn()
{
    platform::AnalyticsTracker *tracker = platform::Analytics::tracker();
    return tracker && tracker->isSupported() && !Constants::TEST;
}

QString setting(const char *key)
{
    return EditionSettings::string(QString::fromLatin1(key));
}

// One question and its answer, then two line breaks.
QString paragraph(const QString &heading, const QString &answer = QString())
{
    // Heading and answer are escaped, so an ampersand or angle bracket in a setting appears as
    // itself and only the tags added here act as markup.
    QString out = QStringLiteral("<b>") + heading.toHtmlEscaped() + QStringLiteral("</b>");
    if (!answer.isEmpty())
        out += QStringLiteral("<br/>") + answer.toHtmlEscaped();
    return out + QStringLiteral("<br/><br/>");
}

} // namespace

InfoPage::InfoPage(QWidget *parent) : platform::View(parent)
{
    setObjectName(QStringLiteral("InfoPage"));
    views::fillBackground(this, QColor(0x2f, 0x5d, 0x8a));
}

InfoPage::~InfoPage()
{
    // clearUp() may have cut these connections already; disconnecting a dead connection has no
    // effect.
    disconnect(_stageResize);
    disconnect(_transitionEnd);
}

QObject *InfoPage::createReturnObject()
{
    return _fatController;
}

QString InfoPage::identity() const
{
    return views::identityOf(this);
}

void InfoPage::track(const QString &action) const
{
    if (trackerOn())
        platform::Analytics::tracker()->trackEvent(TRACKER_CATEGORY, action);
}

// Builds the whole text anew on each call, since the font size is written into the HTML. layOut()
// therefore calls it again for every new stage size.
QString InfoPage::helpText(int fontSize)
{
    const QString about = QStringLiteral("It's the Pelliton ") + Constants::APP_NAME +
                          QStringLiteral(" App! Over ") + Constants::NUMBER_OF_QUESTIONS +
                          QStringLiteral(" original multiple choice questions ") + Constants::SYLLABUS +
                          QStringLiteral(".");
    QString html = QStringLiteral("<font face=\"Helvetica\" size=\"%1\"><br/>").arg(fontSize);
    html += paragraph(QStringLiteral("Here are a few more questions.."));
    html += paragraph(QStringLiteral("What is this?"), about);
    html += paragraph(
        QStringLiteral("How does it work?"),
        QStringLiteral(
            "Every time you launch a section, 10 random questions are generated from it. Each question "
            "has four possible answers, and you only score a point if your first choice is correct. The "
            "correct answer is always explained. Swipe from right to left to move on to the next "
            "question, and from left to right to go back over the ones you have answered."));
    html += paragraph(
        QStringLiteral("Can I track my progress?"),
        QStringLiteral("Yes! Each section has a chart of the scores of every quiz you have completed "
                       "since you installed the app, and you can reset the chart of any section."));
    html +=
        paragraph(QStringLiteral("Can I share my results with friends on Facebook and Twitter?"),
                  QStringLiteral("Yes! Each time you reach the results screen you can post a picture of your "
                                 "scoreboard to Facebook or Twitter and compare your results with your "
                                 "friends."));
    html += paragraph(
        QStringLiteral("Tell me about the Assignments functionality"),
        QStringLiteral(
            "Pelliton have teamed up with the Zzish class dashboard, so that teachers can set quizzes "
            "from this app as assignments for their class. Connect to your teacher's class dashboard "
            "with your class code to see your assignments and when they expire; your teacher sees how "
            "you did on each question."));
    html += paragraph(
        QStringLiteral("Do I always need to have an internet connection?"),
        QStringLiteral("No. The quizzes work on the move without a connection: you need one only the "
                       "first time you load the app or a section. Posting to Facebook or Twitter needs "
                       "a connection, and so, for now, do the past papers."));
    html += paragraph(QStringLiteral("And if I have any other questions?"),
                      QStringLiteral("Visit our web site at ") + setting("makerWebSite") +
                          QStringLiteral(" or e-mail us at ") + setting("supportEmail") +
                          QStringLiteral(", we'd love to hear from you."));
    return html + QStringLiteral("</font>");
}

// Leaves out buttons that have been deleted, so a position in this list need not match the
// position in butLabels.
QList<PLButton *> InfoPage::buttons() const
{
    QList<PLButton *> out;
    for (const QPointer<PLButton> &b : _buttons)
        if (b)
            out << b;
    return out;
}

void InfoPage::creationComplete()
{
    _fatController = qobject_cast<PellitonFatController *>(data());
    if (_fatController)
        setUp();
}

void InfoPage::viewActivate()
{
    // The bar's title and button were made while the view was being created.
    if (navigator())
        navigator()->refreshActionBar();
}

// The order counts: the bar button's size comes from the scale, the buttons come from
// chooseButtons(), and the first layOut() needs every widget in place.
void InfoPage::setUp()
{
    if (trackerOn())
        platform::Analytics::tracker()->trackView(QStringLiteral("info"));
    MCQBaseView::hideTabBarOf(this);
    notpadstrectch = new NotepadStretch(this);
    notpadstrectch->setObjectName(QStringLiteral("notpadstrectch"));
    // The notepad is only a backdrop; mouse events pass through it.
    notpadstrectch->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The stage is shared and can outlive this view's contents, so the connection is kept for
    // clearUp() to cut.
    _stageResize = connect(platform::Stage::instance(), &platform::Stage::resized, this, &InfoPage::layOut);
    infoScreenOrientationValues = InfoScreenOrientationValues();
    _scroller = new QScrollArea(this);
    _scroller->setObjectName(QStringLiteral("scroller"));
    _scroller->setFrameShape(QFrame::NoFrame);
    _scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroller->setStyleSheet(QStringLiteral("background: transparent;"));
    views::useThinScrollBar(_scroller, 4);

    if (platform::SocialSharing::instance()->isFacebookSupported())
        _facebookShare = new FacebookShare(FacebookShare::helpPost(), this);

    // Compares names when a transition ends. The controller is given this view's name just below,
    // so the end of its own arrival changes nothing; once another view has put its name there, the
    // next end of a transition clears this one.
    if (navigator())
        _transitionEnd = connect(navigator(), &platform::ViewNavigator::transitionEnd, this, [this] {
            if (_fatController && _fatController->theCurrentView() != identity())
                clearUp();
        });
    _fatController->setTheCurrentView(identity());

    const double s = _fatController->scaleFactorY();
    // A zero, negative, infinite or NaN scale falls back to 1, so the icon keeps a usable size.
    _scaleX = std::isfinite(s) && s > 0 ? s : 1;
    setTitle(tr("Help"));
    _homeButton =
        MCQBaseView::makeBarButton(QStringLiteral("homeButton"), tr("Home"), QStringLiteral("menu"), this);
    // The size is cut to whole pixels: at scale 2 the icon is 44 by 39, from 44.5 by 39.
    _homeButton->setIconSize(QSize(int(MENU_ICON_W * _scaleX), int(MENU_ICON_H * _scaleX)));
    connect(_homeButton, &QToolButton::clicked, this, &InfoPage::goHome);
    setNavigationContent({_homeButton});
    // An empty twin on the right keeps the title in the middle of the bar.
    auto *balance = new QWidget(this);
    balance->setObjectName(QStringLiteral("barBalance"));
    // Read after the icon size is set, because the button's size hint depends on it.
    balance->setFixedSize(_homeButton->sizeHint());
    setActionContent({balance});

    // Made without a parent: setWidget() below hands it to the scroll area, which then owns it.
    _scrollerGroup = new QWidget;
    _scrollerGroup->setObjectName(QStringLiteral("scrollerGroup"));
    _questionLabel = new platform::TextField(_scrollerGroup);
    _questionLabel->setObjectName(QStringLiteral("questionLabel"));
    _questionLabel->setMultiline(true);
    _questionLabel->setWordWrap(true);
    _questionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    _scroller->setWidget(_scrollerGroup);
    butContainer = new QWidget(this);
    butContainer->setObjectName(QStringLiteral("butContainer"));

    chooseButtons();
    // Button i belongs to label i and handler i. Adding a button anywhere else, or in another
    // order, would make clicks run the wrong handler.
    for (qsizetype i = 0; i < butLabels.size(); ++i) {
        auto *button = new PLButton(1, 100, false, 12, butContainer);
        button->setObjectName(QStringLiteral("infoButton%1").arg(i));
        button->normalBut = true;
        button->setText(butLabels.at(i));
        // Clicks are picked up by eventFilter(), so a button without this filter would do nothing
        // here.
        button->installEventFilter(this);
        button->show();
        _buttons << button;
    }
    // Runs last of the building steps, as it uses the notepad, scroller, label and button
    // container without null checks.
    layOut();
    // The view is on screen already: what it makes now is shown at once.
    _scroller->show();
    butContainer->show();
    reLogin();
}

// Fills the label and handler lists in step, then corrects the first two labels for the current
// state. Login comes first and the dashboard second, because those corrections go by index. With
// ZZISH on, a stored class link and chosen options there are seven entries; with none of these
// there are four.
void InfoPage::chooseButtons()
{
    butLabels = {LOG_IN};
    butEventListeners = {[this] { goLogin(); }};
    if (Constants::ZZISH) {
        butLabels << CONNECT_DASHBOARD;
        butEventListeners << [this] { goDashboard(); };
        // The way into the class's assignments, once a class has been joined.
        if (!_fatController->dataPersistence()->readData(DashboardLogin::ZZISH_CREDENTIALS).isEmpty()) {
            butLabels << ASSIGNMENTS;
            butEventListeners << [this] { goAssignments(); };
        }
    }
    butLabels << DOWNLOAD_SUBJECTS << FOLLOW_TWITTER << SHARE_FACEBOOK;
    butEventListeners << [this] { downloadSubjects(); } << [this] { followTwitter(); }
                      << [this] { shareFacebook(); };
    // Resetting is offered only when there are chosen options to reset.
    if (!Constants::CHOSEN_OPTIONS_ARRAY.isEmpty()) {
        butLabels << RESET_OPTIONS;
        butEventListeners << [this] { resetOptions(); };
    }

    const QVariantList profile =
        _fatController->dataPersistence()->readData(PellitonHomeView::MEMBER_PROFILE_FILENAME);
    // The profile stays unset when storage is empty or holds another type; reLogin() then sends
    // nothing.
    newProfile.reset();
    if (!profile.isEmpty() && profile.first().metaType() == QMetaType::fromType<UserProfile>())
        newProfile = profile.first().value<UserProfile>();
    // Only the label changes: the button opens the Login screen whether it says log in or log out.
    if (newProfile && newProfile->registered())
        butLabels[0] = LOG_OUT;
    // Index 1 is the dashboard button only when ZZISH is on; otherwise it is the download button,
    // whose label must stay. The choice follows the controller's class code, while the assignments
    // button above follows the stored link.
    if (Constants::ZZISH)
        butLabels[1] = _fatController->zzishClassCode() != QLatin1String("notSet") ? DISCONNECT_DASHBOARD
                                                                                   : CONNECT_DASHBOARD;
}

// Can run at any time after setUp(), on each stage resize. It stops after clean-up, when the
// widgets are gone, and while the stage has no size.
void InfoPage::layOut()
{
    if (_cleanedUp)
        return;
    const double W = platform::Stage::instance()->fullScreenWidth();
    const double H = platform::Stage::instance()->fullScreenHeight();
    if (W <= 0 || H <= 0)
        return;
    InfoScreenOrientationValues &v = infoScreenOrientationValues;
    const ScaleFactors f = HomeScreenOrientationValues::stageResized(W, H, &v);
    // The average scale is 1 when width and height add up to 800, as with 320 by 480; 768 by 1024
    // gives 2.24.
    v.scaleFactorAverage = (W + H) / 800;
    _scaleX = f.x;
    _scaleY = f.y;

    const int n = int(_buttons.size());
    // Cut to whole pixels: an average scale of 1.5 gives 7.5, so a gap of 7.
    const int gap = int(5 * Constants::SCALE_Average);
    for (int i = 0; i < n; ++i) {
        PLButton *b = _buttons.at(i);
        // A deleted button is skipped but still counted in n, so the others keep their places.
        if (!b)
            continue;
        b->butWidth = v.butWidth();
        b->setPosition(0, v.butY(n, i));
        b->_textSize = v.infoTextFontSize();
        b->positionBasedOnOrientation(v.availableButHeightForIndividualButHeightCalculation(), n, gap);
    }
    butContainer->setGeometry(v.butGroupX(), v.butContainerY(), std::max(0, v.butWidth()),
                              std::max(0, v.availableButHeight()));

    const bool portrait = Constants::ORIENTATION == Constants::PORTRAIT;
    notpadstrectch->setPosition(5 * f.x, 8 * f.x);
    // In landscape the notepad covers half the screen plus a scaled 20: W 1000 and f.x 1.5 give
    // 530. In portrait it has the full width.
    notpadstrectch->dimensions(v.paddyScale(), v.notePadBottom(v.availableButHeight(), notpadstrectch->y()),
                               portrait ? W : W / 2 + 20 * f.x);
    notpadstrectch->show();

    // Reaches to the page's right edge, which is known only after dimensions() above. The floor of
    // 0 prevents a negative width on a very small stage.
    const int scrollerWidth = std::max(0, int(notpadstrectch->pageRight() - _questionLabel->x()));
    _scroller->setGeometry(v.textScrollerX(), v.textScrollerY(), scrollerWidth,
                           std::max(0, v.scrollerHeight()));
    // Keeps the text clear of the scroller's right side: a scroller 500 wide at f.x 1 leaves 488
    // for the text.
    _questionLabel->setFieldWidth(std::max(0.0, scrollerWidth - 12 * f.x));

    myFontSize = v.infoTextFontSize();
    _questionLabel->setHtmlText(helpText(myFontSize));
    // Sized from the label once its width and text are set, and rounded up so the last line is not
    // cut off.
    _scrollerGroup->resize(int(std::ceil(_questionLabel->fieldWidth())),
                           int(std::ceil(_questionLabel->fieldHeight())));
    // Puts the text above the notepad and then the buttons above both, so that the buttons receive
    // their clicks where areas overlap.
    _scroller->raise();
    butContainer->raise();
}

void InfoPage::reLogin()
{
    // The refreshed profile is the gateway's to store; the labels stay as they were chosen.
    if (newProfile)
        _fatController->httpService()->reLogin(this, newProfile->username());
}

bool InfoPage::eventFilter(QObject *watched, QEvent *event)
{
    // A click counts on release, with the left button and the pointer still inside, so sliding off
    // a button before letting go cancels it. The event goes on to the base class either way.
    if (event->type() == QEvent::MouseButtonRelease && !_cleanedUp) {
        auto *button = qobject_cast<PLButton *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const qsizetype index = _buttons.indexOf(button);
        if (button && index >= 0 && mouse->button() == Qt::LeftButton &&
            button->rect().contains(mouse->position().toPoint()))
            butEventListeners.at(index)();
    }
    return platform::View::eventFilter(watched, event);
}

// --- handlers ---

void InfoPage::goLogin()
{
    // Without a navigator there is nowhere to go, so the handlers that push a view first test for
    // one.
    if (navigator())
        navigator()->pushView<Login>(_fatController, platform::Transition::SlideRight);
}

void InfoPage::goDashboard()
{
    if (navigator())
        navigator()->pushView<DashboardLogin>(_fatController, platform::Transition::SlideRight);
}

void InfoPage::goAssignments()
{
    // Unlike the login and dashboard screens, this one is pushed with null in place of the
    // controller.
    if (navigator())
        navigator()->pushView<Assignments>(nullptr, platform::Transition::SlideRight);
}

void InfoPage::downloadSubjects()
{
    track(QStringLiteral("downloadSubjects"));
    // Only the Apple platform opens the App Store page; any other value leads to Google Play.
    platform::Browser::open(
        QUrl(setting(Constants::platform() == Constants::PLATFORM_APPLE ? "appStoreDeveloperPage"
                                                                        : "googlePlayDeveloperPage")));
}

void InfoPage::followTwitter()
{
    track(QStringLiteral("twitter"));
    platform::Browser::open(QUrl(setting("twitterPage")));
}

void InfoPage::shareFacebook()
{
    track(QStringLiteral("facebookShare"));
    // Without the social-sharing extension the button does nothing.
    if (_facebookShare)
        _facebookShare->loginFacebook();
}

void InfoPage::resetOptions()
{
    track(QStringLiteral("restOptions"));
    // The flags and the emptied options are in place before the home view is pushed, so it finds
    // them from the start.
    Constants::INITIAL_OPTIONS = true;
    Constants::RESETTING_OPTIONS = true;
    _fatController->dataPersistence()->saveData({}, PellitonHomeView::OPTIONS_UPDATE_FILENAME);
    if (navigator())
        navigator()->pushView<PellitonHomeView>(data());
}

void InfoPage::goHome()
{
    // Going home plainly must not look like an option reset, so the flag that resetOptions() sets
    // is cleared before the push.
    Constants::INITIAL_OPTIONS = false;
    track(QStringLiteral("home"));
    if (navigator())
        navigator()->pushView<PellitonHomeView>(data());
}

// --- clean-up ---

void InfoPage::clearUp()
{
    if (_cleanedUp)
        return;
    // Set first, so that a resize or click arriving during the clean-up finds the view closed.
    _cleanedUp = true;
    if (_facebookShare)
        _facebookShare->stop();
    disconnect(_stageResize);
    disconnect(_transitionEnd);
    // Buttons still alive lose this view's filter and do their own clean-up before they are
    // deleted with the container below.
    for (const QPointer<PLButton> &b : std::as_const(_buttons))
        if (b) {
            b->removeEventFilter(this);
            b->clearUp();
        }
    _buttons.clear();
    for (QWidget *w : navigationContent() + actionContent())
        delete w;
    // The bar lists are emptied because they still hold pointers to the widgets just deleted.
    setNavigationContent({});
    setActionContent({});
    // Every child goes: the view shows nothing once another view is current.
    for (QObject *child : children())
        if (child->isWidgetType())
            delete child;
    // The widgets these pointed to are gone; null keeps a later test from taking them for live
    // ones.
    _homeButton = nullptr;
    _scroller = nullptr;
    _scrollerGroup = nullptr;
    _questionLabel = nullptr;
    notpadstrectch = nullptr;
    butContainer = nullptr;
}
