#include "views/DashboardLogin.h"

DashboardLogin::DashboardLogin(QWidget *parent)
    : MinimalScreen(
          QStringLiteral("DashboardLogin"), tr("Class Dashboard"),
          tr("Joining a class dashboard is not available in this version yet. Press Back to return."), parent)
{}
