#pragma once

// The error report lives on the TelvioApi facade (reportarErro,
// limparSegredos); this header names its start-up hook for callers that need
// nothing else of the backend.
#include "core/backend/TelvioApi.h"
