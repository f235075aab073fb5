#pragma once

#include "app/imagens/AcabamentoImagem.h"

#include <QQuickAsyncImageProvider>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QThread;

namespace telvio {

class CacheImagens;

// Network images for the views: `image://rede/<address>` through
// `ProvedorImagensRede::fonte`, finished as `AcabamentoImagem` says when the
// address carries one. Replies are kept on disk by a
// QNetworkDiskCache (image addresses carry the image's tag, so a cached copy
// is used without asking again) and, decoded at the size the view asks for,
// in the byte-bounded memory cache, a finished copy apart from a plain one. Only http and https addresses load.
class ProvedorImagensRede : public QQuickAsyncImageProvider {
public:
    static constexpr const char* nome = "rede";

    // `pastaDisco`: the folder of the disk cache; `memoria`: the memory cache.
    ProvedorImagensRede(const QString& pastaDisco, CacheImagens& memoria);
    ~ProvedorImagensRede() override;

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& tamanho) override;

    // Loads `endereco` into the memory cache ahead of a view that will ask
    // for it at `tamanho` (what that view's Image asks for) with the same
    // finish, so the view then finds it there. Nothing when it is there
    // already or is no network address; a failure is only logged.
    void adiantar(const QString& endereco, const QSize& tamanho,
                  const std::optional<AcabamentoImagem>& acabamento = std::nullopt);
    // The memory cache's key of an address at a requested size and finish.
    static QString chaveMemoria(const QString& endereco, const QSize& tamanho,
                                const std::optional<AcabamentoImagem>& acabamento = std::nullopt);

    // The address a view gives its Image for a network image, finished as
    // `acabamento` says.
    static QString fonte(const QString& endereco, const std::optional<AcabamentoImagem>& acabamento = std::nullopt);
    // The network address that an image id's first part (before any '/') names.
    static QUrl enderecoDe(const QString& id);

    class Carregador;

private:
    std::unique_ptr<QThread> m_fio;
    Carregador* m_carregador;   // lives on m_fio and ends with it
    CacheImagens& m_memoria;
};

// The decoded size for a view that shows an image at `pedido`: the smallest
// size that covers it with the image's proportions kept, never larger than
// the image itself. An invalid `pedido` keeps the image's own size.
QSize tamanhoDecodificado(const QSize& original, const QSize& pedido);

} // namespace telvio
