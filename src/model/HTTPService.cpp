#include "model/HTTPService.h"

#include "controller/PellitonFatController.h"

HTTPService::HTTPService() = default;

HTTPService::~HTTPService() = default;
