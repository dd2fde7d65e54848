#pragma once

// The paper-view module: the web view of a past paper and the module object that the past-papers
// screen loads. Only the module and the tests that look into a paper view include this.

#include "views/BoardsMenu.h"
#include "views/PaperViewModule.h"

#include <QObject>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

class QWebEngineProfile;

// The page of a paper view: it goes only to http and https addresses, in any frame, and opens
// no windows.
class PaperWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    PaperWebPage(QWebEngineProfile *profile, QObject *parent);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

// The web view that shows one past paper with the web engine's own PDF viewer. It reads no local
// files, opens no windows or pop-ups and starts no downloads.
class PaperWebView : public QWebEngineView
{
    Q_OBJECT
public:
    PaperWebView(QWebEngineProfile *profile, QWidget *parent);

    // An address the view may open: http or https with a host.
    static bool isWebAddress(const QUrl &url) { return PaperViewModule::isWebAddress(url); }
    // A profile that keeps nothing on disk and cancels every download.
    static QWebEngineProfile *makeProfile(QObject *parent);
};

// The module object that the past-papers screen reaches through PaperViewModule.
class PaperViewPlugin : public QObject, public PaperViewModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PaperViewModule_iid)
    Q_INTERFACES(PaperViewModule)
public:
    QObject *makeProfile(QObject *parent) override;
    QWidget *makeView(QObject *profile, QWidget *parent, QObject *context,
                      std::function<void(PaperLoad)> changed) override;
    void load(QWidget *view, const QUrl &url) override;
};

inline PaperWebView *BoardsMenu::paperView() const
{
    return static_cast<PaperWebView *>(_paperView.data());
}
