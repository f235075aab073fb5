// The secret store against the real Secret Service (gnome-keyring in the
// test's own D-Bus session).
#include "support/ProgramaDeTestes.h"
#include "core/secrets/Cofre.h"
#include "core/async/FilaOrdenada.h"
#include "core/settings/Preferencias.h"
#include "support/Concluir.h"

#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

using namespace telvio;
using testes::concluir;

namespace {

// init() deletes these two entries before each test, so a test that uses another name has to clear
// it itself or it will see what an earlier run left in the keyring.
const QString kToken = QStringLiteral("telvio_app_token");
const QString kSessao = QStringLiteral("telvio_media_session");

// Talks to the keyring directly, as another process would.
QCoro::Task<std::optional<QString>> lerDoChaveiro(QString nome)
{
    // The service name has to match the one Cofre stores under: gravadoSobreviveAUmNovoInicio
    // writes through Cofre and reads the same entry back here.
    QKeychain::ReadPasswordJob job(QStringLiteral("Telvio+"));
    // The job lives in the coroutine frame, while QKeychain jobs delete themselves by default once
    // finished. Left on, that would free an object that was never allocated on its own.
    job.setAutoDelete(false);
    job.setKey(nome);
    // Built before start(), so that the end of the job cannot be missed.
    auto fim = qCoro(&job, &QKeychain::Job::finished);
    job.start();
    co_await std::move(fim);
    // Every error reads as an absent entry, not only "not found". A comparison with nullopt
    // therefore says nothing about whether the keyring works; the probe write in initTestCase()
    // covers that.
    if (job.error() != QKeychain::NoError)
        co_return std::nullopt;
    co_return job.textData();
}

// Unlike the read above, a failure here throws, so a test cannot go on believing its value was
// stored.
QCoro::Task<void> gravarNoChaveiro(QString nome, QString valor)
{
    QKeychain::WritePasswordJob job(QStringLiteral("Telvio+"));
    job.setAutoDelete(false);
    job.setKey(nome);
    job.setTextData(valor);
    auto fim = qCoro(&job, &QKeychain::Job::finished);
    job.start();
    co_await std::move(fim);
    if (job.error() != QKeychain::NoError)
        throw std::runtime_error(job.errorString().toStdString());
}

// A protected store that is not there: every call fails.
class ArmazemAusente final : public ArmazemProtegido {
public:
    QCoro::Task<std::optional<QString>> ler(const QString&) override
    {
        throw std::runtime_error("no secret service");
        // Never reached, but it makes the function a coroutine: the exception is kept in the task
        // and comes out when the task is awaited, not at the call.
        co_return std::nullopt;
    }
    QCoro::Task<void> gravar(const QString&, const QString&) override
    {
        throw std::runtime_error("no secret service");
        co_return;
    }
    QCoro::Task<void> apagar(const QString&) override
    {
        throw std::runtime_error("no secret service");
        co_return;
    }
};

// A protected store whose reads wait until the test opens them, counted;
// `falhar` makes them fail once open.
class ArmazemPausado final : public ArmazemProtegido {
public:
    // Shared between the store and the test. The store itself is handed over to Cofre, so this is
    // how the test still opens the door and reads the count.
    struct Estado {
        std::optional<QString> valor;
        bool falhar = false;
        int leituras = 0;
        PortaDaFila porta;
    };
    explicit ArmazemPausado(std::shared_ptr<Estado> estado) : m_estado(std::move(estado)) {}

    QCoro::Task<std::optional<QString>> ler(const QString&) override
    {
        // Holds the state through the suspension below, even if the store is replaced and
        // destroyed meanwhile.
        const auto estado = m_estado;
        // Counted before the wait, so a read still held at the door is already in the number. The
        // name is ignored: every entry gives the same `valor`.
        ++estado->leituras;
        // A read that starts after the door was opened goes straight through, as the one for
        // kToken does in leiturasAoMesmoTempo().
        if (!estado->porta.aberta())
            co_await qCoro(&estado->porta, &PortaDaFila::abriu);
        if (estado->falhar)
            throw std::runtime_error("no secret service");
        // A copy: QCoro moves from what `co_return` names.
        co_return std::optional<QString>(estado->valor);
    }
    QCoro::Task<void> gravar(const QString&, const QString& valor) override
    {
        m_estado->valor = valor;
        co_return;
    }
    QCoro::Task<void> apagar(const QString&) override
    {
        m_estado->valor.reset();
        co_return;
    }

private:
    std::shared_ptr<Estado> m_estado;
};

} // namespace

class TstCofre : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Preferences go to a file in the temporary directory, so the entries written here stay
        // out of the user's own settings.
        Preferencias::usarArquivo(m_dir.filePath(QStringLiteral("p.ini")));
        // Without a reachable secret service every test here would pass for the wrong reason.
        concluir(gravarNoChaveiro(QStringLiteral("sonda"), QStringLiteral("ok")));
    }

    // The order matters. The platform store comes back first, because the test before may have
    // left a fake one; the deletes then reach the real keyring. Memory is forgotten last, since
    // Cofre remembers a delete as "absent" and would answer later reads from that.
    void init()
    {
        Cofre::usarArmazem(criarArmazemDaPlataforma());
        concluir(Cofre::apagar(kToken));
        concluir(Cofre::apagar(kSessao));
        Cofre::esquecerMemoria();
    }

    void gravadoSobreviveAUmNovoInicio()
    {
        concluir(Cofre::gravar(kToken, QStringLiteral("tok-1")));
        QCOMPARE(concluir(lerDoChaveiro(kToken)), std::optional<QString>(QStringLiteral("tok-1")));
        // Without this the next read could be answered from memory and would prove nothing about
        // the keyring.
        Cofre::esquecerMemoria();
        QCOMPARE(concluir(Cofre::ler(kToken)), std::optional<QString>(QStringLiteral("tok-1")));
        QVERIFY(!Preferencias::contem(kToken));
    }

    void textoVazioNaoEAusente()
    {
        concluir(Cofre::gravar(kToken, QString()));
        Cofre::esquecerMemoria();
        const auto lido = concluir(Cofre::ler(kToken));
        // This is the check that counts: QString compares null and empty as equal, so the next
        // line alone cannot tell a stored empty text from a missing one.
        QVERIFY(lido.has_value());
        QCOMPARE(*lido, QString());
    }

    void gravarEApagarChegamNaOrdemPedida()
    {
        // Neither is awaited before the next starts: a delete overtaken by the
        // earlier write would bring a signed-out token back.
        auto escrita = Cofre::gravar(kToken, QStringLiteral("velho"));
        auto apagamento = Cofre::apagar(kToken);
        concluir(std::move(escrita));
        concluir(std::move(apagamento));
        QCOMPARE(concluir(lerDoChaveiro(kToken)), std::nullopt);

        // The same with three calls pending at once: delete, write 1, write 2. The last one asked
        // for must be what stays, so the keyring ends with 2.
        auto a = Cofre::apagar(kSessao);
        auto b = Cofre::gravar(kSessao, QStringLiteral("{\"novo\":1}"));
        auto c = Cofre::gravar(kSessao, QStringLiteral("{\"novo\":2}"));
        concluir(std::move(a));
        concluir(std::move(b));
        concluir(std::move(c));
        QCOMPARE(concluir(lerDoChaveiro(kSessao)), std::optional<QString>(QStringLiteral("{\"novo\":2}")));
    }

    void memoriaValeAntesDeQualquerEspera()
    {
        auto escrita = Cofre::gravar(kToken, QStringLiteral("ja"));
        // The read starts before the write has reached the keyring.
        QCOMPARE(concluir(Cofre::ler(kToken)), std::optional<QString>(QStringLiteral("ja")));
        concluir(std::move(escrita));
    }

    void apagadoFicaAusenteMesmoQueOutroGrave()
    {
        concluir(Cofre::apagar(kToken));
        // Written behind Cofre's back. The keyring now holds a value, yet the read still gives
        // nullopt, because the delete is remembered until esquecerMemoria().
        concluir(gravarNoChaveiro(kToken, QStringLiteral("de-outro-processo")));
        QCOMPARE(concluir(Cofre::ler(kToken)), std::nullopt);
    }

    void entradaSoNasPreferenciasEMovida()
    {
        // The entry starts only in the preferences. One read must return it, copy it to the
        // keyring and remove it from the preferences; the last read, with memory forgotten, shows
        // that the keyring copy is enough.
        Preferencias::definirTexto(kToken, QStringLiteral("antigo"));
        QCOMPARE(concluir(Cofre::ler(kToken)), std::optional<QString>(QStringLiteral("antigo")));
        QCOMPARE(concluir(lerDoChaveiro(kToken)), std::optional<QString>(QStringLiteral("antigo")));
        QVERIFY(!Preferencias::contem(kToken));
        Cofre::esquecerMemoria();
        QCOMPARE(concluir(Cofre::ler(kToken)), std::optional<QString>(QStringLiteral("antigo")));
    }

    void leiturasAoMesmoTempo_data()
    {
        QTest::addColumn<bool>("guardado");
        QTest::addColumn<bool>("falha");
        QTest::newRow("guardado") << true << false;
        QTest::newRow("ausente") << false << false;
        QTest::newRow("armazem falha") << true << true;
    }
    // A read started early (at start-up) and the one that needs the answer
    // overlap: the second waits for the first's answer instead of asking the
    // store again.
    void leiturasAoMesmoTempo()
    {
        QFETCH(bool, guardado);
        QFETCH(bool, falha);
        // A failing store reads as absent even when it holds a value: the third row has guardado
        // and falha both true and expects nullopt.
        const std::optional<QString> lido = guardado && !falha ? std::optional<QString>(QStringLiteral("tok")) : std::nullopt;
        auto pausado = std::make_shared<ArmazemPausado::Estado>();
        if (guardado)
            pausado->valor = QStringLiteral("tok");
        pausado->falhar = falha;
        Cofre::usarArmazem(std::make_unique<ArmazemPausado>(pausado));
        // A remembered answer would keep the reads from reaching the paused store, and the count
        // would stay at 0.
        Cofre::esquecerMemoria();
        auto primeira = Cofre::ler(kSessao);
        auto segunda = Cofre::ler(kSessao);
        // Opened only after both reads have started; otherwise the first could finish alone and
        // the two would never overlap.
        pausado->porta.abrir();
        QCOMPARE(concluir(std::move(segunda)), lido);
        QCOMPARE(concluir(std::move(primeira)), lido);
        QCOMPARE(pausado->leituras, 1);
        // Another entry is read on its own.
        QCOMPARE(concluir(Cofre::ler(kToken)), lido);
        QCOMPARE(pausado->leituras, 2);
    }

    void semArmazemNadaVaiParaAsPreferencias()
    {
        Cofre::usarArmazem(std::make_unique<ArmazemAusente>());
        Preferencias::definirTexto(kSessao, QStringLiteral("copia"));
        QCOMPARE(concluir(Cofre::ler(kSessao)), std::optional<QString>(QStringLiteral("copia")));
        QVERIFY2(Preferencias::contem(kSessao), "without a protected store the copy must stay where it is");

        concluir(Cofre::gravar(kToken, QStringLiteral("so-nesta-execucao")));
        QCOMPARE(concluir(Cofre::ler(kToken)), std::optional<QString>(QStringLiteral("so-nesta-execucao")));
        QVERIFY(!Preferencias::contem(kToken));
        // The value was held in memory alone, so forgetting it loses it: nothing was written to
        // the preferences as a substitute.
        Cofre::esquecerMemoria();
        QCOMPARE(concluir(Cofre::ler(kToken)), std::nullopt);

        // Deleting completes although the store throws, and it still removes the copy in the
        // preferences.
        concluir(Cofre::apagar(kSessao));
        QVERIFY(!Preferencias::contem(kSessao));
        Preferencias::remover(kSessao);
    }
};

TELVIO_TESTE(QCoreApplication, TstCofre)
#include "tst_cofre.moc"
