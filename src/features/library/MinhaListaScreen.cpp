/*
 * Opens the favourites page and keeps its state. A load puts the full list in m_itens, aplicar()
 * filters it into the model, and the mudou signal tells the page to read the properties again.
 * Changing the filter works on the list already held, without a new request, while a catalogue
 * change runs carregar() again. iniciar() must come first, because carregar() does nothing without
 * a client.
 */
#include "features/library/MinhaListaScreen.h"

#include "core/Globais.h"

#include <QPointer>

namespace telvio {

QQuickItem* MinhaListaScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<MinhaListaScreenState>(de, nomeTela, *this);
}

QCoro::Task<QVariant> MinhaListaScreen::abrirEm(Navegacao& de) const
{
    return de.abrir(criar(de));
}

MinhaListaScreenState::MinhaListaScreenState(QObject* parent) : EstadoTela(parent), m_modelo(new ModeloItens(this))
{
    // The connection ends with this object.
    connect(&catalogoMudou(), &ContadorObservavel::mudou, this, [this] { carregar(); });
}

void MinhaListaScreenState::iniciar(MinhaListaScreen argumentos)
{
    m_args = std::move(argumentos);
    emit mudou();
    carregar();
}

void MinhaListaScreenState::carregar()
{
    if (!m_args.client)
        return;
    // Loads may overlap. If load 2 answers before load 1, m_mostrada is 2 and the late answer 1 is
    // dropped; in the other order, both are shown in turn.
    const int g = ++m_geracao;
    m_falhou = false;
    emit mudou();
    const QPointer<MinhaListaScreenState> eu(this);
    m_args.client->favoritesCached(
        [eu, g](QList<JfItem> itens) {
            // An older load's answer never replaces a newer list.
            if (!eu || g < eu->m_mostrada)
                return;
            eu->m_mostrada = g;
            eu->m_itens = std::move(itens);
            eu->aplicar();
        },
        [eu, g] {
            // Only the newest load may report a failure, so an old one cannot mark a retry as
            // failed.
            if (!eu || g != eu->m_geracao)
                return;
            eu->m_falhou = true;
            emit eu->mudou();
        });
}

void MinhaListaScreenState::definirFiltro(int filtro)
{
    if (filtro == m_filtro || filtro < Tudo || filtro > Series)
        return;
    m_filtro = filtro;
    aplicar();
}

void MinhaListaScreenState::definirFocadoId(const QString& id)
{
    if (id == m_focadoId)
        return;
    m_focadoId = id;
    emit mudou();
}

void MinhaListaScreenState::aplicar()
{
    QList<JfItem> filtrados;
    for (const JfItem& item : m_itens.value_or(QList<JfItem>())) {
        if (m_filtro == Filmes && item.type != QStringLiteral("Movie"))
            continue;
        if (m_filtro == Series && item.type != QStringLiteral("Series"))
            continue;
        filtrados.append(item);
    }
    m_modelo->definir(std::move(filtrados));
    emit mudou();
}

QString MinhaListaScreenState::contagem() const
{
    if (!m_itens)
        return {};
    // The model holds the filtered rows, so the count follows the filter.
    const int n = m_modelo->rowCount();
    return n == 1 ? QStringLiteral("1 título") : QString::number(n) + QStringLiteral(" títulos");
}

} // namespace telvio
