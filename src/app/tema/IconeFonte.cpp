/*
 * Turns icon names into characters of an icon font, using a font file and a name table read on
 * first use. `familia` and `caractere` both go through `carregada`, which holds the one loaded
 * copy.
 */
#include "app/tema/IconeFonte.h"

#include <QFile>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QRegularExpression>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcIcones, "telvio.icones")

struct Carregada {
    QString familia;
    QHash<QString, char32_t> codigos;
};

// Once per run: every view shares the one font and table.
const Carregada& carregada()
{
    // The first call loads and the result stays, failures included: a missing file leaves its half
    // empty until the program ends.
    static const Carregada c = [] {
        Carregada r;
        const int id = QFontDatabase::addApplicationFont(FonteIcones::arquivoFonte);
        if (id >= 0)
            r.familia = QFontDatabase::applicationFontFamilies(id).value(0);
        else
            qCWarning(lcIcones) << "icon font not found:" << FonteIcones::arquivoFonte;
        QFile arquivo(FonteIcones::arquivoCodigos);
        if (arquivo.open(QIODevice::ReadOnly))
            r.codigos = FonteIcones::lerCodigos(arquivo.readAll());
        else
            qCWarning(lcIcones) << "icon names not found:" << FonteIcones::arquivoCodigos;
        return r;
    }();
    return c;
}

} // namespace

FonteIcones::FonteIcones(QObject* parent) : QObject(parent) {}

QString FonteIcones::familia() const
{
    return carregada().familia;
}

QString FonteIcones::caractere(const QString& nome) const
{
    const auto achado = carregada().codigos.constFind(nome);
    if (achado == carregada().codigos.constEnd())
        return {};
    const char32_t codigo = *achado;
    // A code above FFFF becomes two QChars, so the string may have length 2.
    return QString::fromUcs4(&codigo, 1);
}

QHash<QString, char32_t> FonteIcones::lerCodigos(const QByteArray& texto)
{
    // For example, `"check": e5ca,` gives the name check and the code 0xE5CA; a name without
    // quotes or a code under 4 digits does not match.
    static const QRegularExpression linha(QStringLiteral(R"re("([a-z0-9_]+)"\s*:\s*([0-9a-fA-F]{4,6})\s*,?)re"));
    QHash<QString, char32_t> codigos;
    auto it = linha.globalMatch(QString::fromUtf8(texto));
    while (it.hasNext()) {
        const auto m = it.next();
        bool ok = false;
        const uint codigo = m.captured(2).toUInt(&ok, 16);
        // A name that appears twice keeps its last code.
        if (ok)
            codigos.insert(m.captured(1), char32_t(codigo));
    }
    return codigos;
}

} // namespace telvio
