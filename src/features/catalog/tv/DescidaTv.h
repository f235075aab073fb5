#pragma once

#include "app/foco/FiltroDeJanela.h"

#include <QQuickItem>
#include <qqmlregistration.h>

namespace telvio {

// Lets the remote's Down leave a text field: while the focus is inside the
// item this one sits in, a real press of Down (not an auto-repeat) moves the
// focus to the nearest control below on the page and is consumed. It watches
// the window, so it sees the key before the field does. Draws nothing and
// never takes the focus.
class DescidaTv : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit DescidaTv(QQuickItem* parent = nullptr);
    ~DescidaTv() override;

protected:
    void itemChange(ItemChange mudanca, const ItemChangeData& dados) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    FiltroDeJanela m_janela{this};
};

} // namespace telvio
