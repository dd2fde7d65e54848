#pragma once

#include "model/MCQOrientationValues.h"
#include "platform/navigator/View.h"

#include <QList>
#include <QPointer>
#include <QStyle>
#include <QString>

class PellitonFatController;
class NotepadStretch;
class PLButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QuizDiagramLoader;
class QuizDiagramView;
class QuizFormula;
namespace platform {
class Sprite;
class TextField;
} // namespace platform

// What the quiz screen and the answer review share: the page of one question (number label,
// question, diagram, explanation) in a vertical scroller, four answer buttons in their slots, the
// diagram's full-screen view with pan and pinch zoom over a white backdrop, the resize step with
// the orientation rule, and the clean-up once another screen is current.
class MCQBaseView : public platform::View
{
    Q_OBJECT
public:
    explicit MCQBaseView(QWidget *parent = nullptr);
    ~MCQBaseView() override;

    // Questions per quiz.
    static constexpr int NUMBER_OF_QUESTIONS = 10;
    // The questions the running quiz asks: ten, or all of a shorter list.
    static int quizLength(const PellitonFatController *controller);

    QObject *createReturnObject() override;

    // Hides the tab bar of the application window that holds `view`.
    static void hideTabBarOf(QWidget *view);
    // Whether tracker calls are made: where the tracker is supported and set up, never in tests.
    static bool trackerActive();

    // An action-bar button with a picture of the vector art (`art`) or, without one, the label.
    static QToolButton *makeBarButton(const QString &name, const QString &label, const QString &art,
                                      QWidget *parent);
    // The style's picture `which` for a bar button, made once per run.
    QIcon standardBarIcon(QStyle::StandardPixmap which) const;
    // Gives `button` the picture of `art` when it is first shown, for a button in a box of fixed
    // size that a screen built at start-up keeps hidden: an SVG picture loads Qt's icon plugin.
    static void setBarIconWhenShown(QToolButton *button, const QString &art);

    // Horizontal swipe: offset 1 when the finger moves to the right, -1 to the left.
    virtual void handleSwipe(int offsetX) = 0;

    // --- full-screen diagram ---
    // The double tap on the diagram (or, in full screen, on the screen).
    void showBigImage();
    // A double tap at a point of the view: the quiz opens and closes the full screen from the
    // diagram itself.
    virtual void doubleTapAt(QPoint point);
    bool isFullScreen() const { return _bigHolder != nullptr; }
    // A pinch step; `factor` is the gesture's vertical scale factor.
    void onGesturePinch(double factor);
    enum class GesturePhase { Begin, Update, End };
    void onGesturePan(GesturePhase phase, double offsetX, double offsetY);
    bool hearsPinch() const { return _hearPinch; }
    bool hearsSwipes() const { return _hearSwipes; }
    double fullScreenScale() const;
    QRectF fullScreenRect() const;

    // --- what the page shows (tests, screenshots) ---
    PLButton *answerButton(int k) const { return _buttons.value(k - 1); }
    QList<int> positionings() const { return _positionings; }
    QString questionNumberText() const;
    // The page's texts from top to bottom (plain text of fields, markup of formulas).
    QStringList pageTexts() const;
    bool diagramInPage() const;
    int questionTextFieldWidth() const { return _questionTextFieldWidth; }

protected:
    // Subclasses fill these at their start.
    PellitonFatController *_fatController = nullptr;
    QString questionText;
    QString explanationText;
    QList<int> _positionings;
    QList<PLButton *> _buttons;
    MCQOrientationValues _values;
    double sx = 1;
    double sy = 1;
    double sa = 1;

    // Start: the scale factors, layout object, page scroller, white backdrop and stage listener.
    void buildPage();
    void hideTabBar() { hideTabBarOf(this); }
    // Sends a screen view with "&cd2" = the section, where the tracker is active.
    void trackScreen(const QString &name);
    static void trackEvent(const QString &category, const QString &action, const QString &label, int value);

    // --- page content ---
    // A question or explanation field in "Helvetica" at bodyTextFontSize, followed by the white
    // spacer line.
    platform::TextField *makeBodyField(const QString &html);
    QuizFormula *makeFormula(const QString &markup, const QColor &colour, int maxWidth);
    void addToPage(QWidget *item);
    void addGap(double height);
    void replaceInPage(QWidget *old, QWidget *replacement);
    void relayoutPage();
    // Shows the question at the top of the page: a formula drawing or an HTML field.
    void showQuestion(const QString &shownText, const QString &markupOrHtml);
    QWidget *questionItem() const { return _questionItem; }
    void setQuestionItem(QWidget *item) { _questionItem = item; }
    QWidget *explanationItem() const { return _explanationItem; }
    void setExplanationItem(QWidget *item) { _explanationItem = item; }
    // Adds the explanation at the end of the page, as a formula drawing or a field.
    void addExplanationItem(bool gapFirst);

    // --- diagram ---
    void loadImage(const QString &name);
    bool diagramStarted() const { return _loader != nullptr; }
    // Called once the diagram is in the page.
    virtual void diagramAdded() {}
    // Called when the diagram failed to load.
    virtual void diagramFailed() {}
    // Whether answer buttons take taps again at once when the full screen closes.
    virtual int enableButtonsDelayMs() const { return 1000; }
    virtual void enteringFullScreen() {}

    // --- buttons ---
    // Makes the four buttons with the texts of buttons 1 to 4 (button 1 the right answer).
    void createButtons(const QStringList &texts);
    // Formula answers are drawn at this width.
    virtual int formulaAnswerWidth() const;
    void setButtonsTakeTaps(bool take);

    // --- resize and layout ---
    void handleResize();
    // The layout of the page for the current orientation.
    virtual void onOrientationChange();
    virtual int questionNumberShown() const = 0;

    // Clean-up on the navigator's transition end, once another view is current.
    virtual void clearUp();
    bool isCurrentView() const;
    QString identity() const;

    void viewActivate() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void addImage();
    void fitDiagramInPage();
    void fitForFullScreen(QuizDiagramView *diagram) const;
    void leaveFullScreen();
    void refitFullScreen();
    void centreFullScreen();
    // The white backdrop behind the full-screen diagram.
    QWidget *whiteBackdrop();
    void layoutButtons();
    void layoutNumberLabel();
    void redrawFormulas();
    void enableButtons();
    double pageRightEdge() const;

    NotepadStretch *_notepad = nullptr;
    // Made the first time the page is taller than its room.
    QScrollArea *_scroller = nullptr;
    void makeScroller();
    QWidget *_pageContent = nullptr;
    // Where the page (or its scroller) stands in the view.
    QRect _pageRoom;
    struct PageItem {
        QPointer<QWidget> widget;
        double gap = 0;
        bool away = false;
    };
    QList<PageItem> _page;
    QPointer<QWidget> _questionItem;
    QPointer<QWidget> _explanationItem;
    platform::TextField *_numberLabel = nullptr;
    platform::Sprite *_buttonsContainer = nullptr;
    QWidget *_whiteRect = nullptr;
    QuizDiagramLoader *_loader = nullptr;
    QPointer<QuizDiagramView> _diagram;
    QPointer<QWidget> _bigHolder;
    QTimer *myTimer = nullptr;
    QString theOrientation = QStringLiteral("notSet");
    int _questionTextFieldWidth = 0;
    bool _hearPinch = false;
    bool _hearSwipes = true;
    bool _cleanedUp = false;
    bool _listeningForTransitions = false;
};
