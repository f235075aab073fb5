#pragma once

#include "app/navegacao/EstadoTela.h"
#include "core/backend/MediaSession.h"
#include "core/backend/TelvioApi.h"
#include "core/jellyfin/JellyfinClient.h"
#include "features/home/FileirasHome.h"
#include "features/home/ModelosHome.h"
#include "features/tv/AcoesMenuTv.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

// The page the signed-in user lands on. It has no arguments.
struct HomeScreen {
    static constexpr QStringView nomeTela = u"homeScreen";

    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    QQuickItem* criar(const Navegacao& de) const;
};

// The home's connection and data: the chosen profile, the media-server
// client (at once from the cached session, again only when the fresh one
// has another token or server), the rows, the notice, and the menus'
// actions. It draws none of the catalogue itself.
class HomeScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Condicao condicao READ condicao NOTIFY mudou)
    Q_PROPERTY(QString erro READ erro NOTIFY mudou)
    Q_PROPERTY(bool temAviso READ temAviso NOTIFY mudou)
    Q_PROPERTY(bool avisoAlerta READ avisoAlerta NOTIFY mudou)
    Q_PROPERTY(QString avisoMensagem READ avisoMensagem NOTIFY mudou)
    Q_PROPERTY(QVariant client READ clientQml NOTIFY clientMudou)
    Q_PROPERTY(telvio::ModeloFileiras* fileiras READ fileiras CONSTANT)
    Q_PROPERTY(telvio::ModeloItens* bibliotecas READ bibliotecas CONSTANT)
    Q_PROPERTY(telvio::ModeloOrdem* ordem READ ordem CONSTANT)
    Q_PROPERTY(QVariantList destaques READ destaques NOTIFY mudou)
    Q_PROPERTY(QString chaveDestaques READ chaveDestaques NOTIFY mudou)
    Q_PROPERTY(bool atualizando READ atualizando NOTIFY atualizandoMudou)
    Q_PROPERTY(int reconstrucoes READ reconstrucoes NOTIFY mudou)
    // What the TV side menu asks of this home.
    Q_PROPERTY(telvio::AcoesMenuTv* acoesMenuTv READ acoesMenuTv CONSTANT)
public:
    enum class Condicao { Conectando, Falhou, Home };
    Q_ENUM(Condicao)

    static constexpr int entradasImediatas = 3;
    static constexpr std::chrono::milliseconds esperaRestantes{1200};

    explicit HomeScreenState(QObject* parent = nullptr);
    ~HomeScreenState() override;

    Condicao condicao() const;
    QString erro() const { return m_erro; }
    bool temAviso() const { return m_aviso.has_value(); }
    bool avisoAlerta() const { return m_aviso && m_aviso->alerta; }
    QString avisoMensagem() const { return m_aviso ? m_aviso->mensagem : QString(); }
    const std::shared_ptr<JellyfinClient>& client() const { return m_client; }
    QVariant clientQml() const { return m_client ? QVariant::fromValue(m_client) : QVariant(); }
    ModeloFileiras* fileiras() const { return m_fileiras; }
    ModeloItens* bibliotecas() const { return m_bibliotecas; }
    ModeloOrdem* ordem() const { return m_ordem; }
    QVariantList destaques() const;
    QString chaveDestaques() const;
    bool atualizando() const { return m_atualizando > 0; }
    int reconstrucoes() const { return m_reconstrucoes; }
    AcoesMenuTv* acoesMenuTv() const { return m_acoesMenuTv; }
    const DadosHome& dados() const { return m_dados; }
    // The rows as built last, empty ones included.
    const QList<TvFileira>& todasFileiras() const { return m_todas; }
    QStringList ordemHome() const { return telvio::ordemHome(m_dados); }

    // Starts the notice, the listeners of catalogue changes and ended
    // playbacks, the saved orders and the connection; once.
    void iniciar(const HomeScreen& = {});
    // "TENTAR DE NOVO" and the pull to refresh: the notice and the
    // connection again, and every row reloaded even for the same session.
    Q_INVOKABLE void tentarDeNovo();
    Q_INVOKABLE void atualizar();
    QCoro::Task<void> conectar(bool recarregar = false);

    // The menus' actions.
    Q_INVOKABLE void abrirBusca();
    Q_INVOKABLE void abrirMinhaLista();
    Q_INVOKABLE void abrirBiblioteca(const QVariant& biblioteca);
    Q_INVOKABLE void abrirDownloads();
    Q_INVOKABLE void abrirConta();
    Q_INVOKABLE void abrirConfiguracoes();
    Q_INVOKABLE void trocarPerfil();
    Q_INVOKABLE void sair();
    Q_INVOKABLE static QString iconeBiblioteca(const QVariant& biblioteca)
    {
        return iconeDaBiblioteca(biblioteca.value<JfItem>());
    }
    // The whole notice in a dialog.
    Q_INVOKABLE void mostrarAviso();
    // A row's "Ver todos".
    Q_INVOKABLE void verTodos(const QString& fileiraId);

    // The row-order editor.
    Q_INVOKABLE void abrirOrdemTelaInicial();
    QCoro::Task<void> abrirOrdem();
    Q_INVOKABLE void moverFileira(int posicao, int passo);
    Q_INVOKABLE void reordenarFileira(int de, int para);

signals:
    void mudou();
    void clientMudou();
    void atualizandoMudou();

private:
    QCoro::Task<void> buscarAviso();
    QCoro::Task<void> rodarAtualizacao();
    void definirCliente(const MediaSession& sessao);
    void carregarFileiras();
    void carregarPessoais();
    void agendarFileiras();
    QCoro::Task<void> carregarRestantes(int geracao, QStringList entradas);
    void carregar(const QString& entrada);
    void carregarBiblioteca(const JfItem& biblioteca);
    void carregarColecao(const QString& id);
    // Hands the client's rows a callback that applies a change to the
    // state only while this home is shown and the client is still its own.
    JellyfinClient::AoReceberItens receber(std::function<void(DadosHome&, QList<JfItem>)> aplicar,
                                          bool agendar = false);
    void juntar(const std::function<void(DadosHome&)>& mudanca);
    void salvarOrdem(const QStringList& nova);
    void reconstruir();

    bool m_iniciado = false;
    std::shared_ptr<JellyfinClient> m_client;
    int m_geracao = 0;
    QString m_erro;
    std::optional<Aviso> m_aviso;
    DadosHome m_dados;
    QSet<QString> m_bibliotecasCarregadas;
    QSet<QString> m_colecoesCarregadas;
    bool m_reconstrucaoAgendada = false;
    int m_reconstrucoes = 0;
    int m_atualizando = 0;
    QList<TvFileira> m_todas;
    QList<JfItem> m_destaques;
    ModeloFileiras* m_fileiras;
    ModeloItens* m_bibliotecas;
    ModeloOrdem* m_ordem;
    AcoesMenuTv* m_acoesMenuTv;
    QHash<QString, ModeloItens*> m_itensDaFileira;
    QMetaObject::Connection m_catalogoSub;
    QMetaObject::Connection m_reproducaoSub;
};

} // namespace telvio
