/*
 * Reads and writes preferences in an INI file through QSettings, with every value stored as text.
 * The typed getters parse what texto returns and fall back to the caller's default when it does
 * not fit; the typed setters format their value and pass it to definirTexto. All access goes
 * through store, which follows the path currently chosen and syncs with the file, and through
 * chaveSegura, so reads and writes agree on the escaped key.
 */
#include "core/settings/Preferencias.h"

#include "platform/Host.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <cmath>

namespace telvio {
namespace {

QString& caminhoInstalado()
{
    static QString caminho;
    return caminho;
}

QSettings& store()
{
    static std::unique_ptr<QSettings> settings;
    const QString caminho = Preferencias::arquivo();
    // A changed path reopens the store, so usarArquivo takes effect on the next access. Otherwise
    // the sync picks up changes made to the file from outside this object.
    if (!settings || settings->fileName() != caminho)
        settings = std::make_unique<QSettings>(caminho, QSettings::IniFormat);
    else
        settings->sync();
    return *settings;
}

QString chaveSegura(const QString& chave)
{
    QString segura = chave;
    // The percent sign must be escaped first, or the escapes added below would be escaped again.
    // The key a/b% becomes a%2Fb%25; unescaped, QSettings would take the slash as a group
    // separator.
    segura.replace(QLatin1Char('%'), QLatin1String("%25"));
    segura.replace(QLatin1Char('/'), QLatin1String("%2F"));
    segura.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return segura;
}

// Lists are kept as a JSON array: QSettings' own list form cannot tell a
// one-element list from a text, nor an empty list from a missing value.
constexpr auto kPrefixoLista = QLatin1String("json:");

} // namespace

QString Preferencias::arquivo()
{
    // An empty path means the default file, so passing one to usarArquivo goes back to it.
    if (caminhoInstalado().isEmpty())
        return QDir(host::pastaDadosApp()).filePath(QStringLiteral("preferencias.ini"));
    return caminhoInstalado();
}

void Preferencias::usarArquivo(const QString& caminho)
{
    caminhoInstalado() = caminho;
}

std::optional<QString> Preferencias::texto(const QString& chave)
{
    const QVariant valor = store().value(chaveSegura(chave));
    // A missing key gives an invalid variant and an unquoted comma list in the file gives a string
    // list; both read as no text.
    if (valor.typeId() != QMetaType::QString)
        return std::nullopt;
    return valor.toString();
}

QString Preferencias::texto(const QString& chave, const QString& padrao)
{
    return texto(chave).value_or(padrao);
}

bool Preferencias::booleano(const QString& chave, bool padrao)
{
    const auto valor = texto(chave);
    if (valor == QLatin1String("true"))
        return true;
    if (valor == QLatin1String("false"))
        return false;
    return padrao;
}

double Preferencias::numero(const QString& chave, double padrao)
{
    const auto valor = texto(chave);
    if (!valor)
        return padrao;
    bool ok = false;
    const double numero = valor->toDouble(&ok);
    // Qt reads "nan" and "inf" as numbers; no setting means either.
    return ok && std::isfinite(numero) ? numero : padrao;
}

QStringList Preferencias::lista(const QString& chave, const QStringList& padrao)
{
    const auto valor = texto(chave);
    if (!valor || !valor->startsWith(kPrefixoLista))
        return padrao;
    const QJsonDocument doc = QJsonDocument::fromJson(valor->mid(kPrefixoLista.size()).toUtf8());
    if (!doc.isArray())
        return padrao;
    QStringList itens;
    for (const QJsonValue& item : doc.array()) {
        // One element that is not a text rejects the whole list rather than returning part of it.
        if (!item.isString())
            return padrao;
        itens << item.toString();
    }
    return itens;
}

void Preferencias::definirTexto(const QString& chave, const QString& valor)
{
    store().setValue(chaveSegura(chave), valor);
    // Writes the change to disk now instead of waiting for QSettings to do it later.
    store().sync();
}

void Preferencias::definirBooleano(const QString& chave, bool valor)
{
    definirTexto(chave, valor ? QStringLiteral("true") : QStringLiteral("false"));
}

void Preferencias::definirNumero(const QString& chave, double valor)
{
    // Seventeen significant digits are enough for a double to read back as exactly the same value.
    definirTexto(chave, QString::number(valor, 'g', 17));
}

void Preferencias::definirLista(const QString& chave, const QStringList& valor)
{
    // A list holding only a is stored as json:["a"], and an empty one as json:[], which differs
    // from a missing key.
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(valor)).toJson(QJsonDocument::Compact);
    definirTexto(chave, kPrefixoLista + QString::fromUtf8(json));
}

bool Preferencias::contem(const QString& chave)
{
    // Tests only that the key exists; it can be true where texto gives none because the value is
    // not a text.
    return store().contains(chaveSegura(chave));
}

void Preferencias::remover(const QString& chave)
{
    store().remove(chaveSegura(chave));
    store().sync();
}

} // namespace telvio
