#pragma once

#include <QObject>

namespace telvio {

// The application's lifecycle as a TV host reports it to the program. The
// stand-in host says the program went to the background when the
// application is hidden or suspended, or one of its windows is minimised or
// hidden. Losing the window focus, which X11 reports as the application
// becoming inactive, is not going to the background: a TV never loses it.
class CicloDeVidaTv : public QObject {
    Q_OBJECT
public:
    static CicloDeVidaTv& instancia();

signals:
    // The application became inactive or paused.
    void foiParaSegundoPlano();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    CicloDeVidaTv();
};

} // namespace telvio
