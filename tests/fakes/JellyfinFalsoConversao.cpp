// The server's conversion as a client meets it: one audio stream, the one
// named by its index or else the source's first; no subtitle unless one is
// named and burnt in; text subtitles handed out on their own as WebVTT.
#include "fakes/JellyfinFalso.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtDebug>
#include <algorithm>

namespace telvio::fakes {

namespace {

// Runs ffmpeg or ffprobe and blocks the caller until it ends, for at most five minutes. A program
// that cannot start, a timeout, a crash and a non-zero exit code all count as failure. Relative
// names in the arguments are resolved in `pasta`, which variante relies on for its output files.
bool rodarNaPasta(const QString& programa, const QStringList& argumentos, const QString& pasta, QByteArray* saida = nullptr)
{
    QProcess processo;
    processo.setWorkingDirectory(pasta);
    // Without `saida` the error text is merged in, so the warning below can show it. With `saida`
    // the channels stay apart, or a message on the error channel would end up inside the JSON that
    // fluxosDoArquivo parses.
    if (!saida)
        processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error")}
                                 + argumentos);
    if (!processo.waitForFinished(300000) || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
        qWarning().noquote() << programa << "failed:" << processo.readAll();
        return false;
    }
    if (saida)
        *saida = processo.readAllStandardOutput();
    return true;
}

// Query names bind regardless of case, as ASP.NET reads them.
std::optional<QString> parametroDe(const PedidoRecebido& p, const QString& nome)
{
    // The first match wins. Only an absent name gives nullopt; a name present with an empty value
    // gives an empty string, and callers treat the two alike where that matters.
    for (const auto& [chave, valor] : p.consulta) {
        if (chave.compare(nome, Qt::CaseInsensitive) == 0)
            return valor;
    }
    return std::nullopt;
}

RespostaFalsa erroDoServidor(const QByteArray& texto)
{
    return RespostaFalsa::texto(texto, 500);
}

// The conversion routes answer with RespostaFalsa directly, not through RespostaJf, so the
// problem+json body is written out here.
RespostaFalsa faltando()
{
    return RespostaFalsa::texto(R"({"type":"https://tools.ietf.org/html/rfc9110#section-15.5.5","title":"Not Found","status":404})",
                                404, "application/problem+json; charset=utf-8");
}

QString nomeDoIdioma(const QString& codigo)
{
    // A code outside the table is shown as it is ("kor" stays "kor"), and an empty one becomes
    // "Unknown".
    static const QHash<QString, QString> nomes{{"por", "Portuguese"}, {"eng", "English"}, {"spa", "Spanish"},
                                                {"jpn", "Japanese"}, {"fra", "French"}};
    return nomes.value(codigo, codigo.isEmpty() ? QStringLiteral("Unknown") : codigo);
}

// The source's streams of one type, in the server's order, and where one sits among them.
QList<QJsonObject> doTipo(const QJsonArray& fluxos, const QString& tipo)
{
    QList<QJsonObject> lista;
    for (const QJsonValue& f : fluxos) {
        if (f.toObject().value("Type").toString() == tipo)
            lista.append(f.toObject());
    }
    // Ordered by "Index" because a place in this list is used as ffmpeg's stream number within the
    // type: the second audio here must be "0:a:1" in the file, whatever order the JSON array had.
    std::stable_sort(lista.begin(), lista.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value("Index").toInt() < b.value("Index").toInt();
    });
    return lista;
}

// Names one file's conversions apart from another's.
QString marcaDoArquivo(const QString& arquivo)
{
    // Path and size together make the mark, so a file that changes size gets new conversions even
    // when the folder is kept between runs. A change that leaves the size alone keeps the old
    // ones.
    const QFileInfo info(arquivo);
    return QString::fromLatin1(QCryptographicHash::hash(info.absoluteFilePath().toUtf8() + QByteArray::number(info.size()),
                                                        QCryptographicHash::Sha1)
                                   .toHex()
                                   .left(12));
}

// Turns a server index, which counts all streams, into a place within one type, or -1 when no
// stream has it. With video 0 and audio 1 and 2, index 2 gives place 1.
int posicaoDe(const QList<QJsonObject>& fluxos, int indice)
{
    for (int i = 0; i < fluxos.size(); ++i) {
        if (fluxos[i].value("Index").toInt(-1) == indice)
            return i;
    }
    return -1;
}

} // namespace

QJsonArray JellyfinFalso::fluxosDoArquivo(const QString& arquivo)
{
    QByteArray saida;
    // The existence test comes first, so a missing file gives an empty list without starting
    // ffprobe or logging a warning.
    if (!QFileInfo::exists(arquivo)
        || !rodarNaPasta(QStringLiteral("ffprobe"), {QStringLiteral("-show_streams"), QStringLiteral("-of"), QStringLiteral("json"), arquivo},
                         QDir::tempPath(), &saida))
        return {};
    static const QStringList textos{"subrip", "ass", "ssa", "webvtt", "mov_text", "text"};
    QJsonArray fluxos;
    for (const QJsonValue& v : QJsonDocument::fromJson(saida).object().value("streams").toArray()) {
        const QJsonObject s = v.toObject();
        const QString tipo = s.value("codec_type").toString();
        const QJsonObject tags = s.value("tags").toObject();
        const QJsonObject disposicao = s.value("disposition").toObject();
        const QString idioma = tags.value("language").toString();
        const bool padrao = disposicao.value("default").toInt() == 1;
        const bool forcada = disposicao.value("forced").toInt() == 1;
        // "Index" is the file's own number across all its streams, with the picture counted
        // although it is left out of the result. A file with one video stream first therefore
        // lists its sound from 1.
        QJsonObject f{{"Index", s.value("index").toInt()}, {"IsDefault", padrao}, {"IsForced", forcada}, {"IsExternal", false}};
        if (!idioma.isEmpty() && idioma != u"und")
            f.insert("Language", idioma);
        if (!tags.value("title").toString().isEmpty())
            f.insert("Title", tags.value("title").toString());
        QStringList titulo{nomeDoIdioma(idioma == u"und" ? QString() : idioma)};
        if (tipo == u"video") {
            f.insert("Type", "Video");
            f.insert("Codec", s.value("codec_name").toString());
            f.insert("Width", s.value("width").toInt());
            f.insert("Height", s.value("height").toInt());
            continue;   // the catalogue's own picture stays (badges, versions)
        }
        if (tipo == u"audio") {
            const int canais = s.value("channels").toInt();
            f.insert("Type", "Audio");
            f.insert("Codec", s.value("codec_name").toString());
            f.insert("Channels", canais);
            titulo << s.value("codec_name").toString().toUpper() << (canais == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo"));
        } else if (tipo == u"subtitle") {
            const QString codec = s.value("codec_name").toString();
            // Decided on ffprobe's codec name, before the renaming below. legendaAParte hands out
            // only the streams flagged as text here.
            const bool texto = textos.contains(codec);
            f.insert("Type", "Subtitle");
            f.insert("Codec", codec == u"hdmv_pgs_subtitle" ? QStringLiteral("PGSSUB") : codec);
            f.insert("IsTextSubtitleStream", texto);
            f.insert("SupportsExternalStream", texto);
            titulo << f.value("Codec").toString().toUpper();
            if (forcada)
                titulo << QStringLiteral("Forced");
        } else {
            // Attachments and data streams are left out but keep their numbers, so the indexes in
            // the result may have gaps.
            continue;
        }
        if (padrao)
            titulo << QStringLiteral("Default");
        // A default stereo AAC track in "por" reads "Portuguese - AAC - Stereo - Default".
        f.insert("DisplayTitle", titulo.join(QStringLiteral(" - ")));
        fluxos.append(f);
    }
    return fluxos;
}

QJsonObject JellyfinFalso::fonteDoItem(const QString& itemId, const std::optional<QString>& fonteId) const
{
    const QJsonArray fontes = m_itens.value(itemId).dto.value("MediaSources").toArray();
    for (const QJsonValue& f : fontes) {
        // No id, or an empty one, takes the first source. An id that matches none, like an unknown
        // item, ends in an empty object, which callers must check for.
        if (!fonteId || fonteId->isEmpty() || f.toObject().value("Id").toString() == *fonteId)
            return f.toObject();
    }
    return {};
}

QString JellyfinFalso::pastaDeConversoes()
{
    if (!pastaConversoes.isEmpty())
        return pastaConversoes;
    // The folder is created on first need and is deleted with this object. `pastaConversoes`
    // should be set before the first conversion: the segment route looks only in the folder in
    // force, so variants made earlier elsewhere would not be found.
    if (!m_conversoesTemporarias)
        m_conversoesTemporarias = std::make_unique<QTemporaryDir>();
    return m_conversoesTemporarias->path();
}

// Made by ffmpeg the first time it is asked for, then kept: the same file with
// the same streams is one conversion, whichever item plays it.
QString JellyfinFalso::variante(const QString& arquivo, int audio, std::optional<int> legenda)
{
    // `audio` and `legenda` are places within their type, not server indexes, and -1 stands for
    // none: the second audio without a subtitle is "<mark>-a1-s-1". The key is a folder name and
    // also part of the segment URL, so its characters must fit the pattern in rotasDeConversao.
    const QString chave = QStringLiteral("%1-a%2-s%3").arg(marcaDoArquivo(arquivo)).arg(audio).arg(legenda ? *legenda : -1);
    QDir raiz(pastaDeConversoes());
    if (raiz.exists(chave + QStringLiteral("/pronto")))
        return chave;
    // A folder without "pronto" is what a failed or interrupted run left, so it is cleared before
    // starting again.
    QDir(raiz.filePath(chave)).removeRecursively();
    if (!raiz.mkpath(chave))
        return {};
    const QString pasta = raiz.filePath(chave);
    // Naming streams with "-map" turns off ffmpeg's own choice, so the output holds just the first
    // picture and the audio added below. A negative `audio` leaves the variant silent.
    QStringList argumentos{QStringLiteral("-y"), QStringLiteral("-i"), arquivo, QStringLiteral("-map"), QStringLiteral("0:v:0")};
    if (audio >= 0)
        argumentos << QStringLiteral("-map") << QStringLiteral("0:a:%1").arg(audio) << QStringLiteral("-c:a") << QStringLiteral("copy");
    if (legenda) {
        // The filter reads the subtitle from a plain name in its own folder:
        // no path of the file ever enters the filter's syntax.
        if (!rodarNaPasta(QStringLiteral("ffmpeg"), {QStringLiteral("-y"), QStringLiteral("-i"), arquivo, QStringLiteral("-map"),
                                                     QStringLiteral("0:s:%1").arg(*legenda), QStringLiteral("legenda.srt")},
                          pasta))
            return {};
        // A filter needs decoded pictures, so the video is encoded anew here instead of copied.
        // Segments can start only at a keyframe; one at least every 25 frames lets a 25 fps film
        // be cut at each second.
        argumentos << QStringLiteral("-vf") << QStringLiteral("subtitles=legenda.srt") << QStringLiteral("-c:v")
                   << QStringLiteral("libx264") << QStringLiteral("-preset") << QStringLiteral("ultrafast") << QStringLiteral("-g")
                   << QStringLiteral("25");
    } else {
        // A copied picture keeps the source's keyframes, so segments may run longer than the one
        // second asked for.
        argumentos << QStringLiteral("-c:v") << QStringLiteral("copy");
    }
    // The base URL goes before each segment name in the playlist. "hls1/<key>/000.ts", read
    // relative to "/Videos/<id>/main.m3u8", becomes "/Videos/<id>/hls1/<key>/000.ts", the path the
    // segment route serves. The files themselves lie directly in the variant's folder.
    argumentos << QStringLiteral("-sn") << QStringLiteral("-f") << QStringLiteral("hls") << QStringLiteral("-hls_time")
               << QStringLiteral("1") << QStringLiteral("-hls_playlist_type") << QStringLiteral("vod")
               << QStringLiteral("-hls_base_url") << QStringLiteral("hls1/%1/").arg(chave)
               << QStringLiteral("-hls_segment_filename") << QStringLiteral("%03d.ts") << QStringLiteral("main.m3u8");
    if (!rodarNaPasta(QStringLiteral("ffmpeg"), argumentos, pasta))
        return {};
    // Written last, once the playlist and segments are complete, since its presence is what marks
    // a variant as usable. The method returns the key, not a path, and an empty string for any
    // failure.
    QFile pronto(QDir(pasta).filePath(QStringLiteral("pronto")));
    return pronto.open(QIODevice::WriteOnly) ? chave : QString();
}

RespostaFalsa JellyfinFalso::converter(const PedidoRecebido& p)
{
    const QString id = p.capturas.value(0);
    // The route is registered on the raw server, not with rotaJson, so the token is checked here,
    // before anything about the item is answered.
    if (!usuarioDoPedido(p))
        return RespostaFalsa::vazia(401);
    // A test's own playlist, served as it stands.
    if (const QString playlist = m_playlists.value(id); !playlist.isEmpty())
        return servirArquivo(p, playlist, "application/vnd.apple.mpegurl");
    // A file in m_videos takes precedence over one in m_arquivos.
    const QString arquivo = m_videos.value(id, m_arquivos.value(id));
    if (!m_itens.contains(id) || arquivo.isEmpty())
        return faltando();
    const std::optional<QString> fonteId = parametroDe(p, QStringLiteral("MediaSourceId"));
    const QJsonObject fonte = fonteDoItem(id, fonteId);
    if (fonte.isEmpty())
        return erroDoServidor("MediaSourceId not found");
    const QJsonArray fluxos = fonte.value("MediaStreams").toArray();
    const QList<QJsonObject> audios = doTipo(fluxos, QStringLiteral("Audio"));
    const QList<QJsonObject> legendas = doTipo(fluxos, QStringLiteral("Subtitle"));

    // Two levels of optional tell three cases apart: the outer one is empty for text that is no
    // number, which answers 400; the inner one is empty when the parameter is absent or blank;
    // otherwise it holds the number.
    const auto numero = [&p](const QString& nome) -> std::optional<std::optional<int>> {
        const std::optional<QString> texto = parametroDe(p, nome);
        if (!texto || texto->isEmpty())
            return std::optional<int>();
        bool ok = false;
        const int n = texto->toInt(&ok);
        return ok ? std::optional<std::optional<int>>(std::optional<int>(n)) : std::nullopt;
    };
    const auto audioPedido = numero(QStringLiteral("AudioStreamIndex"));
    const auto legendaPedida = numero(QStringLiteral("SubtitleStreamIndex"));
    if (!audioPedido || !legendaPedida)
        return RespostaFalsa::texto("The value is not valid.", 400);

    // The record keeps the server's indexes, as the client names them, while posicaoAudio and
    // posicaoLegenda hold the places ffmpeg needs. The two must not be mixed: index 2 may be place
    // 1.
    ConversaoFalsa conversao{id, fonte.value("Id").toString(), std::nullopt, std::nullopt};
    int posicaoAudio = -1;
    if (*audioPedido) {
        posicaoAudio = posicaoDe(audios, **audioPedido);
        if (posicaoAudio < 0)
            return erroDoServidor("No audio stream with index " + QByteArray::number(**audioPedido));
    } else {
        // The first audio stream with channels, whatever is marked default.
        for (int i = 0; i < audios.size() && posicaoAudio < 0; ++i) {
            if (audios[i].value("Channels").toInt() > 0)
                posicaoAudio = i;
        }
        // If no stream states its channels, the first one is taken. A source without audio stays
        // at -1, which makes a variant with picture only.
        if (posicaoAudio < 0 && !audios.isEmpty())
            posicaoAudio = 0;
    }
    if (posicaoAudio >= 0)
        conversao.audio = audios[posicaoAudio].value("Index").toInt();

    std::optional<int> posicaoLegenda;
    const bool gravar = parametroDe(p, QStringLiteral("SubtitleMethod")).value_or(QString()).compare(u"Encode", Qt::CaseInsensitive) == 0;
    // The index is checked even when nothing will be burnt in, so an unknown one fails under every
    // method. A known one without "Encode" gives the same variant as no subtitle at all, and the
    // record's `legenda` stays empty.
    if (*legendaPedida) {
        const int posicao = posicaoDe(legendas, **legendaPedida);
        if (posicao < 0)
            return erroDoServidor("No subtitle stream with index " + QByteArray::number(**legendaPedida));
        // Only burning puts a subtitle into the stream's picture; it has no subtitle track.
        if (gravar) {
            posicaoLegenda = posicao;
            conversao.legenda = **legendaPedida;
        }
    }
    // A new variant is made while the request waits, so the first reply takes as long as ffmpeg
    // does; later ones find it ready.
    const QString chave = variante(arquivo, posicaoAudio, posicaoLegenda);
    if (chave.isEmpty())
        return erroDoServidor("FFmpeg exited with an error");
    // Recorded only after success, and once per playlist request, so asking again for a kept
    // variant adds another entry.
    m_conversoes.append(conversao);
    return servirArquivo(p, QDir(pastaDeConversoes()).filePath(chave + QStringLiteral("/main.m3u8")),
                         "application/vnd.apple.mpegurl");
}

RespostaFalsa JellyfinFalso::legendaAParte(const PedidoRecebido& p)
{
    const QString id = p.capturas.value(0);
    const QString arquivo = m_videos.value(id, m_arquivos.value(id));
    const QJsonObject fonte = fonteDoItem(id, p.capturas.value(1));
    // The id in the path must be the source's own: fonteDoItem would accept an empty id as the
    // first source, which the last comparison rules out.
    if (!m_itens.contains(id) || arquivo.isEmpty() || fonte.isEmpty() || fonte.value("Id").toString() != p.capturas.value(1))
        return faltando();
    const QList<QJsonObject> legendas = doTipo(fonte.value("MediaStreams").toArray(), QStringLiteral("Subtitle"));
    // The place counts image subtitles too, because "0:s:k" does. With a PGS stream at index 3 and
    // SubRip at 4, index 4 is place 1 and is read as "0:s:1".
    const int posicao = posicaoDe(legendas, p.capturas.value(2).toInt());
    if (posicao < 0 || !legendas[posicao].value("IsTextSubtitleStream").toBool())
        return faltando();
    // Named by file and place, so items that share a file also share the converted subtitle. It
    // lies beside the variant folders, and ffmpeg runs only when it is not there yet.
    const QString chave = marcaDoArquivo(arquivo) + QStringLiteral("-vtt%1").arg(posicao);
    QDir raiz(pastaDeConversoes());
    const QString vtt = raiz.filePath(chave + QStringLiteral(".vtt"));
    if (!QFileInfo::exists(vtt)
        && !rodarNaPasta(QStringLiteral("ffmpeg"), {QStringLiteral("-y"), QStringLiteral("-i"), arquivo, QStringLiteral("-map"),
                                                    QStringLiteral("0:s:%1").arg(posicao), QStringLiteral("-f"),
                                                    QStringLiteral("webvtt"), vtt},
                         raiz.path()))
        return erroDoServidor("FFmpeg exited with an error");
    m_legendasServidas.append({id, fonte.value("Id").toString(), std::nullopt, legendas[posicao].value("Index").toInt()});
    return servirArquivo(p, vtt, "text/vtt");
}

void JellyfinFalso::rotasDeConversao()
{
    // "main" and "master" give the same playlist; there is no separate list of qualities.
    m_servidor.rota("GET", QStringLiteral("/Videos/([^/]+)/(?:main|master)\\.m3u8"),
                    [this](const PedidoRecebido& p) { return converter(p); });
    m_servidor.rota("GET", QStringLiteral("/Videos/([^/]+)/hls1/([A-Za-z0-9_-]+)/([0-9]+\\.ts)"), [this](const PedidoRecebido& p) {
        const QString pasta = QDir(pastaDeConversoes()).filePath(p.capturas.value(1));
        // Segments are handed out only from a finished variant. The item id in the path is not
        // looked at, since the key alone names the variant and several items may share it.
        if (!QFileInfo::exists(pasta + QStringLiteral("/pronto")))
            return RespostaFalsa::vazia(404);
        return servirArquivo(p, QDir(pasta).filePath(p.capturas.value(2)), "video/mp2t");
    });
    m_servidor.rota("GET", QStringLiteral("/Videos/([^/]+)/([^/]+)/Subtitles/([0-9]+)/Stream\\.vtt"),
                    [this](const PedidoRecebido& p) { return legendaAParte(p); });
}

} // namespace telvio::fakes
