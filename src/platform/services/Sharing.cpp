/*
 * Sends pages, mail and shares out of the application, through the desktop or through replacements
 * held in function-local statics. Shares go through the one SocialSharing in sharingSlot: its
 * Facebook and tweet calls build an address with webAddress and hand it to openWebPage, which
 * checks the scheme before Browser::open, while a picture goes to a save dialog.
 * RecordingSocialSharing takes the same slot and only notes the calls. Set the web pages before
 * sharing; without them webAddress returns an empty address and nothing opens.
 */
#include "platform/services/Sharing.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrlQuery>

namespace platform {

namespace {

std::function<bool(const QUrl &)> &opener()
{
    // Empty until setOpener fills it, and Browser::open takes empty to mean the desktop's own
    // handler.
    static std::function<bool(const QUrl &)> f;
    return f;
}

std::function<bool(const Mail &)> &composer()
{
    static std::function<bool(const Mail &)> f;
    return f;
}

std::unique_ptr<SocialSharing> &sharingSlot()
{
    // Starts with the desktop backend and is refilled by setInstance even for nullptr, so callers
    // of instance() need no null check.
    static std::unique_ptr<SocialSharing> sharing = std::make_unique<SocialSharing>();
    return sharing;
}

bool isWebPage(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool savePicture(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    // The steps stop at the first failure: if encoding fails, commit is never reached and
    // QSaveFile drops its temporary data, leaving an existing picture at that path as it was.
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

bool desktopCompose(const Mail &mail)
{
    const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!xdgEmail.isEmpty()) {
        QStringList args{QStringLiteral("--subject"), mail.subject, QStringLiteral("--body"), mail.body};
        if (!mail.attachmentPath.isEmpty())
            args << QStringLiteral("--attach") << mail.attachmentPath;
        args << mail.to;
        // True means only that the program started, not that a mail was written or sent. If it
        // cannot start, the mailto: link below is tried.
        if (QProcess::startDetached(xdgEmail, args))
            return true;
    }
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(mail.to);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), mail.subject);
    query.addQueryItem(QStringLiteral("body"), mail.body);
    url.setQuery(query);
    return QDesktopServices::openUrl(url);
}

} // namespace

bool Browser::open(const QUrl &url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void Browser::setOpener(std::function<bool(const QUrl &)> f)
{
    opener() = std::move(f);
}

bool MailComposer::compose(const Mail &mail)
{
    if (composer())
        return composer()(mail);
    return desktopCompose(mail);
}

void MailComposer::setComposer(std::function<bool(const Mail &)> f)
{
    composer() = std::move(f);
}

SocialSharing *SocialSharing::instance()
{
    return sharingSlot().get();
}

void SocialSharing::setInstance(SocialSharing *sharing)
{
    // The pages are the application's settings, not the backend's; a new backend keeps them.
    const QUrl composer = sharingSlot()->_tweetComposer;
    const QUrl page = sharingSlot()->_facebookSharePage;
    // The old backend is destroyed here, so its pages had to be copied out first. Pointers from an
    // earlier instance() and connections to its signals end with it, and the Facebook application
    // id is not carried over: call initFacebook again.
    sharingSlot().reset(sharing ? sharing : new SocialSharing);
    sharingSlot()->setWebPages(composer, page);
}

void SocialSharing::setWebPages(const QUrl &tweetComposer, const QUrl &facebookSharePage)
{
    _tweetComposer = tweetComposer;
    _facebookSharePage = facebookSharePage;
}

QUrl SocialSharing::webAddress(const QUrl &page, const QList<std::pair<QString, QString>> &items)
{
    if (!isWebPage(page))
        return {};
    // Every value is encoded whole, "+" and "&" included, so the page reads back the text as given.
    QByteArray query = page.query(QUrl::FullyEncoded).toLatin1();
    for (const auto &[key, value] : items) {
        if (!query.isEmpty())
            query += '&';
        // For a page whose query is "x=1", the item text = "a+b&c" gives "x=1&text=a%2Bb%26c": the
        // page's own items stay in front, and the value cannot split into two.
        query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    QUrl url(page);
    // The query is already encoded, so it is set in strict mode, which takes it as it stands
    // instead of trying to repair it.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

bool SocialSharing::openWebPage(const QUrl &url)
{
    // The check also stops the empty address that webAddress returns for an unsuitable page, so
    // callers can pass its result straight in.
    return isWebPage(url) && Browser::open(url);
}

void SocialSharing::initFacebook(const QString &applicationId, const QString &)
{
    _facebookApplicationId = applicationId;
}

void SocialSharing::loginFacebook(const QStringList &)
{
    // The browser's own Facebook session stands for the log-in.
    QMetaObject::invokeMethod(this, &SocialSharing::facebookLoginCompleted, Qt::QueuedConnection);
}

void SocialSharing::shareFacebook(const FacebookPost &post)
{
    QList<std::pair<QString, QString>> items;
    // An empty id is left out altogether, while the other items are sent even when their values
    // are empty.
    if (!_facebookApplicationId.isEmpty())
        items.append({QStringLiteral("app_id"), _facebookApplicationId});
    items.append({{QStringLiteral("link"), post.link},
                  {QStringLiteral("picture"), post.picture},
                  {QStringLiteral("name"), post.title},
                  {QStringLiteral("description"), post.description},
                  {QStringLiteral("redirect_uri"), post.link}});
    openWebPage(webAddress(_facebookSharePage, items));
}

void SocialSharing::tweet(const QString &text, const QImage &)
{
    // The web composer takes no picture.
    tweetTextOnly(text);
}

void SocialSharing::tweetTextOnly(const QString &text)
{
    openWebPage(webAddress(_tweetComposer, {{QStringLiteral("text"), text}}));
}

void SocialSharing::shareImage(const ImageShare &share)
{
    auto *dialog = new QFileDialog(QApplication::activeWindow(), share.subject);
    dialog->setObjectName(QStringLiteral("shareImageDialog"));
    // The dialog is opened without blocking and outlives this method, so it deletes itself once
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(tr("PNG image (*.png)"));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The pictures folder may be unknown or not created yet; the home folder is offered then.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    dialog->setDirectory(folder);
    dialog->selectFile(share.fileName);
    // The lambda runs long after `share` may be gone, so it keeps its own copy; QImage shares its
    // pixels, which makes that cheap. Cancelling emits no fileSelected, and nothing is written.
    const QImage image = share.image;
    connect(dialog, &QFileDialog::fileSelected, dialog,
            [image](const QString &path) { savePicture(image, path); });
    dialog->open();
}

QList<RecordingSocialSharing::Call> RecordingSocialSharing::callsOf(const QString &operation) const
{
    QList<Call> out;
    for (const Call &call : calls)
        if (call.operation == operation)
            out << call;
    return out;
}

void RecordingSocialSharing::initFacebook(const QString &applicationId, const QString &urlSuffix)
{
    calls.append({QStringLiteral("initFacebook"), {applicationId, urlSuffix}, {}, {}, {}});
}

void RecordingSocialSharing::loginFacebook(const QStringList &permissions)
{
    // Unlike the desktop backend, this emits no answer: the log-in stays open until the test calls
    // one of the emit functions.
    calls.append({QStringLiteral("loginFacebook"), permissions, {}, {}, {}});
}

void RecordingSocialSharing::shareFacebook(const FacebookPost &post)
{
    calls.append({QStringLiteral("shareFacebook"), {}, post, {}, {}});
}

void RecordingSocialSharing::tweet(const QString &text, const QImage &picture)
{
    calls.append({QStringLiteral("tweet"), {text}, {}, {}, picture});
}

void RecordingSocialSharing::tweetTextOnly(const QString &text)
{
    calls.append({QStringLiteral("tweetTextOnly"), {text}, {}, {}, {}});
}

void RecordingSocialSharing::shareImage(const ImageShare &share)
{
    calls.append({QStringLiteral("shareImage"), {}, {}, share, {}});
}

RecordingSocialSharing *RecordingSocialSharing::install()
{
    auto *sharing = new RecordingSocialSharing;
    // The slot now owns the recorder, so the returned pointer is for looking only: do not delete
    // it, and do not use it after the next setInstance.
    setInstance(sharing);
    return sharing;
}

} // namespace platform
