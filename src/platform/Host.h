#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include <qcoro/qcorotask.h>

// What the program needs of the machine it runs on. Each answer turns every
// failure into a plain value (false, an empty map, none); nothing here throws.
namespace telvio::host {

// Whether this host is a TV device. Windows: always no. Linux: yes when the
// environment variable TELVIO_TV is "1".
QCoro::Task<bool> detectTv();

// The TV host's 4K capabilities ("tela4k", "hevc4k", "hdr10"). Empty when
// the host has no answer.
QCoro::Task<QMap<QString, bool>> detectar4k();
// 4K playback needs all three; a missing one counts as absent.
bool suporta4k(const QMap<QString, bool>& capacidades);

// Opens an absolute https address in the user's browser. Anything else is
// refused: the addresses come from a server, and a "file:" or a bare path
// would let a reply open a local file or start a program.
QCoro::Task<bool> abrirNoNavegador(const QString& endereco);
bool enderecoNavegavel(const QString& endereco);

// Free bytes available to the current user on the volume of `pasta`, or none.
QCoro::Task<std::optional<qint64>> espacoLivre(const QString& pasta);

// Host facts.
QString versaoAplicacao();
// The program's data folder (preferences, the API cache with the viewing
// history, downloads and their index) and its cache folder (pictures), each
// created owner-only when missing and made so when found open to others.
QString pastaDadosApp();
QString pastaCacheApp();
QString pastaTemporaria();
// The machine identifier behind the hardware id, or none.
std::optional<QString> identificadorMaquina();
// Starts another program with its arguments, detached; false when it could not start.
bool iniciarPrograma(const QString& programa, const QStringList& argumentos);
// Starts the update installer `arquivo` with its switches, without waiting.
// Windows runs it detached. Elsewhere nothing is run: one JSON line
// {"programa", "argumentos", "sha256"} goes to the file that
// TELVIO_REGISTRO_INSTALADOR names, else "instalador-simulado.jsonl" in the
// application-data folder. False when it could not start (or be recorded).
bool iniciarInstalador(const QString& arquivo, const QStringList& argumentos);
[[noreturn]] void encerrarProcesso(int codigo);

} // namespace telvio::host
