#pragma once

#include "core/settings/LangPrefs.h"

#include <QString>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

class Navegacao;

using CarregarIdioma = std::function<QCoro::Task<std::optional<LangPref>>()>;
// None removes the stored choice.
using SalvarIdioma = std::function<QCoro::Task<void>(std::optional<LangPref>)>;

// The label of an audio or subtitle code in the editor's lists: "Padrão"
// when there is none, the table's label, else the code itself (playback may
// store codes the tables do not name).
QString rotuloAudio(const std::optional<QString>& codigo);
QString rotuloLegenda(const std::optional<QString>& codigo);

// The editor of one audio/subtitle choice, over the page of `de`: reads it
// with `carregar`, offers "Áudio", "Legenda" and, when one is set, "Voltar ao
// padrão", saves every change at once with `salvar` and comes back to its
// list until the user dismisses it or the page leaves. Errors of `carregar`
// and `salvar` go to the caller.
QCoro::Task<void> showLangPrefDialog(Navegacao& de, CarregarIdioma carregar, SalvarIdioma salvar, QString titulo,
                                     QString rotuloPadrao = QStringLiteral("Padrão (das Configurações)"));

} // namespace telvio
