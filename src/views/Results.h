#pragma once

#include "model/ResultsOrientationValues.h"
#include "platform/navigator/View.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

class FacebookShare;
class PellitonFatController;
class QAbstractButton;

namespace platform {
class SvgArt;
class TextField;
} // namespace platform

// The end of a quiz: the score band's message, the edition line, the percentage; it appends the
// attempt to the section's history and leads on to a retry (same or new questions), home, the
// progress chart and back into the review.
class Results : public platform::View
{
    Q_OBJECT
public:
    static constexpr int NUMBER_OF_QUESTIONS = 10;
    static constexpr int RETRY_DIALOG = 9;
    static constexpr int SNAPSHOT_DELAY_MS = 2000;
    static inline const QString RETRY_TITLE =
        QStringLiteral("Retry with the same questions or some new questions?");

    explicit Results(QWidget *parent = nullptr);
    ~Results() override;

    QObject *createReturnObject() override;
    bool backKeyPressed() override;
    void handleSwipe(int offsetX);

    // Controls.
    void retryClicked();
    void homeClicked();
    void chartClicked();
    void facebookClicked();
    void twitterClicked();

    // What a tweet of the result says: the edition, the maker's account and "#gcse".
    static QString tweetText();

    // The history file of the section in play.
    static QString historyKey(const QString &sectionTitle);
    // The display name as the edition line shows it: over 55 characters, the first 54 and "...".
    static QString cutDisplayName(const QString &displayName);

    // What it shows (tests, screenshots).
    QStringList messageLines() const;
    QString editionLine() const;
    QString percentageText() const;
    bool retryVisible() const;
    bool chartButtonShown() const { return _chartButton != nullptr; }
    bool socialButtonsShown() const;
    const QImage &snapshotImage() const { return _snapshot; }

protected:
    void creationComplete() override;
    void viewActivate() override;

private:
    void setUp();
    void saveAttempt();
    // Takes the shareable picture of the screen, marked with the edition line.
    void grabImage();
    // A good result counts towards the rating prompt unless the chart or the review was visited.
    static void countSignificantEvent(const PellitonFatController *controller);
    void retryChosen(int id, const QString &index);
    void goSameMCQs();
    void goNewMCQs();
    void goToReview();
    void handleResize();
    void onOrientationChange();
    void clearUp();
    QString identity() const;
    void track(const QString &category, const QString &action);

    PellitonFatController *_fatController = nullptr;
    ResultsOrientationValues _values;
    QString theOrientation = QStringLiteral("notSet");
    double sa = 1;
    QString _displayName;
    QStringList _messages;
    platform::SvgArt *_page = nullptr;
    platform::SvgArt *_plane = nullptr;
    platform::SvgArt *_reflect = nullptr;
    platform::SvgArt *_banner = nullptr;
    platform::TextField *_message1 = nullptr;
    platform::TextField *_message2 = nullptr;
    platform::TextField *_editionLine = nullptr;
    platform::TextField *_scoreLabel = nullptr;
    platform::TextField *_percentage = nullptr;
    QAbstractButton *_retryButton = nullptr;
    QAbstractButton *_facebookButton = nullptr;
    QAbstractButton *_twitterButton = nullptr;
    FacebookShare *_facebook = nullptr;
    QPointer<QToolButton> _chartButton;
    QImage _snapshot;
    bool _retryOpen = false;
    bool _navigated = false;
    bool _cleanedUp = false;
};
