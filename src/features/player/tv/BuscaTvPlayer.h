#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>
#include <optional>

namespace telvio {

class Alarme;

// The TV player's pending seek: the arrows and the ±10 s buttons move a
// target the time line shows, a held arrow moving it faster the longer it is
// held; the target is sent once the keys rest a moment, on OK, or when a held
// arrow is let go, and Back drops it. The player feeds it each reading and
// carries out the seek it asks for.
class BuscaTvPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The TV player owns its seek.")
    Q_PROPERTY(bool temAlvoSeek READ temAlvoSeek NOTIFY mudou)
    Q_PROPERTY(qint64 alvoSeekMs READ alvoSeekMs NOTIFY mudou)
    // "+1 min 30 s": the pending target against the position.
    Q_PROPERTY(QString rotuloDelta READ rotuloDelta NOTIFY mudou)

public:
    static constexpr std::chrono::milliseconds esperaSeek{600};
    static constexpr std::chrono::milliseconds intervaloRepeticao{180};

    explicit BuscaTvPlayer(QObject* parent = nullptr);
    ~BuscaTvPlayer() override;

    // The last reading: where the target starts from and the end it stops at.
    void definirLeitura(std::chrono::microseconds posicao, std::chrono::microseconds duracao);

    // A left or right arrow: -1 or 1; `repeticao` when the remote repeats a held one.
    void passoDaSeta(int direcao, bool repeticao);
    // The arrow held is let go.
    void soltouSeta();
    bool segurando() const { return m_inicioSegurarMs.has_value(); }
    void relativo(std::chrono::microseconds delta);
    void confirmar();
    void cancelar();
    // The page is closing: nothing more is sent.
    void encerrar();

    bool temAlvoSeek() const { return m_alvo.has_value(); }
    qint64 alvoSeekMs() const;
    const std::optional<std::chrono::microseconds>& alvoSeek() const { return m_alvo; }
    QString rotuloDelta() const;

signals:
    void mudou();
    // The target moved (the overlay stays for another period).
    void movido();
    // The video goes to `alvo`.
    void buscar(std::chrono::microseconds alvo);

private:
    std::chrono::microseconds m_posicao{0};
    std::chrono::microseconds m_duracao{0};
    std::optional<std::chrono::microseconds> m_alvo;
    std::unique_ptr<Alarme> m_timer;
    std::optional<qint64> m_inicioSegurarMs;
    qint64 m_ultimaRepeticaoMs = 0;
    bool m_acelerado = false;
    bool m_encerrada = false;
};

} // namespace telvio
