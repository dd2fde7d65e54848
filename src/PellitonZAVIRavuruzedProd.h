#pragma once

#include "platform/navigator/TabbedApplication.h"

#include <QPointer>

#include <memory>

class PellitonFatController;
class SplashScreen;

// The application object: writes the edition's settings into Constants, makes the run's one
// controller, and holds the two tabs (home and past papers).
class PellitonZAVIRavuruzedProd : public platform::TabbedApplication
{
    Q_OBJECT
    // The screens that take the controller from the application object read it here.
    Q_PROPERTY(QObject *fatCon READ fatConObject CONSTANT)
public:
    explicit PellitonZAVIRavuruzedProd(QWidget *parent = nullptr);
    ~PellitonZAVIRavuruzedProd() override;

    // The controller of the run; made at initialisation and never replaced.
    PellitonFatController *fatCon() const { return _fatCon.get(); }
    QObject *fatConObject() const;
    // The application object of the process (the past-papers and assignments screens take the
    // controller from it).
    static PellitonZAVIRavuruzedProd *instance();

private:
    void initialise();
    void applicationComplete();
    void resizeStep();

    std::unique_ptr<PellitonFatController> _fatCon;
    QPointer<SplashScreen> _splash;
};
