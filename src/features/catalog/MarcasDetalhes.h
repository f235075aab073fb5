#pragma once

#include "core/async/FilaOrdenada.h"
#include "core/media/JfItem.h"
#include "features/catalog/AlternanciaOtimista.h"
#include "features/catalog/DetailsScreen.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

// What a details page marks on the server for its title: "Minha lista" and
// watched, each shown ahead of the server (a failed list change says why in a
// notice, a failed watched mark goes back silently), and a whole season
// watched or not. Each server or cache copy of the title is the truth again.
// Writes for one title reach the server in the order they were asked for.
class MarcasDetalhes : public QObject {
    Q_OBJECT
public:
    static inline const QString avisoFalhaTemporada = QStringLiteral("Não foi possível marcar toda a temporada.");

    explicit MarcasDetalhes(QObject* parent = nullptr);

    void definirPai(DetailsScreenState* pai);

    // As shown for `titulo`, a press not yet answered included.
    bool naLista(const JfItem& titulo) const { return m_lista.mostrado(titulo.isFavorite); }
    bool visto(const JfItem& titulo) const { return m_visto.mostrado(titulo.played); }
    // What is shown over the server's copy; none: the copy's own.
    std::optional<bool> inList() const { return m_lista.desejo(); }
    std::optional<bool> watched() const { return m_visto.desejo(); }

    QCoro::Task<void> alternarLista(JfItem titulo);
    // `mostrado`: the watched state the press saw.
    QCoro::Task<void> alternarVisto(JfItem titulo, bool mostrado);
    // Every episode of the selected season (each copy too) watched, or not
    // watched when all were; then the notice and the page's reload.
    QCoro::Task<void> marcarTemporada();

signals:
    void mudou();

private:
    void sincronizar();
    std::shared_ptr<FilaOrdenada> filaDe(const QString& itemId);

    QPointer<DetailsScreenState> m_pai;
    int m_revisaoSincronizada = -1;
    AlternanciaOtimista m_lista;
    AlternanciaOtimista m_visto;
    QHash<QString, std::shared_ptr<FilaOrdenada>> m_filas;
};

} // namespace telvio
