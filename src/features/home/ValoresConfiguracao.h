#pragma once

#include "app/navegacao/Navegacao.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace telvio {

// The desktop settings dialog's values, over the settings table: read when
// it opens, each change written at once.
class ValoresConfiguracao : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int versaoValores READ versaoValores NOTIFY mudou)
    Q_PROPERTY(QString versaoApp READ versaoApp CONSTANT)
public:
    explicit ValoresConfiguracao(QObject* parent = nullptr);

    int versaoValores() const { return m_versao; }
    QString versaoApp() const;

    // The setting's title and the line under it, from the table.
    Q_INVOKABLE static QString titulo(const QString& chave);
    Q_INVOKABLE static QString descricao(const QString& chave);
    Q_INVOKABLE bool ligado(const QString& chave) const;
    Q_INVOKABLE void ligar(const QString& chave, bool valor);
    Q_INVOKABLE QString valor(const QString& chave) const;
    // None chosen (undefined or empty) is ignored.
    Q_INVOKABLE void definir(const QString& chave, const QString& valor);
    // The list's long labels and stored values: [{valor, rotulo}].
    Q_INVOKABLE static QVariantList opcoes(const QString& chave);
    // The "Idioma padrão" editor over the page of `de` (the view hands its
    // dialog's `Pagina.navegacao`).
    Q_INVOKABLE void abrirIdiomaPadrao(telvio::Navegacao* de);

signals:
    void mudou();

private:
    int m_versao = 0;
    QHash<QString, QString> m_valores;
};

} // namespace telvio
