// The identifiers of this installation and of the machine it runs on.
#include "core/Globais.h"
#include "core/backend/TelvioApi.h"
#include "core/net/Http.h"
#include "core/settings/Preferencias.h"
#include "platform/Host.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <utility>

namespace telvio {
namespace {

const QString kChaveDispositivo = QStringLiteral("telvio_device_id");
// A placeholder identifier that many machines share; it identifies nothing.
const QString kIdentificadorGenerico = QStringLiteral("9774d56d682e549c");

struct HardwareCalculado {
    bool calculado = false;
    std::optional<QString> valor;
};

HardwareCalculado& hardware()
{
    static HardwareCalculado estado;
    return estado;
}

QString novoDeviceId()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QStringLiteral("telvio-") + QString::fromLatin1(bytes.toHex());
}

} // namespace

namespace detail {

std::optional<QString> hardwareIdDe(const std::optional<QString>& identificador)
{
    if (!identificador)
        return std::nullopt;
    const QString normal = identificador->trimmed().toLower();
    if (normal.isEmpty() || normal == kIdentificadorGenerico)
        return std::nullopt;
    const QByteArray digest =
        QCryptographicHash::hash(QStringLiteral("plumo-rd4:").append(normal).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

} // namespace detail

QCoro::Task<QString> TelvioApi::deviceId()
{
    const auto& cache = globais().cachedDeviceId;
    // Const on purpose: QCoro moves from a non-const lvalue given to co_return,
    // which would empty the run's copy.
    if (cache)
        co_return *cache;
    std::optional<QString> id = Preferencias::texto(kChaveDispositivo);
    // The id goes into headers; a stored one that cannot is read as absent
    // and replaced, like a missing one.
    if (id && !net::valorDeCabecalhoAceito(*id))
        id.reset();
    if (!id) {
        id = novoDeviceId();
        Preferencias::definirTexto(kChaveDispositivo, *id);
    }
    globais().cachedDeviceId = id;
    co_return *id;
}

QCoro::Task<std::optional<QString>> TelvioApi::hardwareId()
{
    auto& estado = hardware();
    if (!estado.calculado) {
        std::optional<QString> identificador;
        try {
            identificador = host::identificadorMaquina();
        } catch (...) {
            identificador.reset();
        }
        estado.calculado = true;
        estado.valor = detail::hardwareIdDe(identificador);
    }
    co_return std::as_const(estado.valor);   // a copy; see deviceId
}

QCoro::Task<TelvioApi::Cabecalhos> TelvioApi::cabecalhoHw()
{
    const std::optional<QString> hw = co_await hardwareId();
    // Left out rather than sent empty.
    if (!hw)
        co_return Cabecalhos{};
    co_return Cabecalhos{{"X-Telvio-Hw", hw->toLatin1()}};
}

} // namespace telvio
