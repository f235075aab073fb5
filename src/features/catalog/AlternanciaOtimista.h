#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

// One on/off mark the server keeps for a title (in the list, watched), shown
// ahead of the server: a press shows its wish at once and sends it. Presses
// made while earlier ones are unanswered each flip what is shown; when the
// last unanswered press fails, the mark goes back to what the server last
// confirmed. Who sends keeps the presses in order.
class AlternanciaOtimista : public QObject {
    Q_OBJECT
public:
    // Sends the new value; a failure is thrown.
    using Envio = std::function<QCoro::Task<void>(bool valor)>;
    // Told of each failed press while the mark still lives; a mark whose page
    // has gone tells nobody.
    using AoFalhar = std::function<void(std::exception_ptr)>;

    explicit AlternanciaOtimista(AoFalhar aoFalhar = {}, QObject* parent = nullptr);

    // What is shown over the server's copy of the title.
    bool mostrado(bool doServidor) const { return m_desejo.value_or(doServidor); }
    // None: the server's copy is shown as it stands.
    std::optional<bool> desejo() const { return m_desejo; }
    // A fresh copy from the server is the truth again; presses still
    // unanswered keep counting.
    void redefinir(std::optional<bool> desejo, bool confirmado);
    // `atual` is what the press saw shown.
    QCoro::Task<void> alternar(bool atual, Envio enviar);

signals:
    void mudou();

private:
    AoFalhar m_aoFalhar;
    std::optional<bool> m_desejo;
    bool m_confirmado = false;
    int m_pendentes = 0;
};

} // namespace telvio
