#include "views/Results.h"

#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/EditionSettings.h"
#include "model/FacebookShare.h"
#include "model/QuestionRows.h"
#include "model/ResultsMessages.h"
#include "model/SectionHistory.h"
#include "model/ServerText.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/Snapshot.h"
#include "platform/display/SvgArt.h"
#include "platform/display/TextField.h"
#include "platform/gestures/GestureRecognizer.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/services/Analytics.h"
#include "platform/services/Rating.h"
#include "platform/services/Sharing.h"
#include "skins/VectorArt.h"
#include "views/Chart.h"
#include "views/MCQBaseView.h"
#include "views/MCQs.h"
#include "views/MCQsHistoric.h"
#include "views/PellitonHomeView.h"
#include "views/QuizPictureButton.h"
#include "views/ScreenSupport.h"

#include <QPalette>
#include <QRandomGenerator>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr double artWidth = assets::ResultPage::VIEW_WIDTH;
constexpr double artHeight = assets::ResultPage::VIEW_HEIGHT;
constexpr int longestDisplayName = 55;

platform::TextField *makeText(QWidget *parent, const QString &name)
{
    auto *field = new platform::TextField(parent);
    field->setObjectName(name);
    field->setWordWrap(true);
    field->setMultiline(true);
    // Texts lie over art and may overlap controls, so mouse input passes through them to what is
    // beneath.
    field->setAttribute(Qt::WA_TransparentForMouseEvents);
    return field;
}

// The width decides where lines wrap, so the layout calls this before it reads a field's height.
void styleText(platform::TextField *field, const QString &font, double size, const QColor &colour,
               double width)
{
    platform::TextFieldFormat format;
    format.font = font;
    format.size = size;
    format.color = colour;
    format.align = Qt::AlignHCenter;
    field->setFormat(format);
    field->setFieldWidth(width);
}

} // namespace

Results::Results(QWidget *parent) : platform::View(parent)
{
    setObjectName(QStringLiteral("Results"));
    views::fillBackground(this, QColor(0x2f, 0x5d, 0x8a));
}

Results::~Results() = default;

QObject *Results::createReturnObject()
{
    // The controller goes back to the view that is uncovered, which can tell from a non-null
    // object that it was reached by a pop.
    return _fatController;
}

QString Results::identity() const
{
    return views::identityOf(this);
}

QString Results::historyKey(const QString &sectionTitle)
{
    // The board and tier choices are part of the key, so the same section taken under another
    // choice is looked up under another key.
    return sectionTitle + Constants::BOARD_CHOICE + Constants::TIER1_CHOICE + Constants::TIER2_CHOICE +
           QStringLiteral("_percentages");
}

QString Results::cutDisplayName(const QString &displayName)
{
    // A name of 55 characters passes unchanged; one of 56 keeps its first 54, followed by three
    // dots.
    if (displayName.size() > longestDisplayName)
        return displayName.left(longestDisplayName - 1) + QStringLiteral("...");
    return displayName;
}

// Reads the controller without checking it, so callers make sure first that there is one.
void Results::track(const QString &category, const QString &action)
{
    if (MCQBaseView::trackerActive())
        platform::Analytics::tracker()->trackEvent(category, action, _fatController->sectionTitle(),
                                                   _fatController->score());
}

void Results::creationComplete()
{
    _fatController = qobject_cast<PellitonFatController *>(data());
    if (_fatController)
        setUp();
}

void Results::setUp()
{
    const QSize stage = platform::Stage::instance()->size();
    sa = (stage.width() + stage.height()) / 800.0;
    _values.theStage = {double(stage.width()), double(stage.height())};
    _values.scaleFactorAverage = sa;
    connect(platform::Stage::instance(), &platform::Stage::resized, this, &Results::handleResize);
    auto *gestures = new platform::GestureRecognizer(this);
    connect(gestures, &platform::GestureRecognizer::swipe, this,
            [this](platform::GestureRecognizer::Direction, int offsetX) { handleSwipe(offsetX); });

    MCQBaseView::hideTabBarOf(this);
    if (navigator())
        connect(navigator(), &platform::ViewNavigator::transitionEnd, this, [this] {
            if (_fatController && _fatController->theCurrentView() != identity())
                clearUp();
        });

    if (MCQBaseView::trackerActive()) {
        auto *tracker = platform::Analytics::tracker();
        tracker->setCustomDimension(QStringLiteral("&cd2"), _fatController->sectionTitle());
        tracker->setCustomDimension(QStringLiteral("&cd3"), QString::number(_fatController->score()));
        tracker->trackView(_fatController->doingAssignment() ? QStringLiteral("assignment results")
                                                             : QStringLiteral("results"));
    }

    _displayName = ServerText::name(PellitonHomeView::displayNameOf(_fatController->sectionTitle()));
    _fatController->setSectionDisplayName(_displayName);
    _facebook = new FacebookShare(FacebookShare::resultsPost(), this);
    _fatController->setTheCurrentView(identity());

    _page = new assets::ResultPage(this);
    _plane = new assets::ResultPagePlane(this);
    _reflect = new assets::ResultPageReflect(this);
    _banner = new assets::banner(this);
    for (QWidget *art : {static_cast<QWidget *>(_page), static_cast<QWidget *>(_plane),
                         static_cast<QWidget *>(_reflect), static_cast<QWidget *>(_banner)})
        art->setAttribute(Qt::WA_TransparentForMouseEvents);

    _messages = ResultsMessages::GetResultsMessages(_fatController->resultsPercentage());
    _message1 = makeText(this, QStringLiteral("message1"));
    _message2 = makeText(this, QStringLiteral("message2"));

    platform::Analytics::backEnd()->sendEvent(
        QStringLiteral("TopicCompleted"), {{QStringLiteral("GameIdentifier"), Constants::APP_NAME},
                                           {QStringLiteral("TopicName"), _displayName},
                                           {QStringLiteral("Score"), _fatController->resultsPercentage()}});

    _editionLine = makeText(this, QStringLiteral("editionLine"));
    _scoreLabel = makeText(this, QStringLiteral("scoreLabel"));
    _percentage = makeText(this, QStringLiteral("percentage"));

    saveAttempt();

    QToolButton *home =
        MCQBaseView::makeBarButton(QStringLiteral("homeButton"), tr("Home"), QStringLiteral("menu"), this);
    connect(home, &QToolButton::clicked, this, &Results::homeClicked);
    setNavigationContent({home});
    if (_fatController->questionNumber() != _fatController->questionData().size()) {
        _chartButton = MCQBaseView::makeBarButton(QStringLiteral("chartButton"), tr("Progress chart"),
                                                  QStringLiteral("graph_icon"), this);
        connect(_chartButton, &QToolButton::clicked, this, &Results::chartClicked);
        setActionContent({_chartButton});
    }

    _retryButton =
        new QuizPictureButton(QStringLiteral("RetryUp"), QStringLiteral("RetryDown"), tr("Retry"), this);
    _retryButton->setObjectName(QStringLiteral("retryButton"));
    _retryButton->show();
    connect(_retryButton, &QAbstractButton::clicked, this, &Results::retryClicked);

    _facebookButton =
        new QuizPictureButton(QStringLiteral("Facebook_post_icon_up"),
                              QStringLiteral("Facebook_post_icon_down"), tr("Share on Facebook"), this);
    _facebookButton->setObjectName(QStringLiteral("facebookButton"));
    connect(_facebookButton, &QAbstractButton::clicked, this, &Results::facebookClicked);
    _twitterButton =
        new QuizPictureButton(QStringLiteral("twitter_post_icon_up"),
                              QStringLiteral("twitter_post_icon_down"), tr("Tweet your result"), this);
    _twitterButton->setObjectName(QStringLiteral("twitterButton"));
    connect(_twitterButton, &QAbstractButton::clicked, this, &Results::twitterClicked);
    _facebookButton->setVisible(!Constants::HIGH_SCHOOL);
    _twitterButton->setVisible(!Constants::HIGH_SCHOOL);

    // The step outlives the screen: a result left within the delay still counts at its mark,
    // with the flag as it stands then; only the picture needs the screen.
    QTimer::singleShot(SNAPSHOT_DELAY_MS, _fatController,
                       [controller = _fatController, screen = QPointer<Results>(this)] {
                           if (screen && !screen->_cleanedUp)
                               screen->grabImage();
                           countSignificantEvent(controller);
                       });

    handleResize();
    if (_fatController->doingAssignment())
        _retryButton->hide();
}

void Results::saveAttempt()
{
    const bool fromChart = navigator() && navigator()->poppedViewReturnedObject();
    const bool throughReview =
        _fatController->historicQuestionNumber() == MCQBaseView::quizLength(_fatController);
    if (fromChart || throughReview)
        return;
    if (_fatController->saveResultToGraph()) {
        DataPersistence *storage = _fatController->dataPersistence();
        const QString key = historyKey(_fatController->sectionTitle());
        QVariantList attempts = attemptsOf(storage->readData(key));
        attempts.append(QVariantMap{{QStringLiteral("Attempt"), int(attempts.size()) + 1},
                                    {QStringLiteral("Score"), _fatController->resultsPercentage()}});
        storage->saveData({QVariant(attempts)}, key);
    }
    _fatController->setSaveResultToGraph(true);
}

void Results::grabImage()
{
    // The label marks the picture only: it is made, drawn and removed before the screen paints.
    auto *label = new platform::TextField(this);
    label->setObjectName(QStringLiteral("snapshotLabel"));
    label->setMultiline(true);
    label->setWordWrap(true);
    platform::TextFieldFormat format;
    format.font = QStringLiteral("myFontFamily");
    format.size = 11;
    format.color = QColor(0, 0, 0, 128);
    label->setFormat(format);
    label->setFieldWidth(width());
    label->setText(Constants::APP_NAME + QStringLiteral(" - ") + cutDisplayName(_displayName));
    label->setPosition(0, 0);
    label->show();
    _snapshot = platform::snapshot(this, 0.5);
    delete label;
}

void Results::countSignificantEvent(const PellitonFatController *controller)
{
    if (controller->resultsPercentage() > 50 && controller->significantEventAble())
        platform::Rating::instance()->userDidSignificantEvent();
}

// --- layout ---

void Results::handleResize()
{
    if (_cleanedUp)
        return;
    // The layout runs only when followStage() reports that it is needed; the call also receives
    // the scale and orientation kept here.
    if (views::followStage(&_values, sa, theOrientation))
        onOrientationChange();
}

void Results::onOrientationChange()
{
    const double H = _values.theStage.fullScreenHeight;
    const double sx = _values.scaleFactorX;
    const double sy = _values.scaleFactorY;
    const bool landscape = Constants::ORIENTATION == Constants::LANDSCAPE;

    // The board art keeps its aspect at the given width.
    const double ratio = _values.resultsFXGWidth() / artWidth;
    const double shownHeight = artHeight * ratio;
    const double artY = _values.resultsFXGY(shownHeight);
    for (platform::SvgArt *art : {_page, _plane, _reflect}) {
        art->setScale(ratio);
        art->setY(artY);
    }
    _page->setX(_values.resultsFXGX());
    _plane->setX(_values.resultsFXGX());
    _reflect->setX(0);
    _banner->setScale(ratio);
    _reflect->setVisible(_values.resultsReflectVisible());
    _banner->setVisible(_values.resultsReflectVisible());
    _banner->setPosition(_values.butsVGroupX(), 16 * sy);

    // Message group, the edition line heading it in landscape.
    const double groupWidth = _values.topMiddleVGroupWidth();
    const QString edition = Constants::APP_NAME + QStringLiteral(" - ") + cutDisplayName(_displayName);
    _editionLine->setText(edition);
    if (landscape)
        styleText(_editionLine, QStringLiteral("myFontFamily"), 16 * sa, Qt::black, 160 * sx);
    else
        styleText(_editionLine, QStringLiteral("chalkDuster"), 11 * sa, Qt::white, 200 * sx);
    const double groupX = _values.butsVGroupX();
    // In landscape the group starts 10 sx into the left half; its lines keep the same margin on
    // the right so that they stay on the pale panel and off the board.
    const double lineWidth = landscape ? groupWidth - 2 * groupX : groupWidth;
    styleText(_message1, QStringLiteral("myFontFamily"), 32 * sa, Qt::black, lineWidth);
    styleText(_message2, QStringLiteral("myFontFamily"), 26 * sa, Qt::black, lineWidth);
    _message1->setText(_messages.value(0));
    _message2->setText(_messages.value(1));
    double y = _values.topVGroup(artY);
    // In landscape the edition line heads the messages, so they move down by its height, which is
    // known only after its text and font are set.
    if (landscape) {
        _editionLine->setPosition(groupX + lineWidth / 2 - _editionLine->fieldWidth() / 2, y);
        y += _editionLine->fieldHeight();
    }
    _message1->setPosition(groupX, y);
    // The second message follows the measured height of the first, which may have wrapped onto
    // several lines.
    _message2->setPosition(groupX, y + _message1->fieldHeight());

    // Score group on the board.
    const double scoreWidth = _values.resultsFXGWidth();
    styleText(_scoreLabel, QStringLiteral("chalkDuster"), 13 * sa, Qt::white, scoreWidth);
    styleText(_percentage, QStringLiteral("chalkDuster"), 50 * sa, Qt::white, scoreWidth);
    _scoreLabel->setText(QStringLiteral("Your score is:"));
    _percentage->setText(QString::number(_fatController->resultsPercentage()) + QStringLiteral("%"));
    // In landscape the edition line already stands above the messages, so it takes no height from
    // the score group.
    const double h1 = landscape ? 0 : _editionLine->fieldHeight();
    const double h2 = _scoreLabel->fieldHeight();
    const double h3 = _percentage->fieldHeight();
    double scoreY = _values.mainVGroupY(h1, h2, h3);
    const double scoreX = _values.mainVGroup();
    if (!landscape) {
        _editionLine->setPosition(scoreX + scoreWidth / 2 - _editionLine->fieldWidth() / 2, scoreY);
        scoreY += h1;
    }
    _scoreLabel->setPosition(scoreX, scoreY);
    _percentage->setPosition(scoreX, scoreY + h2);

    // The retry button along the bottom of the board.
    const double retryWidth = landscape ? 90 * sx : 140 * sx;
    // The height follows from the art's own proportions, so the picture is not distorted when the
    // button stretches it.
    const double retryHeight = retryWidth * assets::RetryUp::VIEW_HEIGHT / assets::RetryUp::VIEW_WIDTH;
    // Before the view has been given a size its height is 0, and the stage's height stands in for
    // it.
    const double viewHeight = height() > 0 ? height() : H;
    // The higher of two places wins: 10 sy above the view's bottom, or flush with the board's
    // foot. With a view 400 high, a button of 40, sy at 1 and the board ending at 380, the choice
    // is between 350 and 340, so 340.
    const double retryY = std::min(viewHeight - retryHeight - 10 * sy, artY + shownHeight - retryHeight);
    const double retryX = scoreX + scoreWidth / 2 - retryWidth / 2;
    _retryButton->setGeometry(int(retryX), int(retryY), int(retryWidth), int(retryHeight));
    _retryButton->raise();

    // The social buttons stand in the board's free corners: in portrait either side of the retry
    // button, level with its foot; in landscape, where the message fills the left half, at the top.
    const double social = _values.faceBookTwitterWidthHeight();
    const double W = _values.theStage.fullScreenWidth;
    // In portrait the subtraction lines up the lower edges: a retry button from 340 to 380 and
    // icons 30 high put the icons at 350.
    const double socialY = landscape ? 10 * sy : retryY + retryHeight - social;
    const double facebookX = landscape ? W / 2 + 10 * sx : 10 * sx;
    const double twitterX = W - 10 * sx - social;
    _facebookButton->setGeometry(int(facebookX), int(socialY), int(social), int(social));
    _twitterButton->setGeometry(int(twitterX), int(socialY), int(social), int(social));
    _facebookButton->raise();
    _twitterButton->raise();
}

// --- controls ---

void Results::retryClicked()
{
    if (_navigated || !_fatController)
        return;
    track(QStringLiteral("retryButtonPressed"), QStringLiteral("launch"));
    // While the dialog is already open the connection exists, and a second press must not add
    // another, or one answer would be handled twice.
    if (!_retryOpen) {
        connect(platform::Dialogs::instance(), &platform::Dialogs::closed, this, &Results::retryChosen,
                Qt::UniqueConnection);
    }
    _retryOpen = true;
    // The position of Cancel depends on the platform, and retryChosen() undoes that shift; the two
    // must be changed together.
    const QStringList buttons = Constants::platform() == Constants::PLATFORM_APPLE
                                    ? QStringList{QStringLiteral("Cancel"), QStringLiteral("Same questions"),
                                                  QStringLiteral("New questions")}
                                    : QStringList{QStringLiteral("Same questions"),
                                                  QStringLiteral("New questions"), QStringLiteral("Cancel")};
    platform::Dialogs::instance()->showMultipleChoice(RETRY_DIALOG, RETRY_TITLE, QString(), buttons);
}

void Results::retryChosen(int id, const QString &index)
{
    // Only this screen's own retry dialog, and only its first closing, leads anywhere.
    if (id != RETRY_DIALOG || !_retryOpen || _navigated || _cleanedUp)
        return;
    // Closed and disconnected before the answer is acted on, so that a further closing signal
    // cannot start a second quiz.
    _retryOpen = false;
    disconnect(platform::Dialogs::instance(), &platform::Dialogs::closed, this, &Results::retryChosen);
    const bool apple = Constants::platform() == Constants::PLATFORM_APPLE;
    // On Apple's platform Cancel comes first, so answers 0, 1, 2 become -1, 0, 1; elsewhere they
    // stay 0, 1, 2. Either way 0 means the same questions and 1 means new ones.
    const int choice = index.toInt() - (apple ? 1 : 0);
    // An empty answer is caught here because toInt() turns it into 0, which elsewhere would mean
    // the same questions. Apple's Cancel, now -1, ends here as well.
    if (index.isEmpty() || choice < 0 || choice > 2)
        return;
    if (choice == 0) {
        track(QStringLiteral("retryButtonPressed"), QStringLiteral("sameQuestions"));
        goSameMCQs();
    } else if (choice == 1) {
        track(QStringLiteral("retryButtonPressed"), QStringLiteral("newQuestions"));
        goNewMCQs();
    } else if (!apple) {
        track(QStringLiteral("retryButtonPressed"), QStringLiteral("cancel"));
        platform::Dialogs::instance()->dismiss(RETRY_DIALOG);
    }
}

void Results::goSameMCQs()
{
    _navigated = true;
    _fatController->setQuestionNumber(0);
    _fatController->setScore(0);
    navigator()->pushView<MCQs>(_fatController);
    // A repeat of the same questions is not added to the chart: the next results screen finds the
    // flag off, skips the save and turns it on again.
    _fatController->setSaveResultToGraph(false);
}

void Results::goNewMCQs()
{
    QVariantList questions = cachedQuestionRows(_fatController->dataPersistence()->readData(
        PellitonHomeView::CATEGORY_FILENAME_PREFIX + _fatController->sectionTitle() +
        Constants::BOARD_CHOICE + Constants::TIER1_CHOICE + Constants::TIER2_CHOICE));
    // Without a cached list the quiz's own list is shuffled again rather than left empty.
    if (questions.isEmpty())
        questions = _fatController->questionData();
    if (!Constants::TEST_ALL_QUESTIONS_IN_ORDER) {
        for (qsizetype n = questions.size(); n >= 1; --n) {
            const qsizetype j = qsizetype(QRandomGenerator::global()->generateDouble() * double(n));
            questions.swapItemsAt(n - 1, j);
        }
    }
    _navigated = true;
    _fatController->setQuestionData(questions);
    _fatController->setQuestionNumber(0);
    _fatController->setScore(0);
    navigator()->pushView<MCQs>(_fatController);
}

void Results::homeClicked()
{
    if (_navigated || !_fatController)
        return;
    track(QStringLiteral("resultsUIButtonPressed"), QStringLiteral("home"));
    // Set before the navigator moves, so that a second tap during the transition is ignored.
    _navigated = true;
    navigator()->popToFirstView();
}

void Results::chartClicked()
{
    if (_navigated || !_fatController)
        return;
    // Switched off before leaving, so that a snapshot taken after the return does not report the
    // same good score to the rating prompt again.
    _fatController->setSignificantEventAble(false);
    if (MCQBaseView::trackerActive()) {
        platform::Analytics::tracker()->trackEvent(QStringLiteral("graphButtonPressed"),
                                                   QStringLiteral("fromResults"), QString(), 0);
        track(QStringLiteral("resultsUIButtonPressed"), QStringLiteral("results"));
    }
    _navigated = true;
    navigator()->pushView<Chart>(_fatController);
}

QString Results::tweetText()
{
    return Constants::APP_NAME + QLatin1Char(' ') +
           EditionSettings::string(QStringLiteral("twitterAccount")) + QStringLiteral(" #gcse");
}

void Results::facebookClicked()
{
    if (_navigated || _cleanedUp || !_fatController)
        return;
    platform::Analytics::backEnd()->sendEvent(QStringLiteral("FacebookResultsPressed"),
                                              {{QStringLiteral("GameIdentifier"), Constants::APP_NAME}});
    track(QStringLiteral("socialButtonPressed"), QStringLiteral("facebook"));
    // Sharing keeps this screen in front, so _navigated is not set and the other buttons go on
    // working.
    _facebook->loginFacebook();
}

void Results::twitterClicked()
{
    if (_navigated || _cleanedUp || !_fatController)
        return;
    platform::SocialSharing *sharing = platform::SocialSharing::instance();
    // Asked once, so that the reported value and the way of sharing chosen below agree.
    const bool sheet = sharing->isTweetSheetAvailable();
    platform::Analytics::backEnd()->sendEvent(QStringLiteral("TweetResultsPressed"),
                                              {{QStringLiteral("GameIdentifier"), Constants::APP_NAME},
                                               {QStringLiteral("TweetSheetAvailable"), sheet}});
    track(QStringLiteral("socialButtonPressed"), QStringLiteral("twitter"));
    // Before the snapshot exists the sheet carries the text alone.
    if (sheet)
        sharing->tweet(tweetText(), _snapshot);
    else
        sharing->tweetTextOnly(tweetText());
}

void Results::viewActivate()
{
    // The bar's buttons were made while the view was being created, before the bar showed them.
    if (navigator())
        navigator()->refreshActionBar();
}

bool Results::backKeyPressed()
{
    // The key leads to the review instead of simply closing the screen. True is returned even when
    // a move has already begun and goToReview() does nothing.
    goToReview();
    return true;
}

void Results::handleSwipe(int offsetX)
{
    // Only an offset of 1 opens the review; other swipes are ignored.
    if (offsetX == 1)
        goToReview();
}

void Results::goToReview()
{
    if (_navigated || !_fatController)
        return;
    _navigated = true;
    // Set before the push, so that the review screen finds it in the controller; saveAttempt()
    // later recognises a return from the review by the same value.
    _fatController->setHistoricQuestionNumber(MCQBaseView::quizLength(_fatController));
    _fatController->setSignificantEventAble(false);
    navigator()->pushView<MCQsHistoric>(_fatController, platform::Transition::SlideRight);
}

// --- what it shows ---

QStringList Results::messageLines() const
{
    return {_message1 ? _message1->text() : QString(), _message2 ? _message2->text() : QString()};
}

QString Results::editionLine() const
{
    return _editionLine ? _editionLine->text() : QString();
}

QString Results::percentageText() const
{
    return _percentage ? _percentage->text() : QString();
}

bool Results::retryVisible() const
{
    // isHidden() asks whether the button itself was hidden, so the answer holds even while the
    // whole screen is not showing. Before setUp() there is no button and the result is false.
    return _retryButton && !_retryButton->isHidden();
}

bool Results::socialButtonsShown() const
{
    return _facebookButton && !_facebookButton->isHidden() && _twitterButton && !_twitterButton->isHidden();
}

void Results::clearUp()
{
    if (_cleanedUp)
        return;
    // Set first, so that anything triggered by the steps below already finds the screen closed.
    _cleanedUp = true;
    if (_facebook)
        _facebook->stop();
    views::stopFollowing(this);
    // Drops a retry dialog's pending answer along with any other link to the shared dialogs, which
    // outlive this screen.
    disconnect(platform::Dialogs::instance(), nullptr, this, nullptr);
}
