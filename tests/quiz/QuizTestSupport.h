#pragma once

#include "../support/TestSupport.h"

#include "platform/navigator/TabbedApplication.h"
#include "platform/navigator/View.h"

#include <QJsonValue>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MCQs;
class MCQsHistoric;
class PellitonFatController;
class PLButton;
class QToolButton;
class Results;
namespace platform {
class RecordingDialogBackend;
}

namespace quiztest {

// The name of a table row, for TEST_P tables whose rows carry a `name`.
template <class T> std::string caseName(const ::testing::TestParamInfo<T> &row)
{
    return row.param.name;
}

// The first view of the tab, standing in for the home screen.
class StubHome : public platform::View
{
    Q_OBJECT
public:
    StubHome() { setObjectName(QStringLiteral("StubHome")); }
};

// A question record as the server sends it. `tag` goes into every text, so answers are told apart.
QVariantMap question(int index, const QString &image = QString());

// One quiz world: storage, settings, recording dialogs, an application window with one tab whose
// first view is a stub home, and a controller holding `count` questions.
class QuizWorld
{
public:
    explicit QuizWorld(int count = 10, QSize size = QSize(320, 480));
    ~QuizWorld();

    PellitonFatController *controller() const { return _controller.get(); }
    platform::ViewNavigator *navigator() const;
    platform::TabbedApplication *window() const { return _app.get(); }
    platform::RecordingDialogBackend *dialogs() const { return _dialogs; }
    QString imageFolder() const;

    // Pushes the quiz as the home screen's section press does.
    void startQuiz();
    // Waits until navigation has settled and the views that were left are deleted.
    bool settle();

    platform::View *active() const;
    MCQs *quiz() const;
    MCQsHistoric *review() const;
    Results *results() const;

    // A tap on answer button k of the quiz or review on screen (mouse press and release).
    void tap(int k);
    // Taps the answer that holds the record's right answer / the n-th wrong answer (1 to 3).
    void tapRight() { tap(1); }
    void tapWrong(int n) { tap(n + 1); }
    // A mouse drag across the view on screen, as a user pages.
    void drag(QPoint from, QPoint to);
    void swipeLeft();
    void swipeRight();
    bool backKey();
    // The action-bar button of that name that the bar shows now.
    QToolButton *barButton(const QString &name) const;
    // A double tap (double click) on the middle of `target`, delivered to whatever lies there.
    void doubleTap(QWidget *target);
    void resize(QSize size);

    // Writes a diagram of w by h pixels into the image folder under `name`.
    void writeDiagram(const QString &name, int w, int h);

private:
    testsupport::ScopedStorage _storage;
    QTemporaryDir _images;
    std::unique_ptr<PellitonFatController> _controller;
    std::unique_ptr<platform::TabbedApplication> _app;
    platform::RecordingDialogBackend *_dialogs = nullptr;
};

PLButton *button(platform::View *view, int k);
// Input on a view as a user gives it: a tap on answer button k, a mouse drag, a swipe (-1 to the
// left, 1 to the right).
void tapAnswer(platform::View *view, int k);
void dragAcross(platform::View *view, QPoint from, QPoint to);
void swipeAcross(platform::View *view, int direction);

// Plays the quiz on screen to its end: a right answer on each question, after a wrong tap on the
// questions whose 1-based number is in `missed`, and a swipe on.
void playToEnd(QuizWorld &world, const QList<int> &missed = {});

using testsupport::readWithPeer;

} // namespace quiztest
