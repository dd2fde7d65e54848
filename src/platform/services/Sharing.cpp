#include "platform/services/Sharing.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

namespace platform {

namespace {

std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> f;
    return f;
}

std::function<bool(const Mail &)> &composer()
{
    static std::function<bool(const Mail &)> f;
    return f;
}

bool desktopCompose(const Mail &mail)
{
    const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!xdgEmail.isEmpty()) {
        QStringList args{QStringLiteral("--subject"), mail.subject, QStringLiteral("--body"), mail.body};
        if (!mail.attachmentPath.isEmpty())
            args << QStringLiteral("--attach") << mail.attachmentPath;
        args << mail.to;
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

} // namespace platform
