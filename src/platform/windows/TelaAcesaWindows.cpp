/*
 * Keeps the display and system awake while the object lives; the request belongs to the calling
 * thread.
 */
#include "platform/TelaAcesa.h"

#include <windows.h>

namespace telvio::host {

struct TelaAcesa::Estado {};

TelaAcesa::TelaAcesa()
{
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
}

TelaAcesa::~TelaAcesa()
{
    SetThreadExecutionState(ES_CONTINUOUS);
}

} // namespace telvio::host
