#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace telvio::bench {

// The real program, started by a benchmark, and every line it writes with the
// time it was read, counted from the start of the process. Waits run the
// event loop, blocking only for new events, so no polling pause is measured.
class ProgramaAcompanhado {
public:
    using Casa = std::function<bool(const QByteArray& linha)>;

    explicit ProgramaAcompanhado(const QProcessEnvironment& ambiente)
    {
        m_processo.setProcessEnvironment(ambiente);
        m_processo.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_processo, &QProcess::readyRead, [this] { ler(); });
    }
    ~ProgramaAcompanhado() { encerrar(); }
    ProgramaAcompanhado(const ProgramaAcompanhado&) = delete;
    ProgramaAcompanhado& operator=(const ProgramaAcompanhado&) = delete;

    bool iniciar(const QString& programa, const QStringList& argumentos = {})
    {
        m_relogio.start();
        m_processo.start(programa, argumentos);
        return m_processo.waitForStarted(10000);
    }

    // The index of the first line from `aPartirDe` on that `casa` accepts,
    // waiting up to `limiteMs` for it; -1 when none came (or the program ended).
    int esperar(const Casa& casa, int aPartirDe = 0, int limiteMs = 30000)
    {
        QElapsedTimer espera;
        espera.start();
        QTimer despertar;
        despertar.start(100);
        for (int i = std::max(0, aPartirDe);; ++i) {
            while (i >= int(m_linhas.size())) {
                if (m_processo.state() == QProcess::NotRunning || espera.elapsed() > limiteMs)
                    return -1;
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            if (casa(m_linhas[size_t(i)].texto))
                return i;
        }
    }

    // Milliseconds from the start of the process to the reading of line `indice`; -1 for none.
    qint64 ms(int indice) const { return indice < 0 ? -1 : m_linhas[size_t(indice)].ms; }
    qint64 pid() const { return m_processo.processId(); }
    // The lines read so far, and one of them.
    int linhas() const { return int(m_linhas.size()); }
    const QByteArray& linha(int indice) const { return m_linhas[size_t(indice)].texto; }

    void encerrar()
    {
        if (m_processo.state() == QProcess::NotRunning)
            return;
        m_processo.terminate();
        if (!m_processo.waitForFinished(10000)) {
            m_processo.kill();
            m_processo.waitForFinished(5000);
        }
    }

private:
    struct Linha {
        QByteArray texto;
        qint64 ms;
    };

    void ler()
    {
        m_pendente += m_processo.readAll();
        const qint64 agora = m_relogio.elapsed();
        qsizetype fim;
        while ((fim = m_pendente.indexOf('\n')) >= 0) {
            m_linhas.push_back({m_pendente.left(fim), agora});
            m_pendente.remove(0, fim + 1);
        }
    }

    QProcess m_processo;
    QElapsedTimer m_relogio;
    QByteArray m_pendente;
    std::vector<Linha> m_linhas;
};

// The lines Qt Quick's render loop writes once a frame is on screen, with
// "qt.scenegraph.time.renderloop.debug=true" among the logging rules.
inline bool quadroDesenhado(const QByteArray& linha)
{
    return linha.contains("frame rendered");
}

// Each frame's own time, in milliseconds, from the render loop's lines
// `deLinha` to `ateLinha` (excluded), as the threaded loop writes them with
// "qt.scenegraph.time.renderloop.debug=true": the render thread's sync,
// render and swap of a frame ("frame rendered in <n>ms") plus the GUI
// thread's polish and animations for it ("Frame prepared, polish=<n> ms ...
// animations=<n> ms"); each frame writes one line of each, in order.
inline QList<double> temposDosQuadros(const ProgramaAcompanhado& p, int deLinha, int ateLinha)
{
    static const QRegularExpression total(QStringLiteral("frame rendered in (\\d+)ms"));
    static const QRegularExpression preparo(QStringLiteral("Frame prepared, polish=(\\d+) ms.*animations=(\\d+) ms"));
    QList<double> quadros;
    QList<double> preparos;
    for (int i = std::max(0, deLinha); i < std::min(ateLinha, p.linhas()); ++i) {
        const QString linha = QString::fromUtf8(p.linha(i));
        if (const auto c = preparo.match(linha); c.hasMatch())
            preparos << c.captured(1).toDouble() + c.captured(2).toDouble();
        else if (const auto t = total.match(linha); t.hasMatch())
            quadros << t.captured(1).toDouble();
    }
    for (qsizetype i = 0; i < std::min(quadros.size(), preparos.size()); ++i)
        quadros[i] += preparos.at(i);
    return quadros;
}

// The median of the figures measured, leaving out the runs that gave none (-1).
inline qint64 mediana(std::vector<qint64> v)
{
    v.erase(std::remove(v.begin(), v.end(), -1), v.end());
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace telvio::bench
