#include "PellitonZAVIRavuruzedProd.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    PellitonZAVIRavuruzedProd window;
    window.show();
    return app.exec();
}
