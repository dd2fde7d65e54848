#include "views/SettingsPage.h"

SettingsPage::SettingsPage(QWidget *parent)
    : MinimalScreen(
          QStringLiteral("SettingsPage"), tr("Progress charts"),
          tr("Progress charts are not available in this version yet. Press Back to return to the sections."),
          parent)
{}
