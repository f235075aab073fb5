#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <chrono>

#include <qcoro/qcorotask.h>

Q_MOC_INCLUDE("features/player/PlayerScreen.h")

namespace telvio {

class PlayerScreenState;

// The state of one track panel of the desktop player: the file's audio or
// subtitle tracks as libmpv lists them (for a converted stream, as the
// server lists them, marking what the stream carries), Portuguese and
// English first, with their row labels; picking one selects it, remembers
// its language for the title or series and closes the panel.
class TrackPanelState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(telvio::PlayerScreenState* player READ player WRITE definirPlayer NOTIFY playerMudou)
    Q_PROPERTY(bool ehAudio READ ehAudio WRITE definirEhAudio NOTIFY faixasMudaram)
    // Rows {rotulo, selecionada}, in display order.
    Q_PROPERTY(QVariantList faixas READ faixas NOTIFY faixasMudaram)
    // The subtitle panel's "Desligadas" row: no track selected.
    Q_PROPERTY(bool desligadas READ desligadas NOTIFY faixasMudaram)

public:
    static constexpr std::chrono::milliseconds esperaAntesDeFechar{300};

    explicit TrackPanelState(QObject* parent = nullptr);

    PlayerScreenState* player() const { return m_player; }
    void definirPlayer(PlayerScreenState* player);
    bool ehAudio() const { return m_ehAudio; }
    void definirEhAudio(bool sim);
    QVariantList faixas() const;
    bool desligadas() const;

    // The entries as libmpv gave them, in display order.
    const QVariantList& entradas() const { return m_faixas; }

    // Reads the track list again; a list that cannot be read keeps the last one.
    Q_INVOKABLE void carregar();
    // The row at `indice`, or -1 for "Desligadas".
    Q_INVOKABLE void selecionar(int indice);

signals:
    void playerMudou();
    void faixasMudaram();
    // The panel is done; the page closes it.
    void fechar();

private:
    QCoro::Task<void> selecionarEFechar(int indice);

    QPointer<PlayerScreenState> m_player;
    bool m_ehAudio = true;
    QVariantList m_faixas;
    QMetaObject::Connection m_inscricao;
};

} // namespace telvio
