#pragma once

// What the tests that open catalogue pages (details, item menus) in a real
// window share: the fake media server, a case's own folders and client, the
// window with the page stack drawing network pictures, and the requests that write to the server. A test class
// derives from it beside QObject, starts its cases with `comecar` and ends
// them with `terminar`.

#include "support/Capturas.h"
#include "support/CasoNovo.h"
#include "support/CenaQml.h"
#include "support/EscritasServidor.h"
#include "support/Palco.h"
#include "support/SessaoFalsa.h"
#include "support/ItemPorNome.h"
#include "app/imagens/CacheImagens.h"
#include "app/imagens/ProvedorImagensRede.h"
#include "fakes/JellyfinFalso.h"
#include "features/catalog/DetailsScreen.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <memory>

namespace telvio::testes {

struct BancadaCatalogo {
    fakes::JellyfinFalso m_jf;
    QTemporaryDir m_dir;
    int m_caso = 0;
    CacheImagens m_memoria;
    std::unique_ptr<Palco> m_palco;
    std::shared_ptr<JellyfinClient> m_client;
    // The requests that are not reads, once `registrarEscritas` is on, and
    // the answer `m_falha` gives in the server's place.
    QList<fakes::PedidoRecebido> m_escritas;
    FalhaPedido m_falha;
    // Pictures start over with each case, in memory and on disk: for tests
    // where a picture one case fails must not come from another's cache.
    // Otherwise the cases share them and load faster.
    bool m_imagensDoCaso = false;

    Navegador& nav() { return *m_palco->navegador; }
    QQuickWindow& janela() { return *m_palco->janela; }
    QQuickItem* achar(const QString& nome) { return itemPorNome(nav().topo(), nome); }
    bool visivel(const QString& nome)
    {
        QQuickItem* i = achar(nome);
        return i && i->isVisible();
    }
    // `profundidade` pages on the stack, the top one fully faded in.
    bool aberto(int profundidade)
    {
        return nav().profundidade() == profundidade && nav().topo()->property("progresso").toReal() == 1.0;
    }
    QString caminhoItem(const QString& id) const
    {
        return QStringLiteral("/Users/") + fakes::JellyfinFalso::usuarioPadrao() + QStringLiteral("/Items/") + id;
    }
    // The details page has its item from the server and its layout made.
    bool pronto(DetailsScreenState* e) { return e && e->loadedFromServer() && achar(QStringLiteral("DetalhesNovo")); }
    void registrarEscritas() { testes::registrarEscritas(m_jf.servidor(), m_escritas, m_falha); }

    // Once: the fake server up, with the "Animes" library on top of its
    // catalogue when `comAnimes`.
    bool iniciar(bool comAnimes = false)
    {
        if (comAnimes)
            m_jf.adicionarAnimes();
        return m_dir.isValid() && m_jf.iniciar();
    }

    // Before each case: the case's own start (comecarCaso), the fake's
    // records cleared, a new client.
    void comecar()
    {
        comecarCaso(m_dir, ++m_caso);
        m_jf.limparRegistros();
        m_escritas.clear();
        m_falha = nullptr;
        if (m_imagensDoCaso)
            m_memoria.esvaziar();
        m_client = clienteDo(m_jf);
    }

    // The window with the page stack, focused.
    void palco(int largura, int altura = 820)
    {
        m_palco = std::make_unique<Palco>(QSize(largura, altura));
        const QString imagens = m_imagensDoCaso ? QStringLiteral("img%1").arg(m_caso) : QStringLiteral("img");
        m_palco->engine.addImageProvider(QStringLiteral("rede"), new ProvedorImagensRede(m_dir.filePath(imagens), m_memoria));
        nav().setFocus(true);
        janela().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&janela()));
    }

    // After each case: the window gone and the picture and cache writes of
    // the case landed before the next one starts.
    void terminar()
    {
        // Its captures are the finished case's locals.
        m_falha = nullptr;
        m_palco.reset();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        m_client.reset();
    }

    void capturar(const QString& arquivo)
    {
        QCoreApplication::processEvents();
        QVERIFY(salvarCaptura(janela(), arquivo));
    }
};

} // namespace telvio::testes
