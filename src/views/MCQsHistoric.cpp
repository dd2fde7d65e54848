/*
 * Rebuilds one answered question as a page for reading only. loadMeUp() takes the page number and
 * the recorded state from the controller, fills the base view's members and draws the question;
 * the explanation follows once the diagram has arrived or failed. Paging does not change a page in
 * place: goPrevious() and goToTheNextScreen() store the new number in the controller first and
 * then push another view, which reads it.
 */
#include "views/MCQsHistoric.h"

#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "model/ResultsMessages.h"
#include "platform/navigator/ViewNavigator.h"
#include "skins/VectorArt.h"
#include "valueObjects/QuestionState.h"
#include "views/MCQs.h"
#include "views/Results.h"

#include <QToolButton>

MCQsHistoric::MCQsHistoric(QWidget *parent) : MCQBaseView(parent)
{
    setObjectName(QStringLiteral("MCQsHistoric"));
}

void MCQsHistoric::creationComplete()
{
    loadMeUp();
}

void MCQsHistoric::loadMeUp()
{
    _fatController = qobject_cast<PellitonFatController *>(data());
    if (!_fatController)
        return;
    hideTabBar();
    _fatController->setTheCurrentView(identity());
    buildPage();

    QToolButton *home = makeBarButton(QStringLiteral("homeButton"), tr("Home"), QStringLiteral("menu"), this);
    connect(home, &QToolButton::clicked, this, &MCQsHistoric::homeBtn_clickHandler);
    setNavigationContent({home});

    _k = _fatController->historicQuestionNumber();
    const QuestionStatePtr state = _fatController->historicStates().value(_k);
    const QuestionState shown = state ? *state : QuestionState();
    // A page with no recorded state gets a default record, and an order that does not hold four
    // slots is replaced by 0, 1, 2, 3.
    _positionings = shown.positionings();
    if (_positionings.size() != 4)
        _positionings = {0, 1, 2, 3};
    trackScreen(QStringLiteral("mcqsHistoric%1").arg(_k));

    questionText = shown.question();
    explanationText = shown.explanation();
    // A recorded formula already carries its label.
    showQuestion(questionText, questionText);
    if (!shown.image().isEmpty())
        loadImage(shown.image());
    else
        diagramFailed();

    createButtons(shown.answers());
    handleResize();
}

void MCQsHistoric::diagramAdded()
{
    diagramFailed();
}

void MCQsHistoric::diagramFailed()
{
    // Reached for a question without an image, after a failed load and, through diagramAdded(),
    // after a good one. The flag keeps the explanation from being added twice.
    if (_explanationShown)
        return;
    _explanationShown = true;
    addExplanationItem(false);
}

int MCQsHistoric::formulaAnswerWidth() const
{
    return _values.butWidth();
}

void MCQsHistoric::onOrientationChange()
{
    MCQBaseView::onOrientationChange();
    // Every answer shows its mark: the right one green with a tick, the others red with a cross.
    for (PLButton *button : std::as_const(_buttons))
        button->upState();
    setButtonsTakeTaps(false);
}

void MCQsHistoric::doubleTapAt(QPoint)
{
    // Anywhere on the view, once the diagram is in the page.
    if (diagramInPage() || isFullScreen())
        showBigImage();
}

void MCQsHistoric::handleSwipe(int offsetX)
{
    if (!hearsSwipes() || _navigated || !_fatController)
        return;
    if (offsetX == 1 && _k > 1)
        goPrevious();
    else if (offsetX == -1)
        goToTheNextScreen();
}

bool MCQsHistoric::backKeyPressed()
{
    if (!_navigated && _fatController && _k > 1)
        goPrevious();
    return true;
}

void MCQsHistoric::goPrevious()
{
    // Set before the push, so that a second swipe or back key during the transition does not push
    // another page.
    _navigated = true;
    _fatController->setHistoricQuestionNumber(_k - 1);
    navigator()->pushView<MCQsHistoric>(_fatController, platform::Transition::SlideRight);
}

void MCQsHistoric::goToTheNextScreen()
{
    const int answered = _fatController->questionNumber();
    _navigated = true;
    // With 5 questions answered, page 3 leads to page 4. Page 5 leads to the results if the quiz
    // has 5 questions, otherwise back to the running quiz.
    if (_k < answered) {
        _fatController->setHistoricQuestionNumber(_k + 1);
        navigator()->pushView<MCQsHistoric>(_fatController);
    } else if (answered >= quizLength(_fatController)) {
        _fatController->setResultsPercentage(
            ResultsMessages::percentageOf(_fatController->score(), answered));
        navigator()->pushView<Results>(_fatController);
    } else {
        navigator()->pushView<MCQs>(_fatController);
    }
}

void MCQsHistoric::homeBtn_clickHandler()
{
    if (_navigated || !_fatController)
        return;
    _navigated = true;
    navigator()->popToFirstView();
}
