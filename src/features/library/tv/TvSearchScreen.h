#pragma once

#include "app/modelos/ModeloItens.h"
#include "app/navegacao/EstadoTela.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Alarme;
class Navegacao;

// The search of titles and people as the user types; the desktop field or
// the TV's on-screen keyboard.
struct TvSearchScreen {
    std::shared_ptr<JellyfinClient> client;

    static constexpr QStringView nomeTela = u"tvSearchScreen";

    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    QQuickItem* criar(const Navegacao& de) const;
};

// The text, the pending search, the shown result set and the recent
// searches. Every run takes a generation; only the newest writes results.
class TvSearchScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString texto READ texto NOTIFY textoMudou)
    Q_PROPERTY(QVariant cliente READ cliente NOTIFY mudou)
    Q_PROPERTY(QStringList recentes READ recentes NOTIFY mudou)
    Q_PROPERTY(bool emAltaCarregado READ emAltaCarregado NOTIFY mudou)
    Q_PROPERTY(bool termoVazio READ termoVazio NOTIFY textoMudou)
    Q_PROPERTY(bool temResultado READ temResultado NOTIFY mudou)
    Q_PROPERTY(QString termoBuscado READ termoBuscadoTexto NOTIFY mudou)
    Q_PROPERTY(bool carregando READ carregando NOTIFY mudou)
    Q_PROPERTY(bool falhou READ falhou NOTIFY mudou)
    Q_PROPERTY(bool nada READ nada NOTIFY mudou)
    Q_PROPERTY(QString nomePessoa READ nomePessoa NOTIFY mudou)
    Q_PROPERTY(int secoes READ secoes NOTIFY mudou)
    Q_PROPERTY(telvio::ModeloItens* filmes READ modeloFilmes CONSTANT)
    Q_PROPERTY(telvio::ModeloItens* series READ modeloSeries CONSTANT)
    Q_PROPERTY(telvio::ModeloItens* pessoas READ modeloPessoas CONSTANT)
    Q_PROPERTY(telvio::ModeloItens* titulosPessoa READ modeloTitulosPessoa CONSTANT)
    Q_PROPERTY(telvio::ModeloItens* sugeridos READ modeloSugeridos CONSTANT)
    Q_PROPERTY(telvio::ModeloItens* emAlta READ modeloEmAlta CONSTANT)
public:
    static constexpr std::chrono::milliseconds espera{300};
    static inline const QString chaveRecentes = QStringLiteral("busca_recentes");

    explicit TvSearchScreenState(QObject* parent = nullptr);
    ~TvSearchScreenState() override;

    void iniciar(TvSearchScreen argumentos);

    QString texto() const { return m_texto; }
    QVariant cliente() const { return QVariant::fromValue(m_args.client); }
    QStringList recentes() const { return m_recentes; }
    bool emAltaCarregado() const { return m_emAltaCarregado; }
    bool termoVazio() const { return m_texto.trimmed().isEmpty(); }
    bool temResultado() const { return m_termoBuscado.has_value(); }
    QString termoBuscadoTexto() const { return m_termoBuscado.value_or(QString()); }
    const std::optional<QString>& termoBuscado() const { return m_termoBuscado; }
    bool carregando() const { return m_carregando; }
    bool falhou() const { return m_falhou; }
    bool nada() const;
    QString nomePessoa() const { return m_pessoa ? m_pessoa->name : QString(); }
    int secoes() const;
    const std::optional<JfItem>& pessoa() const { return m_pessoa; }
    int geracao() const { return m_geracao; }

    ModeloItens* modeloFilmes() const { return m_filmes; }
    ModeloItens* modeloSeries() const { return m_series; }
    ModeloItens* modeloPessoas() const { return m_pessoas; }
    ModeloItens* modeloTitulosPessoa() const { return m_titulosPessoa; }
    ModeloItens* modeloSugeridos() const { return m_sugeridos; }
    ModeloItens* modeloEmAlta() const { return m_emAltaModelo; }

    // The one way the text changes: cut to 40 characters, then the search is
    // scheduled again.
    Q_INVOKABLE void definir(const QString& texto);
    Q_INVOKABLE void tecla(const QString& caractere);
    Q_INVOKABLE void espaco();
    Q_INVOKABLE void apagar();
    Q_INVOKABLE void limpar();
    // Keeps the shown term among the recent searches, when results are shown.
    Q_INVOKABLE void salvarTermoMostrado();
    Q_INVOKABLE void salvarRecente(const QString& termo);
    Q_INVOKABLE void limparRecentes();
    // The dialog with a real field, for the TV's own keyboard or voice; it
    // writes the text back through `definir` as it changes.
    Q_INVOKABLE void abrirTecladoSistema();
    // A person's card: the term is remembered and the person's titles open.
    Q_INVOKABLE void abrirPessoa(const QVariant& pessoa);
    // The address of a person's picture, empty without one.
    Q_INVOKABLE QString imagemPessoa(const QVariant& pessoa) const;

signals:
    void mudou();
    void textoMudou();

private:
    void agendar();
    QCoro::Task<void> buscar(QString termo);
    QCoro::Task<void> carregarEmAlta();

    TvSearchScreen m_args;
    QString m_texto;
    std::unique_ptr<Alarme> m_espera;
    int m_geracao = 0;
    QStringList m_recentes;
    bool m_emAltaCarregado = false;
    std::optional<QString> m_termoBuscado;
    bool m_carregando = false;
    bool m_falhou = false;
    std::optional<JfItem> m_pessoa;
    ModeloItens* m_filmes;
    ModeloItens* m_series;
    ModeloItens* m_pessoas;
    ModeloItens* m_titulosPessoa;
    ModeloItens* m_sugeridos;
    ModeloItens* m_emAltaModelo;
};

} // namespace telvio
