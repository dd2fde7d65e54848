#include "PellitonZAVIRavuruzedProd.h"

#include "components/SplashScreen.h"
#include "controller/PellitonFatController.h"
#include "math/display/mathml/MathMLSettings.h"
#include "model/Constants.h"
#include "model/EditionSettings.h"
#include "platform/navigator/Stage.h"
#include "platform/services/Sharing.h"
#include "skins/Fonts.h"
#include "views/BoardsMenu.h"
#include "views/PellitonHomeView.h"

#include <QPointer>
#include <QTimer>

namespace {
QPointer<PellitonZAVIRavuruzedProd> &current()
{
    static QPointer<PellitonZAVIRavuruzedProd> app;
    return app;
}

// The bundled fonts and the application font are in place before the window's first widget is
// made: a widget made earlier would be measured in the platform's font first, and again, in the
// application font, when the change reached it.
QWidget *withFontsRegistered(QWidget *parent)
{
    skins::registerFonts();
    return parent;
}
} // namespace

PellitonZAVIRavuruzedProd *PellitonZAVIRavuruzedProd::instance()
{
    return current();
}

QObject *PellitonZAVIRavuruzedProd::fatConObject() const
{
    return _fatCon.get();
}

PellitonZAVIRavuruzedProd::PellitonZAVIRavuruzedProd(QWidget *parent)
    : platform::TabbedApplication(withFontsRegistered(parent))
{
    setObjectName(QStringLiteral("PellitonZAVIRavuruzedProd"));
    current() = this;
    initialise();

    addTab(tr("Revise"));
    addTab(tr("Past Papers"));
    setFirstView(
        0, [] { return new PellitonHomeView; }, _fatCon.get());
    // Made once the home screen's first frame is out: it is not on screen at launch.
    setFirstView(1, [] { return new BoardsMenu; });

    _splash = new SplashScreen(this);
    _splash->setGeometry(rect());
    _splash->raise();

    QTimer::singleShot(0, this, &PellitonZAVIRavuruzedProd::applicationComplete);
}

PellitonZAVIRavuruzedProd::~PellitonZAVIRavuruzedProd()
{
    // Screens hold the controller; they go before it does.
    for (int i = 0; i < tabCount(); ++i)
        delete navigator(i);
}

void PellitonZAVIRavuruzedProd::initialise()
{
    // The settings come first: the controller's constructor reads FACEBOOK_ID.
    Constants::applyEditionSettings();
    // Formulas size themselves from the shared average scale and the store platform.
    mathml::MathMLSettings::averageScale = [] { return Constants::SCALE_Average; };
    mathml::MathMLSettings::platform = [] { return Constants::platform(); };
    setWindowTitle(Constants::APP_NAME);
    platform::SocialSharing::instance()->setWebPages(
        QUrl(EditionSettings::string(QStringLiteral("tweetComposer"))),
        QUrl(EditionSettings::string(QStringLiteral("facebookSharePage"))));
    _fatCon = std::make_unique<PellitonFatController>();
}

void PellitonZAVIRavuruzedProd::applicationComplete()
{
    connect(platform::Stage::instance(), &platform::Stage::resized, this,
            &PellitonZAVIRavuruzedProd::resizeStep);
    resizeStep();
}

void PellitonZAVIRavuruzedProd::resizeStep()
{
    const QSize size = platform::Stage::instance()->size();
    _fatCon->setDeviceSize(QRectF(0, 0, size.width(), size.height()));
    delete _splash.data();
}
