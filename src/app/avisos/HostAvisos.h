#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>
#include <qqmlregistration.h>

namespace telvio {

class Alarme;

// Transient notices for the whole program. They belong to the root view, not
// to the page that asked for them, so a notice stays up after its page has
// closed. One notice shows at a time; later ones wait their turn. Times run
// on the process clock.
class HostAvisos : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Avisos)
    QML_SINGLETON
    Q_PROPERTY(QString texto READ texto NOTIFY mudou)
    Q_PROPERTY(bool visivel READ visivel NOTIFY mudou)
    Q_PROPERTY(int pendentes READ pendentes NOTIFY mudou)
public:
    static constexpr std::chrono::milliseconds duracaoPadrao{4000};

    static HostAvisos& instancia();
    static HostAvisos* create(QQmlEngine*, QJSEngine*);

    QString texto() const { return m_atual ? m_atual->texto : QString(); }
    bool visivel() const { return bool(m_atual); }
    int pendentes() const { return int(m_fila.size()); }

    void mostrar(const QString& texto, std::chrono::milliseconds duracao);
    // 0 or less: the standard duration.
    Q_INVOKABLE void mostrar(const QString& texto, int duracaoMs = 0);
    Q_INVOKABLE void esconderAtual();
    Q_INVOKABLE void limpar();

signals:
    void mudou();

private:
    HostAvisos() = default;
    ~HostAvisos() override;
    void proximo();

    struct Aviso {
        QString texto;
        std::chrono::milliseconds duracao;
    };
    std::optional<Aviso> m_atual;
    std::vector<Aviso> m_fila;
    std::unique_ptr<Alarme> m_alarme;
};

} // namespace telvio
