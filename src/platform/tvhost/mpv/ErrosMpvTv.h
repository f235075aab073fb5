#pragma once

#include <QString>
#include <optional>

namespace telvio {

// What is known of a load that libmpv gave up on.
struct FalhaDeCarga {
    int codigoMpv = 0;             // MPV_ERROR_*
    QString textoMpv;              // libmpv's own short text
    bool rede = false;             // an http(s) stream, not a local file
    bool arquivoExiste = true;     // local files only
    bool temVideo = false;         // the file had a video track
    std::optional<int> statusHttp; // from libmpv's log, when it said
};

// The host's "error" text: "<CODE>: <short message>", with the native
// player's error-code names, so the program finds the fragments it reacts to
// ("IO_", "DECOD", "AUDIO_TRACK") in the right ones only. Never an address.
QString textoDeFalha(const FalhaDeCarga& falha);
QString textoDeErro(const char* codigo, const QString& mensagem);

inline constexpr const char* kErroRede = "ERROR_CODE_IO_NETWORK_CONNECTION_FAILED";
inline constexpr const char* kErroStatusHttp = "ERROR_CODE_IO_BAD_HTTP_STATUS";
inline constexpr const char* kErroArquivoAusente = "ERROR_CODE_IO_FILE_NOT_FOUND";
inline constexpr const char* kErroDecodificador = "ERROR_CODE_DECODER_INIT_FAILED";
inline constexpr const char* kErroFormato = "ERROR_CODE_DECODING_FORMAT_UNSUPPORTED";
inline constexpr const char* kErroAudio = "ERROR_CODE_AUDIO_TRACK_INIT_FAILED";
inline constexpr const char* kErroOutro = "ERROR_CODE_UNSPECIFIED";

} // namespace telvio
