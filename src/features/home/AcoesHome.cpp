/*
 * Fills the menu record's callbacks with lambdas that forward to the home's own methods, then
 * builds the record with the home as its parent. The navigation is asked for at call time, so the
 * menu gets the one the home has at that moment.
 */
#include "features/home/AcoesHome.h"

#include "features/home/HomeScreen.h"

#include <QPointer>

namespace telvio {

AcoesMenuTv* criarAcoesHome(HomeScreenState& home)
{
    // The record is the home's child, so `h` outlives every call made through it.
    HomeScreenState* h = &home;
    AcoesMenuTv::Campos c;
    c.abrirBusca = [h] { h->abrirBusca(); };
    c.abrirMinhaLista = [h] { h->abrirMinhaLista(); };
    c.abrirBiblioteca = [h](const JfItem& b) { h->abrirBiblioteca(QVariant::fromValue(b)); };
    c.abrirDownloads = [h] { h->abrirDownloads(); };
    c.abrirConta = [h] { h->abrirConta(); };
    c.abrirConfiguracoes = [h] { h->abrirConfiguracoes(); };
    c.trocarPerfil = [h] { h->trocarPerfil(); };
    c.gerenciarPerfis = [h] { h->trocarPerfil(); };
    c.sair = [h] { h->sair(); };
    c.navegacao = [h] { return h->navegacao(); };
    return new AcoesMenuTv(std::move(c), h);
}

} // namespace telvio
