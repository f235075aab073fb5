#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <optional>

namespace telvio {

// An integer that screens can watch: the end of a playback bumps one so open
// details pages refresh.
class ContadorObservavel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int valor READ valor NOTIFY mudou)
public:
    int valor() const { return m_valor; }
    void incrementar();
    void redefinir();
signals:
    void mudou(int valor);

private:
    int m_valor = 0;
};

// The values that live once per run. Start-up fills the first three before the
// root view exists; until then they read "?".
struct ValoresGlobais {
    bool ehTv = false;
    QString versaoApp = QStringLiteral("?");
    QString plataformaApp = QStringLiteral("?");
    QMap<QString, bool> capacidade4k;
    bool suporta4k = false;
    bool rolagemPorFoco = false;
    std::optional<QString> cachedDeviceId;
};

ValoresGlobais& globais();
ContadorObservavel& reproducaoEncerrada();
// Bumped after every change of the user's list, watched marks, continue-watching
// entries or downloads made from a menu or a details page; the screens that
// show those reload. Only the change matters, never the value.
ContadorObservavel& catalogoMudou();

// Back to the values of a fresh start; for tests.
void redefinirGlobais();

} // namespace telvio
