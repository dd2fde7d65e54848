#include "platform/dialogs/Dialogs.h"

#include "../support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

TEST(Dialogs, RecordingBackendClosesAndCancels)
{
    RecordingDialogBackend *rec = RecordingDialogBackend::install();
    // The spies listen to Dialogs and not to the backend, so these tests look at what the rest of
    // the application would receive.
    QSignalSpy closed(Dialogs::instance(), &Dialogs::closed);
    QSignalSpy cancelled(Dialogs::instance(), &Dialogs::cancelled);
    Dialogs::instance()->showAlert(51, "Report a Problem", "text", {"Cancel", "OK"});
    Dialogs::instance()->showMultipleChoice(9, "Retry?", "", {"Same questions", "New questions", "Cancel"});
    ASSERT_EQ(rec->shown.size(), 2);
    EXPECT_TRUE(rec->shown[1].multipleChoice);
    EXPECT_TRUE(rec->close(51, 1));
    EXPECT_FALSE(rec->close(51, 1)); // already closed
    EXPECT_TRUE(rec->cancel(9));
    // The second close of 51 was refused and sent no signal. The arguments are the identifier and
    // the button's position as text: "OK" is second in the list, hence "1".
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed[0][0].toInt(), 51);
    EXPECT_EQ(closed[0][1].toString(), "1");
    EXPECT_EQ(cancelled.count(), 1);
    // The shared object outlives this test, so the recorder is taken out again; `rec` is not used
    // past this point.
    Dialogs::instance()->setBackend(std::make_unique<DesktopDialogBackend>());
}

TEST(Dialogs, DesktopBackendShowsPlainTextAndReportsTheButton)
{
    Dialogs::instance()->setBackend(std::make_unique<DesktopDialogBackend>());
    QSignalSpy closed(Dialogs::instance(), &Dialogs::closed);
    Dialogs::instance()->showAlert(69, "Welcome to the community!", "<b>Greetings</b> Sam", {});
    QMessageBox *box = nullptr;
    ASSERT_TRUE(testsupport::waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                box = b;
        return box != nullptr;
    }));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->informativeText(), "<b>Greetings</b> Sam");
    // The message, which the box's text format does not cover, is plain text too, without links.
    auto *message = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_FALSE(message->openExternalLinks());
    EXPECT_FALSE(message->textInteractionFlags() &
                 (Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons()[0]->text(), "OK");
    box->buttons()[0]->click();
    ASSERT_TRUE(testsupport::waitFor([&] { return closed.count() == 1; }));
    EXPECT_EQ(closed[0][0].toInt(), 69);
    EXPECT_EQ(closed[0][1].toString(), "0");
}

TEST(Dialogs, DesktopDialogBelongsToTheWindowNotYetShownAndReplacesItsOpenCopy)
{
    Dialogs::instance()->setBackend(std::make_unique<DesktopDialogBackend>());
    QWidget window;
    window.resize(640, 480);
    // Counts visible boxes only, so a replaced box that still waits for its deletion is not taken
    // for an open copy.
    auto openBoxes = [] {
        QList<QMessageBox *> boxes;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                boxes << b;
        return boxes;
    };
    // The window exists but is hidden, so the box has to find it as its parent and wait for it.
    Dialogs::instance()->showAlert(48, "We're building a GCSE revision community!", "Please log in", {"OK"});
    // It opens once the window is up, over the window.
    window.move(0, 0);
    window.resize(320, 480);
    window.show();
    ASSERT_TRUE(testsupport::waitFor([&] { return openBoxes().size() == 1; }));
    QMessageBox *box = openBoxes().first();
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_TRUE(window.frameGeometry().contains(box->frameGeometry().center()));
    // The same dialog asked for again (a new home screen) leaves one copy open, not two.
    Dialogs::instance()->showAlert(48, "We're building a GCSE revision community!", "Please log in", {"OK"});
    QApplication::processEvents();
    EXPECT_EQ(openBoxes().size(), 1);
    // Different dialogs under one identifier both stay.
    Dialogs::instance()->showAlert(0, "Connection error", "lost", {"Close"});
    Dialogs::instance()->showAlert(0, "Did you know...", "swipe", {"Close"});
    QApplication::processEvents();
    // The box of 48 and the two of 0: an equal identifier alone does not make a dialog a copy,
    // since these two differ in title and text.
    EXPECT_EQ(openBoxes().size(), 3);
    // Later tests search all top-level widgets, so no box may stay open here.
    Dialogs::instance()->dismiss(0);
    Dialogs::instance()->dismiss(48);
}

// Records, at each paint of a window, whether a message box was already on screen.
class PaintWatcher : public QObject
{
public:
    QList<bool> boxShownAtPaint;

protected:
    // The filter runs before the window handles the event, so each entry tells what was on screen
    // as that paint began. Returning false lets the paint go on.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            bool shown = false;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                    shown = true;
            boxShownAtPaint << shown;
        }
        return false;
    }
};

TEST(Dialogs, ADialogAskedForBeforeItsWindowShowsOpensAfterTheWindowsFirstFrame)
{
    Dialogs::instance()->setBackend(std::make_unique<DesktopDialogBackend>());
    QWidget window;
    window.resize(320, 480);
    PaintWatcher watcher;
    window.installEventFilter(&watcher);
    Dialogs::instance()->showAlert(48, "We're building a GCSE revision community!", "Please log in", {"OK"});
    window.show();
    QMessageBox *box = nullptr;
    ASSERT_TRUE(testsupport::waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                box = b;
        return box != nullptr;
    }));
    // Checked first because first() needs a list that is not empty. Later paints may well find the
    // box open; the first one must not.
    ASSERT_FALSE(watcher.boxShownAtPaint.isEmpty());
    EXPECT_FALSE(watcher.boxShownAtPaint.first());
    EXPECT_EQ(box->parentWidget(), &window);
    // Dismissed before it opened, a dialog never opens.
    Dialogs::instance()->dismiss(48);
    // With the window hidden again the next dialog has to wait, which leaves time to dismiss it
    // before it opens.
    window.hide();
    Dialogs::instance()->showAlert(49, "Log in", "text", {"OK"});
    Dialogs::instance()->dismiss(49);
    window.show();
    // A box that never comes gives nothing to wait for, so a fixed time passes before the search.
    QTest::qWait(100);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *b = qobject_cast<QMessageBox *>(w);
        // The box carries its identifier as a property. On a box without it toInt() gives 0, which
        // is not mistaken for 49.
        EXPECT_FALSE(b && b->isVisible() && b->property("pellitonDialogId").toInt() == 49);
    }
}

TEST(Dialogs, ABoxOfSeveralButtonsClosesAsACancellingAndEscapePressesALonelyButton)
{
    Dialogs::instance()->setBackend(std::make_unique<DesktopDialogBackend>());
    QSignalSpy closed(Dialogs::instance(), &Dialogs::closed);
    QSignalSpy cancelled(Dialogs::instance(), &Dialogs::cancelled);
    // Finds a box by its identifier and looks afresh at each call, so no pointer is kept to a box
    // that may have been deleted after closing.
    auto openBox = [](int id) -> QMessageBox * {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w);
                b && b->isVisible() && b->property("pellitonDialogId").toInt() == id)
                return b;
        return nullptr;
    };
    // Closing the window (as the window manager or the application's quit asks) is not refused.
    Dialogs::instance()->showMultipleChoice(9, "Retry?", "", {"Same questions", "New questions", "Cancel"});
    ASSERT_TRUE(testsupport::waitFor([&] { return openBox(9) != nullptr; }));
    // close() gives false when the widget refuses. A plain QMessageBox with several buttons and no
    // escape button does refuse, so true here shows that the backend allows it.
    EXPECT_TRUE(openBox(9)->close());
    ASSERT_TRUE(testsupport::waitFor([&] { return cancelled.count() == 1; }));
    EXPECT_EQ(cancelled[0][0].toInt(), 9);
    // Escape cancels too.
    Dialogs::instance()->showAlert(51, "Report a Problem", "text", {"Cancel", "OK"});
    ASSERT_TRUE(testsupport::waitFor([&] { return openBox(51) != nullptr; }));
    // sendEvent delivers at once and does not take the event over, so one object on the stack
    // serves both boxes; postEvent would need one from the heap.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(openBox(51), &escape);
    ASSERT_TRUE(testsupport::waitFor([&] { return cancelled.count() == 2; }));
    EXPECT_EQ(cancelled[1][0].toInt(), 51);
    // Cancelling sends no closed signal, so a listener hears of one outcome and not of both.
    EXPECT_EQ(closed.count(), 0);
    // A box of one button keeps the desktop's way: Escape presses it.
    Dialogs::instance()->showAlert(48, "Log in", "text", {"OK"});
    ASSERT_TRUE(testsupport::waitFor([&] { return openBox(48) != nullptr; }));
    QApplication::sendEvent(openBox(48), &escape);
    ASSERT_TRUE(testsupport::waitFor([&] { return closed.count() == 1; }));
    EXPECT_EQ(closed[0][0].toInt(), 48);
    EXPECT_EQ(closed[0][1].toString(), "0");
}

// A dialog waiting for its window's first frame is not made before it: the frame costs nothing of
// it. A window that goes before its first frame takes its waiting dialog along.
TEST(Dialogs, ADialogWaitingForItsWindowIsMadeAfterTheFrameAndGoesWithTheWindow)
{
    Dialogs::instance()->setBackend(std::make_unique<DesktopDialogBackend>());
    // Boxes from earlier tests may still wait for deletion. They are flushed here because the
    // count below takes in hidden ones too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto boxes = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += qobject_cast<QMessageBox *>(w) != nullptr;
        return n;
    };
    {
        QWidget window;
        window.resize(320, 480);
        Dialogs::instance()->showAlert(48, "We're building a GCSE revision community!", "Please log in",
                                       {"OK"});
        // The count includes hidden boxes, so 0 means that the box has not been made yet, not just
        // that it is not shown.
        EXPECT_EQ(boxes(), 0);
        window.show();
        ASSERT_TRUE(testsupport::waitFor([&] { return boxes() == 1; }));
        Dialogs::instance()->dismiss(48);
    }
    QSignalSpy cancelled(Dialogs::instance(), &Dialogs::cancelled);
    {
        auto *window = new QWidget;
        window->resize(320, 480);
        Dialogs::instance()->showAlert(49, "Log in", "text", {"OK"});
        // The window goes without ever having been shown, while its dialog is still waiting.
        delete window;
    }
    // Long enough for a dialog left behind to be made after all. Then there must be no box, and no
    // cancelled signal either: a dialog that never opened has no outcome to report.
    QTest::qWait(600);
    EXPECT_EQ(boxes(), 0);
    EXPECT_TRUE(cancelled.isEmpty());
}
