/*
 * Lets the home screen tests start the application, press its buttons and start it again on the
 * same stored files. A test stores the files it needs, calls `launch`, drives the widgets and then
 * reads back the files, the dialogs and the requests the server received. Replies come in through
 * the event loop, so `settle`, `waitForView` or `waitFor` has to run before their effects are
 * checked. `Constants` and `OneTimeOperations` hold state that outlives one application, which is
 * why both `launch` and `TearDown` reset them.
 */
#pragma once

#include "../support/TestSupport.h"
#include "PellitonZAVIRavuruzedProd.h"
#include "StandinServer.h"
#include "components/ButtonBar.h"
#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/EditionSettings.h"
#include "model/HTTPService.h"
#include "model/OneTimeOperations.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/services/Rating.h"
#include "platform/services/Sharing.h"
#include "views/PellitonHomeView.h"

#include <QAbstractButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

// The whole application (both tabs, the real gateway) against an in-process stand-in content
// server on a loopback port, with a fresh storage folder and recorded dialogs and credentials.
class HomeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the settings because the addresses below include the port, which is known
        // only once the server listens. If this fails, the test body does not run.
        ASSERT_TRUE(server.listen(0));
        EditionSettings::load();
        // Set after `load`, so that the local addresses replace the loaded ones.
        EditionSettings::setValue(QStringLiteral("gateway"), server.gatewayUrl());
        EditionSettings::setValue(QStringLiteral("prodUrl"), server.rootUrl() + QStringLiteral("/"));
        EditionSettings::setValue(QStringLiteral("stagingUrl"), server.rootUrl() + QStringLiteral("/"));
        EditionSettings::setValue(QStringLiteral("storePage"), server.rootUrl() + QStringLiteral("/store"));
        Constants::resetToStartValues();
        dialogs = platform::RecordingDialogBackend::install();
        credentials = platform::credentials::RecordingCredentialBackend::install();
        // Records the address and reports success, so no real browser starts. The function holds
        // `this`, so `TearDown` has to take it out before the fixture goes.
        platform::Browser::setOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
        // Keeps view changes short; the helpers below still wait for a transition to end.
        platform::ViewNavigator::setTransitionDuration(0);
    }

    void TearDown() override
    {
        // The application goes first, so that the resets below do not change shared state under a
        // running one.
        app.reset();
        OneTimeOperations::resetForTests();
        platform::Browser::setOpener({});
        Constants::resetToStartValues();
    }

    // A launch of the application: a new run (new controller, new shared operations) on the
    // files that are stored, in a window of the given size.
    void launch(QSize size = QSize(320, 480), const std::function<void()> &beforeStart = {})
    {
        app.reset();
        OneTimeOperations::resetForTests();
        Constants::resetToStartValues();
        // Runs after the reset, so a value such as `KILL_CACHE` set here lasts into the start. Set
        // before `launch`, it would be reset.
        if (beforeStart)
            beforeStart();
        // The stage is shared between runs; an invalid size stops the new run from starting with
        // the size of the previous window.
        platform::Stage::instance()->setSize(QSize());
        app = std::make_unique<PellitonZAVIRavuruzedProd>();
        app->resize(size);
        app->show();
        // A failed ASSERT leaves only this function, and the test goes on with its next line.
        // Tests that need the home view therefore check it themselves.
        ASSERT_TRUE(testsupport::waitFor([&] {
            return home() && home()->viewCreationComplete() &&
                   !app->findChild<QWidget *>(QStringLiteral("splashScreen"));
        }));
    }

    // Null before a launch and whenever another view is on top, so tests also use it to see that
    // the home has been left.
    PellitonHomeView *home() const
    {
        return app ? qobject_cast<PellitonHomeView *>(app->navigator(0)->activeView()) : nullptr;
    }
    platform::View *activeView() const { return app ? app->navigator(0)->activeView() : nullptr; }
    // Needs a launched application, as `app` is not checked here.
    PellitonFatController *controller() const { return app->fatCon(); }
    DataPersistence &files() { return persistence; }

    // Lists what the server has received, so a call that is still on its way is not in it.
    QList<standin::RecordedRequest> calls(const QString &method) const
    {
        QList<standin::RecordedRequest> out;
        for (const auto &r : server.requestsOfKind(QStringLiteral("gateway")))
            if (r.method == method)
                out << r;
        return out;
    }
    // Lets the replies of the calls made so far arrive.
    bool settle()
    {
        // No connection counts as settled. Only calls already made are waited for, so a test that
        // must rule out a later call adds a short wait of its own.
        return testsupport::waitFor([&] {
            return !controller()->httpService()->connection() ||
                   controller()->httpService()->connection()->pendingCalls() == 0;
        });
    }

    QStringList buttonTexts() const
    {
        QStringList out;
        for (PLButton *b : home()->sectionButtons())
            out << b->getText();
        return out;
    }
    // Looks for the key and not the text, since the text loses `free_` and changes to the
    // downloading label. Returns null when no button has the key.
    PLButton *sectionButton(const QString &key) const
    {
        for (PLButton *b : home()->sectionButtons())
            if (b->objectName() == key)
                return b;
        return nullptr;
    }
    static void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }

    // Stores an options list and a sections list as the earlier run left them.
    void storeChoiceAndSections(const QString &board, const QStringList &keys)
    {
        files().saveData({board, QString(), QString()}, PellitonHomeView::OPTIONS_UPDATE_FILENAME);
        QVariantList rows;
        for (const QString &k : keys)
            rows << QVariantMap{{QStringLiteral("SECTION"), k}};
        // No date files are written here; tests about freshness add them.
        files().saveData(rows, PellitonHomeView::CATEGORIES_FILENAME);
    }
    // Rows differ only in `QUESTION` and `INDEX`, so the tag shows where a question came from: 12
    // rows tagged `cached` run from `cached0` to `cached11`.
    QVariantList questionRows(int count, const QString &tag = QStringLiteral("q")) const
    {
        QVariantList rows;
        for (int i = 0; i < count; ++i)
            rows << QVariantMap{{QStringLiteral("QUESTION"), tag + QString::number(i)},
                                {QStringLiteral("ANSWER"), QStringLiteral("right")},
                                {QStringLiteral("WRONG_ANS_1"), QStringLiteral("w1")},
                                {QStringLiteral("WRONG_ANS_2"), QStringLiteral("w2")},
                                {QStringLiteral("WRONG_ANS_3"), QStringLiteral("w3")},
                                {QStringLiteral("EXPLANATION"), QStringLiteral("because")},
                                {QStringLiteral("IMAGE"), QString()},
                                {QStringLiteral("INDEX"), QString::number(i)}};
        return rows;
    }
    // The stand-in's last update, as the gateway stores it.
    static QDateTime serverLastUpdate() { return QDateTime(QDate(2024, 9, 2), QTime(8, 30)); }
    // Waits until `view` is the first tab's current view.
    template <class T> T *waitForView()
    {
        // Set again at each poll and null while the current view has another type, so callers
        // check the result for null after a timeout.
        T *found = nullptr;
        testsupport::waitFor([&] {
            found = qobject_cast<T *>(activeView());
            return found != nullptr && !app->navigator(0)->isTransitioning();
        });
        return found;
    }
    // A return to the home by pop, from a screen pushed over it.
    PellitonHomeView *popBackFrom(const std::function<void()> &push)
    {
        push();
        // The pop has to wait until the pushed view has fully replaced the home; otherwise
        // `waitForView` below could find the home before it was ever left.
        testsupport::waitFor([&] { return !home() && !app->navigator(0)->isTransitioning(); });
        app->navigator(0)->popView();
        PellitonHomeView *view = waitForView<PellitonHomeView>();
        // Lets the requests made by the returning home be answered before the test looks at its
        // buttons.
        settle();
        return view;
    }

    // Members are destroyed in reverse order, so the storage folder and the server outlive the
    // application declared last.
    testsupport::ScopedStorage storage;
    standin::StandinServer server;
    DataPersistence persistence;
    platform::RecordingDialogBackend *dialogs = nullptr;
    platform::credentials::RecordingCredentialBackend *credentials = nullptr;
    QList<QUrl> opened;
    std::unique_ptr<PellitonZAVIRavuruzedProd> app;
};
