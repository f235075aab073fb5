#pragma once

#include "core/media/JfItem.h"
#include "core/media/JfVersion.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace telvio {

// What the details page's words depend on, read once from the page and its
// layout's logic.
struct FatosDetalhes {
    JfItem titulo;
    QList<JfItem> temporadas;
    QList<JfItem> episodios;
    // A series' episode the main button plays, and whether it continues one.
    std::optional<JfItem> alvo;
    bool continuar = false;
    bool temPrimeiro = false;
    // The copy that would play, and whether it carries Atmos.
    std::optional<JfVersion> versao;
    bool atmos = false;
    // The marks as shown (a press ahead of the server included).
    bool naLista = false;
    bool visto = false;
    bool baixado = false;
};

// The texts both details layouts show, written once: the desktop and the TV
// read the same words and differ only in where they put them.
class TextosDetalhes {
public:
    explicit TextosDetalhes(const FatosDetalhes& fatos) : m_f(fatos) {}

    // A movie watched past the resume threshold.
    bool retomarFilme() const;
    bool temporadaVista() const;
    // Year, seasons or run time, genres, rating, score and quality badges:
    // {texto, tipo} with tipo "texto", "selo", "nota" or "dourado".
    QVariantList meta() const;
    QString textoPrincipal() const;
    QString textoPrincipalTv() const;
    // The main button's hint as pieces ({texto, destaque}): a series' target
    // episode name is one highlighted piece whatever it holds.
    QVariantList dicaPrincipal() const;
    QString linhaPrincipal() const;
    // The desktop's action buttons: {chave, icone, rotulo, dica, ativo}.
    QVariantList acoes() const;
    // Each action's hint by its key, whether or not the layout shows it.
    QVariantMap dicas() const;

private:
    const FatosDetalhes& m_f;
};

} // namespace telvio
