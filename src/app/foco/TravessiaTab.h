#pragma once

#include "app/foco/FiltroDeJanela.h"

#include <QQuickItem>
#include <qqmlregistration.h>

class QKeyEvent;

namespace telvio {

// The desktop's Tab and Shift+Tab over the window it lies in: the focus goes
// to the next or previous control of the page that holds it, in the order the
// page lays them out, round at the ends; lists that build their rows as they
// scroll are walked to their last row, not to the last one built; the control
// reached scrolls into view. Qt's own chain follows the order the items were
// made in, which a list that builds its rows lazily mixes up, and scrolls
// nothing. Keys come here before any control sees them; on the TV, and
// outside a page (a popup), Qt's own handling stays.
class TravessiaTab : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit TravessiaTab(QQuickItem* parent = nullptr);
    ~TravessiaTab() override;

    // True when the event moved the focus (or had nowhere to move it).
    bool tratar(QKeyEvent* evento);

protected:
    void itemChange(ItemChange mudanca, const ItemChangeData& dado) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    FiltroDeJanela m_janela{this};
};

namespace foco {

// The controls Tab visits under `escopo`, in order: the item tree's, with
// the rows a list or grid holds in the order of their places.
QList<QQuickItem*> ordemDoTab(QQuickItem* escopo);

// The Tab move from the focused control of `janela`; whether the focus moved.
bool moverPorTab(QQuickWindow* janela, bool adiante);

} // namespace foco

} // namespace telvio
