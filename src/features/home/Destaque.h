#pragma once

#include "app/modelos/ModeloItens.h"
#include "app/navegacao/EstadoTela.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

namespace telvio {

class Alarme;

// The carousel's height for a window `altura` high.
double alturaDestaque(double altura);
// The line of year, run time (not for a series) and the first three genres.
QString informacaoDestaque(const JfItem& item);

// The highlight carousel at the top of the desktop home: its pages, the
// page timer, the fresh copies of its titles and the user's-list toggle.
// Another set or order of titles starts it afresh. Titles open through the
// `navegacao` its view hands it (`navegacao: Pagina.navegacao`).
class DestaqueState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant client READ client WRITE definirClient NOTIFY clientMudou)
    Q_PROPERTY(QVariantList itens READ itens WRITE definirItens NOTIFY itensMudou)
    // The page items: the fresh copy of each title when there is one.
    Q_PROPERTY(telvio::ModeloItens* paginas READ paginas CONSTANT)
    Q_PROPERTY(int atual READ atual NOTIFY atualMudou)
    Q_PROPERTY(int versao READ versao NOTIFY mudou)
    // The keyboard's focus is on one of the carousel's controls: the pages
    // stop turning, so the title a button acts on is the one in sight. When
    // it leaves, a fresh period starts.
    Q_PROPERTY(bool retido READ retido WRITE definirRetido NOTIFY retidoMudou)
public:
    static constexpr std::chrono::milliseconds periodo{8000};

    explicit DestaqueState(QObject* parent = nullptr);
    ~DestaqueState() override;

    QVariant client() const { return QVariant::fromValue(m_client); }
    void definirClient(const QVariant& client);
    QVariantList itens() const;
    void definirItens(const QVariantList& itens);
    ModeloItens* paginas() const { return m_paginas; }
    int atual() const { return m_atual; }
    int versao() const { return m_versao; }
    bool timerAtivo() const;
    bool retido() const { return m_retido; }
    void definirRetido(bool retido);

    // The paging view reached page `indice`: the timer starts a fresh period.
    Q_INVOKABLE void paginaMudou(int indice);
    Q_INVOKABLE bool listado(const QString& id) const;
    Q_INVOKABLE bool mudandoLista(const QString& id) const { return m_mudando.contains(id); }
    Q_INVOKABLE QString informacao(const QVariant& item) const;
    Q_INVOKABLE QString sinopse(const QString& id) const { return itemDaPagina(id).overview.value_or(QString()); }
    Q_INVOKABLE QString enderecoFundo(const QVariant& item) const;
    Q_INVOKABLE QString enderecoLogo(const QVariant& item) const;
    Q_INVOKABLE static double altura(double alturaJanela) { return alturaDestaque(alturaJanela); }
    // The buttons; `origem` is the control, whose page opens the details.
    Q_INVOKABLE void abrir(const QString& id, bool tocar);
    Q_INVOKABLE void alternarLista(const QString& id);
    QCoro::Task<void> alternar(QString id);

signals:
    void clientMudou();
    void itensMudou();
    void atualMudou();
    void mudou();
    void retidoMudou();
    // The timer's turn: the view animates to that page.
    void avancarPara(int pagina);

private:
    void agendar();
    void reiniciar();
    QCoro::Task<void> buscar(QString id, int geracao);
    void publicar();
    JfItem itemDaPagina(const QString& id) const;

    std::shared_ptr<JellyfinClient> m_client;
    QList<JfItem> m_itens;
    QString m_chave;
    int m_geracao = 0;
    int m_atual = 0;
    int m_versao = 0;
    bool m_retido = false;
    QHash<QString, JfItem> m_detalhes;
    QHash<QString, bool> m_naLista;
    QSet<QString> m_mudando;
    std::unique_ptr<Alarme> m_timer;
    ModeloItens* m_paginas;
};

} // namespace telvio
