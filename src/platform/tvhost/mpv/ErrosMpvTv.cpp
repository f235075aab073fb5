#include "platform/tvhost/mpv/ErrosMpvTv.h"

#include <mpv/client.h>

namespace telvio {

QString textoDeErro(const char* codigo, const QString& mensagem)
{
    // In lower case the message cannot carry a fragment of another code
    // (libmpv's texts are lower case already; "AUDIO_" would contain "IO_").
    return QString::fromLatin1(codigo) + QStringLiteral(": ") + mensagem.toLower();
}

QString textoDeFalha(const FalhaDeCarga& f)
{
    if (f.statusHttp && *f.statusHttp >= 400)
        return textoDeErro(kErroStatusHttp, QStringLiteral("http status %1").arg(*f.statusHttp));
    switch (f.codigoMpv) {
    case MPV_ERROR_LOADING_FAILED:
        if (f.rede)
            return textoDeErro(kErroRede, f.textoMpv);
        if (!f.arquivoExiste)
            return textoDeErro(kErroArquivoAusente, f.textoMpv);
        break;
    case MPV_ERROR_UNKNOWN_FORMAT:
    case MPV_ERROR_NOTHING_TO_PLAY:
        if (f.temVideo)
            return textoDeErro(kErroFormato, f.textoMpv);
        break;
    case MPV_ERROR_AO_INIT_FAILED:
        return textoDeErro(kErroAudio, f.textoMpv);
    default:
        break;
    }
    return textoDeErro(kErroOutro, f.textoMpv);
}

} // namespace telvio
