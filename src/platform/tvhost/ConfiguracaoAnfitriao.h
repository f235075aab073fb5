#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace telvio {

// What the stand-in TV host simulates of a device: its answers, its limits
// and the faults it can be told to show. The program has no options of its
// own; these belong to the host. Tests fill one; the Linux host reads one
// from its environment, once.
struct ConfiguracaoAnfitriao {
    // TELVIO_TV "1": this host is a TV device.
    bool tv = false;
    // TELVIO_TV_4K, the capabilities it has, comma-separated ("tela4k,hdr10";
    // empty for none): the answer of "capacidade4k". Unset: no answer at all,
    // and no "telvio/aparelho" channel.
    std::optional<QMap<QString, bool>> capacidade4k;
    // TELVIO_TV_CODECS, the video codecs it decodes ("h264,hevc"); unset: all.
    std::optional<QStringList> codecsVideo;
    // TELVIO_TV_ALTURA_MAXIMA, the tallest picture it decodes; unset, or not
    // a height an int holds: any.
    std::optional<int> alturaMaxima;
    // TELVIO_TV_AUDIO_NAO_SUPORTADO, audio codecs it cannot play ("truehd").
    QStringList codecsAudioNaoSuportados;
    // The faults, all named in TELVIO_TV_FALHAS: comma-separated entries,
    // a value after ":" where the fault takes one, e.g.
    // "sem-imagem:auto+textura,decod,passagem,io:6,faixas:3".
    // "passagem": the audio output "auto" fails on Dolby audio (eac3, truehd)
    // as a device without passthrough does.
    bool passagemFalha = false;
    // "sem-imagem:<modes joined by +>": the render modes ("auto", "textura",
    // "classico") that show no picture: no first frame is reported in them.
    QStringList modosSemImagem;
    // "io:<seconds>": playback breaks off with a network error that long
    // after it started.
    std::optional<std::chrono::milliseconds> falhaIoApos;
    // "decod": the decoder refuses the file as it is, a direct stream or a
    // downloaded file; the server's converted HLS still plays.
    bool falhaDecodDireto = false;
    // "faixas:<seconds>": "tracks" answers empty lists that long after each open.
    std::chrono::milliseconds faixasRetidas{0};

    static ConfiguracaoAnfitriao doAmbiente();
    // Applies the fault list `texto` as TELVIO_TV_FALHAS writes it; gives
    // back the entries it did not understand or whose value is out of range
    // (a wait longer than a timer takes), which change nothing.
    QStringList lerFalhas(const QString& texto);

    // Whether a view made with `modo` and `embutimento` shows no picture: a
    // view embedded through a texture is the "classico" mode, whatever its
    // native mode.
    bool semImagem(const QString& modo, const QString& embutimento) const;
    // Whether opening `url` fails in the decoder: anything but an HLS playlist.
    bool recusaDecodificar(const QString& url) const;
    // Whether the audio output `audioSaida` fails on the codec `codec`.
    bool recusaPassagem(const QString& audioSaida, const QString& codec) const;
};

// The three capabilities, true for those named in `lista` (comma-separated).
QMap<QString, bool> capacidade4kDe(const QString& lista);

} // namespace telvio
