#pragma once

#include "platform/events/EventDispatcher.h"

#include <QPointer>

class PellitonFatController;

// The one gateway object of the run: remoting calls to the content server, the web site's posts
// and the class-dashboard assignments request.
class HTTPService : public platform::EventDispatcher
{
    Q_OBJECT
public:
    HTTPService();
    ~HTTPService() override;

    PellitonFatController *fatController() const { return _fatController; }
    void setFatController(PellitonFatController *controller) { _fatController = controller; }

private:
    QPointer<PellitonFatController> _fatController;
};
