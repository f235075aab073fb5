#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace telvio {

// One value of a choice setting: what is stored, the short label at the end
// of its row, the long label in its list.
struct ValorOpcao {
    QString valor;
    QString curto;
    QString longo;
};

namespace opcoes {
QList<ValorOpcao> qualidade();
QList<ValorOpcao> versaoPreferida();
QList<ValorOpcao> modoVideo();
QList<ValorOpcao> dolbyVision();
QList<ValorOpcao> audioSaida();
QList<ValorOpcao> ajusteTela();
QList<ValorOpcao> idiomaAudio();
QList<ValorOpcao> idiomaLegenda();
QList<ValorOpcao> tamanhoLegenda();
QList<ValorOpcao> corLegenda();
} // namespace opcoes

// The short label of `atual`, or `atual` itself when no value matches.
QString rotuloCurto(const QList<ValorOpcao>& valores, const QString& atual);
// Where `atual` is among the values, -1 when it is none of them.
int indiceValor(const QList<ValorOpcao>& valores, const QString& atual);

// Why the automatic version choice picks what it picks on this device.
QString nota4k(bool suporta4k, const QMap<QString, bool>& capacidade);

} // namespace telvio
