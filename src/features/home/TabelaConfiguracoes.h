#pragma once

#include "features/home/OpcoesConfiguracao.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace telvio {

// One stored setting, as the TV settings page and the desktop settings
// dialog both show it. A switch has no list of values and stores "true" or
// "false"; a choice stores one of its `valores`.
struct Configuracao {
    QString chave;
    QString titulo;
    // The line under the title; empty for none.
    QString descricao;
    QList<ValorOpcao> valores;
    // Said beside the list of values on TV.
    std::optional<QString> nota;
    QString (*ler)() = nullptr;
    void (*salvar)(const QString&) = nullptr;

    bool interruptor() const { return valores.isEmpty(); }
};

namespace configuracoes {

// Every setting, each once. The texts about this device's 4K are read as
// the table is made.
QList<Configuracao> tabela();
// The row of `chave`, none for a key that is no setting.
std::optional<Configuracao> de(const QString& chave);
// The stored value of every setting, by key.
QHash<QString, QString> lidas();
// How a switch's state is stored.
QString texto(bool ligado);

} // namespace configuracoes

} // namespace telvio
