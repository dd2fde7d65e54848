/*
 * Builds the class-code form, sends a typed code for checking, and stores or removes the resulting
 * class link. The check is answered by an event: loginClicked() starts it, and exit() runs when
 * OneTimeOperations sends CLASS_CODE_ACCEPTED. _connectedSwitch decides whether a click joins or
 * leaves, and resetLoginButton() brings the button and fields into line with it. The link lives
 * both in storage and in the controller, so joining and leaving update the two together.
 */
#include "views/DashboardLogin.h"

#include "components/ConnectionSpinner.h"
#include "components/NotepadStretch.h"
#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/OneTimeOperations.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/TextField.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/services/Analytics.h"
#include "platform/services/ClassDashboard.h"
#include "platform/services/Sharing.h"
#include "views/Assignments.h"
#include "views/InfoPage.h"
#include "views/MCQBaseView.h"
#include "views/PellitonHomeView.h"
#include "views/ThinScrollBar.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QUrl>

#include <cmath>

DashboardLogin::DashboardLogin(QWidget *parent) : AccountFormView(parent)
{
    setObjectName(QStringLiteral("DashboardLogin"));
}

DashboardLogin::~DashboardLogin() = default;

QString DashboardLogin::infoHtml(double size)
{
    const QString blank = QStringLiteral("\n\n");
    return htmlOf(
        {{QStringLiteral("Connect with the rest of you class!"), QStringLiteral("#000000"), true},
         {blank},
         {QStringLiteral("Our class dashboards allow teachers to track the progress of a whole class "
                         "and to set quizzes as homework assignments or real-time class based challenges")},
         {blank},
         {QStringLiteral("If you are a teacher and would like to create a dashboard and obtain a class "
                         "code please do so by "),
          QStringLiteral("#000000"), true},
         {QStringLiteral("clicking here"), QStringLiteral("#0000FF"), false, true},
         {blank},
         {QStringLiteral("Once your teacher has issued you with a class code please enter it here, you "
                         "will then be connected to the dashboard and be able to view any assignments "
                         "and challenges that have been set.")}},
        size);
}

void DashboardLogin::creationComplete()
{
    // The view's data has to be the controller; with anything else the cast gives null and the
    // form is not built, because setUp() uses the controller unchecked.
    _fatController = qobject_cast<PellitonFatController *>(data());
    if (_fatController)
        setUp();
}

void DashboardLogin::setUp()
{
    setUpFrame(QStringLiteral("dashboard login"));

    // The text scrolls inside its own area, so that the fields below it always show.
    _textScroller = new QScrollArea(this);
    _textScroller->setObjectName(QStringLiteral("textScroller"));
    _textScroller->setFrameShape(QFrame::NoFrame);
    _textScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area leaves its content's size alone, so onOrientationChange() has to resize the
    // content whenever the text or its width changes.
    _textScroller->setWidgetResizable(false);
    _textScroller->viewport()->setAutoFillBackground(false);
    views::useThinScrollBar(_textScroller, SCROLL_BAR_WIDTH);
    auto *textContent = new QWidget;
    textContent->setObjectName(QStringLiteral("textContent"));
    _infoText = makeInfoText(QStringLiteral("_questionLabel"), textContent);
    // QScrollArea::setWidget() turns on background filling for the content, so turning it off has
    // to come afterwards.
    _textScroller->setWidget(textContent);
    // The page of the notepad shows through behind the text.
    textContent->setAutoFillBackground(false);
    _textScroller->show();
    _group = new QWidget(this);
    _group->setObjectName(QStringLiteral("componentsGroup"));
    _connected = new ConnectionSpinner(_group);
    _userNameTf = makeField(QStringLiteral("_userNameTf"), QString(), false, _group);
    _classCodeTf = makeField(QStringLiteral("_classCodeTf"), ENTER_CLASS_TEXT, false, _group);
    chainFields(_userNameTf, _classCodeTf);
    _group->show();

    // Entry 1 of the stored link is the class code. It is shown as the placeholder, so the field's
    // own text stays empty while a link exists.
    const QVariantList link = _fatController->dataPersistence()->readData(ZZISH_CREDENTIALS);
    if (!link.isEmpty()) {
        _classCodeTf->setPlaceholderText(link.value(1).toString());
        _connectedSwitch = true;
    }

    makeButton(CONNECT_LABEL);
    // Needs the fields, the button and the final value of _connectedSwitch. Without a stored link
    // it also sets the controller's class code to NOT_SET.
    resetLoginButton();

    loginBut->addEventListener(PLButton::CLICKED, this, [this](const platform::Event &) { loginClicked(); });
    // This object is shared beyond the view, so clearUp() takes the three listeners off again.
    OneTimeOperations *operations = OneTimeOperations::sharedInstance();
    operations->addEventListener(OneTimeOperations::CLASS_CODE_ACCEPTED, this,
                                 [this](const platform::Event &) { exit(); });
    operations->addEventListener(OneTimeOperations::DIALOG_CLOSED, this,
                                 [this](const platform::Event &) { resetLoginButton(); });
    operations->addEventListener(OneTimeOperations::CHECK_LOGIN, this,
                                 [this](const platform::Event &) { goLoginPage(); });

    startResizing();
    memberCheck();
    MCQBaseView::hideTabBarOf(this);
}

// Fills newProfile from storage and shows the member's name, or asks for a login. The form stays
// built when nobody is logged in, which is why loginClicked() and exit() test registered() again.
void DashboardLogin::memberCheck()
{
    const QVariantList stored =
        _fatController->dataPersistence()->readData(PellitonHomeView::MEMBER_PROFILE_FILENAME);
    // The type is tested before the value is read: an empty list or an entry of another type gives
    // a default UserProfile.
    newProfile = !stored.isEmpty() && stored.first().metaType() == QMetaType::fromType<UserProfile>()
                     ? stored.first().value<UserProfile>()
                     : UserProfile();
    if (!newProfile.registered()) {
        _userNameTf->clear();
        _classCodeTf->clear();
        platform::Dialogs::instance()->showAlert(
            LOGIN_FIRST_DIALOG, QStringLiteral("Please log in"),
            QStringLiteral("You need to be logged in to your Pelliton account to join your class dashboard. "
                           "Log in from the help screen, then come back here to enter your class code."),
            {QStringLiteral("Back")});
        return;
    }
    // The name is a placeholder in a disabled field; exit() stores displayName() and does not read
    // this field.
    _userNameTf->setPlaceholderText(displayName());
    _userNameTf->setAccessibleName(displayName());
    _userNameTf->setEnabled(false);
}

QString DashboardLogin::displayName() const
{
    return newProfile.firstName() + QLatin1Char(' ') + newProfile.lastName();
}

void DashboardLogin::handleResize()
{
    resizeStep();
}

// Places everything for the current stage size. The order matters: the notepad's right edge
// positions the fields in landscape, and the fields' group positions the button below it.
void DashboardLogin::onOrientationChange()
{
    const bool landscape = Constants::ORIENTATION == Constants::LANDSCAPE;
    const double W = _values.theStage.fullScreenWidth;
    // In landscape the notepad takes half the width and a little more: with W 1000 and sx 1 it
    // gets 520, in portrait the full 1000.
    placeNotepad(landscape ? W / 2 + 20 * sx : W);
    const double padRight = _notepad->x() + _notepad->pageRight();

    // The page's text, in its own scrolling area from the layout's top and height.
    placeInfoText();
    // placeInfoText() has set the label's place and width for the page. Both are read here before
    // the label is narrowed and moved to the corner of the scrolled content; the scroll area takes
    // them over.
    const double pageX = _infoText->x();
    const double pageWidth = _infoText->fieldWidth();
    // A page 300 wide leaves 296 for the text and 4 for the scroll bar, so the bar does not cover
    // the words.
    const double textWidth = std::max(0.0, pageWidth - SCROLL_BAR_WIDTH);
    _infoText->setFieldWidth(textWidth);
    _infoText->setHtmlText(infoHtml(_values.infoTextFontSize()));
    _infoText->setPosition(0, 0);
    // Sized after the width and text are set, since wrapping decides the height. Rounding up keeps
    // a fraction of the last line from being cut off.
    _textScroller->widget()->resize(
        HomeScreenOrientationValues::toWhole(std::ceil(textWidth)),
        HomeScreenOrientationValues::toWhole(std::ceil(_infoText->fieldHeight())));
    _textScroller->setGeometry(HomeScreenOrientationValues::toWhole(pageX), _values.textScrollerY(),
                               HomeScreenOrientationValues::toWhole(pageWidth),
                               std::max(0, _values.scrollerHeight()));

    // From the top: the connection graphic centred on the fields, the name, the class code.
    const int width = std::max(0, _values.textFieldWidth());
    const int height = fieldHeight();
    const int gap = HomeScreenOrientationValues::toWhole(_values.textFieldGap());
    placeConnected(width / 2.0, 0);
    const double fieldsY = _connected->shownHeight() + 5 * sy;
    _userNameTf->setFont(fieldFont());
    _classCodeTf->setFont(fieldFont());
    _userNameTf->setGeometry(0, HomeScreenOrientationValues::toWhole(fieldsY), width, height);
    _classCodeTf->setGeometry(0, HomeScreenOrientationValues::toWhole(fieldsY) + height + gap, width, height);
    // With fieldsY 65, height 40 and gap 10, the name starts at 65, the code at 115, and the group
    // ends at 155.
    const int groupHeight = HomeScreenOrientationValues::toWhole(fieldsY) + 2 * height + gap;
    // Landscape centres the group in the space right of the page: W 1000, padRight 500 and width
    // 300 give 500 + 100 = 600. Portrait centres it on the whole width, at 350.
    const double groupX = landscape ? padRight + (W - padRight - width) / 2 : (W - width) / 2;
    const int groupY = _values.componentsGroupY(0);
    _group->setGeometry(HomeScreenOrientationValues::toWhole(groupX), groupY, width, groupHeight);

    const int butWidth = std::max(0, _values.butWidth());
    // In landscape the button is centred under the fields; in portrait it is centred on the screen
    // at the notepad's bottom.
    if (landscape)
        placeButton(butWidth, groupX + (width - butWidth) / 2.0, groupY + groupHeight + 10 * sy);
    else
        placeButton(butWidth, (W - butWidth) / 2, _values.notePadBottom());
}

void DashboardLogin::resetLoginButton()
{
    // A listener may still call this once the frame has been released, when the button and fields
    // must not be touched.
    if (_cleanedUp)
        return;
    if (!_connectedSwitch) {
        loginBut->setText(CONNECT_LABEL);
        _classCodeTf->setPlaceholderText(ENTER_CLASS_TEXT);
        _classCodeTf->clear();
        _classCodeTf->setEnabled(true);
        // InfoPage compares the controller's class code with this same "notSet" text to choose
        // between its connect and disconnect labels.
        _fatController->setZzishClassCode(NOT_SET);
    } else {
        // The linked state locks both fields, so another code can be entered only after
        // disconnecting.
        loginBut->setText(DISCONNECT_LABEL);
        _userNameTf->setEnabled(false);
        _classCodeTf->setEnabled(false);
    }
    loginBut->positionBasedOnOrientation();
}

// Joins or leaves, by _connectedSwitch. Joining only starts the check here, and nothing is stored
// until exit(); leaving is finished before this returns.
void DashboardLogin::loginClicked()
{
    loginBut->setText(CONNECTING_LABEL);
    loginBut->positionBasedOnOrientation();
    platform::ClassDashboard *dashboard = platform::ClassDashboard::instance();
    if (!dashboard->isSupported())
        return;
    if (!_connectedSwitch) {
        // Only a logged-in member can join: the class link names their account.
        if (!newProfile.registered())
            return;
        _connected->spin();
        Constants::CLASS_CODE = _classCodeTf->text();
        // The code goes to the service as typed; it is data of the call, nothing more.
        dashboard->validateClassCode(_classCodeTf->text());
        return;
    }
    // An empty list in storage is what setUp() and InfoPage read as no link.
    _fatController->dataPersistence()->saveData({}, ZZISH_CREDENTIALS);
    _fatController->setZzishActivity(QString());
    _fatController->setZzishUser(QString());
    _fatController->setZzishClassCode(NOT_SET);
    // Cleared before resetLoginButton(), which would otherwise take the linked branch and keep the
    // fields locked.
    _connectedSwitch = false;
    resetLoginButton();
}

// Completes a join once the code is accepted: makes the dashboard user, gives the user and code to
// the controller, stores the link and leaves the screen.
void DashboardLogin::exit()
{
    if (_cleanedUp || !newProfile.registered())
        return;
    loginBut->setText(CONNECTED_LABEL);
    loginBut->positionBasedOnOrientation();
    if (MCQBaseView::trackerActive())
        platform::Analytics::tracker()->trackEvent(QStringLiteral("dashboardloginattempt"),
                                                   QStringLiteral("success"));
    platform::ClassDashboard *dashboard = platform::ClassDashboard::instance();
    user = dashboard->createUser(newProfile.username());
    dashboard->setUserName(user, displayName());
    _fatController->setZzishUser(user);
    const QString code = _classCodeTf->text();
    _fatController->setZzishClassCode(code);
    Constants::CLASS_CODE = code;
    // The order is fixed: setUp() reads the code back from position 1, between the display name
    // and the member's user name.
    _fatController->dataPersistence()->saveData({displayName(), code, newProfile.username()},
                                                ZZISH_CREDENTIALS);
    homeBtn_clickHandler();
}

// Also the way out after a successful join: to the assignments if the member was doing one,
// otherwise back to the first view.
void DashboardLogin::homeBtn_clickHandler()
{
    if (!navigator())
        return;
    if (_fatController->doingAssignment())
        navigator()->pushView<Assignments>();
    else
        navigator()->popToFirstView();
}

void DashboardLogin::back_clickHandler()
{
    popScreen();
}

void DashboardLogin::goLoginPage()
{
    // The listener goes before the push, so a second CHECK_LOGIN cannot open another help screen
    // from this view.
    OneTimeOperations::sharedInstance()->removeEventListener(OneTimeOperations::CHECK_LOGIN, this);
    if (navigator())
        navigator()->pushView<InfoPage>(_fatController);
}

void DashboardLogin::checkforlink()
{
    const QUrl page(Constants::zzishLandingPage());
    // With no usable landing page the tap does nothing.
    if (page.isValid() && !page.isEmpty())
        platform::Browser::open(page);
}

void DashboardLogin::clearUp()
{
    // Does nothing while this is still the current view, so a screen in use keeps its listeners
    // and widgets.
    if (isCurrentView())
        return;
    OneTimeOperations *operations = OneTimeOperations::sharedInstance();
    operations->removeEventListener(OneTimeOperations::CLASS_CODE_ACCEPTED, this);
    operations->removeEventListener(OneTimeOperations::DIALOG_CLOSED, this);
    operations->removeEventListener(OneTimeOperations::CHECK_LOGIN, this);
    // Done before releaseFrame(), while the button can still be reached.
    loginBut->removeEventListener(PLButton::CLICKED, this);
    releaseFrame();
}
