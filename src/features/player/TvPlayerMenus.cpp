#include "features/player/TvPlayerScreen.h"

#include <QQuickItem>

namespace telvio {

void TvPlayerScreenState::encerrarMenus() {}

void TvPlayerScreenState::abrirMenu(const QString&, QQuickItem*) {}
QString TvPlayerScreenState::tituloMenu() const { return {}; }
QVariantList TvPlayerScreenState::opcoesMenuQml() const { return {}; }
QString TvPlayerScreenState::rotuloAudio() const { return QStringLiteral("Áudio"); }
QVariantList TvPlayerScreenState::statsQml() const { return {}; }

void TvPlayerScreenState::definirRolagemEpisodios(QQuickItem* rolagem)
{
    if (m_rolagemEpisodios == rolagem)
        return;
    m_rolagemEpisodios = rolagem;
    emit focosMudaram();
}

void TvPlayerScreenState::abrirSubmenu(const QString&) {}
void TvPlayerScreenState::voltarMenu() {}
void TvPlayerScreenState::fecharMenu() {}
bool TvPlayerScreenState::teclaMenu(QKeyEvent&) { return false; }
int TvPlayerScreenState::indiceAtualDoMenu() const { return 0; }
void TvPlayerScreenState::rolarEps() {}
void TvPlayerScreenState::toggleStats() {}

} // namespace telvio
