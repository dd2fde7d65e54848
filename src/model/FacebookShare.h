#pragma once

#include "platform/services/Sharing.h"

#include <QObject>

// The Facebook share that recommends the application, as the results and help screens offer it:
// with a log-in it opens at once; without one it asks for a log-in and opens once the log-in
// completes. A screen makes one at set-up and stops it at its clean-up, so that a log-in that
// completes after the user has left opens nothing. Failed or cancelled log-ins and whatever the
// user does in the share are ignored; the next press starts again.
class FacebookShare : public QObject
{
    Q_OBJECT
public:
    static inline const QString DESCRIPTION = QStringLiteral(
        "Study on the move! We want to help students to achieve the most out of their exams by providing "
        "a useful self-assessment learning tool for all GCSE subjects. All our GCSE revision apps now "
        "include past papers from all three exam boards.");
    static inline const QString PERMISSION = QStringLiteral("public_profile");

    // The results screen's share: the maker's redirect page and the results icon folder.
    static platform::FacebookPost resultsPost();
    // The help screen's share: the web site's root and its icons folder.
    static platform::FacebookPost helpPost();

    FacebookShare(const platform::FacebookPost &post, QObject *parent);

    void loginFacebook();
    void postFeedFacebook();
    // No share opens from here on.
    void stop();
    const platform::FacebookPost &post() const { return _post; }

private:
    platform::FacebookPost _post;
    bool _stopped = false;
};
