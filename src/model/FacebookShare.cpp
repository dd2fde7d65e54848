/*
 * Assembles the two recommendation posts from settings and runs a share through the platform's
 * sharing object, either directly or by way of its log-in signal. Both ways end in
 * postFeedFacebook(), which checks the stop flag again.
 */
#include "model/FacebookShare.h"

#include "model/Constants.h"
#include "model/EditionSettings.h"

namespace {

platform::FacebookPost makePost(const QString &linkKey, const QString &iconFolderKey)
{
    // A folder of "F/" and a service of "maths" give the icon "F/maths.png", so the folder setting
    // has to bring its own slash.
    return {Constants::APP_NAME, FacebookShare::DESCRIPTION, EditionSettings::string(linkKey),
            EditionSettings::string(iconFolderKey) + Constants::SERVICE + QStringLiteral(".png")};
}

} // namespace

platform::FacebookPost FacebookShare::resultsPost()
{
    return makePost(QStringLiteral("facebookResultsLink"), QStringLiteral("facebookResultsIconFolder"));
}

platform::FacebookPost FacebookShare::helpPost()
{
    return makePost(QStringLiteral("facebookShareLink"), QStringLiteral("facebookIconFolder"));
}

FacebookShare::FacebookShare(const platform::FacebookPost &post, QObject *parent)
    : QObject(parent), _post(post)
{
    // Connected once here and not at each press, so repeated presses do not add further
    // connections and open several shares.
    connect(platform::SocialSharing::instance(), &platform::SocialSharing::facebookLoginCompleted, this,
            &FacebookShare::postFeedFacebook);
}

void FacebookShare::loginFacebook()
{
    if (_stopped)
        return;
    platform::SocialSharing *sharing = platform::SocialSharing::instance();
    if (sharing->isFacebookLoggedIn())
        postFeedFacebook();
    else
        sharing->loginFacebook({PERMISSION});
}

void FacebookShare::postFeedFacebook()
{
    if (!_stopped)
        platform::SocialSharing::instance()->shareFacebook(_post);
}

void FacebookShare::stop()
{
    // The flag blocks direct calls as well, which disconnecting the signal alone would not do.
    _stopped = true;
    disconnect(platform::SocialSharing::instance(), nullptr, this, nullptr);
}
