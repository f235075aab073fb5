/*
 * Keeps secrets in the platform's keychain through QtKeychain, turning its signal-based jobs into
 * coroutines. Each operation builds one job under a shared service name, suspends in executar
 * until the job reports back, then reads its error. A missing entry is an ordinary answer to a
 * read or delete, while other failures are logged once per process and thrown as FalhaArmazem,
 * which Cofre catches so that its in-memory value keeps serving.
 */
#include "core/secrets/Cofre.h"

#include "core/Falha.h"

#include <QLoggingCategory>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcCofre, "telvio.cofre")

const QString kServico = QStringLiteral("Telvio+");

class FalhaArmazem : public Falha {
public:
    explicit FalhaArmazem(const std::string& descricao) : Falha(TipoFalha::local, descricao) {}
};

template <typename Job>
QCoro::Task<void> executar(Job& job)
{
    // The job is a local in the caller's coroutine frame and its error is read after the wait, so
    // it must not delete itself.
    job.setAutoDelete(false);
    // Never let QtKeychain keep a secret in a plain settings file.
    job.setInsecureFallback(false);
    auto terminou = qCoro(&job, &QKeychain::Job::finished);
    job.start();
    co_await std::move(terminou);
}

void avisarIndisponivel(const QKeychain::Job& job)
{
    static bool avisado = false;
    if (!avisado) {
        avisado = true;
        qCWarning(lcCofre).noquote() << "The protected secret store is unavailable (" + job.errorString()
                + "). Secrets are kept in memory for this run only and will not survive a restart.";
    }
}

class ArmazemKeychain final : public ArmazemProtegido {
public:
    QCoro::Task<std::optional<QString>> ler(const QString& nome) override
    {
        QKeychain::ReadPasswordJob job(kServico);
        job.setKey(nome);
        co_await executar(job);
        if (job.error() == QKeychain::EntryNotFound)
            co_return std::nullopt;
        falhar(job);
        co_return job.textData();
    }

    QCoro::Task<void> gravar(const QString& nome, const QString& valor) override
    {
        QKeychain::WritePasswordJob job(kServico);
        job.setKey(nome);
        job.setTextData(valor);
        co_await executar(job);
        falhar(job);
    }

    QCoro::Task<void> apagar(const QString& nome) override
    {
        QKeychain::DeletePasswordJob job(kServico);
        job.setKey(nome);
        co_await executar(job);
        // Deleting what is not there already has the wanted result, so it counts as success.
        if (job.error() == QKeychain::EntryNotFound)
            co_return;
        falhar(job);
    }

private:
    // Callers for whom a missing entry is no failure must test for EntryNotFound first, since it
    // would throw here.
    static void falhar(const QKeychain::Job& job)
    {
        if (job.error() == QKeychain::NoError)
            return;
        avisarIndisponivel(job);
        throw FalhaArmazem(job.errorString().toStdString());
    }
};

} // namespace

std::unique_ptr<ArmazemProtegido> criarArmazemDaPlataforma()
{
    return std::make_unique<ArmazemKeychain>();
}

} // namespace telvio
