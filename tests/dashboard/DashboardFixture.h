/*
 * Puts the settings and a recording backend in place before a test body runs, so they are ready
 * when the test launches the application. Tests then drive the screens through the helpers and
 * read what was sent to the extension from the shared dashboard pointer. Rows may arrive after
 * their screen does, so the order is pushAssignments, waitForRows, then pressRow or column.
 */
#pragma once

#include "../accounts/AccountsFixture.h"

#include "components/AssignmentsSectionList.h"
#include "components/AssignmentsSectionListItemRenderer.h"
#include "platform/services/ClassDashboard.h"
#include "views/Assignments.h"
#include "views/MCQs.h"

// The whole application with the class-dashboard switch on, the assignments request pointed at
// the stand-in (with the key it expects), and the class-dashboard extension's recording backend.
class DashboardFixture : public AccountsFixture
{
protected:
    void SetUp() override
    {
        AccountsFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be checked again
        // before the server is used.
        if (IsSkipped())
            return;
        EditionSettings::setValue(QStringLiteral("zzish"), true);
        EditionSettings::setValue(QStringLiteral("zzishProdRoot"),
                                  server.rootUrl() + QStringLiteral("/zzish"));
        // Both roots lead to the same local server, so the request lands there whichever one is
        // chosen.
        EditionSettings::setValue(QStringLiteral("zzishTestRoot"),
                                  server.rootUrl() + QStringLiteral("/zzish"));
        EditionSettings::setValue(
            QStringLiteral("zzishKeys"),
            QVariantMap{{EditionSettings::string(QStringLiteral("service")), server.zzishKey()}});
        dashboard = platform::RecordingClassDashboard::install();
    }
    void TearDown() override
    {
        // The backend stays installed while the base class tears down, and is removed last so that
        // it does not carry over into the next test.
        AccountsFixture::TearDown();
        platform::ClassDashboard::setInstance(nullptr);
    }

    void storeLink(const QString &code)
    {
        files().saveData({QStringLiteral("Ada Okafor"), code, QStringLiteral("student1")},
                         DashboardLogin::ZZISH_CREDENTIALS);
    }
    // The assignments screen pushed with no data on a tab, as the help screen does.
    Assignments *pushAssignments(int tab = 0)
    {
        platform::ViewNavigator *nav = app->navigator(tab);
        app->setSelectedIndex(tab);
        nav->pushView<Assignments>();
        Assignments *found = nullptr;
        // The result of the wait is dropped. After a timeout the last view seen is returned, which
        // is null if another kind of view is active, so callers must check it.
        testsupport::waitFor([&] {
            found = qobject_cast<Assignments *>(nav->activeView());
            return found && !nav->isTransitioning();
        });
        return found;
    }
    bool waitForRows(Assignments *screen)
    {
        return testsupport::waitFor(
            [&] { return screen->list() && screen->list()->model()->rowCount() > 0; });
    }
    QStringList column(Assignments *screen, const char *field) const
    {
        QStringList out;
        for (const QVariant &row : screen->list()->rows())
            out << row.toMap().value(QLatin1String(field)).toString();
        return out;
    }
    void pressRow(Assignments *screen, int row)
    {
        AssignmentsSectionList *list = screen->list();
        // visualRect gives viewport coordinates, which is why the click goes to the viewport and
        // not to the list itself.
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Keeps one name per recorded call in call order, so an index found here is also valid in
    // dashboard->calls.
    QStringList dashboardOperations() const
    {
        QStringList out;
        for (const auto &c : dashboard->calls)
            out << c.operation;
        return out;
    }

    platform::RecordingClassDashboard *dashboard = nullptr;
};
