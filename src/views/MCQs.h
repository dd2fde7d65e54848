#pragma once

#include "views/MCQBaseView.h"

#include <QVariantMap>

class QTimer;

// One question of the running quiz: the record at the controller's questionNumber, four answers
// in shuffled slots, a point only for a right first tap, the explanation once the right answer is
// found. Swipes lead on to the next question or the results and back into the review.
class MCQs : public MCQBaseView
{
    Q_OBJECT
public:
    static inline const QString FIRST_TIME_SWIPE = QStringLiteral("FIRST_TIME_SWIPE");
    static inline const QString FIRST_TIME_ZOOMPANENTER = QStringLiteral("FIRST_TIME_ZOOMPANENTER");
    static inline const QString FIRST_TIME_ZOOMPANEXIT = QStringLiteral("FIRST_TIME_ZOOMPANEXIT");
    static inline const QString TIP_TITLE = QStringLiteral("Did you know...");
    static inline const QString SWIPE_TIP =
        QStringLiteral("To move on to the next question you need to swipe the screen from right to left, to "
                       "review a previous "
                       "question just swipe in the opposite direction");
    static inline const QString ZOOMPANENTER_TIP =
        QStringLiteral("To view an image in full screen you can double tap it with your finger");
    static inline const QString ZOOMPANEXIT_TIP =
        QStringLiteral("You can use two fingers to zoom in on an image or to move it around the screen. "
                       "Double tap the image to "
                       "return to the question.");
    static constexpr int TIP_DELAY_MS = 1000;

    explicit MCQs(QWidget *parent = nullptr);
    ~MCQs() override;

    void handleSwipe(int offsetX) override;
    bool backKeyPressed() override;

    // Action bar buttons.
    void homeBtn_clickHandler();
    void contentAlert();

    // --- view state (tests) ---
    int numberOfAttempts() const { return _numberOfAttempts; }
    QString firstResponse() const { return _firstResponse; }
    bool scorable() const { return _scorable; }
    bool answered() const { return _answered; }
    bool correctFirstTime() const { return _correctFirstTime; }
    int questionTimerTicks() const { return _ticks; }
    int startNumber() const { return swipeHelperQuestionNumber; }

    // Shuffles `list` in place (Fisher–Yates from the end) and returns it.
    static QList<int> randomisePositonings(QList<int> &list);

protected:
    void creationComplete() override;
    int questionNumberShown() const override { return _questionIndex + 1; }
    void diagramAdded() override;
    void enteringFullScreen() override;
    void clearUp() override;

private:
    void nextQuestion();
    void choice0Btn_mouseUpHandler(PLButton *button);
    void showExplanation();
    // Reports the answered question to the running class-dashboard activity.
    void reportAnswer(PLButton *button);
    void setState();
    void goToPreviousScreen();
    void goToTheNextScreen();
    void loadNextQuestion();
    void loadResults();
    void sendContentAlert();
    void cancelAsignment();
    void cancelWarning();
    void makeActionBar();
    // Shows a tip 1000 ms from now unless its marker says it has been shown.
    void scheduleTip(const QString &marker, const QString &message);
    bool zzishRunning() const;

    QVariantMap _record;
    int _questionIndex = 0;
    int swipeHelperQuestionNumber = 0;
    int _previousQuestion = 0;
    bool _scorable = true;
    bool _answered = false;
    bool _correctFirstTime = false;
    bool _revealing = false;
    bool _replaying = false;
    bool _navigated = false;
    bool _hasDiagram = false;
    int _numberOfAttempts = 0;
    QString _firstResponse;
    // The id of the button that gave the first response.
    int _firstResponseButton = 0;
    QTimer *questionTimer = nullptr;
    int _ticks = 0;
};
