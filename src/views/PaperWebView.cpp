/*
 * Wraps the web engine for the paper view. A caller makes a profile first, then a view whose page
 * is bound to that profile, and then loads an address into it. The engine's load signals are
 * turned into PaperLoad values for the caller's callback.
 */
#include "views/PaperWebView.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

PaperWebPage::PaperWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
{
    // These are the page's own settings, so another page on the same profile keeps its own.
    QWebEngineSettings *s = settings();
    // The PDF viewer is a plug-in of the engine.
    s->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
}

bool PaperWebPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    // A file or data address fails the scheme test and is refused. The frame flag is ignored, so
    // frames inside a page follow the same rule as the page itself.
    return PaperWebView::isWebAddress(url);
}

PaperWebView::PaperWebView(QWebEngineProfile *profile, QWidget *parent) : QWebEngineView(parent)
{
    setObjectName(QStringLiteral("paperView"));
    setAccessibleName(tr("Past paper"));
    // The view owns the page, but not the profile: the web engine requires a profile to outlive
    // the pages that use it.
    setPage(new PaperWebPage(profile, this));
    setContextMenuPolicy(Qt::NoContextMenu);
}

QWebEngineProfile *PaperWebView::makeProfile(QObject *parent)
{
    // No storage name: off the record, so no cache or cookies reach the disk.
    auto *profile = new QWebEngineProfile(parent);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [](QWebEngineDownloadRequest *download) { download->cancel(); });
    return profile;
}

QObject *PaperViewPlugin::makeProfile(QObject *parent)
{
    return PaperWebView::makeProfile(parent);
}

QWidget *PaperViewPlugin::makeView(QObject *profile, QWidget *parent, QObject *context,
                                   std::function<void(PaperLoad)> changed)
{
    auto *view = new PaperWebView(qobject_cast<QWebEngineProfile *>(profile), parent);
    view->hide();
    // `context` bounds the connection: once it is destroyed the callback is no longer called, even
    // if the view lives on. The lambda holds its own copy of `changed`.
    QObject::connect(view->page(), &QWebEnginePage::loadingChanged, context,
                     [changed](const QWebEngineLoadingInfo &info) {
                         switch (info.status()) {
                         case QWebEngineLoadingInfo::LoadStartedStatus:
                             changed(PaperLoad::Started);
                             break;
                         case QWebEngineLoadingInfo::LoadSucceededStatus:
                             changed(PaperLoad::Succeeded);
                             break;
                         case QWebEngineLoadingInfo::LoadFailedStatus:
                             changed(PaperLoad::Failed);
                             break;
                         case QWebEngineLoadingInfo::LoadStoppedStatus:
                             changed(PaperLoad::Stopped);
                             break;
                         }
                     });
    QObject::connect(view->page(), &QWebEnginePage::renderProcessTerminated, context,
                     [changed](QWebEnginePage::RenderProcessTerminationStatus status) {
                         // The renderer can also die after a paper has loaded, so Failed may
                         // follow Succeeded.
                         if (status != QWebEnginePage::NormalTerminationStatus)
                             changed(PaperLoad::Failed);
                     });
    return view;
}

void PaperViewPlugin::load(QWidget *view, const QUrl &url)
{
    // A widget that is not a PaperWebView is ignored.
    if (auto *paper = qobject_cast<PaperWebView *>(view))
        paper->load(url);
}
