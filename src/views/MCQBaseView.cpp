/*
 * Builds and lays out a quiz question screen: a page of text, formulas and a diagram on a notepad,
 * with four answer buttons and a question number. The page is an ordered list of widgets and gaps
 * that relayoutPage() stacks from the top, so changes to its content or sizes end in a call to it.
 * buildPage() must run first; after that, stage resizes lead through handleResize() to
 * onOrientationChange(), which recomputes the page's room and refits the pieces in dependency
 * order. A double tap moves the diagram between the page and a zoomable full-screen holder, and
 * _bigHolder tells the other methods which of the two is current. clearUp() ends the screen's work
 * by setting a flag that later resizes and diagram loads respect.
 */
#include "views/MCQBaseView.h"

#include "components/NotepadStretch.h"
#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/OneTimeOperations.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/gestures/GestureRecognizer.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/TabbedApplication.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/services/Analytics.h"
#include "skins/VectorArt.h"
#include "views/QuizDiagramLoader.h"
#include "views/QuizDiagramView.h"
#include "views/QuizFormula.h"
#include "views/ScreenSupport.h"
#include "views/ThinScrollBar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// The lower end of the search in layoutButtons(): a formula still too tall for its button at this
// size is shown at it all the same.
constexpr int smallestFormulaSize = 4;
// The page's formulas are laid out at this size times the average scale.
constexpr int FORMULA_TEXT_SIZE = 16;

int whole(double value)
{
    return HomeScreenOrientationValues::toWhole(value);
}

// The diagram in full screen: a holder as big as the fitted diagram, zoomed about its centre.
class FullScreenHolder : public QWidget
{
public:
    // Becomes the diagram's parent, so deleting the holder would delete the diagram too unless it
    // is moved out first. Qt hides a widget when its parent changes, hence the show().
    FullScreenHolder(QuizDiagramView *diagram, QWidget *parent) : QWidget(parent), _diagram(diagram)
    {
        setObjectName(QStringLiteral("fullScreenHolder"));
        diagram->setParent(this);
        diagram->move(0, 0);
        diagram->show();
    }
    // Drops any zoom but keeps the old position, so callers centre the holder afterwards.
    void setBase(QSizeF size)
    {
        _base = size;
        _scale = 1;
        apply();
    }
    QSizeF base() const { return _base; }
    double scale() const { return _scale; }
    QPointF pos() const { return _pos; }
    void setPos(QPointF p)
    {
        _pos = p;
        apply();
    }
    // Scales by f about the point on screen where the holder's centre lies.
    void scaleAboutCentre(double f)
    {
        // With a base of 400 by 300 at (100, 50) and scale 1, the centre is (300, 200). A factor
        // of 1.5 makes the size 600 by 450 and moves the corner to (0, -25), and the centre stays
        // where it was.
        const QPointF centre = _pos + QPointF(_base.width() / 2, _base.height() / 2) * _scale;
        _scale *= f;
        _pos = centre - QPointF(_base.width() / 2, _base.height() / 2) * _scale;
        apply();
    }
    QRectF shownRect() const { return QRectF(_pos, _base * _scale); }

private:
    // Rounds for the widget only; _pos and _scale keep their fractions, so a slow pan of many
    // steps below one pixel still adds up. The size never falls under one pixel.
    void apply()
    {
        const QRectF r = shownRect();
        setGeometry(
            QRect(QPoint(int(std::floor(r.x())), int(std::floor(r.y()))),
                  QSize(std::max(1, int(std::round(r.width()))), std::max(1, int(std::round(r.height()))))));
        _diagram->setGeometry(0, 0, width(), height());
    }
    QuizDiagramView *_diagram;
    QSizeF _base;
    QPointF _pos;
    double _scale = 1;
};

// The action bar's pictures, each read from its SVG file and drawn at a size once per run instead
// of on every screen that shows it. The application owns them: icon engines must not outlive it.
class BarIcons : public QObject
{
public:
    using QObject::QObject;
    QHash<QString, QIcon> icons;
};

// The icon kept under `key`, made by `make` the first time.
template <class Make> QIcon cachedBarIcon(const QString &key, Make make)
{
    // The QPointer turns null when the application deletes the cache, so a later call makes a new
    // one instead of using a dangling pointer.
    static QPointer<BarIcons> cache;
    if (!cache)
        cache = new BarIcons(QCoreApplication::instance());
    auto found = cache->icons.constFind(key);
    // The make function runs only when the key is missing, and before this call returns, which is
    // why callers may let it capture local references.
    if (found == cache->icons.constEnd())
        found = cache->icons.insert(key, make());
    return *found;
}

QIcon barIcon(const QString &art)
{
    return cachedBarIcon(art, [&art] { return QIcon(assets::artFile(art)); });
}

// Sets a button's picture at its first show event, then goes.
class IconOnFirstShow : public QObject
{
public:
    // As a child of the button, the filter goes with it if the button is never shown.
    IconOnFirstShow(QToolButton *button, const QString &art) : QObject(button), _art(art)
    {
        button->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *button = static_cast<QToolButton *>(watched);
            // The filter takes itself off first, so a second show can't reach it before the
            // deferred deletion. A direct delete would destroy the object inside its own
            // eventFilter().
            button->removeEventFilter(this);
            button->setIcon(barIcon(_art));
            deleteLater();
        }
        // The event isn't consumed: the button still handles its own show.
        return false;
    }

private:
    QString _art;
};

} // namespace

MCQBaseView::MCQBaseView(QWidget *parent) : platform::View(parent)
{
    // The view paints its own background (see paintEvent), so Qt neither fills it nor paints what
    // lies behind it.
    views::fillBackground(this, QColor(0x2f, 0x5d, 0x8a));
    // Comes after fillBackground() so that this setting has the last word. WA_OpaquePaintEvent
    // promises Qt that the view covers its whole exposed area, and paintEvent() keeps that promise
    // together with the notepad's solid part.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MCQBaseView::paintEvent(QPaintEvent *event)
{
    // The background leaves out what the notepad's white page covers whole, much of the screen.
    QRegion background = event->region();
    // A hidden, translucent or effect-drawn notepad doesn't surely cover what lies under it, so
    // the background is then painted in full. The solid region is in the notepad's own coordinates
    // and has to be moved into the view's before it is subtracted.
    if (_notepad && _notepad->isVisible() && _notepad->alpha() >= 1 && !_notepad->graphicsEffect())
        background -= _notepad->solidRegion().translated(_notepad->pos());
    QPainter painter(this);
    const QBrush colour = palette().brush(QPalette::Window);
    for (const QRect &r : background)
        painter.fillRect(r, colour);
}

MCQBaseView::~MCQBaseView() = default;

int MCQBaseView::quizLength(const PellitonFatController *controller)
{
    // Without a controller the nominal length is given. With one, a list shorter than that gives
    // its own length, and an empty list gives 0.
    if (!controller)
        return NUMBER_OF_QUESTIONS;
    const int listed = int(controller->questionData().size());
    // Sudden death and the debug run through every question go over the whole list.
    if (controller->suddenDeath() || Constants::TEST_ALL_QUESTIONS_IN_ORDER)
        return listed;
    return std::clamp(listed, 0, NUMBER_OF_QUESTIONS);
}

QObject *MCQBaseView::createReturnObject()
{
    return _fatController;
}

QToolButton *MCQBaseView::makeBarButton(const QString &name, const QString &label, const QString &art,
                                        QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(label);
    button->setAccessibleName(label);
    button->setAutoRaise(true);
    // An empty art name leaves the button without a picture, which can be set later, for example
    // through setBarIconWhenShown().
    if (!art.isEmpty())
        button->setIcon(barIcon(art));
    return button;
}

QIcon MCQBaseView::standardBarIcon(QStyle::StandardPixmap which) const
{
    // Style icons share the cache with the art files; the prefix and the enum's number form their
    // key. The icon comes from the style of the first view that asks and is kept from then on.
    return cachedBarIcon(QStringLiteral("standard %1").arg(int(which)),
                         [this, which] { return style()->standardIcon(which); });
}

void MCQBaseView::setBarIconWhenShown(QToolButton *button, const QString &art)
{
    new IconOnFirstShow(button, art);
}

QString MCQBaseView::identity() const
{
    return views::identityOf(this);
}

bool MCQBaseView::isCurrentView() const
{
    // Without a controller the answer is false, so the end of a transition then clears the screen
    // up.
    return _fatController && _fatController->theCurrentView() == identity();
}

bool MCQBaseView::trackerActive()
{
    // The order matters: in test mode the first operand ends the check, and the analytics objects
    // are not touched.
    return !Constants::TEST && platform::Analytics::tracker()->isSupported() &&
           OneTimeOperations::sharedInstance()->trackerActive();
}

void MCQBaseView::trackScreen(const QString &name)
{
    if (!trackerActive() || !_fatController)
        return;
    // Set before trackView(), so that the section is already in place when the view is recorded.
    platform::Analytics::tracker()->setCustomDimension(QStringLiteral("&cd2"),
                                                       _fatController->sectionTitle());
    platform::Analytics::tracker()->trackView(name);
}

void MCQBaseView::trackEvent(const QString &category, const QString &action, const QString &label, int value)
{
    if (trackerActive())
        platform::Analytics::tracker()->trackEvent(category, action, label, value);
}

void MCQBaseView::hideTabBarOf(QWidget *view)
{
    // Starts at the parent and stops at the nearest tabbed application; a view outside one is left
    // as it is.
    for (QWidget *w = view->parentWidget(); w; w = w->parentWidget()) {
        if (auto *app = qobject_cast<platform::TabbedApplication *>(w)) {
            app->setTabBarVisible(false);
            return;
        }
    }
}

void MCQBaseView::buildPage()
{
    const QSize stage = platform::Stage::instance()->size();
    // The average scale is the stage's width plus height over 800: a stage of 1024 by 768 gives
    // 1792 / 800 = 2.24. It has to be known before the first gap is added below.
    sa = (stage.width() + stage.height()) / 800.0;
    _values.theStage = {double(stage.width()), double(stage.height())};
    // The scale factors and orientation hold before the page's texts are sized.
    const ScaleFactors f = HomeScreenOrientationValues::stageResized(stage.width(), stage.height(), &_values);
    sx = f.x;
    sy = f.y;
    _values.scaleFactorAverage = sa;

    // Siblings made later lie on top in Qt, so the order of creation puts the page over the
    // notepad and the answer buttons over the page.
    _notepad = new NotepadStretch(this);
    _notepad->setObjectName(QStringLiteral("notepad"));
    _notepad->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The page stands on the view itself until it is taller than its room: only then does it go
    // into a scroller, which costs more to build than the rest of the page.
    _pageContent = new QWidget(this);
    _pageContent->setObjectName(QStringLiteral("pageContent"));
    _pageContent->setAutoFillBackground(false);
    _pageContent->show();
    // _pageRoom is normally still empty here, and relayoutPage() makes no scroller until the first
    // layout has given the page a room.
    addGap(2 * sa);

    _buttonsContainer = new platform::Sprite(this);
    _buttonsContainer->setObjectName(QStringLiteral("answerButtons"));

    myTimer = new QTimer(this);
    myTimer->setSingleShot(true);
    myTimer->setInterval(enableButtonsDelayMs());
    connect(myTimer, &QTimer::timeout, this, &MCQBaseView::enableButtons);

    auto *gestures = new platform::GestureRecognizer(this);
    connect(gestures, &platform::GestureRecognizer::swipe, this,
            [this](platform::GestureRecognizer::Direction, int offsetX) { handleSwipe(offsetX); });
    connect(gestures, &platform::GestureRecognizer::doubleTap, this, [this](QPointF global) {
        // The diagram changes parents: not while the tap's own event is still being delivered.
        const QPoint point = mapFromGlobal(global.toPoint());
        QTimer::singleShot(0, this, [this, point] { doubleTapAt(point); });
    });
    connect(gestures, &platform::GestureRecognizer::pan, this,
            [this](QPointF delta) { onGesturePan(GesturePhase::Update, delta.x(), delta.y()); });
    connect(gestures, &platform::GestureRecognizer::zoom, this,
            [this](double factor, QPointF) { onGesturePinch(factor); });

    connect(platform::Stage::instance(), &platform::Stage::resized, this, [this] { handleResize(); });
    // The flag keeps a second call from connecting again, which would run the handler twice for
    // one transition.
    if (navigator() && !_listeningForTransitions) {
        _listeningForTransitions = true;
        connect(navigator(), &platform::ViewNavigator::transitionEnd, this, [this] {
            if (!isCurrentView())
                clearUp();
        });
    }
}

void MCQBaseView::viewActivate()
{
    // The bar's buttons were made while the view was being created, before the bar showed them.
    setActionBarVisible(!isFullScreen());
    if (navigator())
        navigator()->refreshActionBar();
}

// --- page content ---

platform::TextField *MCQBaseView::makeBodyField(const QString &html)
{
    auto *field = new platform::TextField(_pageContent);
    field->setObjectName(QStringLiteral("bodyText"));
    field->setWordWrap(true);
    field->setMultiline(true);
    platform::TextFieldFormat format;
    format.font = QStringLiteral("Helvetica");
    format.size = _values.bodyTextFontSize();
    field->setFormat(format);
    // Before the first layout the width may still be 0; onOrientationChange() then gives the field
    // its width.
    if (_questionTextFieldWidth > 0)
        field->setFieldWidth(_questionTextFieldWidth);
    // The invisible spacer line keeps the last line clear of the page's edge.
    const QString spacer = QStringLiteral("<br><span style=\"color:#ffffff; font-size:%1px\">.</span>")
                               .arg(QString::number(4 * sx));
    field->setHtmlText(html + spacer);
    field->setAttribute(Qt::WA_TransparentForMouseEvents);
    return field;
}

QuizFormula *MCQBaseView::makeFormula(const QString &markup, const QColor &colour, int maxWidth)
{
    auto *formula = new QuizFormula(markup, colour, FORMULA_TEXT_SIZE, maxWidth, _pageContent);
    formula->setObjectName(QStringLiteral("formula"));
    formula->setAttribute(Qt::WA_TransparentForMouseEvents);
    return formula;
}

// Setting the parent hides the widget, so it is shown again before it takes its place at the end
// of the page.
void MCQBaseView::addToPage(QWidget *item)
{
    item->setParent(_pageContent);
    item->show();
    _page.append({item, 0});
    relayoutPage();
}

void MCQBaseView::addGap(double height)
{
    // An entry without a widget is a gap; relayoutPage() and pageTexts() tell the two kinds apart
    // by that.
    _page.append({nullptr, height});
    relayoutPage();
}

// The new widget takes over the old one's place in the order. A null `old` matches the first gap,
// which then becomes the widget; if nothing matches, the replacement is not added. The old widget
// is deleted later, so a caller's pointer to it holds until control returns to the event loop.
void MCQBaseView::replaceInPage(QWidget *old, QWidget *replacement)
{
    for (PageItem &item : _page) {
        if (item.widget == old) {
            item.widget = replacement;
            replacement->setParent(_pageContent);
            replacement->show();
            if (old)
                old->deleteLater();
            break;
        }
    }
    relayoutPage();
}

void MCQBaseView::makeScroller()
{
    _scroller = new QScrollArea(this);
    _scroller->setObjectName(QStringLiteral("pageScroller"));
    _scroller->setFrameShape(QFrame::NoFrame);
    _scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // relayoutPage() sets the size of the page itself, so the scroller must not stretch it.
    _scroller->setWidgetResizable(false);
    // The notepad shows through the page.
    QPalette clear = _scroller->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    _scroller->setPalette(clear);
    _scroller->setAutoFillBackground(false);
    _scroller->viewport()->setAutoFillBackground(false);
    // The page's texts and diagram are centred, 5 pixels in from each side: the bar fits in the
    // right-hand 5 with a pixel to spare.
    views::useThinScrollBar(_scroller, 4);
    _scroller->setGeometry(_pageRoom);
    // It takes the page's place among the view's pieces: over the notepad, under the buttons.
    _scroller->stackUnder(_pageContent);
    _scroller->setWidget(_pageContent);
    // setWidget() turns filling on again; the fill would be the transparent colour above.
    _pageContent->setAutoFillBackground(false);
    _scroller->show();
}

void MCQBaseView::relayoutPage()
{
    if (!_pageContent)
        return;
    const int width = _pageRoom.width();
    double y = 0;
    for (const PageItem &item : _page) {
        // An item that is away takes no height but stays in the list, so it can return to the same
        // place.
        if (item.away)
            continue;
        if (!item.widget) {
            y += item.gap;
            continue;
        }
        if (auto *sprite = qobject_cast<platform::Sprite *>(item.widget.data())) {
            sprite->setPosition(0, y);
            y += sprite->shownHeight();
        } else {
            const QSize size = item.widget->size();
            // Positions are cut to whole pixels while y keeps its fraction. With gaps of 4.48 and
            // 13.44 around an item 50 high, the item stands at 4, the next one at 67 rather than
            // 67.92, and cutting errors don't build up down the page.
            item.widget->move(width / 2 - size.width() / 2, int(y));
            y += size.height();
        }
    }
    const int height = int(std::ceil(y));
    // The scroller is made the first time the page is higher than its room. No step here takes it
    // away again when the page gets shorter.
    if (!_scroller && !_pageRoom.isEmpty() && height > _pageRoom.height())
        makeScroller();
    _pageContent->resize(width, height);
}

void MCQBaseView::showQuestion(const QString &shownText, const QString &markupOrHtml)
{
    questionText = shownText;
    QWidget *item = nullptr;
    // A formula is drawn without the "Question:" lead-in, since the markup goes to the drawing as
    // it is. Both kinds of widget then get the same object name and are remembered in
    // _questionItem, which redrawFormulas() needs.
    if (QuizFormula::isFormula(markupOrHtml))
        item = makeFormula(markupOrHtml, Qt::black, _values.mathMLQuestionWidth());
    else
        item = makeBodyField(QStringLiteral("<b>Question: </b>") + markupOrHtml);
    item->setObjectName(QStringLiteral("questionText"));
    _questionItem = item;
    addToPage(item);
}

void MCQBaseView::addExplanationItem(bool gapFirst)
{
    if (gapFirst)
        addGap(6 * sa);
    QWidget *item = nullptr;
    if (QuizFormula::isFormula(explanationText))
        item = makeFormula(explanationText, Qt::black, _values.mathMLQuestionWidth());
    else
        item = makeBodyField(QStringLiteral("<br><b>Explanation: </b>") + explanationText);
    // Replaces the general name given by makeFormula() or makeBodyField(); redrawFormulas()
    // carries it over to a new drawing.
    item->setObjectName(QStringLiteral("explanationText"));
    _explanationItem = item;
    addToPage(item);
}

QStringList MCQBaseView::pageTexts() const
{
    QStringList texts;
    // Follows the page's order and skips gaps, as they match none of the casts. A diagram in full
    // screen is still listed, because its entry stays.
    for (const PageItem &item : _page) {
        if (auto *field = qobject_cast<platform::TextField *>(item.widget.data()))
            texts << field->text();
        else if (auto *formula = qobject_cast<QuizFormula *>(item.widget.data()))
            texts << formula->markup();
        else if (qobject_cast<QuizDiagramView *>(item.widget.data()))
            texts << QStringLiteral("[diagram]");
    }
    return texts;
}

QString MCQBaseView::questionNumberText() const
{
    return _numberLabel ? _numberLabel->text() : QString();
}

// --- diagram ---

void MCQBaseView::loadImage(const QString &name)
{
    // Loader and connections are made once, so loading again doesn't call addImage() twice for one
    // picture.
    if (!_loader) {
        _loader = new QuizDiagramLoader(this);
        connect(_loader, &QuizDiagramLoader::loaded, this, &MCQBaseView::addImage);
        connect(_loader, &QuizDiagramLoader::failed, this, [this] { diagramFailed(); });
    }
    _loader->load(Constants::IMAGE_FOLDER, name);
}

bool MCQBaseView::diagramInPage() const
{
    return _diagram && !_bigHolder;
}

void MCQBaseView::addImage()
{
    // A picture that arrives after the clean-up, or when a diagram is already there, is dropped.
    if (_cleanedUp || _diagram)
        return;
    auto *diagram = new QuizDiagramView(_loader->image(), _pageContent);
    _diagram = diagram;
    addGap(6 * sa);
    addToPage(diagram);
    addGap(6 * sa);
    // The diagram gets its page size only once it is in the list, so this call's relayout already
    // counts it. The hook for derived screens comes last and finds the page finished.
    fitDiagramInPage();
    diagramAdded();
}

void MCQBaseView::fitDiagramInPage()
{
    if (!_diagram || _bigHolder)
        return;
    const QSize natural = _diagram->naturalSize();
    const int w = _questionTextFieldWidth;
    if (natural.width() <= 0 || w <= 0)
        return;
    // Keeps the proportions at the full text width: 400 by 300 at a width of 500 gives 300 * 500 /
    // 400 = 375. The conversion to double comes first, so no integer division cuts the result.
    const int h = whole(double(natural.height()) * w / natural.width());
    _diagram->resize(w, h);
    relayoutPage();
}

void MCQBaseView::fitForFullScreen(QuizDiagramView *diagram) const
{
    const QSize natural = diagram->naturalSize();
    if (natural.isEmpty())
        return;
    const double W = _values.theStage.fullScreenWidth;
    const double H = _values.theStage.fullScreenHeight;
    QRectF device = _fatController ? _fatController->deviceSize() : QRectF();
    if (device.isEmpty())
        device = QRectF(0, 0, W, H);
    const double ratio = double(natural.width()) / natural.height();
    int w = 0;
    int h = 0;
    // Landscape tries the full height first. Only a picture wider than high is then fitted to the
    // width less a margin, and if that is too high, to the height less a margin. On a 1280 by 720
    // stage and device with sy of 1, a 4:3 picture goes from 960 by 720 to 1260 by 945, which is
    // over 720, and ends at a height of 700 and a width of about 933. A square or upright picture
    // keeps the full height without a margin.
    if (Constants::ORIENTATION == Constants::LANDSCAPE) {
        h = whole(H);
        w = whole(h * ratio);
        if (w > h) {
            w = whole(device.width() - 20 * sy);
            h = whole(w / ratio);
            if (h > device.height()) {
                h = whole(H - 20 * sy);
                w = whole(h * ratio);
            }
        }
    } else {
        // The same steps with the axes exchanged: full width first, and margins only for a picture
        // higher than wide.
        w = whole(W);
        h = whole(w / ratio);
        if (h > w) {
            h = whole(device.height() - 20 * sx);
            w = whole(h * ratio);
            if (w > device.width()) {
                w = whole(W - 20 * sx);
                h = whole(w / ratio);
            }
        }
    }
    diagram->resize(std::max(1, w), std::max(1, h));
}

void MCQBaseView::showBigImage()
{
    if (!_diagram)
        return;
    // The same call enters and leaves full screen, so a second double tap on the diagram brings it
    // back to the page.
    if (_bigHolder) {
        leaveFullScreen();
        return;
    }
    enteringFullScreen();
    setButtonsTakeTaps(false);
    // A delay still running would otherwise end during full screen; enableButtons() tests for the
    // holder as well.
    myTimer->stop();
    // The diagram leaves the page; its place there stays for its return.
    for (PageItem &item : _page) {
        if (item.widget == _diagram)
            item.away = true;
    }
    setActionBarVisible(false);
    _buttonsContainer->hide();
    QWidget *white = whiteBackdrop();
    white->setGeometry(0, 0, int(_values.theStage.fullScreenWidth), int(_values.theStage.fullScreenHeight));
    white->show();
    // Raised before the holder, so the white covers the page and the diagram lies over the white.
    white->raise();
    // The diagram must have its full-screen size before the holder is set up, because setBase()
    // takes that size as scale 1.
    fitForFullScreen(_diagram);
    auto *holder = new FullScreenHolder(_diagram, this);
    _bigHolder = holder;
    holder->setBase(QSizeF(_diagram->size()));
    holder->show();
    holder->raise();
    centreFullScreen();
    if (!_hearPinch) {
        _hearSwipes = false;
        _hearPinch = true;
    }
    // Closes the space that the diagram left in the page.
    relayoutPage();
}

QWidget *MCQBaseView::whiteBackdrop()
{
    // Made when the diagram first goes full screen: most pages never show it.
    if (!_whiteRect) {
        _whiteRect = new QWidget(this);
        _whiteRect->setObjectName(QStringLiteral("whiteRect"));
        _whiteRect->setAutoFillBackground(true);
        QPalette white = _whiteRect->palette();
        white.setColor(QPalette::Window, Qt::white);
        _whiteRect->setPalette(white);
    }
    return _whiteRect;
}

void MCQBaseView::centreFullScreen()
{
    auto *holder = static_cast<FullScreenHolder *>(_bigHolder.data());
    if (!holder)
        return;
    // Uses the zoomed size: a diagram 960 wide on a stage of 1024 starts at 512 - 480 = 32.
    const QSizeF size = holder->base() * holder->scale();
    holder->setPos(QPointF(_values.theStage.fullScreenWidth / 2 - size.width() / 2,
                           _values.theStage.fullScreenHeight / 2 - size.height() / 2));
}

void MCQBaseView::leaveFullScreen()
{
    _hearSwipes = true;
    _hearPinch = false;
    QuizDiagramView *diagram = _diagram;
    // Must come before the holder is deleted, which would delete the diagram as its child. With
    // the holder gone _bigHolder is null, and only then does fitDiagramInPage() below do its work.
    diagram->setParent(_pageContent);
    delete _bigHolder.data();
    for (PageItem &item : _page) {
        if (item.widget == diagram)
            item.away = false;
    }
    diagram->move(0, 0);
    diagram->show();
    fitDiagramInPage();
    _buttonsContainer->show();
    _whiteRect->hide();
    setActionBarVisible(true);
    // The whole delay runs again before the answers take taps; with no delay they take them at
    // once.
    if (enableButtonsDelayMs() > 0)
        myTimer->start(enableButtonsDelayMs());
    else
        enableButtons();
}

void MCQBaseView::enableButtons()
{
    if (!_bigHolder)
        setButtonsTakeTaps(true);
}

// Blocks taps without disabling the buttons, so they don't turn grey. The container may not exist
// yet when this is called before buildPage().
void MCQBaseView::setButtonsTakeTaps(bool take)
{
    for (PLButton *button : std::as_const(_buttons))
        button->setAttribute(Qt::WA_TransparentForMouseEvents, !take);
    if (_buttonsContainer)
        _buttonsContainer->setAttribute(Qt::WA_TransparentForMouseEvents, !take);
}

double MCQBaseView::fullScreenScale() const
{
    auto *holder = static_cast<FullScreenHolder *>(_bigHolder.data());
    return holder ? holder->scale() : 1;
}

QRectF MCQBaseView::fullScreenRect() const
{
    auto *holder = static_cast<FullScreenHolder *>(_bigHolder.data());
    return holder ? holder->shownRect() : QRectF();
}

void MCQBaseView::onGesturePinch(double factor)
{
    auto *holder = static_cast<FullScreenHolder *>(_bigHolder.data());
    // A factor of zero, below zero or not finite would spoil scale and position for good, as each
    // step builds on the last.
    if (!holder || !_hearPinch || !std::isfinite(factor) || factor <= 0)
        return;
    const double s = holder->scale();
    // Between 1 and 2 any factor is taken; outside, only one that leads back. One step can
    // overshoot: 1.9 times 1.5 gives 2.85, after which 1.2 is refused and 0.8 is taken.
    const bool apply = (s >= 1 && s <= 2) || (s < 1 && factor >= 1) || (s > 2 && factor <= 1);
    if (apply)
        holder->scaleAboutCentre(factor);
}

void MCQBaseView::onGesturePan(GesturePhase phase, double offsetX, double offsetY)
{
    auto *holder = static_cast<FullScreenHolder *>(_bigHolder.data());
    if (!holder)
        return;
    // Pinches are ignored between Begin and End. The recogniser connected in buildPage() sends
    // only Update, which leaves the flag alone.
    if (phase == GesturePhase::Begin)
        _hearPinch = false;
    if (std::isfinite(offsetX) && std::isfinite(offsetY))
        holder->setPos(holder->pos() + QPointF(offsetX, offsetY));
    if (phase == GesturePhase::End)
        _hearPinch = true;
}

void MCQBaseView::refitFullScreen()
{
    auto *holder = static_cast<FullScreenHolder *>(_bigHolder.data());
    if (_whiteRect)
        _whiteRect->setGeometry(0, 0, int(_values.theStage.fullScreenWidth),
                                int(_values.theStage.fullScreenHeight));
    if (!holder)
        return;
    // A new layout starts the diagram again at scale 1 in the middle, so zoom and pan are lost.
    fitForFullScreen(_diagram);
    holder->setBase(QSizeF(_diagram->size()));
    centreFullScreen();
}

// --- buttons ---

int MCQBaseView::formulaAnswerWidth() const
{
    return _values.mathsAnswerWidth();
}

void MCQBaseView::createButtons(const QStringList &texts)
{
    for (int k = 1; k <= 4; ++k) {
        auto *button = new PLButton(sx, 100, false, 16, _buttonsContainer);
        button->setObjectName(QStringLiteral("answer%1").arg(k));
        button->_fatcontroller = _fatController;
        // Missing texts give an empty string, so four buttons are made even from a shorter list.
        const QString text = texts.value(k - 1);
        // The first text is the correct answer. Its place on screen comes from _positionings in
        // layoutButtons(), so the order of the list must not be shuffled before this call.
        if (k == 1)
            button->setCorrectAns(true);
        _buttons.append(button);
        if (QuizFormula::isFormula(text)) {
            // Keeps the markup with the button, where layoutButtons() looks for it through
            // getText() when it draws the formula again.
            button->setInvisibletext(text);
            button->addMath(new QuizFormula(text, Qt::white, 16, formulaAnswerWidth()), sa);
            button->positionBasedOnOrientation(_values.availableButHeightForIndividualButHeightCalculation(),
                                               k);
        } else {
            button->setText(text);
        }
    }
}

void MCQBaseView::layoutButtons()
{
    _buttonsContainer->setPosition(_values.butGroupX(), _values.butContainerY());
    for (int k = 1; k <= _buttons.size(); ++k) {
        PLButton *button = _buttons[k - 1];
        button->butWidth = _values.butWidth();
        button->averageScale = sa;
        // With _positionings of 2, 0, 3, 1 the first button, the correct one, goes to slot 2. A
        // button without an entry takes the slot of its own index.
        button->setY(_values.butY(4, _positionings.value(k - 1, k - 1)));
        button->_textSize = _values.bodyTextFontSize();
        button->positionBasedOnOrientation(_values.availableButHeightForIndividualButHeightCalculation(), 4,
                                           whole(4 * sy));
    }
    // Formula answers are drawn again, shrunk until they fit their buttons.
    for (PLButton *button : std::as_const(_buttons)) {
        const QString markup = button->getText();
        if (!QuizFormula::isFormula(markup))
            continue;
        QuizFormula *drawing = nullptr;
        // Runs after the buttons have been positioned, since it measures against their height. If
        // sizes 16 to 14 are too tall and 13 fits, three drawings are deleted and the fourth is
        // kept; deleting the null pointer in the first round does nothing.
        for (int size = 16; size >= smallestFormulaSize; --size) {
            delete drawing;
            drawing = new QuizFormula(markup, Qt::white, size, formulaAnswerWidth());
            if (drawing->shownHeight() <= button->backGroundHeight())
                break;
        }
        button->addMath(drawing, sa);
        // Centres the drawing: one 40 high on a button of 60 starts at 10.
        drawing->setY(button->backGroundHeight() / 2 - drawing->shownHeight() / 2);
    }
}

void MCQBaseView::layoutNumberLabel()
{
    // The label is made anew at each layout; on the first one there is nothing to delete. Its text
    // has to be set before textWidth() is used to centre it.
    delete _numberLabel;
    _numberLabel = new platform::TextField(this);
    _numberLabel->setObjectName(QStringLiteral("questionNumber"));
    platform::TextFieldFormat format;
    format.font = QStringLiteral("Helvetica");
    format.size = _values.qNumberTextFontSize();
    _numberLabel->setFormat(format);
    _numberLabel->setText(
        QStringLiteral("Question: %1 of %2").arg(questionNumberShown()).arg(quizLength(_fatController)));
    _numberLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    const double frameX = _notepad->x();
    _numberLabel->setPosition((frameX + pageRightEdge()) / 2 - _numberLabel->textWidth() / 2,
                              _values.questionNumberY());
    _numberLabel->show();
}

double MCQBaseView::pageRightEdge() const
{
    return _notepad->pageRight();
}

void MCQBaseView::redrawFormulas()
{
    // The loop goes over copies of the two pointers, so changing the members inside it is
    // harmless. A missing item or a text field fails the cast and is skipped.
    for (QWidget *item : {_questionItem.data(), _explanationItem.data()}) {
        auto *formula = qobject_cast<QuizFormula *>(item);
        // A formula already drawn for this layout is kept.
        if (!formula || formula->drawnAs(Qt::black, FORMULA_TEXT_SIZE, _values.mathMLQuestionWidth()))
            continue;
        auto *again = makeFormula(formula->markup(), Qt::black, _values.mathMLQuestionWidth());
        again->setObjectName(formula->objectName());
        if (item == _questionItem)
            _questionItem = again;
        else
            _explanationItem = again;
        // Comes last, because it schedules the old drawing for deletion after its markup and name
        // have been read.
        replaceInPage(formula, again);
    }
}

// --- resize and layout ---

void MCQBaseView::handleResize()
{
    if (_cleanedUp)
        return;
    ScaleFactors f;
    // The scale factors are taken over in either case; the layout runs only when followStage()
    // asks for it.
    const bool again = views::followStage(&_values, sa, theOrientation, &f);
    sx = f.x;
    sy = f.y;
    if (again)
        onOrientationChange();
}

void MCQBaseView::onOrientationChange()
{
    const bool landscape = Constants::ORIENTATION == Constants::LANDSCAPE;
    const double W = _values.theStage.fullScreenWidth;
    _notepad->setPosition(5 * sa, 8 * sa);
    // The notepad is sized first, because the page's width is measured from its right edge. The
    // page's room and text width follow from that, then the pieces that use them, and
    // relayoutPage() comes last, when the heights are final.
    _notepad->dimensions(_values.paddyScale(),
                         _values.notePadBottom(_values.availableButHeight(), whole(8 * sa)),
                         landscape ? W / 2 + 20 * sx : W, false, true);
    const double scrollerWidth = pageRightEdge() - 5 * sx;
    _pageRoom = QRect(_values.textScrollerX(), _values.textScrollerY(), std::max(0, whole(scrollerWidth)),
                      std::max(0, _values.scrollerHeight()));
    // Once the page is in the scroller, the scroller is the one to be placed; until then the page
    // itself moves.
    if (_scroller)
        _scroller->setGeometry(_pageRoom);
    else
        _pageContent->move(_pageRoom.topLeft());
    // Leaves 5 pixels on each side: a scroller width of 495 gives texts of 485. The diagram is
    // fitted to this width too.
    _questionTextFieldWidth = std::max(0, whole(scrollerWidth) - 10);
    for (const PageItem &item : std::as_const(_page)) {
        if (auto *field = qobject_cast<platform::TextField *>(item.widget.data()))
            field->setFieldWidth(_questionTextFieldWidth);
    }
    layoutButtons();
    layoutNumberLabel();
    fitDiagramInPage();
    redrawFormulas();
    refitFullScreen();
    relayoutPage();
}

// Maps the point into the diagram's coordinates, which works in both places since the diagram
// stays a descendant of the view. A double tap on the white around a full-screen diagram does
// nothing.
void MCQBaseView::doubleTapAt(QPoint point)
{
    // On the diagram, in the page or in full screen.
    if (_diagram && _diagram->rect().contains(_diagram->mapFrom(this, point)))
        showBigImage();
}

void MCQBaseView::clearUp()
{
    if (_cleanedUp)
        return;
    // Set first, so that a repeated call returns at once and later resizes or loaded pictures are
    // ignored. The widgets are not deleted here; as children they go with the view.
    _cleanedUp = true;
    views::stopFollowing(this);
    if (myTimer)
        myTimer->stop();
    if (_loader)
        _loader->unload();
    for (PLButton *button : std::as_const(_buttons))
        button->clearUp();
}
