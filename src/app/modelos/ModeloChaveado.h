#pragma once

#include "app/modelos/ModeloChaveadoBase.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <algorithm>
#include <concepts>
#include <functional>
#include <type_traits>

// The base a model over ModeloChaveado names in its class head:
// `class ModeloX : public TELVIO_BASE_CHAVEADA(ModeloChaveado<X, &X::id>)`.
// The template has no meta-object of its own, so moc is shown the base that
// has one, by its full name; naming the template would leave the QML type
// description without the inherited properties (count, vazio), and QML
// tooling would not know the type's base. The compiler sees the template.
#ifdef Q_MOC_RUN
#define TELVIO_BASE_CHAVEADA(...) telvio::ModeloChaveadoBase
#else
#define TELVIO_BASE_CHAVEADA(...) __VA_ARGS__
#endif

namespace telvio {

// A list of rows of type T, each known by `chaveDe(row)` (a member pointer or
// a captureless callable). Reloading with `definir` turns the old list into
// the new one by removals, moves, insertions and dataChanged on rows whose key
// stays, never a reset: a view keeps the delegates, current item, focus and
// scroll position of every row that is still there, so a cached list shown
// first and the fresh one that follows look like one list.
template <typename T, auto chaveDe>
    requires std::equality_comparable<T>
class ModeloChaveado : public ModeloChaveadoBase {
public:
    using Chave = std::remove_cvref_t<std::invoke_result_t<decltype(chaveDe), const T&>>;

    using ModeloChaveadoBase::ModeloChaveadoBase;

    int rowCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : int(m_linhas.size()); }

    QVariant data(const QModelIndex& indice, int papel) const override
    {
        if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return dado(m_linhas.at(indice.row()), papel);
    }

    const QList<T>& linhas() const { return m_linhas; }

    // The row of that key, or -1.
    int indiceDe(const Chave& chave) const
    {
        const auto achado = std::find_if(m_linhas.cbegin(), m_linhas.cend(),
                                         [&](const T& linha) { return chaveDa(linha) == chave; });
        return achado == m_linhas.cend() ? -1 : int(achado - m_linhas.cbegin());
    }

    // Replaces the rows with `nova`. A key repeated in `nova` keeps its first
    // row and drops the others: a server page may list one title twice, and
    // two rows with one key would leave a view unable to tell them apart.
    void definir(QList<T> nova)
    {
        QHash<Chave, qsizetype> destino;
        QList<T> alvo;
        alvo.reserve(nova.size());
        for (T& linha : nova) {
            const Chave chave = chaveDa(linha);
            if (destino.contains(chave))
                continue;
            destino.insert(chave, alvo.size());
            alvo.append(std::move(linha));
        }
        const Lote lote(*this);
        remover(destino);
        // Where each remaining row goes; the rest of `alvo` is new.
        QList<qsizetype> posicoes;
        posicoes.reserve(m_linhas.size());
        QList<bool> presente(alvo.size(), false);
        for (const T& linha : std::as_const(m_linhas)) {
            posicoes.append(destino.value(chaveDa(linha)));
            presente[posicoes.last()] = true;
        }
        mover(posicoes, presente);
        inserirEAtualizar(std::move(alvo), presente);
    }

protected:
    // The value of one role for one row.
    virtual QVariant dado(const T& linha, int papel) const = 0;

private:
    static Chave chaveDa(const T& linha) { return std::invoke(chaveDe, linha); }

    // Drops the rows whose key is gone, a run at a time from the end so the
    // indices still to visit do not shift.
    void remover(const QHash<Chave, qsizetype>& destino)
    {
        for (qsizetype i = m_linhas.size() - 1; i >= 0;) {
            if (destino.contains(chaveDa(m_linhas.at(i)))) {
                --i;
                continue;
            }
            const qsizetype fim = i;
            while (i >= 0 && !destino.contains(chaveDa(m_linhas.at(i))))
                --i;
            beginRemoveRows({}, int(i + 1), int(fim));
            m_linhas.remove(i + 1, fim - i);
            endRemoveRows();
        }
    }

    // Puts the remaining rows in their new order with the fewest moves: the
    // longest run already in order stays, every other row moves to just after
    // the row that precedes it in the new order.
    void mover(QList<qsizetype>& posicoes, const QList<bool>& presente)
    {
        QList<bool> colocado(presente.size(), false);
        for (qsizetype i : maiorSequenciaCrescente(posicoes))
            colocado[posicoes.at(i)] = true;
        for (qsizetype alvo = 0; alvo < presente.size(); ++alvo) {
            if (!presente.at(alvo) || colocado.at(alvo))
                continue;
            const qsizetype de = posicoes.indexOf(alvo);
            qsizetype para = 0;
            for (qsizetype i = 0; i < posicoes.size(); ++i) {
                if (colocado.at(posicoes.at(i)) && posicoes.at(i) < alvo)
                    para = i + 1;
            }
            colocado[alvo] = true;
            if (de == para)
                continue;
            beginMoveRows({}, int(de), int(de), {}, int(para));
            const qsizetype final = de < para ? para - 1 : para;
            m_linhas.move(de, final);
            posicoes.move(de, final);
            endMoveRows();
        }
    }

    // With the remaining rows in order, the new ones go in a run at a time and
    // rows that stayed but differ get dataChanged.
    void inserirEAtualizar(QList<T> alvo, const QList<bool>& presente)
    {
        QList<int> mudadas;
        for (qsizetype i = 0; i < alvo.size();) {
            if (presente.at(i)) {
                Q_ASSERT(chaveDa(m_linhas.at(i)) == chaveDa(alvo.at(i)));
                if (!(m_linhas.at(i) == alvo.at(i))) {
                    m_linhas[i] = std::move(alvo[i]);
                    mudadas.append(int(i));
                }
                ++i;
                continue;
            }
            qsizetype fim = i;
            while (fim < alvo.size() && !presente.at(fim))
                ++fim;
            beginInsertRows({}, int(i), int(fim - 1));
            for (qsizetype j = i; j < fim; ++j)
                m_linhas.insert(j, std::move(alvo[j]));
            endInsertRows();
            i = fim;
        }
        for (qsizetype i = 0; i < mudadas.size();) {
            qsizetype fim = i + 1;
            while (fim < mudadas.size() && mudadas.at(fim) == mudadas.at(fim - 1) + 1)
                ++fim;
            emit dataChanged(index(mudadas.at(i)), index(mudadas.at(fim - 1)));
            i = fim;
        }
    }

    // Indices into `valores` (distinct) of one longest strictly increasing subsequence.
    static QList<qsizetype> maiorSequenciaCrescente(const QList<qsizetype>& valores)
    {
        QList<qsizetype> fins;      // fins[k]: index of the smallest tail of a run of length k + 1
        QList<qsizetype> anterior(valores.size(), -1);
        for (qsizetype i = 0; i < valores.size(); ++i) {
            const auto lugar = std::lower_bound(fins.cbegin(), fins.cend(), valores.at(i),
                                                [&](qsizetype j, qsizetype v) { return valores.at(j) < v; });
            const qsizetype k = lugar - fins.cbegin();
            if (k > 0)
                anterior[i] = fins.at(k - 1);
            if (k == fins.size())
                fins.append(i);
            else
                fins[k] = i;
        }
        QList<qsizetype> sequencia;
        for (qsizetype i = fins.isEmpty() ? -1 : fins.last(); i >= 0; i = anterior.at(i))
            sequencia.prepend(i);
        return sequencia;
    }

    QList<T> m_linhas;
};

} // namespace telvio
