#pragma once

#include "../home/HomeFixture.h"

#include "components/SectionList.h"
#include "platform/navigator/TabbedApplication.h"
#include "views/BoardsMenu.h"
#include "views/PaperWebView.h"

#include <QImage>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>

// Texts in failure messages as text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The name of a table row, from its `name`.
struct RowName {
    template <class T> std::string operator()(const ::testing::TestParamInfo<T> &row) const
    {
        return row.param.name;
    }
};

// The whole application on its past-papers tab, against the stand-in.
class PapersFixture : public HomeFixture
{
protected:
    void SetUp() override
    {
        keepWebEngineOutOfHome();
        HomeFixture::SetUp();
        EditionSettings::setValue(QStringLiteral("documentViewerRoot"),
                                  server.rootUrl() + QStringLiteral("/"));
    }
    void TearDown() override
    {
        HomeFixture::TearDown();
        Constants::setRuntimeVersion(QString());
    }

    // Launches and opens the second tab; waits until the screen's first list is there.
    BoardsMenu *openPapersTab(QSize size = QSize(320, 480), const std::function<void()> &beforeStart = {})
    {
        launch(size, [&] {
            // The launch puts the constants back to their start; the platform comes after.
            Constants::setRuntimeVersion(runtime);
            if (beforeStart)
                beforeStart();
        });
        if (!app)
            return nullptr;
        app->setSelectedIndex(1);
        settle();
        return menu();
    }
    BoardsMenu *menu() const
    {
        return app ? qobject_cast<BoardsMenu *>(app->navigator(1)->activeView()) : nullptr;
    }
    QStringList shownRows() const
    {
        QStringList out;
        SectionList *list = menu()->papersList();
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            const QVariantMap row = list->rowData(i);
            out << (row.contains(QStringLiteral("section"))
                        ? QStringLiteral("# ") + row.value("section").toString()
                        : row.value(QStringLiteral("label")).toString());
        }
        return out;
    }
    // The list row whose paper address ends with `file`; -1 when none.
    int rowOf(const QString &file) const
    {
        SectionList *list = menu()->papersList();
        for (int i = 0; i < list->model()->rowCount(); ++i)
            if (list->rowData(i).value(QStringLiteral("url")).toString().endsWith(file))
                return i;
        return -1;
    }
    // A tap on list row `row`, as a user gives it.
    void tapRow(int row)
    {
        SectionList *list = menu()->papersList();
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    QList<standin::RecordedRequest> paperCalls() const { return calls(QStringLiteral("getPapers")); }
    bool connectionErrorShown() const
    {
        const platform::DialogRequest *d = dialogs->openDialog(HTTPService::CONNECTION_ERROR_DIALOG);
        return d && d->title == QLatin1String("Connection error") &&
               d->message ==
                   QLatin1String("Your device appears to have lost its connection to the internet, "
                                 "please try again when you have a wireless or 3G data connection") &&
               d->buttons == QStringList{QStringLiteral("Close")};
    }
    // Waits until the shown paper has drawn its page: the middle of the view is white, with text.
    bool waitForPaperDrawn(int timeoutMs = 15000)
    {
        return testsupport::waitFor(
            [&] {
                if (!menu() || !menu()->paperView())
                    return false;
                const QImage shot = app->grab().toImage();
                const QRect r = menu()->paperView()->geometry();
                if (shot.pixelColor(r.center()) != QColor(Qt::white))
                    return false;
                // and its dark lines of text
                int dark = 0;
                for (int y = r.top(); y < r.top() + r.height() / 3; y += 2)
                    for (int x = r.left(); x < r.right(); x += 2)
                        dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
                return dark > 20;
            },
            timeoutMs);
    }
    QImage shot() { return app->grab().toImage(); }
    // The runtime's version text at the next launch: "IOS ..." makes an Apple device.
    QString runtime;
    // Waits until no web view is left; views that went are deleted on a later turn of the loop.
    bool noWebViewLeft()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return app->findChildren<QWebEngineView *>().isEmpty();
        });
    }

    // The web engine keeps its own files below the home and XDG folders: here they are temporary.
    static void keepWebEngineOutOfHome()
    {
        static QTemporaryDir home;
        static const bool set = [] {
            qputenv("HOME", home.path().toLocal8Bit());
            qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
            qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
            qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
            return true;
        }();
        Q_UNUSED(set);
    }
};
