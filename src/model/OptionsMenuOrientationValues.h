#pragma once

#include "model/HomeScreenOrientationValues.h"
#include "platform/events/EventDispatcher.h"

#include <QString>

// Layout values of the home screen's options page (board and tier choice). Getters only, by the
// orientation rule of the base; the page's art getters place the background in the left half and
// the bottom plane along the foot of the stage.
class OptionsMenuOrientationValues : public HomeScreenOrientationValues
{
public:
    OptionsMenuOrientationValues() = default;

    int optionsFontSize() const;
    int optionsInstructFontSize() const;
    int buttonsX() const;
    int tierTextWidth() const;
    double startButX() const;
    int startButContainerY(double buttonHeight) const;
    int optionsVGroupY() const;
    bool optionsBackgroundVisibility() const;
    QString instructText(int fontSize) const;

    double optionsBackgroundScale() const;
    double optionsBackgroundWidth() const;
    double optionsBackgroundHeight() const;
    double optionsBackgroundScalePlane() const;
    double optionsBackgroundWidthPlane() const;
    double optionsBackgroundHeightPlane() const;
    double optionsBackgroundXPlane() const;
    double optionsBackgroundYPlane() const;

    // Listeners that follow changes of these values (add, dispatch, has, remove, will-trigger).
    int addEventListener(const QString &type, const QObject *context,
                         platform::EventDispatcher::Listener listener)
    {
        return _events.addEventListener(type, context, std::move(listener));
    }
    void dispatchEvent(const platform::Event &event) { _events.dispatchEvent(event); }
    bool hasEventListener(const QString &type) const { return _events.hasEventListener(type); }
    void removeEventListener(const QString &type, const QObject *context)
    {
        _events.removeEventListener(type, context);
    }
    bool willTrigger(const QString &type) const { return _events.hasEventListener(type); }

private:
    // Copies of the layout object share nothing: each has its own listeners.
    struct Events : platform::EventDispatcher {
        Events() = default;
        Events(const Events &) : platform::EventDispatcher() {}
        Events &operator=(const Events &) { return *this; }
    };
    Events _events;
};
