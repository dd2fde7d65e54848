#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <utility>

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

// What a Facebook share shows.
struct FacebookPost {
    QString title;
    QString description;
    QString link;
    QString picture;
};

// A picture offered to the device's share sheet.
struct ImageShare {
    QString subject;
    QString message;
    bool messageIsHtml = false;
    QImage image;
    // Where the sheet points from, on devices whose sheet is a popover.
    int width = 0;
    int height = 0;
    QString fileName;
};

// Facebook, Twitter and the generic image share.
//
// The desktop has no Facebook log-in, no tweet sheet and no share sheet of its own. Its forms:
// Facebook reports a log-in at once and shares through the web share page in the system browser;
// a tweet is the text alone in the web composer in the system browser; an image share is a save
// dialog offering the picture under its file name. Addresses come from setWebPages; texts put
// into them are percent-encoded, and only http and https addresses are opened.
class SocialSharing : public QObject
{
    Q_OBJECT
public:
    static SocialSharing *instance();
    // Replaces the process's instance (tests install a RecordingSocialSharing); takes ownership.
    // nullptr restores the desktop's.
    static void setInstance(SocialSharing *sharing);

    // The web pages the desktop opens: the tweet composer (takes "text") and the Facebook share
    // page (takes "app_id", "link", "picture", "name", "description" and "redirect_uri").
    void setWebPages(const QUrl &tweetComposer, const QUrl &facebookSharePage);
    QUrl tweetComposer() const { return _tweetComposer; }
    QUrl facebookSharePage() const { return _facebookSharePage; }

    virtual bool isFacebookSupported() const { return true; }
    virtual void initFacebook(const QString &applicationId, const QString &urlSuffix);
    virtual bool isFacebookLoggedIn() const { return true; }
    // Answers with facebookLoginCompleted, facebookLoginCancelled or facebookLoginFailed.
    virtual void loginFacebook(const QStringList &permissions);
    // The share dialog; what the user does in it is not reported.
    virtual void shareFacebook(const FacebookPost &post);

    // Whether a tweet sheet that can carry a picture exists.
    virtual bool isTweetSheetAvailable() const { return false; }
    // A tweet sheet with the text and, unless it is null, the picture.
    virtual void tweet(const QString &text, const QImage &picture);
    // The tweet sheet of the text alone, where no sheet with pictures exists.
    virtual void tweetTextOnly(const QString &text);

    virtual bool isShareSupported() const { return true; }
    virtual void shareImage(const ImageShare &share);

    // The address of `page` with the given query items added, each value percent-encoded; an
    // invalid address when `page` is not an http or https address.
    static QUrl webAddress(const QUrl &page, const QList<std::pair<QString, QString>> &items);

signals:
    void facebookLoginCompleted();
    void facebookLoginCancelled();
    void facebookLoginFailed(const QString &message);

protected:
    // Opens a web page in the system browser; false for anything but http and https.
    static bool openWebPage(const QUrl &url);

private:
    QUrl _tweetComposer;
    QUrl _facebookSharePage;
    QString _facebookApplicationId;
};

// Records every call and opens nothing; a test answers log-ins with the emit functions.
class RecordingSocialSharing : public SocialSharing
{
    Q_OBJECT
public:
    struct Call {
        QString operation; // "initFacebook", "loginFacebook", "shareFacebook", "tweet",
                           // "tweetTextOnly", "shareImage"
        QStringList args;
        FacebookPost post;
        ImageShare share;
        QImage picture;
    };

    bool isFacebookSupported() const override { return facebookSupported; }
    void initFacebook(const QString &applicationId, const QString &urlSuffix) override;
    bool isFacebookLoggedIn() const override { return facebookLoggedIn; }
    void loginFacebook(const QStringList &permissions) override;
    void shareFacebook(const FacebookPost &post) override;
    bool isTweetSheetAvailable() const override { return tweetSheetAvailable; }
    void tweet(const QString &text, const QImage &picture) override;
    void tweetTextOnly(const QString &text) override;
    bool isShareSupported() const override { return shareSupported; }
    void shareImage(const ImageShare &share) override;

    void emitLoginCompleted() { emit facebookLoginCompleted(); }
    void emitLoginCancelled() { emit facebookLoginCancelled(); }
    QList<Call> callsOf(const QString &operation) const;

    bool facebookSupported = true;
    bool facebookLoggedIn = true;
    bool tweetSheetAvailable = false;
    bool shareSupported = true;
    QList<Call> calls;

    static RecordingSocialSharing *install();
};

} // namespace platform
