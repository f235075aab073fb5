#pragma once

#include <QStringList>
#include <QtGlobal>

namespace telvio::testes {

// Records the text of every message logged (qDebug to qFatal, from any
// thread) while it lives, and still passes each one to the handler that was
// there before, so the test log keeps them. One at a time.
class CapturaLog {
public:
    CapturaLog();
    ~CapturaLog();
    Q_DISABLE_COPY_MOVE(CapturaLog)

    QStringList mensagens() const;
    void limpar();
};

} // namespace telvio::testes
