/*
 * Builds the statistics rows from engine properties read as text. One list of names drives both
 * the reading and the lookup, each text is cleaned so that an empty one becomes a dash, and the
 * numeric ones are parsed, scaled and rounded as the rows are laid out. A dash needs no special
 * case on the way: it does not parse as a number, so it comes out as a dash again.
 */
#include "features/player/EstatisticasPlayer.h"

#include <QLocale>

namespace telvio {

namespace {

const QString traco = QStringLiteral("—");

// `divisor` converts the unit and `casas` fixes the decimals: "5300000" with 1e6 and 1 gives
// "5.3".
QString numero(const QString& texto, double divisor, int casas)
{
    bool ok = false;
    const double valor = QLocale::c().toDouble(texto, &ok);
    if (!ok)
        return traco;
    return QLocale::c().toString(valor / divisor, 'f', casas);
}

} // namespace

const QStringList& propriedadesEstatisticas()
{
    // Built once, on the first call. A property used in a row must be listed here, since the rows
    // look up only these names and a missing one would read as an empty string.
    static const QStringList nomes{
        QStringLiteral("video-codec"),          QStringLiteral("video-params/dw"),
        QStringLiteral("video-params/dh"),      QStringLiteral("container-fps"),
        QStringLiteral("estimated-vf-fps"),     QStringLiteral("video-bitrate"),
        QStringLiteral("audio-codec-name"),     QStringLiteral("audio-params/hr-channels"),
        QStringLiteral("audio-params/samplerate"), QStringLiteral("hwdec-current"),
        QStringLiteral("demuxer-cache-duration"), QStringLiteral("cache-speed"),
        QStringLiteral("frame-drop-count"),
    };
    return nomes;
}

QString textoDePropriedade(const std::optional<QString>& lido)
{
    if (!lido)
        return traco;
    QString texto = *lido;
    texto.remove(QStringLiteral("((null))"));
    // Trimming comes after the removal, so a text such as " ((null)) " ends up empty and becomes
    // the dash.
    texto = texto.trimmed();
    return texto.isEmpty() ? traco : texto;
}

QList<LinhaEstatistica> linhasEstatisticas(const std::function<QString(const QString&)>& propriedade,
                                           const QString& descricaoStream)
{
    QHash<QString, QString> v;
    for (const QString& nome : propriedadesEstatisticas())
        v.insert(nome, propriedade(nome));
    const QString hwdec = v.value(QStringLiteral("hwdec-current"));
    // A property without a value and libmpv's "no" both count as software decoding.
    const bool software = hwdec == traco || hwdec == QLatin1String("no");
    // Units are appended outside `numero`, so an unknown bitrate reads "— Mbps". The bitrate is
    // divided by a million, the network speed by 1024 twice: 3145728 reads "3.0 MB/s".
    return {
        {QStringLiteral("Reprodução"), descricaoStream},
        {QStringLiteral("Vídeo"), v.value(QStringLiteral("video-codec"))},
        {QStringLiteral("Resolução"),
         v.value(QStringLiteral("video-params/dw")) + QStringLiteral("×") + v.value(QStringLiteral("video-params/dh"))},
        {QStringLiteral("FPS"), numero(v.value(QStringLiteral("container-fps")), 1, 3) + QStringLiteral(" (real: ")
                                    + numero(v.value(QStringLiteral("estimated-vf-fps")), 1, 3) + QLatin1Char(')')},
        {QStringLiteral("Bitrate vídeo"), numero(v.value(QStringLiteral("video-bitrate")), 1e6, 1) + QStringLiteral(" Mbps")},
        {QStringLiteral("Áudio"), v.value(QStringLiteral("audio-codec-name")) + QLatin1Char(' ')
                                      + v.value(QStringLiteral("audio-params/hr-channels")) + QStringLiteral(" @ ")
                                      + v.value(QStringLiteral("audio-params/samplerate")) + QStringLiteral("Hz")},
        {QStringLiteral("Decodificação"),
         software ? QStringLiteral("software (CPU)") : QStringLiteral("hardware (%1)").arg(hwdec)},
        {QStringLiteral("Buffer"), numero(v.value(QStringLiteral("demuxer-cache-duration")), 1, 1) + QStringLiteral(" s")},
        {QStringLiteral("Velocidade da rede"),
         numero(v.value(QStringLiteral("cache-speed")), 1024.0 * 1024.0, 1) + QStringLiteral(" MB/s")},
        {QStringLiteral("Quadros perdidos"), v.value(QStringLiteral("frame-drop-count"))},
    };
}

} // namespace telvio
