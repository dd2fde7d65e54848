#include "views/Login.h"

Login::Login(QWidget *parent)
    : MinimalScreen(
          QStringLiteral("Login"), tr("Log in"),
          tr("Logging in is not available in this version yet. Press Back to return to the sections."),
          parent)
{}
