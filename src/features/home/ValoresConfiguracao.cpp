/*
 * Keeps the desktop dialog's copy of the stored settings, filled at construction and looked up by
 * key. Titles, options and savers come from the settings table, and both ligar and definir write
 * through it. Each accepted change updates storage and the copy, raises the version and emits
 * mudou.
 */
#include "features/home/ValoresConfiguracao.h"

#include "app/navegacao/Navegacao.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/settings/LangPrefs.h"
#include "features/catalog/DialogoIdioma.h"
#include "features/home/TabelaConfiguracoes.h"

#include <QVariantMap>

namespace telvio {

ValoresConfiguracao::ValoresConfiguracao(QObject* parent) : QObject(parent), m_valores(configuracoes::lidas()) {}

QString ValoresConfiguracao::versaoApp() const
{
    return globais().versaoApp;
}

QString ValoresConfiguracao::titulo(const QString& chave)
{
    const std::optional<Configuracao> configuracao = configuracoes::de(chave);
    return configuracao ? configuracao->titulo : QString();
}

QString ValoresConfiguracao::descricao(const QString& chave)
{
    const std::optional<Configuracao> configuracao = configuracoes::de(chave);
    return configuracao ? configuracao->descricao : QString();
}

// A key with no stored value reads as off, as does any text other than "true".
bool ValoresConfiguracao::ligado(const QString& chave) const
{
    return m_valores.value(chave) == QLatin1String("true");
}

void ValoresConfiguracao::ligar(const QString& chave, bool valor)
{
    definir(chave, configuracoes::texto(valor));
}

QString ValoresConfiguracao::valor(const QString& chave) const
{
    return m_valores.value(chave);
}

// A key outside the table or an empty value changes nothing and emits nothing. The value is not
// compared with the setting's list, so callers should pass one that opcoes returned.
void ValoresConfiguracao::definir(const QString& chave, const QString& valor)
{
    const std::optional<Configuracao> configuracao = configuracoes::de(chave);
    if (!configuracao || valor.isEmpty())
        return;
    configuracao->salvar(valor);
    m_valores.insert(chave, valor);
    // QML bindings do not track what an invokable such as valor reads. A binding that also reads
    // versaoValores runs again when this number changes.
    ++m_versao;
    emit mudou();
}

// Empty for an unknown key and for a switch, which has no list of values.
QVariantList ValoresConfiguracao::opcoes(const QString& chave)
{
    QVariantList lista;
    const std::optional<Configuracao> configuracao = configuracoes::de(chave);
    if (!configuracao)
        return lista;
    for (const ValorOpcao& v : configuracao->valores)
        lista << QVariantMap{{"valor", v.valor}, {"rotulo", v.longo}};
    return lista;
}

// Reads and writes LangPrefs directly, leaving m_valores and the version alone. The lambdas
// capture nothing, so their coroutines do not depend on how long the closures live.
void ValoresConfiguracao::abrirIdiomaPadrao(Navegacao* de)
{
    if (!de)
        return;
    semEsperar(showLangPrefDialog(
        *de, []() -> QCoro::Task<std::optional<LangPref>> { co_return LangPrefs::global(); },
        [](std::optional<LangPref> escolha) -> QCoro::Task<void> {
            LangPrefs::setGlobal(escolha);
            co_return;
        },
        QStringLiteral("Idioma padrão"), QStringLiteral("Automático")));
}

} // namespace telvio
