#pragma once

#include "app/navegacao/EstadoTela.h"

#include <QString>
#include <memory>
#include <qqmlregistration.h>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Alarme;
class Navegacao;

// Device activation: no arguments. The start gate shows it as its content;
// other screens put it in their own place.
struct AtivarScreen {
    static constexpr QStringView nomeTela = u"ativarScreen";

    QQuickItem* criar(const Navegacao& de) const;
};

// The activation page on the service's web host with `codigo` as its query
// value, and the address a user types (host and "/ativar", no scheme).
QString linkAtivacao(const QString& codigo);
QString enderecoAtivacao();
// "AB12CD" reads "A B 1 2 C D".
QString codigoEspacado(const QString& codigo);

// Asks the backend for an activation code, shows it and polls until it is
// confirmed elsewhere, then puts the home screen in its route's place. An
// expired code is replaced by a new one. Answers of a superseded request or
// of a closed screen change nothing (generation and guard).
class AtivarScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString codigo READ codigo NOTIFY mudou)
    Q_PROPERTY(QString codigoTexto READ codigoTexto NOTIFY mudou)
    Q_PROPERTY(QString erro READ erro NOTIFY mudou)
    Q_PROPERTY(bool temCodigo READ temCodigo NOTIFY mudou)
    Q_PROPERTY(bool temErro READ temErro NOTIFY mudou)
    Q_PROPERTY(QString link READ link NOTIFY mudou)
    Q_PROPERTY(QString endereco READ endereco CONSTANT)
public:
    static inline const QString kSemConexao = QStringLiteral("Sem conexão com o servidor. Verifique a internet.");

    explicit AtivarScreenState(QObject* parent = nullptr);
    ~AtivarScreenState() override;

    QString codigo() const { return m_codigo; }
    QString codigoTexto() const { return codigoEspacado(m_codigo); }
    QString erro() const { return m_erro; }
    bool temCodigo() const { return !m_codigo.isEmpty(); }
    bool temErro() const { return !m_erro.isEmpty(); }
    QString link() const { return m_codigo.isEmpty() ? QString() : linkAtivacao(m_codigo); }
    QString endereco() const { return enderecoAtivacao(); }
    int geracao() const { return m_geracao; }
    bool concluido() const { return m_concluido; }

    // Starts the first code request; once.
    void iniciar(const AtivarScreen& = {});

    Q_INVOKABLE void novoCodigo();
    Q_INVOKABLE void abrirAqui();
    Q_INVOKABLE void usarEmail();

signals:
    void mudou();

private:
    QCoro::Task<void> pedirCodigo();
    void agendarConsulta(const QString& codigo, int geracao, int intervaloSegundos);
    QCoro::Task<void> consultar(QString codigo, int geracao, int intervaloSegundos);
    QCoro::Task<void> abrirNoSite();
    bool vale(int geracao) const { return geracao == m_geracao && !m_concluido; }

    bool m_iniciado = false;
    QString m_codigo;
    QString m_erro;
    int m_geracao = 0;
    bool m_concluido = false;
    std::unique_ptr<Alarme> m_alarme;
};

} // namespace telvio
