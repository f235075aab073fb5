#pragma once

#include "app/modelos/ModeloItens.h"
#include "app/navegacao/EstadoTela.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfPerson.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Navegacao;

// The page of one person's titles, opened from a details page's cast row.
struct TitulosDaPessoaTv {
    std::shared_ptr<JellyfinClient> client;
    JfPerson pessoa;

    static constexpr QStringView nomeTela = u"titulosDaPessoaTv";
    static constexpr int limite = 60;

    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    QQuickItem* criar(const Navegacao& de) const;
};

// Asks for the person's titles once; the request never fails (an empty list).
class TitulosDaPessoaState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nome READ nome NOTIFY mudou)
    Q_PROPERTY(QString imagem READ imagem NOTIFY mudou)
    Q_PROPERTY(bool carregado READ carregado NOTIFY mudou)
    Q_PROPERTY(telvio::ModeloItens* itens READ itens CONSTANT)
    Q_PROPERTY(QVariant client READ clientQml NOTIFY mudou)
public:
    using EstadoTela::EstadoTela;

    void iniciar(TitulosDaPessoaTv argumentos);
    const TitulosDaPessoaTv& argumentos() const { return m_args; }

    QString nome() const { return m_args.pessoa.name; }
    QString imagem() const;
    bool carregado() const { return m_carregado; }
    ModeloItens* itens() { return &m_itens; }
    QVariant clientQml() const { return QVariant::fromValue(m_args.client); }

    // Columns of the grid for a width: 3 to 12 cells of about 105.
    Q_INVOKABLE static int colunas(double largura);
    Q_INVOKABLE void fechar();

signals:
    void mudou();

private:
    QCoro::Task<void> carregar();

    TitulosDaPessoaTv m_args;
    bool m_carregado = false;
    ModeloItens m_itens;
};

} // namespace telvio
