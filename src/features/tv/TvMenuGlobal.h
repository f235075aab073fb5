#pragma once

#include "core/backend/Perfil.h"
#include "core/media/JfItem.h"
#include "features/tv/AcoesMenuTv.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <optional>
#include <qqmlregistration.h>

namespace telvio {

// Tells of every change of what `TvMenuGlobal` holds.
class AvisosMenuTv : public QObject {
    Q_OBJECT
signals:
    void mudou();
};

// What the TV side menu shows wherever it opens: the profile, the libraries
// and the home's actions, as the TV home wrote them when it last built. The
// actions are held weakly: once their home is gone they read null, and the
// screens wrapped in `TvComMenu` have no menu to open.
class TvMenuGlobal {
public:
    TvMenuGlobal() = delete;

    static std::optional<Perfil> perfil();
    static QList<JfItem> bibliotecas();
    static AcoesMenuTv* acoes();
    static void definir(std::optional<Perfil> perfil, QList<JfItem> bibliotecas, AcoesMenuTv* acoes);

    // Tells of every change of the three, the actions' going included.
    static AvisosMenuTv& avisos();

    // The views' shapes: a profile is a map of "id", "nome" and "avatar"
    // (null without one); a library a map of "id", "nome", "icone" and
    // "item" (the JfItem itself).
    static QVariant perfilParaQml(const std::optional<Perfil>& perfil);
    static QVariantList bibliotecasParaQml(const QList<JfItem>& bibliotecas);
    static std::optional<JfItem> bibliotecaDeQml(const QVariant& biblioteca);
    static QList<JfItem> bibliotecasDeQml(const QVariant& bibliotecas);
};

// The first character of a name as a reader sees it (a letter with its
// combining accents, a pair of surrogates), in upper case; empty for an
// empty name.
QString inicialDoNome(const QString& nome);

// `TvMenuGlobal` for the views.
class TvMenuGlobalQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TvMenuGlobal)
    QML_SINGLETON
    Q_PROPERTY(QVariant perfil READ perfil NOTIFY mudou)
    Q_PROPERTY(QVariantList bibliotecas READ bibliotecas NOTIFY mudou)
    Q_PROPERTY(telvio::AcoesMenuTv* acoes READ acoes NOTIFY mudou)
public:
    explicit TvMenuGlobalQml(QObject* parent = nullptr);

    QVariant perfil() const { return TvMenuGlobal::perfilParaQml(TvMenuGlobal::perfil()); }
    QVariantList bibliotecas() const { return TvMenuGlobal::bibliotecasParaQml(TvMenuGlobal::bibliotecas()); }
    AcoesMenuTv* acoes() const { return TvMenuGlobal::acoes(); }

    Q_INVOKABLE QString inicial(const QString& nome) const { return inicialDoNome(nome); }

signals:
    void mudou();
};

} // namespace telvio
