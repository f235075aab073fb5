#pragma once

// What the tests of the home page in a real window share: the fake backend
// signed in with one profile whose media server is the fake one, the window
// with the page stack (on the TV inside the arrows' traversal, as the root
// view has it) and the home opened on it. A test class derives from it
// beside QObject.

#include "support/AmbienteBackend.h"
#include "support/Concluir.h"
#include "support/Palco.h"
#include "support/TerminarPendentes.h"
#include "app/avisos/HostAvisos.h"
#include "app/foco/GrupoFocoTv.h"
#include "app/imagens/CacheImagens.h"
#include "app/imagens/ProvedorImagensRede.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/backend/Perfis.h"
#include "core/jellyfin/ApiCache.h"
#include "fakes/JellyfinFalso.h"
#include "features/home/HomeScreen.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace telvio::testes {

struct BancadaHome {
    AmbienteBackend m_ambiente;
    fakes::JellyfinFalso m_jf;
    QTemporaryDir m_dir;
    CacheImagens m_memoria;
    std::unique_ptr<Palco> m_palco;
    int m_caso = 0;

    fakes::BackendFalso& backend() { return m_ambiente.backend(); }
    QQuickItem* topo() const { return m_palco ? m_palco->navegador->topo() : nullptr; }
    QQuickItem* focado() const { return m_palco->janela->activeFocusItem(); }
    QString nomeFocado() const { return focado() ? focado()->objectName() : QString(); }

    bool iniciar() { return m_ambiente.iniciar() && m_jf.iniciar(); }
    // After each case: the home gone, and what it still had running ended
    // (reads queued or on their way, retries waiting). Left running, they
    // would land in the next case: answers stored in its response cache, and
    // batches whose ids, handed out again from 0 there, repeat within one
    // exchange, so an answer goes to another read.
    void terminar()
    {
        m_palco.reset();
        terminarPendentes();
        redefinirGlobais();
    }

    // Before each case: a new run signed in, the profile "Ana" on the fake
    // media server chosen, a response cache of the case's own, no notices.
    void comecar()
    {
        m_ambiente.redefinir();
        m_ambiente.entrar();
        ApiCache::usarPasta(m_dir.filePath(QStringLiteral("apicache%1").arg(++m_caso)));
        backend().definirServidorMidia(m_jf.url().toString());
        backend().definirPerfis({fakes::PerfilFalso{"p1", "Ana", 3, true, fakes::JellyfinFalso::usuarioPadrao(),
                                                    fakes::JellyfinFalso::tokenPadrao()}});
        concluir(Perfis::escolher(QStringLiteral("p1")));
        HostAvisos::instancia().limpar();
    }

    // The home in place of the stage's first page, on `tv` or the desktop;
    // null when it did not come up. With `incubarNaJanela` the engine builds
    // what is asked for asynchronously over the window's frames, as the
    // program's window has it; otherwise at once.
    HomeScreenState* abrirHome(bool tv, bool incubarNaJanela = false)
    {
        globais().ehTv = tv;
        m_palco = std::make_unique<Palco>(QSize(1280, 800));
        if (incubarNaJanela)
            m_palco->engine.setIncubationController(m_palco->janela->incubationController());
        if (tv) {
            // As the root view has it on the TV: the arrows' traversal around
            // the page stack, which Escape also pops.
            auto* grupo = new GrupoFocoTv(m_palco->janela->contentItem());
            grupo->setSize(QSizeF(1280, 800));
            grupo->setFocus(true);
            m_palco->navegador->setParentItem(grupo);
            m_palco->navegador->setFocus(true);
            m_palco->navegador->setProperty("voltarComEsc", true);
        }
        m_palco->engine.addImageProvider(QString::fromLatin1(ProvedorImagensRede::nome),
                                         new ProvedorImagensRede(m_dir.filePath(QStringLiteral("imagens")), m_memoria));
        semEsperar(HomeScreen{}.abrirEm(m_palco->navegacao()));
        if (!QTest::qWaitFor([&] { return topo() && topo()->objectName() == QLatin1String("HomeScreen"); }))
            return nullptr;
        return estadoDaTela<HomeScreenState>(topo());
    }

    // The home on the TV, its window active to take the remote's keys and
    // its first focus on a card; null when any of that did not come.
    HomeScreenState* abrirHomeTvNoCartao()
    {
        HomeScreenState* home = abrirHome(true);
        if (!home)
            return nullptr;
        m_palco->janela->requestActivate();
        if (!QTest::qWaitForWindowActive(m_palco->janela.get()))
            return nullptr;
        if (!QTest::qWaitFor([&] { return nomeFocado() == QLatin1String("PosterCard"); }))
            return nullptr;
        return home;
    }
};

} // namespace telvio::testes
