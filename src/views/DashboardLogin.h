#pragma once

#include "views/MinimalScreen.h"

// The class-code screen, on which a logged-in member joins a class dashboard. Minimal for now:
// it only leads back.
class DashboardLogin : public MinimalScreen
{
    Q_OBJECT
public:
    // The stored class link: [display name, class code, member user name]; empty for none.
    static inline const QString ZZISH_CREDENTIALS = QStringLiteral("ZZISH_CREDENTIALS");

    explicit DashboardLogin(QWidget *parent = nullptr);
};
