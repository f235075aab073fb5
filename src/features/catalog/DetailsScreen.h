#pragma once

#include "app/modelos/ModeloItens.h"
#include "app/navegacao/EstadoTela.h"
#include "features/catalog/ModelosDetalhes.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"
#include "core/settings/LangPrefs.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Navegacao;

// The details page of a movie or series: what its caller gives it.
struct DetailsScreen {
    std::shared_ptr<JellyfinClient> client;
    QString itemId;
    // Shown while the page loads (not an episode: its card opens the series);
    // none when the caller has only the id.
    std::optional<JfItem> item;
    // The title's other catalogue copies (a 4K one and an HD one) the caller knows.
    QList<JfItem> versions;
    // Start playing as soon as the server's copy is in.
    bool tocar = false;

    static constexpr QStringView nomeTela = u"detailsScreen";

    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    QQuickItem* criar(const Navegacao& de) const;
};

// The state of one details page: the title from the cache and then the
// server, its seasons and the selected season's episodes (copies folded),
// the copy the version preference asks for, the language choice, and
// playback. The layouts read it and call it; it lays nothing out.
class DetailsScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString titulo READ titulo NOTIFY mudou)
    Q_PROPERTY(QString itemId READ itemId NOTIFY mudou)
    Q_PROPERTY(bool temItem READ temItem NOTIFY mudou)
    Q_PROPERTY(QString erro READ erro NOTIFY mudou)
    Q_PROPERTY(bool ehTv READ ehTv CONSTANT)
    Q_PROPERTY(telvio::ModeloItens* temporadas READ temporadas CONSTANT)
    Q_PROPERTY(telvio::ModeloEpisodios* episodios READ episodios CONSTANT)
    Q_PROPERTY(QString temporadaId READ temporadaId NOTIFY mudou)
    Q_PROPERTY(bool loadedFromServer READ loadedFromServer NOTIFY mudou)
public:
    static constexpr std::chrono::milliseconds esperaNovaTentativa{2000};
    static constexpr std::chrono::microseconds limiteRetomada{60000000};
    static inline const QString mensagemDemora = QStringLiteral("O servidor demorou a responder. Tente de novo.");

    explicit DetailsScreenState(QObject* parent = nullptr);

    void iniciar(DetailsScreen argumentos);
    const DetailsScreen& argumentos() const { return m_args; }

    QString titulo() const;
    QString itemId() const { return m_args.itemId; }
    bool temItem() const { return m_item.has_value(); }
    QString erro() const { return m_erro.value_or(QString()); }
    bool ehTv() const;
    ModeloItens* temporadas() { return &m_modeloTemporadas; }
    ModeloEpisodios* episodios() { return &m_modeloEpisodios; }
    QString temporadaId() const { return m_season ? m_season->id : QString(); }
    bool loadedFromServer() const { return m_loadedFromServer; }

    const std::shared_ptr<JellyfinClient>& client() const { return m_args.client; }
    const std::optional<JfItem>& item() const { return m_item; }
    const QList<JfItem>& seasons() const { return m_modeloTemporadas.linhas(); }
    const QList<JfItem>& episodes() const { return m_modeloEpisodios.linhas(); }
    const std::optional<JfItem>& season() const { return m_season; }
    const QHash<QString, QList<JfItem>>& episodeCopies() const { return m_episodeCopies; }
    const QList<JfItem>& versions() const { return m_versions; }
    const QString& versionPref() const { return m_versionPref; }
    const std::optional<LangPref>& langPref() const { return m_langPref; }
    const QString& serieId() const { return m_serieId; }
    // How many server or cache copies of the title have been taken in: a
    // layout compares it to know whether it has synchronised with the latest.
    int revisao() const { return m_revisao; }
    // Whether the episodes request of the selected season failed (the list
    // shows a retry instead of the spinner).
    bool falhaEpisodios() const { return m_falhaEpisodios; }
    // Whether the server answered that the selected season has no episodes
    // (the list says so instead of the spinner).
    bool episodiosVazios() const { return m_episodiosVazios; }
    // Whether the automatic play asked by `tocar` has started. The page keeps
    // it, not the layout: a switch of copy makes a new layout, and the page
    // must still open one player only.
    bool tocouAuto() const { return m_tocouAuto; }
    void marcarTocouAuto() { m_tocouAuto = true; }

    // The 4K wish of the preference in use.
    bool quer4k() const;
    bool quer4k(const QString& preferencia) const;
    std::optional<JfVersion> versaoAuto(const QList<JfVersion>& fontes) const;

    QCoro::Task<void> carregar(bool retry = true);
    QCoro::Task<void> selecionarTemporada(JfItem temporada, bool manterLista = false);
    QCoro::Task<void> aplicarAutoVersaoSerie();
    void trocarSerie(const QString& id);
    // `retomar`: true resumes, false starts over, none asks past 60 s.
    QCoro::Task<void> assistir(JfItem alvo, std::optional<bool> retomar = std::nullopt,
                               std::optional<QString> sourceId = std::nullopt);
    // A track chosen in the page's menus, kept as the title's language choice.
    QCoro::Task<void> aplicarFaixa(JfItem alvo, std::optional<JfTrack> faixa, bool audio);

    // Called by the view once the window has taken in its first frame.
    // A page opened with its opener's copy of the title shows that copy in
    // it and reads the cached one only then: the decoding is not part of
    // the push.
    Q_INVOKABLE void primeiroQuadroMostrado();

    Q_INVOKABLE void selecionarTemporadaId(const QString& id);
    // The error view's button, and the episodes' retry.
    Q_INVOKABLE void tentarDeNovo();
    Q_INVOKABLE void tentarEpisodiosDeNovo();
    Q_INVOKABLE void fechar();

signals:
    void mudou();
    void episodiosMudaram();

private:
    QCoro::Task<void> pintarDoCache(int geracao);
    void definirEpisodios(const QList<JfItem>& lista);
    void aoEncerrarReproducao();
    bool vale(int geracao, const QString& serie) const { return geracao == m_geracao && serie == m_serieId; }

    DetailsScreen m_args;
    std::optional<JfItem> m_item;
    std::optional<JfItem> m_season;
    std::optional<QString> m_erro;
    QString m_serieId;
    QString m_versionPref = QStringLiteral("auto");
    QList<JfItem> m_versions;
    bool m_loadedFromServer = false;
    std::optional<LangPref> m_langPref;
    bool m_autoVersionDone = false;
    QHash<QString, QList<JfItem>> m_episodeCopies;
    bool m_falhaEpisodios = false;
    bool m_episodiosVazios = false;
    bool m_tocouAuto = false;
    // Until the view's first frame: the cache's read asked meanwhile, by its load's generation.
    bool m_antesDoPrimeiroQuadro = false;
    std::optional<int> m_cacheAdiado;
    int m_geracao = 0;
    int m_revisao = 0;
    ModeloItens m_modeloTemporadas;
    ModeloEpisodios m_modeloEpisodios;
};

} // namespace telvio
