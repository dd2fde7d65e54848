#pragma once

#include "platform/navigator/View.h"

class PellitonFatController;

// The first tab's first screen.
class PellitonHomeView : public platform::View
{
    Q_OBJECT
public:
    // Keys of the stored files that the home screen, the gateway and other screens share.
    static inline const QString OPTIONS_UPDATE_FILENAME = QStringLiteral("OPTIONS");
    static inline const QString CATEGORIES_FILENAME = QStringLiteral("PLCategories");
    static inline const QString CATEGORIES_UPDATE_FILENAME = QStringLiteral("CATEGORIES_UPDATE_FILENAME");
    static inline const QString CATEGORY_FILENAME_PREFIX = QStringLiteral("PLCategory");
    static inline const QString CATEGORY_UPDATE_FILENAME_PREFIX =
        QStringLiteral("CATEGORY_UPDATE_FILENAME_PREFIX");
    static inline const QString DATABASE_LASTUPDATE_FILENAME = QStringLiteral("DATABASE_LASTUPDATE_FILENAME");
    static inline const QString MEMBER_PROFILE_FILENAME = QStringLiteral("MEMBER_PROFILE_FILENAME");

    explicit PellitonHomeView(QWidget *parent = nullptr);

protected:
    void creationComplete() override;
};
