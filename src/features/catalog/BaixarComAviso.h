#pragma once

#include <QString>
#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

class JellyfinClient;
struct JfItem;

// The notice for a download that ended in `erro`: the disk-space message, the
// refusal message, a general one for any other failure, none for a download
// the user cancelled.
std::optional<QString> avisoDeFalhaDownload(std::exception_ptr erro);

// Downloads `item` for offline viewing and tells the user when that fails;
// never throws. The menu and the details page start it without waiting: the
// download outlives the screen that asked for it. `versao` is the media
// source the player would play, none for the primary one.
QCoro::Task<void> baixarComAviso(const JellyfinClient& client, const JfItem& item, std::optional<QString> versao);

} // namespace telvio
