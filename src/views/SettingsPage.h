#pragma once

#include "views/MinimalScreen.h"

// Minimal for now: the home screen opens it; it only leads back.
class SettingsPage : public MinimalScreen
{
    Q_OBJECT
public:
    explicit SettingsPage(QWidget *parent = nullptr);
};
