#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <qqmlregistration.h>

namespace telvio {

// The Material Icons font of the system (Debian's
// fonts-material-design-icons-iconfont), loaded once, and its icons by name
// from the codepoint table the same package ships.
class FonteIcones : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FonteIcones)
    QML_SINGLETON
    // Empty when the font is not installed: icons then draw nothing.
    Q_PROPERTY(QString familia READ familia CONSTANT)
public:
    static inline const QString arquivoFonte =
        QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
    static inline const QString arquivoCodigos =
        QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss");

    explicit FonteIcones(QObject* parent = nullptr);

    QString familia() const;
    // The character of the icon `nome` ("movie", "check"); empty for an unknown name.
    Q_INVOKABLE QString caractere(const QString& nome) const;

    // The table of `"name": hex,` lines of the package's stylesheet variables.
    static QHash<QString, char32_t> lerCodigos(const QByteArray& texto);
};

} // namespace telvio
