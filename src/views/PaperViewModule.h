#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtPlugin>

#include <functional>

class QObject;
class QWidget;

// How the load of a paper goes, as the paper view tells it.
enum class PaperLoad { Started, Succeeded, Failed, Stopped };

// The paper view and its web engine live in a module of their own, loaded when the first paper
// opens: linking the engine into the application would make every start-up load and relocate it.
class PaperViewModule
{
public:
    virtual ~PaperViewModule() = default;

    // A profile for paper views that keeps nothing on disk and cancels every download; `parent`
    // owns it.
    virtual QObject *makeProfile(QObject *parent) = 0;
    // A hidden paper view on `parent`, made with `profile` (from makeProfile). Each change of its
    // load goes to `changed` while `context` lives; a renderer that ends abnormally is a failure.
    virtual QWidget *makeView(QObject *profile, QWidget *parent, QObject *context,
                              std::function<void(PaperLoad)> changed) = 0;
    // Starts loading `url` in a view from makeView.
    virtual void load(QWidget *view, const QUrl &url) = 0;

    // The module, loaded on the first call from beside the executable or from the build folder;
    // null when it cannot be loaded, with the reason in `error`.
    static PaperViewModule *instance(QString *error = nullptr);
    // Where instance() looks for the module (tests point it elsewhere); empty: the folders above.
    static void setSearchFolders(const QStringList &folders);

    // An address that a paper view may open: http or https with a host.
    static bool isWebAddress(const QUrl &url)
    {
        const QString scheme = url.scheme().toLower();
        return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
               !url.host().isEmpty();
    }
};

#define PaperViewModule_iid "org.pelliton.PaperViewModule/1.0"
Q_DECLARE_INTERFACE(PaperViewModule, PaperViewModule_iid)
