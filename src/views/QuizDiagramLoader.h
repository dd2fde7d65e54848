#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

namespace platform::remoting {
class WebClient;
}

// Loads one question diagram from the edition's image folder, asynchronously: the result always
// arrives on a later turn of the event loop, as loaded() or failed(). The folder lies below the
// image root: the setting "imageRoot" (a local folder or an http(s) address) when given, else the
// root of the content server's gateway address, else the application's own folder.
//
// The diagram's name comes from the content server, so it must be a plain file name: a name with a
// path separator, a drive colon, a "..", a control character or none at all fails to load and
// never becomes a path.
class QuizDiagramLoader : public QObject
{
    Q_OBJECT
public:
    explicit QuizDiagramLoader(QObject *parent = nullptr);
    ~QuizDiagramLoader() override;

    static bool isPlainFileName(const QString &name);
    // Where `folder` + `name` lies under the image root; empty for a name that is not plain.
    static QString locationFor(const QString &folder, const QString &name);

    // Starts loading; a second call while one runs is ignored.
    void load(const QString &folder, const QString &name);
    void unload();
    bool isLoading() const { return _loading; }
    const QImage &image() const { return _image; }

signals:
    void loaded();
    void failed();

private:
    void finish(const QImage &image);

    QImage _image;
    bool _loading = false;
    platform::remoting::WebClient *_web = nullptr;
    QPointer<QObject> _reply;
};
