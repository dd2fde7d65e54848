#include "views/InfoPage.h"

InfoPage::InfoPage(QWidget *parent)
    : MinimalScreen(QStringLiteral("InfoPage"), tr("Help"),
                    tr("Help is not available in this version yet. Press Back to return to the sections."),
                    parent)
{}
