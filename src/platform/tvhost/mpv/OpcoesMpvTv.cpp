#include "platform/tvhost/mpv/OpcoesMpvTv.h"

namespace telvio {

QList<OpcaoMpv> opcoesMpvTv()
{
    QList<OpcaoMpv> opcoes;
    for (const OpcaoMpv& opcao : opcoesMpv()) {
        if (opcao.nome != QLatin1String("sub-visibility") && opcao.nome != QLatin1String("secondary-sub-visibility"))
            opcoes << opcao;
    }
    opcoes << OpcaoMpv{QStringLiteral("sub-visibility"), QStringLiteral("yes")}
           << OpcaoMpv{QStringLiteral("keep-open"), QStringLiteral("yes")}
           << OpcaoMpv{QStringLiteral("keep-open-pause"), QStringLiteral("no")}
           // Two views play at once; without a sound server libmpv would go on
           // to SDL's output, whose start is not safe in two cores at a time.
           << OpcaoMpv{QStringLiteral("ao"), QStringLiteral("pulse,alsa,null")};
    return opcoes;
}

} // namespace telvio
