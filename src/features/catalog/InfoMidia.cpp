/*
 * Turns an item's raw JSON record into label and value rows and shows them in a side panel. The
 * coroutine fetches the record, checks that the page is still there, builds the rows, converts
 * them to variant maps for the view and waits for the panel to close. Building the rows works on
 * the JSON alone and touches neither the network nor the page.
 */
#include "features/catalog/InfoMidia.h"

#include "app/navegacao/Navegacao.h"
#include "core/async/Guarda.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"

#include <QJsonArray>
#include <QStringList>

namespace telvio {
namespace {

// Language "por", title "Cinema" and the forced flag give "por — Cinema [forçada]"; a missing
// language shows as "?".
QString linhaDeFaixa(const QJsonObject& faixa)
{
    QString linha = faixa.value(QStringLiteral("Language")).toString();
    if (linha.isEmpty())
        linha = QStringLiteral("?");
    const QString titulo = faixa.value(QStringLiteral("Title")).toString();
    if (!titulo.isEmpty())
        linha += QStringLiteral(" — ") + titulo;
    if (faixa.value(QStringLiteral("IsForced")).toBool())
        linha += QStringLiteral(" [forçada]");
    return linha;
}

} // namespace

QList<LinhaInfo> linhasInfoMidia(const QJsonObject& item)
{
    // Without copies, `at(0)` below gives an undefined value and thus an empty object, so the
    // fallback lookups find nothing instead of failing.
    const QJsonArray fontes = item.value(QStringLiteral("MediaSources")).toArray();
    // The item's streams and container are those of its first copy: a
    // record that leaves them out at the top still has them in that copy.
    const QJsonObject primeira = fontes.at(0).toObject();
    // Both a missing field and an explicit null fall back to the first copy. An empty array at the
    // top counts as a value and is kept.
    const auto doItem = [&](const QString& campo) {
        const QJsonValue valor = item.value(campo);
        return valor.isUndefined() || valor.isNull() ? primeira.value(campo) : valor;
    };
    const QJsonArray fluxos = doItem(QStringLiteral("MediaStreams")).toArray();
    std::optional<QJsonObject> video;
    QStringList audios;
    QStringList legendas;
    for (const QJsonValue& v : fluxos) {
        const QJsonObject fluxo = v.toObject();
        const QString tipo = fluxo.value(QStringLiteral("Type")).toString();
        // Only the first video stream is kept; a later one matches no branch and is skipped, as
        // are other stream types.
        if (tipo == QLatin1String("Video") && !video)
            video = fluxo;
        else if (tipo == QLatin1String("Audio"))
            audios << linhaDeFaixa(fluxo);
        else if (tipo == QLatin1String("Subtitle"))
            legendas << linhaDeFaixa(fluxo);
    }

    QList<LinhaInfo> linhas;
    if (video) {
        // Numbers as the server wrote them: a missing one shows as 0.
        const auto numero = [&](const char* campo) {
            return QString::number(video->value(QLatin1String(campo)).toInteger());
        };
        linhas.append({QStringLiteral("Vídeo"), video->value(QStringLiteral("Codec")).toString() + QLatin1Char(' ')
                                                    + numero("Width") + QStringLiteral("×") + numero("Height")});
    }
    const QJsonValue conteiner = doItem(QStringLiteral("Container"));
    if (!conteiner.isUndefined() && !conteiner.isNull())
        linhas.append({QStringLiteral("Contêiner"), conteiner.toString()});
    if (!fontes.isEmpty()) {
        const QJsonValue tamanho = primeira.value(QStringLiteral("Size"));
        // A size that is missing or not a number gives no row. 1610612736 bytes divided three
        // times by 1024 is 1.5, shown as "1.50 GB".
        if (tamanho.isDouble()) {
            // Always a point and two decimals, whatever the system's language.
            const double gb = tamanho.toDouble() / 1024.0 / 1024.0 / 1024.0;
            linhas.append({QStringLiteral("Tamanho"), QString::number(gb, 'f', 2) + QStringLiteral(" GB")});
        }
    }
    linhas.append({QStringLiteral("Áudios (%1)").arg(audios.size()), audios.join(QLatin1Char('\n'))});
    linhas.append({QStringLiteral("Legendas (%1)").arg(legendas.size()),
                   legendas.isEmpty() ? QStringLiteral("—") : legendas.join(QLatin1Char('\n'))});
    return linhas;
}

QVariantList linhasParaPainel(const QList<LinhaInfo>& linhas)
{
    QVariantList lista;
    for (const LinhaInfo& l : linhas)
        lista.append(QVariantMap{{QStringLiteral("rotulo"), l.rotulo}, {QStringLiteral("valor"), l.valor}});
    return lista;
}

QCoro::Task<void> mostrarInfoMidia(Navegacao& de, std::shared_ptr<JellyfinClient> client, JfItem item)
{
    const auto vivo = guardar(&de);
    QJsonObject completo;
    try {
        completo = co_await client->rawItem(item.id);
    } catch (...) {
        // Only a nicety: a failed fetch shows nothing.
        co_return;
    }
    // The fetch may outlast the page, so the guard is tested before `de` is used again.
    if (!vivo || !de.naPilha())
        co_return;
    QVariantMap p;
    p.insert(QStringLiteral("titulo"), item.name);
    p.insert(QStringLiteral("linhas"), linhasParaPainel(linhasInfoMidia(completo)));
    // The task ends when the dialog does; its result is not needed.
    QCoro::Task<std::optional<QVariant>> painel = de.abrirDialogo(QStringLiteral("painelInfoMidia"), std::move(p));
    co_await std::move(painel);
}

} // namespace telvio
