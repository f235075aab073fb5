#pragma once

#include "app/navegacao/EstadoTela.h"
#include "core/backend/Perfil.h"
#include "core/media/JfItem.h"
#include "features/home/HomeScreen.h"

#include <QHash>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QSet>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

class Alarme;

// The TV home's own state, over the home's rows: the card that holds the
// focus (kept across reloads), the highlight and backdrop of the focused
// title (after the focus rests, with its details fetched once), the
// neighbours' backdrops loaded ahead, and the question on leaving. Every
// build of the home writes `TvMenuGlobal`, so its view's `TvComMenu` and the
// screens above it show its menu.
class TvHomeState : public EstadoTela, public QQmlParserStatus {
    Q_OBJECT
    QML_NAMED_ELEMENT(EstadoTvHome)
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(telvio::HomeScreenState* home READ home WRITE definirHome NOTIFY homeMudou)
    // The card that takes the focus when its row is built: row and item ids, empty with none.
    Q_PROPERTY(QString fileiraAlvo READ fileiraAlvo NOTIFY alvoMudou)
    Q_PROPERTY(QString itemAlvo READ itemAlvo NOTIFY alvoMudou)
    Q_PROPERTY(int indiceFocado READ indiceFocado NOTIFY alvoMudou)
    Q_PROPERTY(int versaoDestaque READ versaoDestaque NOTIFY destaqueMudou)
    Q_PROPERTY(QVariantMap destaque READ destaque NOTIFY destaqueMudou)
    Q_PROPERTY(QString urlFundo READ urlFundo NOTIFY destaqueMudou)
    // The width backdrops are decoded at: the window's in pixels, at most 1280. Set by the view.
    Q_PROPERTY(int larguraFundo READ larguraFundo WRITE definirLarguraFundo NOTIFY larguraFundoMudou)
public:
    static constexpr std::chrono::milliseconds esperaDestaque{250};
    static constexpr std::chrono::milliseconds esperaVizinhos{600};
    static constexpr std::chrono::milliseconds duracaoRolagem{250};

    explicit TvHomeState(QObject* parent = nullptr);
    ~TvHomeState() override;

    HomeScreenState* home() const { return m_home; }
    void definirHome(HomeScreenState* home);
    const std::optional<Perfil>& perfil() const { return m_perfil; }
    QString fileiraAlvo() const { return m_alvo ? m_alvo->first : QString(); }
    QString itemAlvo() const { return m_alvo ? m_alvo->second : QString(); }
    int indiceFocado() const { return m_indiceFocado; }
    int versaoDestaque() const { return m_versao; }
    QVariantMap destaque() const;
    QString urlFundo() const;
    int larguraFundo() const { return m_larguraFundo; }
    void definirLarguraFundo(int largura);
    const std::optional<JfItem>& itemDestaque() const { return m_itemDestaque; }
    const QSet<QString>& fundosAdiantados() const { return m_fundosAdiantados; }

    // The card that should hold the focus among `fileiras` (the shown
    // rows): the one focused last, while its row still shows it, else the
    // first card of the first row; none without rows.
    static std::optional<std::pair<QString, QString>> alvoFoco(const QList<LinhaFileira>& fileiras,
                                                              const QString& fileiraFocada,
                                                              const QString& itemFocado);

    // A card took the focus: `posicao` among the cards its row shows. The
    // rows list `lista` scrolls the row `linha` to its top.
    Q_INVOKABLE void aoFocarCard(const QString& fileiraId, const QString& itemId, int posicao,
                                 QQuickItem* linha = nullptr, QQuickItem* lista = nullptr);
    // Back with the home's menu open and its submenu closed: asks whether
    // to leave the application.
    Q_INVOKABLE void perguntarSair();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void homeMudou();
    void alvoMudou();
    void destaqueMudou();
    void larguraFundoMudou();

private:
    QCoro::Task<void> carregarPerfil();
    QCoro::Task<void> dialogoSair();
    QCoro::Task<void> mostrarDestaque(JfItem item);
    void adiantarVizinhos(const QString& fileiraId, int posicao);
    void escreverMenuGlobal();
    void recalcularAlvo();
    std::optional<JfItem> detalhesDe(const JfItem& item) const;

    QPointer<HomeScreenState> m_home;
    QMetaObject::Connection m_homeMudou;
    std::optional<Perfil> m_perfil;
    QString m_fileiraFocada;
    QString m_itemFocado;
    int m_indiceFocado = -1;
    std::optional<std::pair<QString, QString>> m_alvo;
    std::unique_ptr<Alarme> m_timerDestaque;
    std::optional<JfItem> m_itemDestaque;
    std::optional<JfItem> m_pendenteDestaque;
    int m_versao = 0;
    QHash<QString, JfItem> m_detalhes;
    QSet<QString> m_buscando;
    std::unique_ptr<Alarme> m_timerVizinhos;
    QString m_vizinhosFileira;
    int m_vizinhosPosicao = -1;
    QSet<QString> m_fundosAdiantados;
    int m_larguraFundo = 1280;
};

} // namespace telvio
