#pragma once

#include "core/media/JfItem.h"
#include "core/media/JfVersion.h"
#include "features/catalog/DetailsScreen.h"
#include "features/catalog/MarcasDetalhes.h"

#include <QObject>
#include <QPointer>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

// The menus and pickers of a details page: "Mais ações" of a movie and of a
// series, the episode menu, the version pickers and the track pickers. What
// they mark goes through the page's marks, so a menu and a button never
// disagree on what is shown.
class MenusDetalhes : public QObject {
    Q_OBJECT
public:
    explicit MenusDetalhes(MarcasDetalhes* marcas, QObject* parent = nullptr);

    void definirPai(DetailsScreenState* pai) { m_pai = pai; }

    QCoro::Task<void> maisAcoesFilme(JfItem filme, std::optional<JfVersion> versao);
    QCoro::Task<void> maisAcoesSerie(JfItem serie);
    QCoro::Task<void> abrirMenuEpisodio(JfItem episodio, bool temVersoes);
    QCoro::Task<void> dialogoReproduzirVersao(JfItem item);
    QCoro::Task<void> reproduzirVersaoEpisodio(JfItem episodio);
    QCoro::Task<void> escolherFaixaFicha(JfItem item, JfVersion versao, bool audio);

private:
    QPointer<MarcasDetalhes> m_marcas;
    QPointer<DetailsScreenState> m_pai;
};

} // namespace telvio
