#pragma once

#include <QAbstractListModel>
#include <QString>
#include <qqmlregistration.h>

namespace telvio {

// What every keyed list shows besides its rows: whether a load is under way,
// the last load's error and the row count. The rows themselves live in
// ModeloChaveado<T>, which cannot carry Q_OBJECT because it is a template.
class ModeloChaveadoBase : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists are made by the screens' states.")
    Q_PROPERTY(bool carregando READ carregando NOTIFY carregandoMudou)
    // Empty when the last load did not fail.
    Q_PROPERTY(QString erro READ erro NOTIFY erroMudou)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool vazio READ vazio NOTIFY vazioMudou)
public:
    explicit ModeloChaveadoBase(QObject* parent = nullptr);

    bool carregando() const { return m_carregando; }
    void definirCarregando(bool carregando);
    QString erro() const { return m_erro; }
    void definirErro(const QString& erro);
    int count() const { return rowCount(); }
    bool vazio() const { return count() == 0; }

signals:
    void carregandoMudou();
    void erroMudou();
    void countChanged();
    void vazioMudou();

protected:
    // While one lives, count and vazio wait: a reload that replaces every row
    // goes through zero rows, and a binding on vazio must not see that.
    class Lote {
    public:
        explicit Lote(ModeloChaveadoBase& modelo) : m_modelo(modelo) { ++m_modelo.m_lotes; }
        ~Lote()
        {
            if (--m_modelo.m_lotes == 0)
                m_modelo.conferirContagem();
        }
        Lote(const Lote&) = delete;
        Lote& operator=(const Lote&) = delete;

    private:
        ModeloChaveadoBase& m_modelo;
    };

private:
    void conferirContagem();

    int m_lotes = 0;
    bool m_carregando = false;
    QString m_erro;
    int m_contagem = 0;
};

} // namespace telvio
