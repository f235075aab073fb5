#include "features/tv/OpcoesTv.h"

#include "app/navegacao/CamadaModal.h"
#include "app/navegacao/Navegador.h"
#include "app/navegacao/RegistroTelas.h"

#include <QQmlEngine>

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
    QQmlEngine* engine = qmlEngine(&navegador);
    QQmlComponent* pagina = engine ? RegistroTelas::de(*engine).componente(QStringLiteral("dialogoOpcoesTv")) : nullptr;
    if (!pagina)
        co_return std::nullopt;
    const auto valor = co_await mostrarModal(navegador, QVariant::fromValue<QObject*>(pagina), propriedades);
    bool ok = false;
    const int indice = valor ? valor->toInt(&ok) : -1;
    if (!ok || indice < 0 || indice >= quantos)
        co_return std::nullopt;
    co_return indice;
}

} // namespace telvio
