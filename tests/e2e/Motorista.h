#pragma once

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <signal.h>
#include <unistd.h>

namespace telvio::testes {

// Drives the real program from outside, as a user at its window would: the
// demo service as its backend, the program in a scratch home with a keyring
// of its own, keys through the X server (xdotool). It waits on what both
// processes write: the program logs each view it shows on
// "telvio.telas.mostradas" (enabled here), the service logs each request.
// Every wait has one generous limit and returns as soon as its line is in.
class Motorista {
public:
    static constexpr int kLimiteMs = 90000;
    // How long one key press may take to move the focus.
    static constexpr int kPassoMs = 8000;

    ~Motorista()
    {
        encerrar(m_programa.get());
        encerrar(m_servico.get());
    }

    // The demo service on a free port, its activation codes confirming
    // themselves `confirmacaoMs` after they are handed out; false when it did
    // not say where it listens.
    bool iniciarServico(int confirmacaoMs)
    {
        m_servico = novoProcesso();
        QObject::connect(m_servico.get(), &QProcess::readyReadStandardOutput, [this] { ler(*m_servico, QProcess::StandardOutput, m_linhasServico); });
        QObject::connect(m_servico.get(), &QProcess::readyReadStandardError, [this] { ler(*m_servico, QProcess::StandardError, m_linhasServico); });
        m_servico->start(QStringLiteral(TELVIO_SERVICO_DEMO),
                         {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--short-films"),
                          QStringLiteral("--activation-confirm-ms"), QString::number(confirmacaoMs)});
        // Its first line on stdout; notes on stderr (the demo's film being made) may come before.
        const auto url = [this] {
            return std::find_if(m_linhasServico.cbegin(), m_linhasServico.cend(),
                                [](const QString& l) { return l.startsWith(QLatin1String("http")); });
        };
        if (!QTest::qWaitFor([&] { return url() != m_linhasServico.cend(); }, kLimiteMs))
            return false;
        m_url = *url();
        return m_url.startsWith(QLatin1String("http://127.0.0.1:"));
    }

    // The program, signed out, in the desktop or TV presentation.
    bool iniciarPrograma(bool tv)
    {
        if (!m_casa.isValid())
            return false;
        const QString casa = m_casa.filePath(QStringLiteral("home"));
        const QString execucao = m_casa.filePath(QStringLiteral("run"));
        QDir().mkpath(casa);
        QDir().mkpath(execucao);
        QFile::setPermissions(execucao, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const char* nome : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "DBUS_SESSION_BUS_ADDRESS"})
            ambiente.remove(QString::fromLatin1(nome));
        ambiente.insert(QStringLiteral("HOME"), casa);
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), execucao);
        ambiente.insert(QStringLiteral("TELVIO_SERVICE_URL"), m_url);
        ambiente.insert(QStringLiteral("TELVIO_TV"), tv ? QStringLiteral("1") : QStringLiteral("0"));
        ambiente.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("telvio.telas.mostradas.info=true\ntelvio.cartazes.info=true\nqt.quick.focus.debug=true"));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_programa = novoProcesso();
        m_programa->setProcessEnvironment(ambiente);
        QObject::connect(m_programa.get(), &QProcess::readyReadStandardError, [this] { ler(*m_programa, QProcess::StandardError, m_linhasPrograma); });
        QObject::connect(m_programa.get(), &QProcess::readyReadStandardOutput, [this] { ler(*m_programa, QProcess::StandardOutput, m_linhasPrograma); });
        // A D-Bus session and an unlocked keyring of its own.
        m_programa->start(QStringLiteral("dbus-run-session"),
                          {QStringLiteral("--"), QStringLiteral(TELVIO_COM_COFRE), QStringLiteral(TELVIO_PROGRAMA)});
        return m_programa->waitForStarted(kLimiteMs);
    }

    // Until the program shows the view `nome` (its objectName) after the last one waited for.
    bool esperarTela(const QString& nome)
    {
        const QString linha = QStringLiteral("telvio.telas.mostradas: shown ") + nome;
        m_inicioTela = m_cursorPrograma;
        return esperar(m_linhasPrograma, m_cursorPrograma, [&](const QString& l) { return l.trimmed() == linha; });
    }

    // Until `minimo` poster cards have their pictures since the wait for the
    // last view began (a picture in the memory cache arrives before the view
    // says it is shown); false at once when a card's picture fails. The
    // program logs each card's picture on "telvio.cartazes" (enabled here).
    bool esperarCartazes(int minimo)
    {
        qsizetype cursor = m_inicioTela;
        int chegaram = 0;
        QString falha;
        esperar(m_linhasPrograma, cursor, [&](const QString& l) {
            if (l.startsWith(QLatin1String("telvio.cartazes: poster failed")))
                falha = l;
            else if (l.startsWith(QLatin1String("telvio.cartazes: poster loaded")))
                ++chegaram;
            return !falha.isEmpty() || chegaram >= minimo;
        });
        if (!falha.isEmpty() || chegaram < minimo)
            qWarning().noquote() << chegaram << "of" << minimo << "posters arrived;" << (falha.isEmpty() ? QStringLiteral("none failed") : falha);
        return falha.isEmpty() && chegaram >= minimo;
    }

    // Until the item named `nome` (its objectName) takes the keyboard focus,
    // after the last focus change waited for. Qt Quick's focus log says so.
    bool esperarFoco(const QString& nome)
    {
        return esperar(m_linhasPrograma, m_cursorFoco, [&](const QString& l) {
            const QString destino = destinoDoFoco(l);
            if (!destino.isEmpty())
                m_focoAtual = destino;
            return !destino.isEmpty() && temNome(destino, nome);
        });
    }

    // Presses `tecla` until the item named `nome` has the focus, each press
    // waiting for the focus to move to another item; false after `maximo`
    // presses. A press that moves nothing within a few seconds (a page still
    // building its controls under load) counts, and the next one follows.
    bool teclarAteFoco(const QString& tecla, const QString& nome, int maximo)
    {
        m_cursorFoco = m_linhasPrograma.size();
        for (int i = 0; i < maximo; ++i) {
            if (!teclar({tecla}))
                return false;
            // The log repeats the current item now and then: only a new one is a move.
            const bool moveu = esperar(m_linhasPrograma, m_cursorFoco, [&](const QString& l) {
                const QString destino = destinoDoFoco(l);
                if (destino.isEmpty() || destino == m_focoAtual)
                    return false;
                m_focoAtual = destino;
                return true;
            }, kPassoMs);
            if (moveu && temNome(m_focoAtual, nome))
                return true;
        }
        // QTest cuts a failure's message: the whole log, focus lines too, goes to the output.
        qWarning().noquote() << "focus never reached" << nome << "after" << maximo << tecla << "presses; the program said:\n"
                             << m_linhasPrograma.join(QLatin1Char('\n'));
        return false;
    }

    // Presses `tecla` until the program writes the line `alvo`, each press
    // waiting for one of the lines `respostas` (its answer to the key); false
    // after `maximo` presses.
    bool teclarAteRegistro(const QString& tecla, const QStringList& respostas, const QString& alvo, int maximo)
    {
        qsizetype cursor = m_linhasPrograma.size();
        for (int i = 0; i < maximo; ++i) {
            if (!teclar({tecla}))
                return false;
            QString resposta;
            esperar(m_linhasPrograma, cursor, [&](const QString& l) {
                if (respostas.contains(l.trimmed()))
                    resposta = l.trimmed();
                return !resposta.isEmpty();
            }, kPassoMs);
            if (resposta == alvo)
                return true;
        }
        qWarning().noquote() << "the program never wrote" << alvo << "after" << maximo << tecla << "presses";
        return false;
    }

    // Until the service has received `metodo` `caminho` ("GET", "/api/app/device/poll").
    bool esperarPedido(const QByteArray& metodo, const QString& caminho)
    {
        return esperarPedido("request ", metodo, caminho);
    }

    // Until the demo media server has received `metodo` `caminho` ("POST", "/Sessions/Playing").
    bool esperarPedidoMidia(const QByteArray& metodo, const QString& caminho)
    {
        return esperarPedido("media request ", metodo, caminho);
    }

    // Until the service writes a line that `padrao` matches; its first group, or empty.
    QString esperarDoServico(const QRegularExpression& padrao)
    {
        QString grupo;
        esperar(m_linhasServico, m_cursorServico, [&](const QString& l) {
            const auto c = padrao.match(l);
            if (c.hasMatch())
                grupo = c.captured(1);
            return c.hasMatch();
        });
        return grupo;
    }

    // Presses keys on the program's window (xdotool's names: "Tab", "Return",
    // "Escape", "Down"...), one after another.
    bool teclar(const QStringList& teclas)
    {
        return focarJanela() && xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + teclas);
    }
    // Types text into the focused field.
    bool digitar(const QString& texto)
    {
        return focarJanela() && xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), texto});
    }

    // Every line the program wrote so far.
    const QStringList& linhasPrograma() const { return m_linhasPrograma; }

    // For a failure's message: what the program wrote, without Qt's focus log.
    QString registroPrograma() const
    {
        QStringList linhas;
        for (const QString& l : m_linhasPrograma) {
            if (!l.startsWith(QLatin1String("qt.quick.focus")))
                linhas.append(l);
        }
        // QTest cuts long messages: the last lines say most.
        return linhas.mid(std::max<qsizetype>(0, linhas.size() - 40)).join(QLatin1Char('\n'));
    }

private:
    static std::unique_ptr<QProcess> novoProcesso()
    {
        auto p = std::make_unique<QProcess>();
        // A group of its own, so the keyring and the program end with it.
        p->setChildProcessModifier([] { ::setpgid(0, 0); });
        return p;
    }
    static void encerrar(QProcess* p)
    {
        if (!p || p->state() == QProcess::NotRunning)
            return;
        ::kill(-pid_t(p->processId()), SIGTERM);
        if (!p->waitForFinished(10000)) {
            ::kill(-pid_t(p->processId()), SIGKILL);
            p->waitForFinished(5000);
        }
    }
    static void ler(QProcess& p, QProcess::ProcessChannel canal, QStringList& linhas)
    {
        p.setReadChannel(canal);
        while (p.canReadLine())
            linhas.append(QString::fromUtf8(p.readLine()).chopped(1));
    }
    // "activeFocusItem <from> -> <Type>(0x..., name="<nome>", ...) in QQuickDeliveryAgent...": the <to> part.
    static QString destinoDoFoco(const QString& linha)
    {
        if (!linha.startsWith(QLatin1String("qt.quick.focus")) || !linha.contains(QLatin1String("activeFocusItem ")))
            return {};
        const qsizetype seta = linha.lastIndexOf(QLatin1String(" -> "));
        return seta < 0 ? QString() : linha.mid(seta + 4);
    }
    static bool temNome(const QString& destino, const QString& nome)
    {
        return destino.left(destino.indexOf(QLatin1String(", parent="))).contains(QLatin1String("name=\"") + nome + QLatin1Char('"'));
    }
    bool esperarPedido(const char* prefixo, const QByteArray& metodo, const QString& caminho)
    {
        const QString linha = QLatin1String(prefixo) + QString::fromLatin1(metodo) + QLatin1Char(' ') + caminho;
        return esperar(m_linhasServico, m_cursorServico, [&](const QString& l) { return l == linha; });
    }
    template <typename Teste>
    bool esperar(const QStringList& linhas, qsizetype& cursor, Teste&& casa, int limiteMs = kLimiteMs)
    {
        return QTest::qWaitFor([&] {
            while (cursor < linhas.size()) {
                if (casa(linhas.at(cursor++)))
                    return true;
            }
            return false;
        }, limiteMs);
    }
    bool focarJanela()
    {
        QProcess busca;
        busca.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                               QStringLiteral("--name"), QStringLiteral("^Telvio\\+$")});
        if (!busca.waitForFinished(kLimiteMs) || busca.exitCode() != 0)
            return false;
        const QString janela = QString::fromLatin1(busca.readAllStandardOutput()).split(QLatin1Char('\n')).value(0).trimmed();
        return !janela.isEmpty() && xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), janela});
    }
    static bool xdotool(const QStringList& argumentos)
    {
        QProcess p;
        p.start(QStringLiteral("xdotool"), argumentos);
        return p.waitForFinished(kLimiteMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir m_casa;
    std::unique_ptr<QProcess> m_servico;
    std::unique_ptr<QProcess> m_programa;
    QString m_url;
    QStringList m_linhasServico;
    QStringList m_linhasPrograma;
    qsizetype m_cursorServico = 0;
    qsizetype m_cursorPrograma = 0;
    qsizetype m_inicioTela = 0;
    qsizetype m_cursorFoco = 0;
    QString m_focoAtual;
};

} // namespace telvio::testes
