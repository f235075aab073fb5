#include "motor/OpcoesMpv.h"

#include <QStringList>

namespace telvio {

namespace {

// FFmpeg may only reach the network on its own (segments of a playlist, keys of
// an encrypted stream): "file" stays out, so a playlist from a server cannot
// make it read local files, and its default list of segment extensions stays
// in force. Local files open through libmpv's own file layer and need neither.
QString opcoesDoDemuxer()
{
    const QStringList protocolos{QStringLiteral("udp"), QStringLiteral("rtp"), QStringLiteral("tcp"),
                                 QStringLiteral("tls"), QStringLiteral("data"), QStringLiteral("http"),
                                 QStringLiteral("https"), QStringLiteral("crypto")};
    return QStringList{QStringLiteral("seg_max_retry=5"), QStringLiteral("strict=experimental"),
                       QStringLiteral("protocol_whitelist=[") + protocolos.join(QLatin1Char(',')) + QLatin1Char(']')}
        .join(QLatin1Char(','));
}

} // namespace

QList<OpcaoMpv> opcoesMpv()
{
    const QString demuxerMax = QStringLiteral("67108864");
    return {
        {QStringLiteral("idle"), QStringLiteral("yes")},
        {QStringLiteral("pause"), QStringLiteral("yes")},
        {QStringLiteral("keep-open"), QStringLiteral("yes")},
        {QStringLiteral("audio-display"), QStringLiteral("no")},
        // Without a sound device libmpv would drop the audio track: the track
        // panel would mark none, and neither a track picked there nor the
        // preferred language would hold. Played to a silent output instead,
        // the track stays selected.
        {QStringLiteral("audio-fallback-to-null"), QStringLiteral("yes")},
        {QStringLiteral("network-timeout"), QStringLiteral("5")},
        // Every stream address carries the media token: it goes only to a
        // server whose certificate the system's authorities vouch for (the
        // local test certificate is added per file, for loopback only).
        {QStringLiteral("tls-verify"), QStringLiteral("yes")},
        {QStringLiteral("scale"), QStringLiteral("bilinear")},
        {QStringLiteral("dscale"), QStringLiteral("bilinear")},
        {QStringLiteral("dither"), QStringLiteral("no")},
        {QStringLiteral("cache"), QStringLiteral("yes")},
        {QStringLiteral("cache-on-disk"), QStringLiteral("yes")},
        {QStringLiteral("hr-seek"), QStringLiteral("yes")},
        {QStringLiteral("hr-seek-framedrop"), QStringLiteral("no")},
        {QStringLiteral("correct-downscaling"), QStringLiteral("no")},
        {QStringLiteral("linear-downscaling"), QStringLiteral("no")},
        {QStringLiteral("sigmoid-upscaling"), QStringLiteral("no")},
        {QStringLiteral("hdr-compute-peak"), QStringLiteral("no")},
        {QStringLiteral("subs-fallback"), QStringLiteral("yes")},
        {QStringLiteral("subs-with-matching-audio"), QStringLiteral("yes")},
        {QStringLiteral("osc"), QStringLiteral("no")},
        {QStringLiteral("osd-level"), QStringLiteral("0")},
        {QStringLiteral("title"), QStringLiteral("Telvio+")},
        {QStringLiteral("demuxer-max-bytes"), demuxerMax},
        {QStringLiteral("demuxer-max-back-bytes"), demuxerMax},
        {QStringLiteral("vo"), QStringLiteral("null")},
        {QStringLiteral("demuxer-lavf-o"), opcoesDoDemuxer()},
        {QStringLiteral("sub-ass"), QStringLiteral("no")},
        {QStringLiteral("sub-visibility"), QStringLiteral("no")},
        {QStringLiteral("secondary-sub-visibility"), QStringLiteral("no")},
    };
}

QList<OpcaoMpv> opcoesMpvAntesDeIniciar()
{
    return {
        // libmpv hands an address that failed to open to yt-dlp, with the
        // token on a command line every local user can read.
        {QStringLiteral("ytdl"), QStringLiteral("no")},
        {QStringLiteral("load-scripts"), QStringLiteral("no")},
    };
}

} // namespace telvio
