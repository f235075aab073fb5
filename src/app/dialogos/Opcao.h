#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace telvio {

// One row of a picker: the value handed back, the icon at its start, its label.
struct Opcao {
    QString chave;
    QString icone;
    QString texto;
};

// A row's label cut at " — ": the first piece is the main label, the rest
// (joined again) the grey text at the row's end, empty when there is none.
struct RotuloOpcao {
    QString principal;
    QString secundario;
};
RotuloOpcao dividirRotulo(const QString& texto);

// The rows as the panel's view reads them, labels already cut.
QVariantList linhasDoPainel(const QList<Opcao>& opcoes);

// The row that takes the focus first: the one keyed `foco`, else the first.
int linhaComFoco(const QList<Opcao>& opcoes, const std::optional<QString>& foco);

} // namespace telvio
