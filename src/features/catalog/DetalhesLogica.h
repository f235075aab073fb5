#pragma once

#include "app/modelos/ModeloItens.h"
#include "core/media/JfItem.h"
#include "features/catalog/DetailsScreen.h"
#include "features/catalog/MarcasDetalhes.h"
#include "features/catalog/MenusDetalhes.h"
#include "features/catalog/ModelosDetalhes.h"
#include "features/catalog/TextosDetalhes.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

// What a details layout shows beyond the page's own data, and its actions:
// the series' target episode, the Atmos versions and the three extra rows
// (their reads in BuscaDetalhes.cpp); the marks, the menus and the words are
// MarcasDetalhes', MenusDetalhes' and TextosDetalhes'. Each layout makes one
// over its page (`pai`), so a switch of copy starts a fresh one; `mudou` is
// the layout's rebuild, after which a requested automatic play is checked
// (once per page: the page keeps whether it played).
class DetalhesLogica : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(telvio::DetailsScreenState* pai READ pai WRITE definirPai NOTIFY paiMudou)
    Q_PROPERTY(bool ehSerie READ ehSerie NOTIFY mudou)
    Q_PROPERTY(QString nome READ nome NOTIFY mudou)
    Q_PROPERTY(QString sinopse READ sinopse NOTIFY mudou)
    // Longer than the collapsed overview's "mais" threshold.
    Q_PROPERTY(bool sinopseLonga READ sinopseLonga NOTIFY mudou)
    Q_PROPERTY(QString comElenco READ comElenco NOTIFY mudou)
    Q_PROPERTY(QVariantList meta READ meta NOTIFY mudou)
    Q_PROPERTY(QString textoPrincipal READ textoPrincipal NOTIFY mudou)
    Q_PROPERTY(bool principalAtivo READ principalAtivo NOTIFY mudou)
    Q_PROPERTY(QString linhaPrincipal READ linhaPrincipal NOTIFY mudou)
    Q_PROPERTY(QVariantList acoes READ acoes NOTIFY mudou)
    // The TV layout's buttons. The main one's label, and its hint as pieces
    // ({texto, destaque}): a series' target episode name is one highlighted
    // piece whatever it holds, then its minutes in plain text.
    Q_PROPERTY(QString textoPrincipalTv READ textoPrincipalTv NOTIFY mudou)
    Q_PROPERTY(QVariantList dicaPrincipal READ dicaPrincipal NOTIFY mudou)
    // Each action's hint by its key ("inicio", "lista", "visto", "temporada", "mais").
    Q_PROPERTY(QVariantMap dicas READ dicas NOTIFY mudou)
    Q_PROPERTY(bool naLista READ naLista NOTIFY mudou)
    Q_PROPERTY(bool visto READ visto NOTIFY mudou)
    Q_PROPERTY(bool temporadaVista READ temporadaVista NOTIFY mudou)
    // A movie watched past 60 s: it resumes, and starting over is a button of its own.
    Q_PROPERTY(bool retomarFilme READ retomarFilme NOTIFY mudou)
    Q_PROPERTY(QString nomeTemporadaAtual READ nomeTemporadaAtual NOTIFY mudou)
    Q_PROPERTY(QVariantList temporadas READ temporadas NOTIFY mudou)
    Q_PROPERTY(bool falhaEpisodios READ falhaEpisodios NOTIFY mudou)
    Q_PROPERTY(bool episodiosVazios READ episodiosVazios NOTIFY mudou)
    Q_PROPERTY(telvio::ModeloPessoas* elenco READ elenco CONSTANT)
    Q_PROPERTY(telvio::ModeloItens* recs READ recs CONSTANT)
    Q_PROPERTY(telvio::ModeloItens* personTitles READ personTitles CONSTANT)
    Q_PROPERTY(telvio::ModeloItens* genreTitles READ genreTitles CONSTANT)
    Q_PROPERTY(QString recsTitle READ recsTitle NOTIFY mudou)
    Q_PROPERTY(QString tituloPessoa READ tituloPessoa NOTIFY mudou)
    Q_PROPERTY(QString tituloGenero READ tituloGenero NOTIFY mudou)
    Q_PROPERTY(QVariant client READ clientQml NOTIFY paiMudou)
    // Image addresses; empty when the title has no logo.
    Q_PROPERTY(QString fundoLargo READ fundoLargo NOTIFY mudou)
    Q_PROPERTY(QString fundoEstreito READ fundoEstreito NOTIFY mudou)
    Q_PROPERTY(QString logo READ logo NOTIFY mudou)
public:
    static constexpr int limiteSinopse = 160;

    explicit DetalhesLogica(QObject* parent = nullptr);

    DetailsScreenState* pai() const { return m_pai; }
    void definirPai(DetailsScreenState* pai);

    bool ehSerie() const;
    QString nome() const;
    QString sinopse() const;
    bool sinopseLonga() const { return sinopse().size() > limiteSinopse; }
    QString comElenco() const;
    QVariantList meta() const;
    QString textoPrincipal() const;
    bool principalAtivo() const;
    QString linhaPrincipal() const;
    QVariantList acoes() const;
    QString textoPrincipalTv() const;
    QVariantList dicaPrincipal() const;
    QVariantMap dicas() const;
    bool naLista() const;
    bool visto() const;
    bool temporadaVista() const;
    bool retomarFilme() const;
    QString nomeTemporadaAtual() const;
    Q_INVOKABLE QString nomeDaTemporada(const QString& id) const;
    QVariantList temporadas() const;
    bool falhaEpisodios() const;
    bool episodiosVazios() const;
    ModeloPessoas* elenco() { return &m_elenco; }
    ModeloItens* recs() { return &m_recs; }
    ModeloItens* personTitles() { return &m_personTitles; }
    ModeloItens* genreTitles() { return &m_genreTitles; }
    QString recsTitle() const { return m_recsTitle; }
    QString tituloPessoa() const;
    QString tituloGenero() const;
    QVariant clientQml() const;

    std::optional<JfItem> alvoSerie() const;
    bool continuarSerie() const;
    std::optional<JfVersion> versaoAlvo(const JfItem& titulo) const;

    QString fundoLargo() const { return imagem(QStringLiteral("Backdrop"), 1080); }
    QString fundoEstreito() const { return imagem(QStringLiteral("Backdrop"), 720); }
    QString logo() const { return imagem(QStringLiteral("Logo"), 300); }
    Q_INVOKABLE void principal();
    Q_INVOKABLE void acionar(const QString& chave);
    Q_INVOKABLE void tocarEpisodio(const QString& id);
    Q_INVOKABLE void menuEpisodio(const QString& id);
    Q_INVOKABLE void abrirPessoa(int indice);

signals:
    void paiMudou();
    void mudou();

private:
    bool temItem() const { return m_pai && m_pai->item(); }
    FatosDetalhes fatos() const;
    QString imagem(const QString& tipo, int altura) const;
    void sincronizar();
    void reconstruir();
    void tocarSePedido();
    QCoro::Task<void> buscarEpisodioAlvo(JfItem serie);
    QCoro::Task<std::optional<JfItem>> buscarPrimeiroEp();
    QCoro::Task<void> buscarAtmos(QString itemId);
    QCoro::Task<void> carregarRecs(JfItem titulo);
    QCoro::Task<void> baixar(JfItem item);
    bool temVersoes(const JfItem& episodio) const;
    std::optional<JfItem> episodioPorId(const QString& id) const;
    bool mostradoNaLista(const JfItem& titulo) const { return m_marcas.naLista(titulo); }
    bool mostradoVisto(const JfItem& titulo) const { return m_marcas.visto(titulo); }

    QPointer<DetailsScreenState> m_pai;
    int m_revisaoSincronizada = -1;
    std::optional<JfItem> m_nextUp;
    std::optional<JfItem> m_firstEp;
    QSet<QString> m_atmosIds;
    std::optional<QString> m_atmosFor;
    bool m_recsLoaded = false;
    QString m_recsTitle = QStringLiteral("Títulos semelhantes");
    std::optional<QString> m_personName;
    std::optional<QString> m_genre;
    MarcasDetalhes m_marcas;
    MenusDetalhes m_menus{&m_marcas};
    ModeloPessoas m_elenco;
    ModeloItens m_recs;
    ModeloItens m_personTitles;
    ModeloItens m_genreTitles;
};

} // namespace telvio
