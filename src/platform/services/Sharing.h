#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace platform {

// Opening a page in the system browser.
class Browser
{
public:
    static bool open(const QUrl &url);
    // Replaces how pages open (tests record them); an empty function restores the desktop's.
    static void setOpener(std::function<bool(const QUrl &)> opener);
};

// An e-mail for the user to send, with an optional attachment.
struct Mail {
    QString to;
    QString subject;
    QString body;
    QString attachmentPath;
};

// The mail composer: on the desktop, the user's mail program through xdg-email with an argument
// list (never a shell), or a mailto: link when xdg-email is missing.
class MailComposer
{
public:
    static bool compose(const Mail &mail);
    static void setComposer(std::function<bool(const Mail &)> composer);
};

// Facebook, Twitter and the generic image share: none exists on the desktop.
class SocialSharing
{
public:
    static bool isFacebookSupported() { return false; }
    static bool isTwitterSupported() { return false; }
    static bool isShareSupported() { return false; }
};

} // namespace platform
