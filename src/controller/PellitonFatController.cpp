/*
 * Makes the storage at construction, but the gateway and the paper parser only when first asked
 * for. The getters hand out raw pointers that stay owned here, so callers must not delete them.
 */
#include "controller/PellitonFatController.h"

#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/HTTPService.h"
#include "model/PastPaperLoader.h"
#include "platform/services/Sharing.h"

PellitonFatController::PellitonFatController()
{
    _dataPersistence = std::make_unique<DataPersistence>();
    // Facebook needs the edition's id, so the settings are written before the controller is made.
    platform::SocialSharing *sharing = platform::SocialSharing::instance();
    if (sharing->isFacebookSupported() && !Constants::FACEBOOK_ID.isEmpty()) {
        sharing->initFacebook(Constants::FACEBOOK_ID, QString());
        _facebookInitialised = true;
    }
}

// Defined here because the header only forward-declares the held classes, and unique_ptr needs
// their full types to delete them.
PellitonFatController::~PellitonFatController() = default;

HTTPService *PellitonFatController::httpService()
{
    if (!_httpService) {
        _httpService = std::make_unique<HTTPService>();
        // Linked before the first caller gets the gateway, so none sees it without its controller.
        _httpService->setFatController(this);
    }
    return _httpService.get();
}

PastPaperLoader *PellitonFatController::pastPapersLoader()
{
    if (!_pastPapersLoader)
        _pastPapersLoader = std::make_unique<PastPaperLoader>();
    return _pastPapersLoader.get();
}
