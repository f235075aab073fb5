#pragma once

#include "features/player/tv/NomeFaixaTv.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QKeyEvent;
class QQuickItem;

namespace telvio {

class Alarme;
class TvPlayerScreenState;

// The TV player's side menus and its statistics panel: which menu is open,
// its rows and cursor and their keys, what OK does in each, the speed, and
// the panel's readings while it shows. What a menu acts on (the tracks, the
// episodes, the picture's fit, the native player) is the player's.
class MenusTvPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The TV player owns its menus.")
    Q_PROPERTY(telvio::MenusTvPlayer::Menu menu READ menu NOTIFY mudou)
    Q_PROPERTY(int cursorMenu READ cursorMenu NOTIFY mudou)
    Q_PROPERTY(QString tituloMenu READ tituloMenu NOTIFY mudou)
    // The open menu's rows, each {label, value, selected}, as the side panel takes them.
    Q_PROPERTY(QVariantList opcoesMenu READ opcoesMenuQml NOTIFY mudou)
    Q_PROPERTY(QString rotuloAudio READ rotuloAudio NOTIFY mudou)
    Q_PROPERTY(bool mostrarStats READ mostrarStats NOTIFY statsMudaram)
    // The statistics rows in order, each {rotulo, valor}.
    Q_PROPERTY(QVariantList stats READ statsQml NOTIFY statsMudaram)
    // The episodes strip (a Flickable or ListView), handed in by the view.
    Q_PROPERTY(QQuickItem* rolagemEpisodios READ rolagemEpisodios WRITE definirRolagemEpisodios NOTIFY rolagemMudou)

public:
    // The tracks', the season's episodes, more options and the two under
    // it; `Nenhum` while none is open.
    enum class Menu { Nenhum, Audio, Legendas, Episodios, Mais, Velocidade, Tela };
    Q_ENUM(Menu)

    // One row of a menu; only the more-options rows carry a value.
    struct TvOpcaoMenu {
        QString label;
        std::optional<QString> value;
        bool selected = false;

        bool operator==(const TvOpcaoMenu&) const = default;
    };

    static constexpr std::chrono::milliseconds intervaloStats{1000};

    explicit MenusTvPlayer(TvPlayerScreenState& tela);
    ~MenusTvPlayer() override;

    // The control that opened the menu gets the focus back when it closes.
    Q_INVOKABLE void abrirMenu(telvio::MenusTvPlayer::Menu id, QQuickItem* focoDeOrigem);
    void abrirSubmenu(Menu id);
    void voltarMenu();
    void fecharMenu();
    // A key while a menu is open; true when the menu used it.
    bool teclaMenu(QKeyEvent& evento);
    int indiceAtualDoMenu() const;
    void rolarEps();
    void toggleStats();
    QCoro::Task<void> confirmarMenu();
    void definirVelocidade(double velocidade);
    QCoro::Task<void> coletarStats();

    // What the player tells the menus: the first track lists came, or the
    // season's episodes (`estavaVazia`: the strip had none before).
    void aoFaixasNovas();
    void aoEpisodios(bool estavaVazia);
    // The page is closing: no more readings.
    void encerrar();

    Menu menu() const { return m_menu; }
    bool aberto() const { return m_menu != Menu::Nenhum; }
    int cursorMenu() const { return m_cursorMenu; }
    QString tituloMenu() const;
    QList<TvOpcaoMenu> opcoesMenu() const;
    QVariantList opcoesMenuQml() const;
    // The rows of the open track menu; the subtitles start with ("Desligada", -1).
    QList<LinhaFaixaTv> faixasMenu() const;
    QString rotuloAudio() const;
    bool mostrarStats() const { return m_mostrarStats; }
    const QList<std::pair<QString, QString>>& stats() const { return m_stats; }
    QVariantList statsQml() const;
    double velocidade() const { return m_velocidade; }
    QQuickItem* rolagemEpisodios() const { return m_rolagemEpisodios; }
    void definirRolagemEpisodios(QQuickItem* rolagem);

    // "0,75×", "1×", "1,5×".
    static QString formatarVelocidade(double velocidade);
    // "Original", "Zoom", "Esticar".
    static QString nomeAjuste(const QString& ajuste);
    QString rotuloVelocidade() const { return formatarVelocidade(m_velocidade); }
    QString rotuloAjusteTela() const;

signals:
    void mudou();
    void statsMudaram();
    void rolagemMudou();

private:
    QCoro::Task<void> abrirMenuTarefa(Menu id, QPointer<QQuickItem> focoDeOrigem);
    QString nomeFaixa(const ExoTrack& faixa) const;

    TvPlayerScreenState& m_tela;
    Menu m_menu = Menu::Nenhum;
    int m_cursorMenu = 0;
    QPointer<QQuickItem> m_focoAntesDoMenu;
    QPointer<QQuickItem> m_rolagemEpisodios;
    double m_velocidade = 1.0;
    bool m_mostrarStats = false;
    QList<std::pair<QString, QString>> m_stats;
    std::unique_ptr<Alarme> m_statsTimer;
};

} // namespace telvio
