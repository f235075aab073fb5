#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace telvio {

// The update feed's signing contract, fixed by the build: the Ed25519 public
// key (32 bytes; empty when the build has none, and then no update is
// offered) and the first lines of the two signed texts.
QByteArray chavePublicaAtualizacao();
QString tagFeedAtualizacao();
QString tagMinimaAtualizacao();

namespace detail {
// For test code only: a key of the test's own in place of the build's; none
// goes back to the build's.
void substituirChaveAtualizacao(std::optional<QByteArray> chave);
} // namespace detail

} // namespace telvio
