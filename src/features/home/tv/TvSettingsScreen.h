#pragma once

#include "app/navegacao/EstadoTela.h"
#include "features/home/tv/LinhasConfiguracao.h"

#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

// The TV settings page; `abrirOrdem` opens the home's row-order editor.
struct TvSettingsScreen {
    std::function<QCoro::Task<void>()> abrirOrdem;

    static constexpr QStringView nomeTela = u"tvSettingsScreen";

    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    QQuickItem* criar(const Navegacao& de) const;
};

// Five categories of settings; every change is written at once.
class TvSettingsScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int categoria READ categoria WRITE definirCategoria NOTIFY mudou)
    Q_PROPERTY(bool carregado READ carregado NOTIFY mudou)
    // The rows of the selected category, empty until the values are read.
    Q_PROPERTY(telvio::ModeloLinhasConfiguracao* linhas READ linhas CONSTANT)
public:
    explicit TvSettingsScreenState(QObject* parent = nullptr);

    void iniciar(TvSettingsScreen argumentos);

    int categoria() const { return m_categoria; }
    void definirCategoria(int categoria);
    bool carregado() const { return m_carregado; }
    ModeloLinhasConfiguracao* linhas() const { return m_linhas; }

    // Select on the row keyed `chave`: a switch toggles, a choice opens its
    // list, the order row opens the editor.
    Q_INVOKABLE void acionar(const QString& chave);
    QCoro::Task<void> escolher(QString chave);

    // The values as shown, for the views and tests.
    QString valor(const QString& chave) const;

signals:
    void mudou();

private:
    void carregar();
    // The rows as the values stand, then the screen told.
    QList<LinhaConfiguracao> montarLinhas() const;
    void atualizar();

    TvSettingsScreen m_args;
    int m_categoria = 0;
    bool m_carregado = false;
    // Every setting's value by key, as read when the page opened and as
    // changed since.
    QHash<QString, QString> m_valores;
    QString m_versao;
    ModeloLinhasConfiguracao* m_linhas;
};

} // namespace telvio
