#pragma once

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
    static bool isWebAddress(const QUrl &url);
    // A profile that keeps nothing on disk and cancels every download.
    static QWebEngineProfile *makeProfile(QObject *parent);
};
