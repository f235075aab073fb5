#pragma once

#include <QString>

namespace telvio {

// Every credential form a text can carry (header lines, media-server
// authorization values, api keys and tokens in addresses and JSON, bare
// Bearer tokens), masked as "***". Whatever leaves the program in a report
// or a log line goes through this first. Masking twice changes nothing.
QString mascararSegredos(const QString& texto);

} // namespace telvio
