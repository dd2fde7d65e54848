/*
 * Defines the program-wide settings and the functions that fill, read and reset them. The start
 * values here stand until applyEditionSettings() copies the edition's settings over them, and
 * platform(), zzishKey() and zzishLandingPage() answer from the shared state at the time of the
 * call. SERVICE is the key into both dashboard tables, so it has to be filled before those lookups
 * can find an entry. Screen metrics are independent of the edition and start at scale 1 or at
 * not-a-number.
 */
#include "model/Constants.h"

#include "model/EditionSettings.h"

#include <QSysInfo>

#include <limits>

namespace {
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
}

QString Constants::IMAGE_FOLDER;
QString Constants::APP_NAME;
QString Constants::SERVICE;
QString Constants::SYLLABUS;
QString Constants::NUMBER_OF_QUESTIONS;
QString Constants::FACEBOOK_ID;
QString Constants::APPLE_APP_ID;
QString Constants::APP_IDENTIFIER;
bool Constants::INITIAL_OPTIONS = false;
QStringList Constants::BOARD_OPTIONS;

const QString Constants::PLATFORM_APPLE = QStringLiteral("Apple");
const QString Constants::PLATFORM_GOOGLE = QStringLiteral("Google Play");
const QString Constants::LANDSCAPE = QStringLiteral("Landscape");
const QString Constants::PORTRAIT = QStringLiteral("Portrait");
const QString Constants::NOT_SET = QStringLiteral("NOT SET");
QStringList Constants::TIER_OPTIONS1;
QStringList Constants::TIER_OPTIONS2;
QString Constants::PROD_URL;
QString Constants::STAGING_URL;
QString Constants::IMAGE_URL;
// Switches HTTPService to the staging site root and the test assignments root; it is not read from
// the edition's settings.
bool Constants::STAGING = false;
const QString Constants::LOGIN_REQUEST_TITLE = QStringLiteral("We're building a GCSE revision community!");
const QString Constants::LOGIN_REQUEST_BODY = QStringLiteral(
    "To provide a more personalised service we now require that you log in to use this app. Logging in "
    "will give you access to our GCSE forums and it will allow you to connect to our Teacher Dashboards. "
    "Please press OK to login or register.");
bool Constants::HIGH_SCHOOL = false;
bool Constants::ZZISH_OVERRIDE = false;
const bool Constants::DO_ZZISH_CHECK = false;
const int Constants::START_QUESTION_NUMBER = 0;

bool Constants::TEST = false;
bool Constants::TEST_ALL_QUESTIONS_IN_ORDER = false;
bool Constants::TEST_MATH = false;
bool Constants::KILL_CACHE = false;

// The choices start empty, and the request code tests them with isEmpty(), so an empty text means
// that nothing was chosen.
QString Constants::BOARD_CHOICE = QStringLiteral("");
QString Constants::TIER1_CHOICE = QStringLiteral("");
QString Constants::TIER2_CHOICE = QStringLiteral("");
QStringList Constants::CHOSEN_OPTIONS_ARRAY;
bool Constants::RESETTING_OPTIONS = false;
// A copy, not a link: a later change of ZZISH_OVERRIDE reaches ZZISH only when it is assigned
// again, as applyEditionSettings() does.
bool Constants::ZZISH = Constants::ZZISH_OVERRIDE;
QString Constants::CLASS_CODE = QStringLiteral("not set");
QString Constants::ORIENTATION = QStringLiteral("NOT SET");
double Constants::SCALE_X = 1;
double Constants::SCALE_Y = 1;
double Constants::SCALE_Average = 1;
// A height that has not been set is not-a-number, which spreads through sums and makes ordered
// comparisons false, so it cannot pass for a real height of 0.
double Constants::TAB_HEIGHT = notANumber;
double Constants::ACTION_BAR_HEIGHT = notANumber;

QString Constants::_runtimeVersion;

QString Constants::platform()
{
    // Without an override the text is built from the system's product type in upper case, so "ios"
    // gives a text that starts with "IOS ".
    const QString version = _runtimeVersion.isEmpty() ? QSysInfo::productType().toUpper() + QLatin1Char(' ') +
                                                            QSysInfo::productVersion()
                                                      : _runtimeVersion;
    // Only the prefix counts, and its case matters: an override of "ios" in lower case gives
    // "Google Play".
    return version.startsWith(QLatin1String("IOS")) ? PLATFORM_APPLE : PLATFORM_GOOGLE;
}

void Constants::setRuntimeVersion(const QString &version)
{
    _runtimeVersion = version;
}

QString Constants::zzishKey()
{
    // An absent entry gives a null text, which lets getAssignments() leave out the key header
    // altogether.
    const QVariant key = EditionSettings::map(QStringLiteral("zzishKeys")).value(SERVICE);
    return key.isValid() ? key.toString() : QString();
}

QString Constants::zzishLandingPage()
{
    const QVariant id = EditionSettings::map(QStringLiteral("zzishStorePageIds")).value(SERVICE);
    if (!id.isValid())
        return QString();
    // A root of "R" and an id of 42 give "R/store/app/42", so the root setting carries no slash at
    // its end.
    return EditionSettings::string(QStringLiteral("zzishSiteRoot")) + QStringLiteral("/store/app/") +
           id.toString();
}

void Constants::applyEditionSettings()
{
    // These are copies: a later EditionSettings::setValue() does not reach them until this
    // function runs again.
    IMAGE_FOLDER = EditionSettings::string(QStringLiteral("imageFolder"));
    APP_NAME = EditionSettings::string(QStringLiteral("appName"));
    SERVICE = EditionSettings::string(QStringLiteral("service"));
    SYLLABUS = EditionSettings::string(QStringLiteral("syllabus"));
    NUMBER_OF_QUESTIONS = EditionSettings::string(QStringLiteral("numberOfQuestions"));
    FACEBOOK_ID = EditionSettings::string(QStringLiteral("facebookId"));
    APPLE_APP_ID = EditionSettings::string(QStringLiteral("appleAppId"));
    APP_IDENTIFIER = EditionSettings::string(QStringLiteral("appIdentifier"));
    INITIAL_OPTIONS = true;
    BOARD_OPTIONS = EditionSettings::stringList(QStringLiteral("boardOptions"));
    PROD_URL = EditionSettings::string(QStringLiteral("prodUrl"));
    STAGING_URL = EditionSettings::string(QStringLiteral("stagingUrl"));
    IMAGE_URL = EditionSettings::string(QStringLiteral("imageUrl"));
    // A text in the bundled file, so that the environment can turn it on; a settings file may
    // give true or false.
    ZZISH_OVERRIDE = EditionSettings::value(QStringLiteral("zzish")).toBool();
    // Has to follow the line that reads the override, or ZZISH would keep the earlier value.
    ZZISH = ZZISH_OVERRIDE;
}

// EditionSettings keeps its own store, so applyEditionSettings() can fill the members again
// afterwards without a new load.
void Constants::resetToStartValues()
{
    IMAGE_FOLDER.clear();
    APP_NAME.clear();
    SERVICE.clear();
    SYLLABUS.clear();
    NUMBER_OF_QUESTIONS.clear();
    FACEBOOK_ID.clear();
    APPLE_APP_ID.clear();
    APP_IDENTIFIER.clear();
    INITIAL_OPTIONS = false;
    BOARD_OPTIONS.clear();
    TIER_OPTIONS1.clear();
    TIER_OPTIONS2.clear();
    STAGING = false;
    HIGH_SCHOOL = false;
    TEST = false;
    TEST_ALL_QUESTIONS_IN_ORDER = false;
    TEST_MATH = false;
    KILL_CACHE = false;
    BOARD_CHOICE = QStringLiteral("");
    TIER1_CHOICE = QStringLiteral("");
    TIER2_CHOICE = QStringLiteral("");
    CHOSEN_OPTIONS_ARRAY.clear();
    RESETTING_OPTIONS = false;
    ZZISH_OVERRIDE = false;
    ZZISH = ZZISH_OVERRIDE;
    CLASS_CODE = QStringLiteral("not set");
    ORIENTATION = NOT_SET;
    SCALE_X = 1;
    SCALE_Y = 1;
    SCALE_Average = 1;
    TAB_HEIGHT = notANumber;
    ACTION_BAR_HEIGHT = notANumber;
    // With the override gone, platform() asks the system again.
    _runtimeVersion.clear();
}
