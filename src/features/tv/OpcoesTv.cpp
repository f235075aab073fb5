#include "features/tv/OpcoesTv.h"

#include "app/navegacao/CamadaModal.h"

#include <QUrl>
#include <QVariantMap>
#include <algorithm>

namespace telvio {

QCoro::Task<std::optional<int>> mostrarOpcoesTv(Navegador& navegador, int selecionado, QStringList rotulos,
                                                QString titulo, int colunas, std::optional<QString> nota)
{
    const qsizetype quantos = rotulos.size();
    QVariantMap propriedades;
    propriedades.insert(QStringLiteral("selecionado"), selecionado);
    propriedades.insert(QStringLiteral("rotulos"), rotulos);
    propriedades.insert(QStringLiteral("titulo"), titulo);
    propriedades.insert(QStringLiteral("colunas"), std::max(1, colunas));
    propriedades.insert(QStringLiteral("nota"), nota.value_or(QString()));
    const auto valor = co_await mostrarModal(
        navegador, QUrl(QStringLiteral("qrc:/Telvio/features/tv/DialogoOpcoesTv.qml")), propriedades);
    bool ok = false;
    const int indice = valor ? valor->toInt(&ok) : -1;
    if (!ok || indice < 0 || indice >= quantos)
        co_return std::nullopt;
    co_return indice;
}

} // namespace telvio
