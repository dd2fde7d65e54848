#pragma once

#include "views/MinimalScreen.h"

// Minimal for now: the home screen opens it; it only leads back.
class Login : public MinimalScreen
{
    Q_OBJECT
public:
    explicit Login(QWidget *parent = nullptr);
};
