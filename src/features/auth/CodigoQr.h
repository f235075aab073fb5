#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QVector>
#include <qqmlregistration.h>

namespace telvio {

// A QR code of `conteudo` (libqrencode's default settings), drawn as black
// modules filling the item's square on white. The text may be a signed
// address: it is held here and drawn, never logged.
class CodigoQr : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString conteudo READ conteudo WRITE definirConteudo NOTIFY conteudoMudou)
    // Modules per side; 0 when there is nothing to draw.
    Q_PROPERTY(int modulos READ modulos NOTIFY conteudoMudou)
public:
    explicit CodigoQr(QQuickItem* parent = nullptr);

    QString conteudo() const { return m_conteudo; }
    void definirConteudo(const QString& conteudo);
    int modulos() const { return m_lado; }

    void paint(QPainter* pintor) override;

signals:
    void conteudoMudou();

private:
    QString m_conteudo;
    int m_lado = 0;
    QVector<bool> m_escuros;
};

} // namespace telvio
