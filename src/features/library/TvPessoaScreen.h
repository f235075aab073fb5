/*
 * Declares a person's page in two parts: a small value with the arguments that opens it, and the
 * state object that QML reads. The properties that change share one signal, mudou, while the
 * titles model stays the same object and reports its own rows.
 */
#pragma once

#include "app/modelos/ModeloItens.h"
#include "app/navegacao/EstadoTela.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Navegacao;

// The titles of one person of the catalogue, opened from a search.
struct TvPessoaScreen {
    std::shared_ptr<JellyfinClient> client;
    JfItem pessoa;

    static constexpr QStringView nomeTela = u"tvPessoaScreen";

    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    QQuickItem* criar(const Navegacao& de) const;
};

// Loads the person's titles once.
class TvPessoaScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nome READ nome NOTIFY mudou)
    Q_PROPERTY(QString linha READ linha NOTIFY mudou)
    Q_PROPERTY(bool carregado READ carregado NOTIFY mudou)
    Q_PROPERTY(QVariant cliente READ cliente NOTIFY mudou)
    Q_PROPERTY(telvio::ModeloItens* titulos READ titulos CONSTANT)
public:
    // The most titles requested; no second page is loaded, so the count in linha() cannot be
    // relied on beyond this.
    static constexpr int limite = 100;

    explicit TvPessoaScreenState(QObject* parent = nullptr);

    // Call it after construction; without a client it stores the arguments but loads nothing.
    void iniciar(TvPessoaScreen argumentos);

    QString nome() const { return m_args.pessoa.name; }
    // "Filmes e séries" while loading, then "3 títulos no catálogo".
    QString linha() const;
    bool carregado() const { return m_carregado; }
    QVariant cliente() const { return QVariant::fromValue(m_args.client); }
    ModeloItens* titulos() const { return m_titulos; }

signals:
    void mudou();

private:
    QCoro::Task<void> carregar();

    TvPessoaScreen m_args;
    ModeloItens* m_titulos;
    // Tells an empty answer from one still awaited, as the model has no rows in either case.
    bool m_carregado = false;
};

} // namespace telvio
