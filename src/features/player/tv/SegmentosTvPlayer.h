#pragma once

#include "core/media/JfItem.h"
#include "core/media/JfSegment.h"
#include "features/player/RegrasSegmentos.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace telvio {

// What the TV player shows of its segments and of the next episode: the skip
// pill, the skip and next-episode countdowns, "Ainda está assistindo?" and
// the switch under way, read from the rules both players share. The player
// feeds it what it learns of the item and carries out what the rules ask.
class SegmentosTvPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The TV player owns its segments.")
    // A segment is offered for skipping: an intro, or any while no next episode is known.
    Q_PROPERTY(bool pulavel READ pulavel NOTIFY mudou)
    Q_PROPERTY(bool atualEhAbertura READ atualEhAbertura NOTIFY mudou)
    // A skip countdown runs.
    Q_PROPERTY(bool pulando READ pulandoAtivo NOTIFY mudou)
    Q_PROPERTY(bool pulandoEhAbertura READ pulandoEhAbertura NOTIFY mudou)
    Q_PROPERTY(int puloRestante READ puloRestante NOTIFY mudou)
    Q_PROPERTY(int puloTotal READ puloTotal NOTIFY mudou)
    Q_PROPERTY(bool temProximo READ temProximo NOTIFY mudou)
    // "T1:E2 · Name" of the next episode; empty without one.
    Q_PROPERTY(QString linhaProximo READ linhaProximo NOTIFY mudou)
    // Seconds left before the next episode; -1 while no countdown runs.
    Q_PROPERTY(int contagem READ contagem NOTIFY mudou)
    Q_PROPERTY(bool aindaAssistindo READ aindaAssistindo NOTIFY mudou)
    Q_PROPERTY(bool trocando READ trocando NOTIFY mudou)

public:
    explicit SegmentosTvPlayer(QObject* parent = nullptr);

    RegrasSegmentos& regras() { return m_regras; }
    const RegrasSegmentos& regras() const { return m_regras; }

    // The item's segments, as the server listed them.
    void definirLista(QList<JfSegment> lista);
    const QList<JfSegment>& lista() const { return m_lista; }
    // None: the last episode, or not an episode at all.
    void definirProximo(std::optional<JfItem> proximo);
    const std::optional<JfItem>& proximo() const { return m_proximo; }

    bool pulavel() const { return m_regras.segmentoPulavel(); }
    bool atualEhAbertura() const;
    bool pulandoAtivo() const { return m_regras.pulando().has_value(); }
    bool pulandoEhAbertura() const;
    int puloRestante() const { return m_regras.puloRestante().value_or(0); }
    int puloTotal() const { return m_regras.puloTotal(); }
    bool temProximo() const { return m_proximo.has_value(); }
    QString linhaProximo() const;
    int contagem() const { return m_regras.contagem().value_or(-1); }
    bool aindaAssistindo() const { return m_regras.aindaAssistindo(); }
    bool trocando() const { return m_regras.trocando(); }

signals:
    void mudou();

private:
    // The TV player counts the end of its video once.
    RegrasSegmentos m_regras{RegrasSegmentos::Fim::umaVez};
    QList<JfSegment> m_lista;
    std::optional<JfItem> m_proximo;
};

} // namespace telvio
