#pragma once

// The TV player's page on the TV host's scripted back-end, with the manual
// clock and the fake media server: what every TV player test stands on.
// A test class derives from it beside QObject and calls the three steps from
// its initTestCase, init and cleanup.

#include "app/avisos/HostAvisos.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/settings/Preferencias.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "fakes/JellyfinFalso.h"
#include "platform/tvhost/ConfiguracaoAnfitriao.h"
#include "support/AnfitriaoRoteirizado.h"
#include "support/ItemPorNome.h"
#include "support/Palco.h"
#include "support/RedefinirProcesso.h"
#include "support/RelogioManual.h"
#include "support/SessaoFalsa.h"
#include "support/TeclaRemota.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace telvio::testes {

inline QVariant i64(qint64 n)
{
    return QVariant::fromValue<qint64>(n);
}

inline QVariantMap leitura(qint64 posicaoMs, bool tocando, bool carregando = false, bool terminou = false,
                    qint64 duracaoMs = 600000)
{
    return {{"positionMs", i64(posicaoMs)}, {"durationMs", i64(duracaoMs)}, {"playing", tocando},
            {"buffering", carregando}, {"ended", terminou}};
}

inline QVariantMap faixa(qint64 grupo, const QVariant& idioma, bool forcada = false, bool marcada = false)
{
    return {{"group", i64(grupo)}, {"label", QVariant()}, {"lang", idioma}, {"codec", QVariant()},
            {"channels", QVariant()}, {"selected", marcada}, {"forced", forcada}, {"sdh", false}};
}

class BancadaTvPlayer {
protected:
    QTemporaryDir m_dir;
    std::unique_ptr<fakes::JellyfinFalso> m_jf;
    std::unique_ptr<RelogioManual> m_relogio;
    std::unique_ptr<AnfitriaoRoteirizado> m_anfitriao;
    std::unique_ptr<Palco> m_palco;
    QStringList m_errosRelatados;
    QString m_id;

    void montar(ConfiguracaoAnfitriao configuracao = {})
    {
        m_palco.reset();
        // The old host uninstalls itself: it goes before the new one comes.
        m_anfitriao.reset();
        m_anfitriao = std::make_unique<AnfitriaoRoteirizado>(configuracao);
        m_palco = std::make_unique<Palco>(QSize(320, 180));
    }

    JfItem filme(std::optional<qint64> retomadaMs = std::nullopt) const
    {
        JfItem item;
        item.id = m_id;
        item.name = QStringLiteral("A Travessia");
        item.type = QStringLiteral("Movie");
        if (retomadaMs)
            item.playbackPositionTicks = *retomadaMs * 10000;
        return item;
    }

    TvPlayerScreen tela(std::optional<qint64> retomadaMs = std::nullopt) const
    {
        TvPlayerScreen t;
        t.client = clienteDo(*m_jf);
        t.item = filme(retomadaMs);
        return t;
    }

    TvPlayerScreenState* abrir(const TvPlayerScreen& t) { return m_palco->abrir<TvPlayerScreenState>(t); }

    // The page of a player: with two players on the stack the items of each
    // are looked for under its own page.
    static QQuickItem* paginaDe(const TvPlayerScreenState* estado)
    {
        for (QObject* o = estado ? estado->parent() : nullptr; o; o = o->parent()) {
            if (auto* item = qobject_cast<QQuickItem*>(o))
                return item;
        }
        return nullptr;
    }
    // By object name in the item tree: the view is a delegate, with no
    // QObject parent to search.
    static QQuickItem* achar(const TvPlayerScreenState* estado, const char* nome)
    {
        return itemPorNome(paginaDe(estado), QString::fromLatin1(nome));
    }
    static bool visivel(const TvPlayerScreenState* estado, const char* nome)
    {
        QQuickItem* item = achar(estado, nome);
        return item && item->isVisible();
    }
    static QString texto(const TvPlayerScreenState* estado, const char* nome, const char* propriedade = "text")
    {
        QQuickItem* item = achar(estado, nome);
        return item ? item->property(propriedade).toString() : QString();
    }

    QQuickWindow* janela() const { return m_palco->janela.get(); }

    // The name of the item with the focus; empty when nothing has it.
    QString focado() const
    {
        QQuickItem* item = janela()->activeFocusItem();
        return item ? item->objectName() : QString();
    }

    // Right along the control row until `nome` has the focus.
    void irPara(const QString& nome)
    {
        for (int i = 0; i < 8 && focado() != nome; ++i) {
            const QString antes = focado();
            teclaRemota(*janela(), Qt::Key_Right);
            QTRY_VERIFY(focado() != antes);
        }
        QCOMPARE(focado(), nome);
    }

    static int vistaDe(const TvPlayerScreenState* estado)
    {
        return estado && estado->exo() ? estado->exo()->canal().section(QLatin1Char('_'), -1).toInt() : -1;
    }

    // The first view's set-up has opened the stream and armed the poll.
    int aberta(QPointer<TvPlayerScreenState> estado, int anterior = -1)
    {
        if (!QTest::qWaitFor([&] { return !estado || vistaDe(estado) > anterior; }, 5000) || !estado)
            return -1;
        const int id = vistaDe(estado);
        if (!QTest::qWaitFor([&] { return m_relogio->temAlarmeEm(TvPlayerScreenState::intervaloEstado); }, 5000))
            return -1;
        return id;
    }

    std::optional<QVariant> argumentosDe(int id, const QString& metodo) const
    {
        std::optional<QVariant> achados;
        for (const ChamadaRegistrada& c : m_anfitriao->chamadasDe(id)) {
            if (c.metodo == metodo)
                achados = c.argumentos;
        }
        return achados;
    }

    int quantas(int id, const QString& metodo) const
    {
        int n = 0;
        for (const ChamadaRegistrada& c : m_anfitriao->chamadasDe(id))
            n += c.metodo == metodo;
        return n;
    }

    QList<QJsonObject> relatos(const char* caminho) const { return m_jf->relatos(QString::fromLatin1(caminho)); }

    // One poll: the clock moves 500 ms and the reading comes back.
    void ler(TvPlayerScreenState* estado, int id, const QVariantMap& resposta)
    {
        m_anfitriao->responder(id, QStringLiteral("state"), resposta);
        const int antes = quantas(id, QStringLiteral("state"));
        m_relogio->avancar(TvPlayerScreenState::intervaloEstado);
        QTRY_COMPARE(quantas(id, QStringLiteral("state")), antes + 1);
        QTRY_COMPARE(estado->estado().position, std::chrono::milliseconds(resposta.value("positionMs").toLongLong()));
        QCoreApplication::processEvents();
    }

    bool fechado(QPointer<TvPlayerScreenState> estado) const
    {
        return QTest::qWaitFor([&] { return estado.isNull() && m_palco->navegador->profundidade() == 1; }, 5000);
    }


    // Failures of work nobody awaited, as the error report would get them.
    void ouvirErrosRelatados()
    {
        definirGanchoErroAssincrono([this](std::exception_ptr erro) {
            try {
                std::rethrow_exception(erro);
            } catch (const std::exception& e) {
                m_errosRelatados << QString::fromUtf8(e.what());
            } catch (...) {
                m_errosRelatados << QStringLiteral("?");
            }
        });
    }

    void prepararBancada()
    {
        Preferencias::usarArquivo(m_dir.filePath(QStringLiteral("prefs-%1-%2.ini")
                                                     .arg(QTest::currentTestFunction(), QTest::currentDataTag())));
        redefinirProcesso();
        globais().ehTv = true;
        m_jf = std::make_unique<fakes::JellyfinFalso>();
        QVERIFY(m_jf->iniciar());
        m_id = m_jf->idDe(QStringLiteral("A Travessia"));
        m_relogio = std::make_unique<RelogioManual>();
        m_errosRelatados.clear();
        // A notice left by the test before would hold the queue: its clock is gone.
        HostAvisos::instancia().limpar();
        montar();
    }

    void desmontarBancada()
    {
        m_palco.reset();
        m_anfitriao.reset();
        m_relogio.reset();
        m_jf.reset();
    }

    ~BancadaTvPlayer() { definirGanchoErroAssincrono({}); }
};

} // namespace telvio::testes
