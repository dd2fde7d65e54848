#include "views/MinimalScreen.h"

#include "controller/PellitonFatController.h"
#include "platform/navigator/ViewNavigator.h"
#include "views/MCQBaseView.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

MinimalScreen::MinimalScreen(const QString &name, const QString &title, const QString &text, QWidget *parent)
    : platform::View(parent), _titleText(title), _text(text)
{
    setObjectName(name);
}

void MinimalScreen::creationComplete()
{
    setTitle(_titleText);
    if (auto *controller = qobject_cast<PellitonFatController *>(data()))
        controller->setTheCurrentView(objectName() + QLatin1Char('@') + QString::number(quintptr(this), 16));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(_text, this);
    label->setObjectName(objectName() + QStringLiteral("Text"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    // The way back for those without a back key: the home icon, as on the screens it stands for.
    QToolButton *home =
        MCQBaseView::makeBarButton(QStringLiteral("homeButton"), tr("Home"), QStringLiteral("menu"), this);
    connect(home, &QToolButton::clicked, this, [this] {
        if (navigator())
            navigator()->popView();
    });
    setNavigationContent({home});
    // An empty twin on the right keeps the title in the middle of the bar.
    auto *balance = new QWidget(this);
    balance->setObjectName(QStringLiteral("barBalance"));
    balance->setFixedSize(home->sizeHint());
    setActionContent({balance});
}

void MinimalScreen::viewActivate()
{
    // The bar's title and button were made while the view was being created.
    if (navigator())
        navigator()->refreshActionBar();
}
