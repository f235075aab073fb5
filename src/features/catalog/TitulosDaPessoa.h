#pragma once

#include "app/modelos/ModeloItens.h"
#include "app/navegacao/EstadoTela.h"
#include "core/jellyfin/JellyfinClient.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcoro/qcorotask.h>

namespace telvio {

// Whose titles a person page lists, as each opener knows the person.
struct PessoaDoCatalogo {
    std::shared_ptr<JellyfinClient> client;
    QString id;
    QString nome;
    // The portrait's address, empty for none.
    QString imagem;
    // How many titles are asked for.
    int limite = 0;
};

// The state of both person pages (the one a search opens and the one a
// details page's cast row opens): it asks for the person's titles once; the
// request never fails (an empty list).
class TitulosDaPessoaState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nome READ nome NOTIFY mudou)
    Q_PROPERTY(QString imagem READ imagem NOTIFY mudou)
    Q_PROPERTY(QString linha READ linha NOTIFY mudou)
    Q_PROPERTY(bool carregado READ carregado NOTIFY mudou)
    Q_PROPERTY(telvio::ModeloItens* itens READ itens CONSTANT)
    Q_PROPERTY(QVariant cliente READ cliente NOTIFY mudou)
public:
    using EstadoTela::EstadoTela;

    void iniciar(PessoaDoCatalogo pessoa);

    QString nome() const { return m_pessoa.nome; }
    QString imagem() const { return m_pessoa.imagem; }
    // "Filmes e séries" while loading, then "3 títulos no catálogo".
    QString linha() const;
    bool carregado() const { return m_carregado; }
    ModeloItens* itens() { return &m_itens; }
    QVariant cliente() const { return QVariant::fromValue(m_pessoa.client); }

    // Columns of the grid for a width: 3 to 12 cells of about 105.
    Q_INVOKABLE static int colunas(double largura);
    Q_INVOKABLE void fechar();

signals:
    void mudou();

private:
    QCoro::Task<void> carregar();

    PessoaDoCatalogo m_pessoa;
    bool m_carregado = false;
    ModeloItens m_itens;
};

} // namespace telvio
