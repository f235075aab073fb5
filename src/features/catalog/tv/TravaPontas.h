#pragma once

#include <QQuickItem>
#include <optional>
#include <qqmlregistration.h>

namespace telvio {

// Wraps one item of a TV row and locks the row's ends: Left on an item with
// `travaEsquerda` opens the side menu of the screen around it (once per
// press; the key is used even when there is no menu), Right on one with
// `travaDireita` goes nowhere. With `alinharEm` set, the item, once focused,
// is scrolled to stand that many pixels from the left edge of its row.
// A focus scope: traversal passes through it to the item.
class TravaPontas : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool travaEsquerda READ travaEsquerda WRITE definirTravaEsquerda NOTIFY travasMudaram)
    Q_PROPERTY(bool travaDireita READ travaDireita WRITE definirTravaDireita NOTIFY travasMudaram)
    // Negative: no alignment.
    Q_PROPERTY(qreal alinharEm READ alinharEmQml WRITE definirAlinharEm NOTIFY alinharEmMudou)
public:
    explicit TravaPontas(QQuickItem* parent = nullptr);

    bool travaEsquerda() const { return m_travaEsquerda; }
    void definirTravaEsquerda(bool sim);
    bool travaDireita() const { return m_travaDireita; }
    void definirTravaDireita(bool sim);
    std::optional<qreal> alinharEm() const { return m_alinharEm; }
    qreal alinharEmQml() const { return m_alinharEm.value_or(-1); }
    void definirAlinharEm(qreal px);

    static constexpr std::chrono::milliseconds duracaoAlinhar{180};

signals:
    void travasMudaram();
    void alinharEmMudou();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void itemChange(ItemChange mudanca, const ItemChangeData& dado) override;

private:
    void alinhar();

    bool m_travaEsquerda = false;
    bool m_travaDireita = false;
    std::optional<qreal> m_alinharEm;
};

} // namespace telvio
