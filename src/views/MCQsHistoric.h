#pragma once

#include "views/MCQBaseView.h"

// The review of one answered question of the running quiz, rebuilt from the state the quiz
// recorded: the question, its diagram, the explanation and the four answers where they stood,
// all marked. Swipes page through the answered questions and hand back to the quiz or on to the
// results.
class MCQsHistoric : public MCQBaseView
{
    Q_OBJECT
public:
    explicit MCQsHistoric(QWidget *parent = nullptr);

    void handleSwipe(int offsetX) override;
    bool backKeyPressed() override;
    void homeBtn_clickHandler();
    // The page shown (1-based).
    int page() const { return _k; }

protected:
    void creationComplete() override;
    int questionNumberShown() const override { return _k; }
    int formulaAnswerWidth() const override;
    int enableButtonsDelayMs() const override { return 0; }
    void onOrientationChange() override;
    void diagramAdded() override;
    void diagramFailed() override;
    void doubleTapAt(QPoint point) override;

private:
    void loadMeUp();
    void goPrevious();
    void goToTheNextScreen();

    int _k = 1;
    bool _navigated = false;
    bool _explanationShown = false;
};
