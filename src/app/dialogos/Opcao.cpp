/*
 * Turns picker options into the rows a panel displays and finds the row that starts with the
 * focus.
 */
#include "app/dialogos/Opcao.h"

#include <QVariantMap>

namespace telvio {

RotuloOpcao dividirRotulo(const QString& texto)
{
    static const QString separador = QStringLiteral(" — ");
    const qsizetype corte = texto.indexOf(separador);
    if (corte < 0)
        return {texto, {}};
    // Cuts at the first separator only: "1080p — H.264 — 8 Mbps" gives "1080p" and "H.264 — 8
    // Mbps".
    return {texto.left(corte), texto.mid(corte + separador.size())};
}

QVariantList linhasDoPainel(const QList<Opcao>& opcoes)
{
    QVariantList linhas;
    for (const Opcao& o : opcoes) {
        const RotuloOpcao r = dividirRotulo(o.texto);
        linhas.append(QVariantMap{{QStringLiteral("chave"), o.chave},
                                  {QStringLiteral("icone"), o.icone},
                                  {QStringLiteral("principal"), r.principal},
                                  {QStringLiteral("secundario"), r.secundario}});
    }
    return linhas;
}

int linhaComFoco(const QList<Opcao>& opcoes, const std::optional<QString>& foco)
{
    if (foco) {
        // With duplicate keys the first match wins. An unknown key falls through to 0, as does an
        // empty list, where no such row exists.
        for (qsizetype i = 0; i < opcoes.size(); ++i) {
            if (opcoes[i].chave == *foco)
                return int(i);
        }
    }
    return 0;
}

} // namespace telvio
