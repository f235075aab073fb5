#include "support/CapturaLog.h"

#include <QMutex>
#include <QtGlobal>
#include <atomic>

namespace telvio::testes {
namespace {

// A message handler is a plain function: the state it writes is the process's.
QMutex g_trava;
QStringList g_mensagens;
// Atomic: threads of libraries log while a test installs or removes the capture.
std::atomic<QtMessageHandler> g_anterior = nullptr;
bool g_ativa = false;

void guardar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    {
        QMutexLocker trava(&g_trava);
        g_mensagens << texto;
    }
    if (const QtMessageHandler anterior = g_anterior.load())
        anterior(tipo, contexto, texto);
}

} // namespace

CapturaLog::CapturaLog()
{
    Q_ASSERT_X(!g_ativa, "CapturaLog", "only one capture at a time");
    g_ativa = true;
    limpar();
    g_anterior = qInstallMessageHandler(guardar);
}

CapturaLog::~CapturaLog()
{
    qInstallMessageHandler(g_anterior.load());
    g_ativa = false;
}

QStringList CapturaLog::mensagens() const
{
    QMutexLocker trava(&g_trava);
    return g_mensagens;
}

void CapturaLog::limpar()
{
    QMutexLocker trava(&g_trava);
    g_mensagens.clear();
}

} // namespace telvio::testes
