/*
 * Runs an account form that switches between a logged-out and a logged-in state, with the stored
 * member profile as the authority on which one applies. A click sends the two fields to the HTTP
 * service; its profile event leads to loginHandler(), which reads the profile back from storage
 * instead of taking it from the event. The same function runs on every resize, told apart by its
 * argument, so that only a login just made moves on to a new home screen. _connectedSwitch carries
 * the state between the methods and must be set before resetLoginButton(), which fills and locks
 * the fields by it.
 */
#include "views/Login.h"

#include "components/ConnectionSpinner.h"
#include "components/NotepadStretch.h"
#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/HTTPService.h"
#include "model/ServerText.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/display/TextField.h"
#include "platform/navigator/ViewNavigator.h"
#include "views/DashboardLogin.h"
#include "views/PellitonHomeView.h"
#include "views/Register.h"

#include <QLineEdit>

namespace {

const QString BLUE = QStringLiteral("#0000FF");
const QString RED = QStringLiteral("#FF0000");
const QString SIGN_UP_LEAD = QStringLiteral("If you don't yet have a FREE Pelliton account then... ");
const QString SIGN_UP = QStringLiteral("Sign Up Here!");

using Run = AccountFormView::Run;

// The text common to the Start and LoggedOut states. It is returned by value, so infoHtml() can
// append to its own copy for Start.
QList<Run> loggedOutRuns()
{
    return {
        {QStringLiteral("Login to your Pelliton account"), QStringLiteral("#000000"), true},
        {QStringLiteral("\n\n")},
        {QStringLiteral("Type your username and password into the following boxes and then press connect.")},
        {QStringLiteral("\n\n")},
        {SIGN_UP_LEAD},
        {SIGN_UP, BLUE, false, true}};
}

} // namespace

Login::Login(QWidget *parent) : AccountFormView(parent)
{
    setObjectName(QStringLiteral("Login"));
}

Login::~Login() = default;

// Static and free of widget state, so a text can be made without a screen. None leaves the list of
// runs empty, and firstName is read for Welcome alone.
QString Login::infoHtml(Info info, double size, const QString &firstName)
{
    QList<Run> runs;
    switch (info) {
    case Info::None:
        break;
    case Info::Start:
        runs = loggedOutRuns();
        runs << Run{QStringLiteral(" "), BLUE}
             << Run{QStringLiteral("This will give you access to our GCSE forums and special offers")};
        break;
    case Info::LoggedOut:
        runs = loggedOutRuns();
        break;
    case Info::Refused:
        runs = {{QStringLiteral(
                     "There was a problem with your login, please check your credentials and try again"),
                 RED, true},
                {QStringLiteral("\n\n\n\n")},
                {SIGN_UP_LEAD},
                {SIGN_UP, BLUE, false, true}};
        break;
    case Info::Welcome:
        runs = {{QStringLiteral("Welcome ") + firstName +
                     QStringLiteral(", you are logged in to your Pelliton account"),
                 QStringLiteral("#000000"), true}};
        break;
    }
    return htmlOf(runs, size);
}

void Login::creationComplete()
{
    // The cast gives null when the view's data is not a controller. Then nothing is built and the
    // widget pointers stay null.
    _fatController = qobject_cast<PellitonFatController *>(data());
    if (_fatController)
        setUp();
}

// Builds the widgets first and starts the resizing last, because the resize path lays out and
// writes to nearly all of them.
void Login::setUp()
{
    setUpFrame(QStringLiteral("user login"));
    _httpService = _fatController->httpService();

    _infoText = makeInfoText(QStringLiteral("_questionLabel"), this);
    _group = new QWidget(this);
    _group->setObjectName(QStringLiteral("componentsGroup"));
    _userNameTf = makeField(QStringLiteral("_userNameTf"), ENTER_NAME_TEXT, false, _group);
    // Despite its name this field holds the password: loginClicked() passes its text as the second
    // argument of authenticateUser().
    _classCodeTf = makeField(QStringLiteral("_classCodeTf"), ENTER_CLASS_TEXT, true, _group);
    chainFields(_userNameTf, _classCodeTf);
    _connected = new ConnectionSpinner(_group);
    makeButton(CONNECT_LABEL);
    _group->show();

    loginBut->addEventListener(PLButton::CLICKED, this, [this](const platform::Event &) { loginClicked(); });

    startResizing();
}

void Login::handleResize()
{
    // Every resize is also a set-up reading of the profile.
    resizeStep();
    loginHandler(true);
}

void Login::onOrientationChange()
{
    // In landscape the notepad takes the left part and the fields are centred in what remains.
    // With a stage 1024 wide, the page's right edge at 500 and fields 300 wide, groupX is 500 +
    // (1024 - 500 - 300) / 2 = 612, which leaves 112 on both sides. In portrait the fields are
    // centred on the whole stage. The notepad has to be placed before its right edge is read.
    const bool landscape = Constants::ORIENTATION == Constants::LANDSCAPE;
    const double W = _values.theStage.fullScreenWidth;
    placeNotepad(landscape ? W / 2 + 20 * sx : W);
    const double padRight = _notepad->x() + _notepad->pageRight();

    placeInfoText();

    const int width = std::max(0, _values.textFieldWidth());
    const int height = fieldHeight();
    const int gap = HomeScreenOrientationValues::toWhole(_values.textFieldGap());
    for (QLineEdit *field : {_userNameTf, _classCodeTf})
        field->setFont(fieldFont());
    _userNameTf->setGeometry(0, 0, width, height);
    _classCodeTf->setGeometry(0, height + gap, width, height);
    // The spinner goes below both fields: with a height of 40, a gap of 10 and sy of 1, the second
    // field starts at 50, ends at 90, and the spinner starts at 100.
    const double graphicY = 2 * height + gap + 10 * sy;
    placeConnected(width / 2.0, graphicY);
    const int groupHeight = HomeScreenOrientationValues::toWhole(graphicY + _connected->shownHeight());
    const double groupX = landscape ? padRight + (W - padRight - width) / 2 : (W - width) / 2;
    const int groupY = _values.componentsGroupY(0);
    _group->setGeometry(HomeScreenOrientationValues::toWhole(groupX), groupY, width, groupHeight);

    const int butWidth = std::max(0, _values.butWidth());
    // Landscape puts the button under the fields, centred on them; portrait puts it at the
    // notepad's bottom, centred on the stage.
    if (landscape)
        placeButton(butWidth, groupX + (width - butWidth) / 2.0, groupY + groupHeight + 10 * sy);
    else
        placeButton(butWidth, (W - butWidth) / 2, _values.notePadBottom());
}

void Login::loginHandler(bool fromSetup)
{
    // The listener serves one login attempt; a set-up reading has none of its own to remove.
    if (!fromSetup)
        _httpService->removeEventListener(HTTPService::MEMBER_PROFILE, this);
    const QVariantList stored =
        _fatController->dataPersistence()->readData(PellitonHomeView::MEMBER_PROFILE_FILENAME);
    // The type must match exactly. An empty store or a first entry of another type gives a default
    // profile, which then goes through the registered() test like a stored one.
    newProfile = !stored.isEmpty() && stored.first().metaType() == QMetaType::fromType<UserProfile>()
                     ? stored.first().value<UserProfile>()
                     : UserProfile();
    if (!newProfile.registered()) {
        _connectedSwitch = false;
        showInfo(fromSetup ? Info::Start : Info::Refused);
        if (!fromSetup)
            resetLoginButton();
        return;
    }
    showInfo(Info::Welcome);
    _connectedSwitch = true;
    // A resize with a stored member only shows the welcome text. Leaving here as well would push a
    // new home screen each time the window changed size.
    if (!fromSetup)
        exit();
}

void Login::showInfo(Info info)
{
    _shownInfo = info;
    _infoText->setHtmlText(
        infoHtml(info, _values.infoTextFontSize(), ServerText::name(newProfile.firstName())));
}

// Brings fields and button in line with _connectedSwitch. When logged in, the password field gets
// a fixed text, so the typed password can no longer be read from it afterwards.
void Login::resetLoginButton()
{
    if (!_connectedSwitch) {
        _classCodeTf->setPlaceholderText(ENTER_CLASS_TEXT);
        _userNameTf->setPlaceholderText(ENTER_NAME_TEXT);
        _userNameTf->setText(_fatController->userName());
        _classCodeTf->clear();
        loginBut->setText(CONNECT_LABEL);
    } else {
        _userNameTf->setText(newProfile.username());
        _classCodeTf->setText(SHOWN_PASSWORD);
        loginBut->setText(LOG_OUT_LABEL);
    }
    _userNameTf->setEnabled(!_connectedSwitch);
    _classCodeTf->setEnabled(!_connectedSwitch);
    loginBut->positionBasedOnOrientation();
}

void Login::loginClicked()
{
    // This test also comes before a log-out. It passes there because resetLoginButton() has filled
    // both fields, the password one with SHOWN_PASSWORD.
    if (_userNameTf->text().isEmpty() || _classCodeTf->text().isEmpty())
        return;
    if (_connectedSwitch) {
        logOut();
        return;
    }
    loginBut->setText(CONNECTING_LABEL);
    loginBut->positionBasedOnOrientation();
    _connected->spin();
    // Removing before adding keeps one listener per event, so repeated clicks don't make one reply
    // run the handler several times.
    _httpService->removeEventListener(HTTPService::MEMBER_PROFILE, this);
    _httpService->addEventListener(HTTPService::MEMBER_PROFILE, this,
                                   [this](const platform::Event &) { loginHandler(false); });
    _httpService->removeEventListener(HTTPService::SHOW_CONNECTION_ERROR, this);
    _httpService->addEventListener(HTTPService::SHOW_CONNECTION_ERROR, this,
                                   [this](const platform::Event &) { showConnectionError(); });
    _httpService->authenticateUser(_userNameTf->text(), _classCodeTf->text());
}

void Login::exit()
{
    loginBut->setText(CONNECTED_LABEL);
    loginBut->positionBasedOnOrientation();
    // Must run while the fields still hold what the member typed: after resetLoginButton() the
    // stored password would be the fixed SHOWN_PASSWORD text.
    platform::credentials::CredentialStore::instance()->store({_userNameTf->text(), _classCodeTf->text()});
    pushNewHome();
}

void Login::logOut()
{
    _httpService->forgetLoginsInFlight();
    DataPersistence *storage = _fatController->dataPersistence();
    // An empty list is how a logged-out member is stored: the next loginHandler() reads it as a
    // default profile. The class-dashboard data kept by the controller and in storage is emptied
    // in the same step.
    storage->saveData({}, PellitonHomeView::MEMBER_PROFILE_FILENAME);
    platform::credentials::CredentialStore::instance()->clear();
    _fatController->setZzishActivity(QString());
    _fatController->setZzishUser(QString());
    _fatController->setZzishClassCode(QStringLiteral("notSet"));
    storage->saveData({}, DashboardLogin::ZZISH_CREDENTIALS);
    _connectedSwitch = false;
    showInfo(Info::LoggedOut);
    resetLoginButton();
}

void Login::showConnectionError()
{
    _httpService->removeEventListener(HTTPService::SHOW_CONNECTION_ERROR, this);
    showConnectionErrorDialog();
    resetLoginButton();
}

void Login::checkforlink()
{
    if (navigator())
        navigator()->pushView<Register>(_fatController);
}

bool Login::loggedInProfile() const
{
    return newProfile.registered();
}

void Login::back_clickHandler()
{
    // A logged-in member goes back to the screen below; otherwise a new home screen is opened.
    if (loggedInProfile())
        popScreen();
    else
        pushNewHome();
}

void Login::clearUp()
{
    // Comes before the test for the current view, so a screen that stays has its form brought up
    // to date, while one that has been left also drops its listeners and its frame.
    resetLoginButton();
    if (isCurrentView())
        return;
    _httpService->removeAllListeners(this);
    loginBut->removeEventListener(PLButton::CLICKED, this);
    releaseFrame();
}
