#include "PellitonZAVIRavuruzedProd.h"

#include "model/Constants.h"

PellitonZAVIRavuruzedProd::PellitonZAVIRavuruzedProd(QWidget *parent) : QWidget(parent)
{
    Constants::applyEditionSettings();
    setWindowTitle(Constants::APP_NAME);
    resize(320, 480);
}
