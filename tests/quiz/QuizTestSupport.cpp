/*
 * Builds a complete quiz application for a test and drives it with synthetic mouse input. The
 * constructor sets the global constants, settings and dialogs first, then the controller with its
 * questions, and last the window whose navigator shows the views. Input goes to whatever view is
 * active, and the QuizWorld methods that send it call settle() afterwards, so the next call finds
 * the new view in place and the old one deleted. The free functions only send events and leave the
 * waiting to their caller.
 */
#include "QuizTestSupport.h"

#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/EditionSettings.h"
#include "model/OneTimeOperations.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/navigator/ActionBar.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/ViewNavigator.h"
#include "skins/Fonts.h"
#include "views/MCQBaseView.h"
#include "views/MCQs.h"
#include "views/MCQsHistoric.h"
#include "views/Results.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quiztest {

// The index is written into the question, answer and explanation texts: question(3) has the right
// answer "right 3" and the wrong ones "wrong A 3" to "wrong C 3". INDEX itself is stored as a
// string, and without an image argument IMAGE is a null string.
QVariantMap question(int index, const QString &image)
{
    const QString n = QString::number(index);
    return {{QStringLiteral("QUESTION"), QStringLiteral("Question %1: which river landform is this?").arg(n)},
            {QStringLiteral("ANSWER"), QStringLiteral("right %1").arg(n)},
            {QStringLiteral("WRONG_ANS_1"), QStringLiteral("wrong A %1").arg(n)},
            {QStringLiteral("WRONG_ANS_2"), QStringLiteral("wrong B %1").arg(n)},
            {QStringLiteral("WRONG_ANS_3"), QStringLiteral("wrong C %1").arg(n)},
            {QStringLiteral("EXPLANATION"), QStringLiteral("Explanation %1.").arg(n)},
            {QStringLiteral("IMAGE"), image},
            {QStringLiteral("INDEX"), n}};
}

QuizWorld::QuizWorld(int count, QSize size)
{
    skins::registerFonts();
    // These values are static and outlast a test, so they are reset before the edition settings
    // and the overrides below are applied. A test that wants another value has to set it after
    // building the world.
    Constants::resetToStartValues();
    Constants::applyEditionSettings();
    Constants::TEST = true;
    Constants::ACTION_BAR_HEIGHT = platform::ActionBar::preferredHeight;
    Constants::BOARD_CHOICE = QStringLiteral("AQA");
    EditionSettings::setValue(QStringLiteral("imageRoot"), _images.path());
    // The folder has to exist before writeDiagram() can save into it, as QImage::save() creates no
    // directories.
    QDir(_images.path()).mkpath(Constants::IMAGE_FOLDER);
    _dialogs = platform::RecordingDialogBackend::install();
    OneTimeOperations::resetForTests();
    OneTimeOperations::sharedInstance();
    // Without a running time for transitions, settle() has little to wait for.
    platform::ViewNavigator::setTransitionDuration(0);

    _controller = std::make_unique<PellitonFatController>();
    QVariantList questions;
    for (int i = 1; i <= count; ++i)
        questions << question(i);
    _controller->setQuestionData(questions);
    _controller->setSectionTitle(QStringLiteral("Rivers"));
    _controller->setDeviceSize(QRectF(QPointF(0, 0), QSizeF(size)));

    _app = std::make_unique<platform::TabbedApplication>();
    platform::ViewNavigator *nav = _app->addTab(QStringLiteral("Revise"));
    nav->setFirstView([] { return new StubHome; }, _controller.get());
    _app->resize(size);
    _app->show();
    platform::Stage::instance()->setSize(size);
    settle();
}

// The window goes first, and the deletions its views have posted are carried out while the
// controller and the image folder still exist. A new dialog backend then replaces the one this
// world used, so _dialogs must not be used beyond the world's life.
QuizWorld::~QuizWorld()
{
    _app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::Dialogs::instance()->setBackend(std::make_unique<platform::RecordingDialogBackend>());
}

QString QuizWorld::imageFolder() const
{
    return QDir(_images.path()).filePath(Constants::IMAGE_FOLDER);
}

platform::ViewNavigator *QuizWorld::navigator() const
{
    return _app->navigator(0);
}

// Number and score go back to zero before the view is pushed, so a second quiz in the same world
// does not carry on from the first.
void QuizWorld::startQuiz()
{
    _controller->setQuestionNumber(0);
    _controller->setScore(0);
    navigator()->pushView<MCQs>(_controller.get());
    settle();
}

// Returns false if the transition did not end within the wait. Deferred deletions are sent
// explicitly because processEvents() does not carry them out when no event loop is running, and
// they come last to include those posted by the events just handled.
bool QuizWorld::settle()
{
    const bool ok = testsupport::waitFor([this] { return !navigator()->isTransitioning(); });
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok;
}

platform::View *QuizWorld::active() const
{
    return navigator()->activeView();
}

// Null when another kind of view is active. The tests rely on this, as they do with review() and
// results(), to tell which screen they have reached.
MCQs *QuizWorld::quiz() const
{
    return qobject_cast<MCQs *>(active());
}

MCQsHistoric *QuizWorld::review() const
{
    return qobject_cast<MCQsHistoric *>(active());
}

Results *QuizWorld::results() const
{
    return qobject_cast<Results *>(active());
}

// Buttons are found by object name, "answer1" for k = 1. A null view or an unknown k gives null.
PLButton *button(platform::View *view, int k)
{
    return view ? view->findChild<PLButton *>(QStringLiteral("answer%1").arg(k)) : nullptr;
}

namespace {

// The deepest widget under a point of `view`, and the point in its coordinates.
std::pair<QWidget *, QPoint> under(QWidget *view, QPoint p)
{
    // childAt() passes over hidden widgets and gives null where no child lies; the view itself
    // then takes the event.
    QWidget *w = view->childAt(p);
    if (!w)
        w = view;
    return {w, w->mapFrom(view, p)};
}

} // namespace

void tapAnswer(platform::View *view, int k)
{
    PLButton *b = button(view, k);
    if (!b)
        return;
    // The tap lands on whatever takes it at the button's place: nothing, while the buttons are
    // hidden or not taking taps.
    const QPoint centre = b->mapTo(view, QPoint(b->width() / 2, b->height() / 2));
    auto [w, local] = under(view, centre);
    QTest::mousePress(w, Qt::LeftButton, {}, local);
    QTest::mouseRelease(w, Qt::LeftButton, {}, local);
}

// Sends the press, five evenly spaced moves and the release. From x = 288 to x = 32 the moves go
// to about 237, 186, 134, 83 and exactly 32. A null view is ignored.
void dragAcross(platform::View *view, QPoint from, QPoint to)
{
    if (!view)
        return;
    auto [start, local] = under(view, from);
    QTest::mousePress(start, Qt::LeftButton, {}, local);
    // The pointer stays grabbed by the widget that took the press, as on a real screen.
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(start, start->mapFrom(view, from + (to - from) * i / 5));
    QTest::mouseRelease(start, Qt::LeftButton, {}, start->mapFrom(view, to));
}

void swipeAcross(platform::View *view, int direction)
{
    // The view must not be null, since its size is read before dragAcross() can check it. The
    // swipe runs at a third of the height between a tenth and nine tenths of the width: in a view
    // 320 wide, between x = 32 and x = 288.
    const QSize s = view->size();
    const QPoint left(s.width() / 10, s.height() / 3);
    const QPoint right(s.width() * 9 / 10, s.height() / 3);
    if (direction < 0)
        dragAcross(view, right, left);
    else
        dragAcross(view, left, right);
}

void QuizWorld::tap(int k)
{
    tapAnswer(active(), k);
    settle();
}

void QuizWorld::drag(QPoint from, QPoint to)
{
    dragAcross(active(), from, to);
    settle();
}

void QuizWorld::swipeLeft()
{
    swipeAcross(active(), -1);
    settle();
}

void QuizWorld::swipeRight()
{
    swipeAcross(active(), 1);
    settle();
}

// The target must lie inside the active view, because its centre is mapped into that view's
// coordinates.
void QuizWorld::doubleTap(QWidget *target)
{
    QWidget *view = active();
    const QPoint centre = target->mapTo(view, target->rect().center());
    auto [w, local] = under(view, centre);
    // The events of one double click, each once (QTest's own double click makes the window system
    // add a second double-click event of its own).
    const QPointF global = w->mapToGlobal(QPointF(local));
    // The third value is the state of the buttons after the event, so it is the left button for a
    // press and none for a release, while the button that caused the event is the left one
    // throughout.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(local), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    settle();
}
// Tells whether the application used the key itself; the value is kept over settle(), which runs
// in both cases.
bool QuizWorld::backKey()
{
    const bool consumed = _app->backKey();
    settle();
    return consumed;
}

// More than one button in the window can carry the same name, so the first visible one is taken.
// Null means that none is showing.
QToolButton *QuizWorld::barButton(const QString &name) const
{
    for (QToolButton *b : _app->findChildren<QToolButton *>(name))
        if (b->isVisible())
            return b;
    return nullptr;
}

void QuizWorld::resize(QSize size)
{
    // The application object follows the stage into the device size before the screens do.
    _controller->setDeviceSize(QRectF(QPointF(0, 0), QSizeF(size)));
    _app->resize(size);
    platform::Stage::instance()->setSize(size);
    settle();
}

void QuizWorld::writeDiagram(const QString &name, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0xe8, 0xf1, 0xe4));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A meandering river between two banks, with its labels.
    QPainterPath river;
    river.moveTo(0, h * 0.3);
    river.cubicTo(w * 0.3, h * 0.1, w * 0.3, h * 0.9, w * 0.6, h * 0.6);
    river.cubicTo(w * 0.8, h * 0.4, w * 0.9, h * 0.5, w, h * 0.7);
    p.setPen(QPen(QColor(0x3a, 0x7b, 0xd5), h / 10.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(river);
    p.setPen(QPen(QColor(0x55, 0x44, 0x33), 2));
    p.drawRect(1, 1, w - 3, h - 3);
    // The letters grow with the picture but never fall below 8 points: a height of 260 gives 21.
    p.setFont(QFont(QStringLiteral("Helvetica"), std::max(8, h / 12)));
    p.drawText(QRectF(0, h * 0.78, w, h * 0.2), Qt::AlignCenter, QStringLiteral("meander"));
    // Painting has to end before the image is saved.
    p.end();
    image.save(QDir(imageFolder()).filePath(name), "PNG");
}

// Runs until the active view is no longer a quiz, so the quiz must already be on screen.
void playToEnd(QuizWorld &world, const QList<int> &missed)
{
    while (MCQs *quiz = world.quiz()) {
        // The number is the second word of the text, counted from 0 by section(). A text without a
        // number there gives 0, which matches no 1-based entry in `missed`.
        const int n = quiz->questionNumberText().section(QLatin1Char(' '), 1, 1).toInt();
        if (missed.contains(n))
            world.tapWrong(1);
        world.tapRight();
        world.swipeLeft();
        // If the swipe did not leave the view, the loop would never end. The pointer is only
        // compared here, as settle() may have deleted the view it points to.
        if (world.quiz() == quiz)
            break;
    }
}

} // namespace quiztest
