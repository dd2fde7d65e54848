#pragma once

#include <QWidget>

class PellitonZAVIRavuruzedProd : public QWidget
{
    Q_OBJECT
public:
    explicit PellitonZAVIRavuruzedProd(QWidget *parent = nullptr);
};
