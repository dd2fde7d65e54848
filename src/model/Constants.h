#pragma once

#include <QString>
#include <QStringList>

#include <limits>

// Static settings and choices of the run: the edition's settings (written by the application
// object at start-up), fixed values of the class, debug switches, the user's current choices and
// the screen metrics that every screen reads.
class Constants
{
public:
    Constants() = delete;

    // Edition settings, empty until the application object's initialisation step.
    static QString IMAGE_FOLDER;
    static QString APP_NAME;
    static QString SERVICE;
    static QString SYLLABUS;
    static QString NUMBER_OF_QUESTIONS;
    static QString FACEBOOK_ID;
    static QString APPLE_APP_ID;
    static QString APP_IDENTIFIER;
    static bool INITIAL_OPTIONS;
    static QStringList BOARD_OPTIONS;

    // Fixed values of the class.
    static const QString PLATFORM_APPLE;
    static const QString PLATFORM_GOOGLE;
    static const QString LANDSCAPE;
    static const QString PORTRAIT;
    static const QString NOT_SET;
    static QStringList TIER_OPTIONS1;
    static QStringList TIER_OPTIONS2;
    // Web-site roots (settings; each ends with "/").
    static QString PROD_URL;
    static QString STAGING_URL;
    static QString IMAGE_URL;
    static bool STAGING;
    static const QString LOGIN_REQUEST_TITLE;
    static const QString LOGIN_REQUEST_BODY;
    static bool HIGH_SCHOOL;
    // The edition's class-dashboard setting ("zzish", off in this edition).
    static bool ZZISH_OVERRIDE;
    static const bool DO_ZZISH_CHECK;
    static const int START_QUESTION_NUMBER;

    // Debug switches; all false in a release build. Tests may raise them.
    static bool TEST;
    static bool TEST_ALL_QUESTIONS_IN_ORDER;
    static bool TEST_MATH;
    static bool KILL_CACHE;

    // Run-time choices and screen metrics.
    static QString BOARD_CHOICE;
    static QString TIER1_CHOICE;
    static QString TIER2_CHOICE;
    static QStringList CHOSEN_OPTIONS_ARRAY;
    static bool RESETTING_OPTIONS;
    static bool ZZISH;
    static QString CLASS_CODE;
    static QString ORIENTATION;
    static double SCALE_X;
    static double SCALE_Y;
    static double SCALE_Average;
    static double TAB_HEIGHT;
    static double ACTION_BAR_HEIGHT;

    // "Apple" on Apple's mobile system, "Google Play" everywhere else.
    static QString platform();
    // Overrides the runtime's version text that platform() reads ("IOS ..." on Apple devices).
    static void setRuntimeVersion(const QString &version);

    // The edition's class-dashboard key and store page, chosen by SERVICE; a null text when the
    // tables hold no entry for it.
    static QString zzishKey();
    static QString zzishLandingPage();

    // Writes the edition's settings (from EditionSettings) in the order the application object
    // uses at its initialisation step.
    static void applyEditionSettings();
    // Puts every member back to its start value (tests).
    static void resetToStartValues();

private:
    static QString _runtimeVersion;
};
