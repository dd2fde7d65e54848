#include "views/MCQs.h"

#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/EditionSettings.h"
#include "model/OneTimeOperations.h"
#include "model/ResultsMessages.h"
#include "model/RichFormatAlternative.h"
#include "model/RichFormatQuestion.h"
#include "model/RichFormatResponse.h"
#include "model/ServerText.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/Snapshot.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/services/ClassDashboard.h"
#include "platform/services/Sharing.h"
#include "skins/VectorArt.h"
#include "valueObjects/QuestionState.h"
#include "views/Assignments.h"
#include "views/MCQsHistoric.h"
#include "views/QuizFormula.h"
#include "views/Results.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolButton>

namespace {

// The record field that answer button k holds: the right answer on button 1, then the wrong ones.
QString answerField(int k)
{
    return k == 1 ? QStringLiteral("ANSWER") : QStringLiteral("WRONG_ANS_%1").arg(k - 1);
}

} // namespace

MCQs::MCQs(QWidget *parent) : MCQBaseView(parent)
{
    setObjectName(QStringLiteral("MCQs"));
}

MCQs::~MCQs() = default;

// Shuffles in place by walking down from the end and swapping each last open place with a random
// one at or below it. The caller's list is changed as well as returned.
QList<int> MCQs::randomisePositonings(QList<int> &list)
{
    for (qsizetype n = list.size(); n != 0;) {
        // generateDouble() is at least 0 and below 1, so j stays within 0 to n - 1. With n = 4 and
        // a draw of 0.6, j is 2, and after the decrement places 3 and 2 are swapped.
        const qsizetype j = qsizetype(QRandomGenerator::global()->generateDouble() * double(n));
        --n;
        list.swapItemsAt(n, j);
    }
    return list;
}

void MCQs::creationComplete()
{
    nextQuestion();
}

void MCQs::makeActionBar()
{
    QToolButton *home = makeBarButton(QStringLiteral("homeButton"), tr("Home"), QStringLiteral("menu"), this);
    connect(home, &QToolButton::clicked, this, &MCQs::homeBtn_clickHandler);
    // With no art the button gets its label, and the style's warning picture is then set as its
    // icon.
    QToolButton *report =
        makeBarButton(QStringLiteral("reportButton"), tr("Report a problem"), QString(), this);
    report->setIcon(standardBarIcon(QStyle::SP_MessageBoxWarning));
    connect(report, &QToolButton::clicked, this, &MCQs::contentAlert);
    setNavigationContent({home});
    setActionContent({report});
}

void MCQs::nextQuestion()
{
    // Without a controller the page stays unbuilt and _fatController null, which the tap, swipe,
    // back and home handlers test before they do anything.
    _fatController = qobject_cast<PellitonFatController *>(data());
    if (!_fatController)
        return;
    buildPage();
    makeActionBar();
    hideTabBar();
    // Kept apart from the controller's number, because that one goes up on the right answer while
    // this page must still know the number it was opened with.
    swipeHelperQuestionNumber = _fatController->questionNumber();
    _previousQuestion = swipeHelperQuestionNumber;
    _fatController->setTheCurrentView(identity());

    auto *operations = OneTimeOperations::sharedInstance();
    // The operations object is shared and several question pages can be listening at once, so each
    // listener acts only if its own view is the current one. clearUp() takes the listeners off
    // again.
    operations->addEventListener(OneTimeOperations::SEND_CONTENT_ALERT, this,
                                 [this](const platform::Event &) {
                                     if (isCurrentView())
                                         sendContentAlert();
                                 });
    operations->addEventListener(OneTimeOperations::COMPLETE_ASSIGNMENT_EARLY, this,
                                 [this](const platform::Event &) {
                                     if (isCurrentView())
                                         cancelAsignment();
                                 });

    if (_fatController->questionNumber() == 1)
        trackEvent(QStringLiteral("gamePlay"), QStringLiteral("startGame"), _fatController->sectionTitle(),
                   0);

    // Worked out once, before a right answer raises the controller's number, so it keeps pointing
    // at this page's question when goToTheNextScreen() compares it with the quiz length.
    _questionIndex = _fatController->questionNumber() + Constants::START_QUESTION_NUMBER;
    // Cut to their bounds here, so the page, the review and the report all show the same texts.
    _record = ServerText::questionRecord(_fatController->questionData().value(_questionIndex).toMap());
    questionTimer = new QTimer(this);
    questionTimer->setInterval(1000);
    // Counts whole seconds; reportAnswer() multiplies by 1000, so 12 ticks are sent as a duration
    // of 12000.
    connect(questionTimer, &QTimer::timeout, this, [this] { ++_ticks; });
    questionTimer->start();

    // One state object is reused from question to question. It holds the button places and wrong
    // taps that let this page be rebuilt after a visit to the review.
    QuestionStatePtr present = _fatController->presentState();
    if (!present) {
        present = std::make_shared<QuestionState>();
        _fatController->setPresentState(present);
    }
    // A question already begun keeps its stored button places, so the answers do not move. A
    // stored wrong tap means the point is already lost.
    if (_fatController->questionAlreadyStarted()) {
        _positionings = present->positionings();
        if (!present->selectedButtons().isEmpty())
            _scorable = false;
    }
    // A fresh question, or a stored list without exactly four places, gets a new shuffle, and the
    // old taps are dropped so that the replay below has nothing to repeat.
    if (!_fatController->questionAlreadyStarted() || _positionings.size() != 4) {
        QList<int> places{0, 1, 2, 3};
        _positionings = randomisePositonings(places);
        present->setSelectedButtons({});
        present->setPositionings(_positionings);
    }

    trackScreen(QStringLiteral("mcqs%1").arg(_fatController->questionNumber()));

    explanationText = _record.value(QStringLiteral("EXPLANATION")).toString();
    const QString question = _record.value(QStringLiteral("QUESTION")).toString();
    if (QuizFormula::isFormula(question)) {
        // A formula carries its label inside the markup, so the labelled text serves both as the
        // shown text and as what is drawn.
        const QString labelled = QuizFormula::labelled(QuizFormula::QUESTION_LABEL, question);
        showQuestion(labelled, labelled);
    } else {
        showQuestion(question, question);
    }

    const QString image = _record.value(QStringLiteral("IMAGE")).toString();
    if (!image.isEmpty()) {
        // Set as soon as the record names a picture, before it has loaded; showExplanation() and
        // the dashboard report go by this flag.
        _hasDiagram = true;
        loadImage(image);
    }

    // Lays the view out for the stage; the first layout makes the buttons.
    createButtons({_record.value(QStringLiteral("ANSWER")).toString(),
                   _record.value(QStringLiteral("WRONG_ANS_1")).toString(),
                   _record.value(QStringLiteral("WRONG_ANS_2")).toString(),
                   _record.value(QStringLiteral("WRONG_ANS_3")).toString()});
    for (int k = 1; k <= 4; ++k) {
        PLButton *button = answerButton(k);
        // The id is the button's number from 1 to 4, not its place on the screen. It is what gets
        // stored for a wrong tap, and the replay turns it back into a button.
        button->setId(QString::number(k));
        button->addEventListener(PLButton::FIRED, this, [this, button](const platform::Event &) {
            choice0Btn_mouseUpHandler(button);
        });
    }
    handleResize();

    // The wrong taps made before a trip to the review are made again.
    _replaying = true;
    // Replayed taps pass through the normal tap handler, so they count as attempts and restore the
    // first response, but _replaying keeps them from being stored again. An id outside 1 to 4
    // finds no button and is skipped.
    const QStringList replay = present->selectedButtons();
    for (const QString &id : replay) {
        if (PLButton *button = answerButton(id.toInt()))
            button->upState();
    }
    _replaying = false;
}

void MCQs::choice0Btn_mouseUpHandler(PLButton *button)
{
    // The reveal's own "FIRED" events are not taps.
    if (_revealing || !_fatController)
        return;
    if (_numberOfAttempts == 0) {
        _firstResponse = button->getText();
        _firstResponseButton = button->id().toInt();
    }
    if (button->correctAns()) {
        _fatController->setQuestionAlreadyStarted(false);
        _fatController->setQuestionNumber(_fatController->questionNumber() + 1);
        if (zzishRunning())
            reportAnswer(button);
        if (_scorable) {
            _fatController->setScore(_fatController->score() + 1);
            _correctFirstTime = true;
        }
        _revealing = true;
        for (int k = 2; k <= 4; ++k)
            answerButton(k)->upState();
        _revealing = false;
        showExplanation();
        _answered = true;
        setState();
        scheduleTip(FIRST_TIME_SWIPE, SWIPE_TIP);
    } else if (!answerButton(1)->alreadyClick) {
        _scorable = false;
        _fatController->setQuestionAlreadyStarted(true);
        QuestionStatePtr present = _fatController->presentState();
        QStringList selected = present->selectedButtons();
        if (!_replaying && !selected.contains(button->id())) {
            selected.append(button->id());
            present->setSelectedButtons(selected);
        }
    }
    ++_numberOfAttempts;
}

void MCQs::reportAnswer(PLButton *button)
{
    // The action carries the question, the alternatives and the first response as the class
    // dashboard shows them, then the answer's score, whether it was right at once and the time.
    platform::ClassDashboard *dashboard = platform::ClassDashboard::instance();
    const QString action = dashboard->createAction(_fatController->zzishActivity());
    // The dashboard gets the record as the server sent it, markup and length whole, not the
    // bounded texts the page shows.
    const QVariantMap received = _fatController->questionData().value(_questionIndex).toMap();
    const QString firstResponse = received.value(answerField(_firstResponseButton)).toString();
    RichFormatQuestion question(received, _hasDiagram);
    RichFormatAlternative alternatives(received, firstResponse);
    dashboard->setActionAttributes(
        action, {{QStringLiteral("richFormatQuestion"), question.buildRichFormatQuestion()}});
    dashboard->setActionAttributes(
        action, {{QStringLiteral("richFormatAlternative"), alternatives.buildRichFormatAlternative()}});
    RichFormatResponse response(received, received.value(answerField(button->id().toInt())).toString(),
                                alternatives._responseOption, firstResponse);
    dashboard->setActionAttributes(
        action, {{QStringLiteral("richFormatResponse"), response.buildRichFormatResponse()}});
    dashboard->setActionAttributes(action, {{QStringLiteral("question"), questionText},
                                            {QStringLiteral("firstResponse"), _firstResponse},
                                            {QStringLiteral("response"), button->getText()},
                                            {QStringLiteral("score"), (4 - _numberOfAttempts) * 50},
                                            {QStringLiteral("correct"), _numberOfAttempts == 0},
                                            {QStringLiteral("duration"), _ticks * 1000}});
    if (questionTimer) {
        questionTimer->stop();
        delete questionTimer;
        questionTimer = nullptr;
    }
    dashboard->saveAction(action);
}

void MCQs::showExplanation()
{
    const bool formulaExplanation = QuizFormula::isFormula(explanationText);
    if (formulaExplanation)
        explanationText = QuizFormula::labelled(QuizFormula::EXPLANATION_LABEL, explanationText);
    // With a diagram the explanation goes below it as an item of its own, without a gap. A formula
    // on either side also needs a separate item, this time after a gap, since a drawing cannot
    // join an HTML field.
    if (_hasDiagram) {
        addExplanationItem(false);
        return;
    }
    const bool formulaQuestion = QuizFormula::isFormula(questionText);
    if (formulaExplanation || formulaQuestion) {
        addExplanationItem(true);
        return;
    }
    // Plain question and explanation share one field.
    auto *combined = makeBodyField(QStringLiteral("<b>Question: </b>") + questionText +
                                   QStringLiteral("<br><br><br><b>Explanation: </b>") + explanationText);
    combined->setObjectName(QStringLiteral("questionText"));
    QWidget *old = questionItem();
    setQuestionItem(combined);
    replaceInPage(old, combined);
}

void MCQs::setState()
{
    auto state = std::make_shared<QuestionState>();
    state->setAnswers({_record.value(QStringLiteral("ANSWER")).toString(),
                       _record.value(QStringLiteral("WRONG_ANS_1")).toString(),
                       _record.value(QStringLiteral("WRONG_ANS_2")).toString(),
                       _record.value(QStringLiteral("WRONG_ANS_3")).toString()});
    state->setQuestion(questionText);
    state->setExplanation(explanationText);
    state->setImage(_record.value(QStringLiteral("IMAGE")).toString());
    state->setPositionings(_positionings);
    // This is a local copy, so it has to be handed back at the end. It is padded with nulls up to
    // slot n: with 2 entries and n = 4 it grows to 5, leaving slots 2 and 3 null, so readers must
    // expect gaps.
    QList<QuestionStatePtr> states = _fatController->historicStates();
    const int n = _fatController->questionNumber();
    while (states.size() <= n)
        states.append(nullptr);
    states[n] = state;
    _fatController->setHistoricStates(states);
}

void MCQs::diagramAdded()
{
    // A formula question is drawn again in its place before the diagram.
    if (auto *formula = qobject_cast<QuizFormula *>(questionItem())) {
        auto *again = makeFormula(formula->markup(), Qt::black, _values.mathMLQuestionWidth());
        again->setObjectName(formula->objectName());
        setQuestionItem(again);
        replaceInPage(formula, again);
    }
    scheduleTip(FIRST_TIME_ZOOMPANENTER, ZOOMPANENTER_TIP);
}

void MCQs::enteringFullScreen()
{
    scheduleTip(FIRST_TIME_ZOOMPANEXIT, ZOOMPANEXIT_TIP);
}

// Any stored text under the marker means the tip has been shown. The marker is written when the
// tip appears, not when it is scheduled, so a tip whose delay never ran out is still due.
void MCQs::scheduleTip(const QString &marker, const QString &message)
{
    if (!_fatController || !_fatController->dataPersistence()->readData(marker).isEmpty())
        return;
    // The tip outlives the view (it may show over the next screen), so it holds only the
    // controller's storage, which lives for the run.
    DataPersistence *storage = _fatController->dataPersistence();
    QTimer::singleShot(TIP_DELAY_MS, _fatController, [storage, marker, message] {
        // Two views may have scheduled the same tip; it is still shown once.
        if (!storage->readData(marker).isEmpty())
            return;
        platform::Dialogs::instance()->showAlert(0, TIP_TITLE, message, {QStringLiteral("Close")});
        storage->saveData({QStringLiteral("no longer the first time")}, marker);
    });
}

// --- navigation ---

void MCQs::handleSwipe(int offsetX)
{
    if (!hearsSwipes() || _navigated || !_fatController)
        return;
    // Going back works at any time from a page number above 0, but going on needs the right answer
    // to have been found.
    if (offsetX == 1 && swipeHelperQuestionNumber > 0)
        goToPreviousScreen();
    else if (offsetX == -1 && _answered)
        goToTheNextScreen();
}

// Does the same as a swipe to the right, and returns true even when there is nowhere to go.
bool MCQs::backKeyPressed()
{
    if (!_navigated && _fatController && swipeHelperQuestionNumber > 0)
        goToPreviousScreen();
    return true;
}

void MCQs::goToPreviousScreen()
{
    _navigated = true;
    _fatController->setHistoricQuestionNumber(swipeHelperQuestionNumber);
    navigator()->pushView<MCQsHistoric>(_fatController, platform::Transition::SlideRight);
}

void MCQs::goToTheNextScreen()
{
    // In sudden death a question not right at the first tap ends the quiz.
    if (_fatController->suddenDeath() && !_correctFirstTime) {
        loadResults();
        return;
    }
    _fatController->setQuestionAlreadyStarted(false);
    // The index counts from 0, so in a quiz of ten, index 9 leads to the results and index 8 to
    // another question.
    if (_questionIndex >= quizLength(_fatController) - 1)
        loadResults();
    else
        loadNextQuestion();
}

void MCQs::loadNextQuestion()
{
    _navigated = true;
    // The next page reads this same state object, so this question's wrong taps must not be left
    // in it.
    _fatController->presentState()->setSelectedButtons({});
    navigator()->pushView<MCQs>(_fatController);
}

void MCQs::loadResults()
{
    _navigated = true;
    if (zzishRunning())
        platform::ClassDashboard::instance()->stopActivity(_fatController->zzishActivity());
    // Stored before the push, since the results view is given the controller and not the figure
    // itself.
    _fatController->setResultsPercentage(
        ResultsMessages::percentageOf(_fatController->score(), _fatController->questionNumber()));
    trackEvent(QStringLiteral("gamePlay"), QStringLiteral("completeGame"), _fatController->sectionTitle(),
               _fatController->score());
    navigator()->pushView<Results>(_fatController);
}

bool MCQs::zzishRunning() const
{
    return Constants::ZZISH && _fatController && !_fatController->zzishActivity().isEmpty() &&
           _fatController->doingAssignment();
}

// While a dashboard activity is running this only asks, and the view stays until the quit event
// reaches cancelAsignment(). An assignment without such an activity leaves at once and skips the
// quit tracking here.
void MCQs::homeBtn_clickHandler()
{
    if (!_fatController || _navigated)
        return;
    if (zzishRunning()) {
        cancelWarning();
        return;
    }
    if (!_fatController->doingAssignment()) {
        trackEvent(QStringLiteral("gamePlayQuit"), QStringLiteral("gamePlayQuit"),
                   _fatController->sectionTitle(), _fatController->questionNumber());
        trackEvent(QStringLiteral("gamePlay"), QStringLiteral("quitGame"), _fatController->sectionTitle(),
                   _fatController->score());
    }
    _navigated = true;
    navigator()->popToFirstView();
}

void MCQs::cancelWarning()
{
    platform::Dialogs::instance()->showAlert(
        52, QStringLiteral("Are you sure you want to exit?"),
        QStringLiteral(
            "If you finish this attempt now you won't be able to complete it later, click Continue to "
            "carry on or Quit to leave the assignment partially completed."),
        {QStringLiteral("Continue"), QStringLiteral("Quit")});
}

// Runs on the COMPLETE_ASSIGNMENT_EARLY event. The activity is stopped before the page is left,
// and Assignments is opened without the controller as its data.
void MCQs::cancelAsignment()
{
    platform::ClassDashboard::instance()->stopActivity(_fatController->zzishActivity());
    trackEvent(QStringLiteral("gamePlayQuit"), QStringLiteral("assignment gamePlayQuit"),
               _fatController->sectionTitle(), _fatController->questionNumber());
    trackEvent(QStringLiteral("gamePlay"), QStringLiteral("assignment quitGame"),
               _fatController->sectionTitle(), _fatController->score());
    _navigated = true;
    if (navigator())
        navigator()->pushView<Assignments>();
}

// Only asks; the mail is put together in sendContentAlert() when the SEND_CONTENT_ALERT event
// arrives.
void MCQs::contentAlert()
{
    platform::Dialogs::instance()->showAlert(
        51, QStringLiteral("Report a Problem"),
        QStringLiteral(
            "If you think think there is an error with this question please click OK to notify us. Please "
            "add a sentence detailing what you think the error is and we will investigate. All our "
            "questions are thoroughly proof read but we are determined to make sure that no errors slip "
            "through the net!"),
        {QStringLiteral("Cancel"), QStringLiteral("OK")});
}

void MCQs::sendContentAlert()
{
    // The picture is the application's own: a new file in its cache folder each time, so that no
    // file of the user's is replaced and two reports never share one picture.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::tempPath();
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("screenshot-XXXXXX.png")));
    // The file has to outlast this function's QTemporaryFile object, because the mail refers to it
    // by path.
    file.setAutoRemove(false);
    const QImage quarter = platform::snapshot(this, 0.25);
    // Trims the quarter-size picture to a quarter of the view's width and height in whole pixels:
    // a view of 403 by 800 gives 100 by 200.
    const QImage shot = quarter.copy(0, 0, width() / 4, height() / 4);
    const bool saved = file.open() && shot.save(&file, "PNG");
    const QString path = file.fileName();
    file.close();
    // A file that could not be written in full is removed, and the mail then goes out without an
    // attachment.
    if (!saved)
        QFile::remove(path);

    platform::Mail mail;
    mail.to = EditionSettings::string(QStringLiteral("supportEmail"));
    mail.subject = QStringLiteral("Content Error");
    mail.body =
        QStringLiteral(
            "<p>I believe this question contains an error. Please can you investigate? <br /><br />Ref: ") +
        Constants::APP_NAME + QStringLiteral(", <br />Question: ") +
        _record.value(QStringLiteral("QUESTION")).toString() +
        QStringLiteral(" <br /><br />I think it is contain an error because...</p>");
    mail.attachmentPath = saved ? path : QString();
    platform::MailComposer::compose(mail);
}

// The timer may already be gone if the answer was reported. The listeners must come off because
// the shared operations object outlives this view and their callbacks hold a pointer to it.
void MCQs::clearUp()
{
    if (questionTimer) {
        questionTimer->stop();
        delete questionTimer;
        questionTimer = nullptr;
    }
    OneTimeOperations::sharedInstance()->removeAllListeners(this);
    MCQBaseView::clearUp();
}
