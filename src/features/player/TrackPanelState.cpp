#include "features/player/TrackPanelState.h"

#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/media/Idiomas.h"
#include "core/settings/LangPrefs.h"
#include "features/player/PlayerScreen.h"
#include "features/player/RotuloFaixa.h"
#include "motor/MotorMpv.h"

#include <algorithm>

namespace telvio {

namespace {

std::optional<QString> idiomaDe(const QVariantMap& faixa)
{
    const QVariant lang = faixa.value(QStringLiteral("lang"));
    if (!lang.isValid() || lang.isNull())
        return std::nullopt;
    return lang.toString();
}

} // namespace

TrackPanelState::TrackPanelState(QObject* parent) : QObject(parent) {}

void TrackPanelState::definirPlayer(PlayerScreenState* player)
{
    if (m_player == player)
        return;
    disconnect(m_inscricao);
    m_player = player;
    if (m_player && m_player->motor())
        m_inscricao = connect(m_player->motor(), &MotorMpv::faixasMudaram, this, &TrackPanelState::carregar);
    emit playerMudou();
    carregar();
}

void TrackPanelState::definirEhAudio(bool sim)
{
    if (m_ehAudio == sim)
        return;
    m_ehAudio = sim;
    carregar();
    emit faixasMudaram();
}

void TrackPanelState::carregar()
{
    MotorMpv* motor = m_player ? m_player->motor() : nullptr;
    if (!motor || !motor->disponivel())
        return;
    const QJsonArray lista = m_player->faixasParaPaineis();
    if (lista.isEmpty() && !m_player->convertido() && !motor->faixas().isEmpty())
        return;
    const QString tipo = m_ehAudio ? QStringLiteral("audio") : QStringLiteral("sub");
    QVariantList doTipo;
    for (const QVariant& f : lista.toVariantList()) {
        if (f.toMap().value(QStringLiteral("type")).toString() == tipo)
            doTipo << f;
    }
    std::stable_sort(doTipo.begin(), doTipo.end(), [](const QVariant& a, const QVariant& b) {
        return prioridadeIdioma(idiomaDe(a.toMap())) < prioridadeIdioma(idiomaDe(b.toMap()));
    });
    m_faixas = doTipo;
    emit faixasMudaram();
}

QVariantList TrackPanelState::faixas() const
{
    const bool surround = m_ehAudio && temSurround(m_faixas);
    QVariantList linhas;
    for (int i = 0; i < m_faixas.size(); ++i) {
        const QVariantMap f = m_faixas[i].toMap();
        linhas << QVariantMap{{QStringLiteral("rotulo"), rotuloFaixa(f, i + 1, m_ehAudio, surround)},
                              {QStringLiteral("selecionada"), f.value(QStringLiteral("selected")).toBool()}};
    }
    return linhas;
}

bool TrackPanelState::desligadas() const
{
    return std::none_of(m_faixas.begin(), m_faixas.end(),
                        [](const QVariant& f) { return f.toMap().value(QStringLiteral("selected")).toBool(); });
}

void TrackPanelState::selecionar(int indice)
{
    semEsperar(selecionarEFechar(indice));
}

QCoro::Task<void> TrackPanelState::selecionarEFechar(int indice)
{
    auto vivo = guardar(this);
    MotorMpv* motor = m_player ? m_player->motor() : nullptr;
    if (!motor || !motor->disponivel())
        co_return;
    if (indice >= m_faixas.size() || (indice < 0 && m_ehAudio))
        co_return;
    const JfItem item = m_player->argumentos().item;
    const QVariantMap faixa = indice >= 0 ? m_faixas[indice].toMap() : QVariantMap{};
    const QString id = faixa.value(QStringLiteral("id")).toString();
    if (m_ehAudio) {
        semEsperar(m_player->escolherFaixa(true, id));
        LangPrefs::rememberFromPlayback(item, LangPrefs::canonical(idiomaDe(faixa)), std::nullopt);
    } else if (indice < 0) {
        semEsperar(m_player->escolherFaixa(false, QStringLiteral("no")));
        LangPrefs::rememberFromPlayback(item, std::nullopt, QStringLiteral("off"));
    } else {
        semEsperar(m_player->escolherFaixa(false, id));
        QString sub = LangPrefs::canonical(idiomaDe(faixa));
        if (faixa.value(QStringLiteral("forced")).toBool())
            sub += QStringLiteral("-forced");
        LangPrefs::rememberFromPlayback(item, std::nullopt, sub);
    }
    co_await esperar(esperaAntesDeFechar);
    if (!vivo)
        co_return;
    carregar();
    emit fechar();
}

} // namespace telvio
