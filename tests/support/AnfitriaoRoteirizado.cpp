#include "support/AnfitriaoRoteirizado.h"

namespace telvio::testes {

class AnfitriaoRoteirizado::Vista : public ReprodutorNativo {
public:
    Vista(AnfitriaoRoteirizado* dono, int id) : m_dono(dono), m_id(id) {}
    QVariant responder(const QString& metodo, const QVariant& argumentos) override
    {
        return m_dono->atender(m_id, metodo, argumentos);
    }

private:
    AnfitriaoRoteirizado* m_dono;
    int m_id;
};

AnfitriaoRoteirizado::AnfitriaoRoteirizado(ConfiguracaoAnfitriao configuracao) : m_configuracao(configuracao)
{
    anfitriaoTv::instalar(std::move(configuracao), [this](int id, const QString&, const ParametrosVista& parametros) {
        m_roteiros[id].parametros = parametros;
        return std::make_unique<Vista>(this, id);
    });
}

AnfitriaoRoteirizado::~AnfitriaoRoteirizado()
{
    anfitriaoTv::desinstalar();
}

int AnfitriaoRoteirizado::abrirVista(const ParametrosVista& parametros)
{
    return anfitriaoTv::abrirVista(parametros);
}

void AnfitriaoRoteirizado::fecharVista(int id)
{
    anfitriaoTv::fecharVista(id);
}

ParametrosVista AnfitriaoRoteirizado::parametros(int id) const
{
    const auto achado = m_roteiros.find(id);
    return achado == m_roteiros.end() ? ParametrosVista{} : achado->second.parametros;
}

void AnfitriaoRoteirizado::responder(int id, const QString& metodo, const QVariant& resposta)
{
    m_roteiros[id].respostas.insert(metodo, resposta);
}

void AnfitriaoRoteirizado::falhar(int id, const QString& metodo, std::optional<PlatformError> erro)
{
    auto& falhas = m_roteiros[id].falhas;
    falhas.erase(metodo);
    if (erro)
        falhas.emplace(metodo, *erro);
}

void AnfitriaoRoteirizado::definirQuadro(int id, bool mostra)
{
    m_roteiros[id].quadro = mostra;
}

QCoro::Task<QVariant> AnfitriaoRoteirizado::chamar(int id, QString metodo, QVariant argumentos)
{
    return MethodChannel::chamarPrograma(anfitriaoTv::canalDaVista(id), std::move(metodo), std::move(argumentos));
}

QList<ChamadaRegistrada> AnfitriaoRoteirizado::chamadasDe(int id) const
{
    const QString canal = anfitriaoTv::canalDaVista(id);
    QList<ChamadaRegistrada> delas;
    for (const ChamadaRegistrada& c : m_chamadas) {
        if (c.canal == canal)
            delas << c;
    }
    return delas;
}

QVariant AnfitriaoRoteirizado::atender(int id, const QString& metodo, const QVariant& argumentos)
{
    m_chamadas << ChamadaRegistrada{anfitriaoTv::canalDaVista(id), metodo, argumentos};
    Roteiro& r = m_roteiros[id];
    if (const auto falha = r.falhas.find(metodo); falha != r.falhas.end())
        throw falha->second;
    if (metodo == QLatin1String("open") && r.quadro && !r.quadroEnviado
        && !m_configuracao.modosSemImagem.contains(r.parametros.modo)) {
        r.quadroEnviado = true;
        anfitriaoTv::avisarPrograma(anfitriaoTv::canalDaVista(id), QStringLiteral("primeiroQuadro"));
    }
    return r.respostas.value(metodo);
}

} // namespace telvio::testes
