#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <chrono>
#include <memory>
#include <qqmlregistration.h>

namespace telvio {

class Alarme;

// The held select key of a TV card: a press and release shorter than
// `duracaoMs` is an activation, a longer one a hold (for the item's menu).
// It watches the key events of `alvo` before the item's own handlers see
// them, and while `ativo` it takes every press, repeat and release of select
// and Enter. Only a release whose press it saw counts; X11's auto-repeat
// pairs change nothing; `alvo` losing the focus ends the hold with nothing
// done. The alarm belongs to the detector, so a card that goes away mid-hold
// opens nothing.
class DetectorSegurar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* alvo READ alvo WRITE definirAlvo NOTIFY alvoMudou)
    Q_PROPERTY(bool ativo READ ativo WRITE definirAtivo NOTIFY ativoMudou)
    Q_PROPERTY(int duracaoMs READ duracaoMs WRITE definirDuracaoMs NOTIFY duracaoMsMudou)
    // The key has been down for `duracaoMs`: the card draws itself shrunk.
    Q_PROPERTY(bool longo READ longo NOTIFY longoMudou)
    // A press was seen and its release not yet.
    Q_PROPERTY(bool pressionando READ pressionando NOTIFY pressionandoMudou)

public:
    static constexpr int duracaoPadraoMs = 550;

    explicit DetectorSegurar(QObject* parent = nullptr);
    ~DetectorSegurar() override;

    QQuickItem* alvo() const { return m_alvo; }
    void definirAlvo(QQuickItem* alvo);
    bool ativo() const { return m_ativo; }
    void definirAtivo(bool ativo);
    int duracaoMs() const { return m_duracaoMs; }
    void definirDuracaoMs(int duracao);
    bool longo() const { return m_longo; }
    bool pressionando() const { return m_pressionando; }

signals:
    void alvoMudou();
    void ativoMudou();
    void duracaoMsMudou();
    void longoMudou();
    void pressionandoMudou();
    // Released before the hold time: the card's ordinary activation.
    void acionado();
    // Released after the hold time.
    void segurado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void pressionar();
    void soltar();
    void encerrar();
    void definirLongo(bool longo);
    void definirPressionando(bool pressionando);

    QPointer<QQuickItem> m_alvo;
    QMetaObject::Connection m_focoSub;
    std::unique_ptr<Alarme> m_alarme;
    bool m_ativo = true;
    int m_duracaoMs = duracaoPadraoMs;
    bool m_longo = false;
    bool m_pressionando = false;
};

} // namespace telvio
