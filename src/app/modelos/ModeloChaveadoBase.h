#pragma once

#include <QAbstractListModel>
#include <qqmlregistration.h>

namespace telvio {

// What every keyed list shows besides its rows: the row count and whether
// there are none. The rows themselves live in ModeloChaveado<T>, which cannot
// carry Q_OBJECT because it is a template.
class ModeloChaveadoBase : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists are made by the screens' states.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool vazio READ vazio NOTIFY vazioMudou)
public:
    explicit ModeloChaveadoBase(QObject* parent = nullptr);

    int count() const { return rowCount(); }
    bool vazio() const { return count() == 0; }

signals:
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
    int m_contagem = 0;
};

} // namespace telvio
