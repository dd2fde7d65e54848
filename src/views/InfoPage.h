#pragma once

#include "views/MinimalScreen.h"

// Minimal for now: the home screen opens it; it only leads back.
class InfoPage : public MinimalScreen
{
    Q_OBJECT
public:
    explicit InfoPage(QWidget *parent = nullptr);
};
